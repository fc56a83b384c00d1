// The Options sheet's settings: the boxes read after loading and written before saving as one
// table, and the notification's box, which is stored only once it is switched off so that a run
// that never touches it stores what a run before it existed stored.
#include "engine/DingletEngine.h"

namespace engine {

namespace {
constexpr bool ShowNotificationDefault = true;
} // namespace

OptionStates::OptionStates()
{
    for (const OptionSetting& option : OptionSettings)
        (*this)[option.Id] = option.Default;
}

OptionStates::OptionStates(bool minimizeOnStart, bool alwaysShowDingletText, bool showTextIfMuted,
                           bool trueAnimatedRevolution)
{
    const bool states[] = {minimizeOnStart, alwaysShowDingletText, showTextIfMuted, trueAnimatedRevolution};
    for (std::size_t i = 0; i < OptionSettings.size(); ++i)
        (*this)[OptionSettings[i].Id] = states[i];
}

bool DingletEngine::ShowNotification()
{
    return ReadSparseFlag(SavedSettings, keys::ShowNotification, ShowNotificationDefault);
}

void DingletEngine::SetShowNotification(bool on)
{
    WriteSparseFlag(SavedSettings, keys::ShowNotification, on, ShowNotificationDefault);
}

} // namespace engine
