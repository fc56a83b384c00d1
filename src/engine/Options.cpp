// The Options sheet's settings through their rows: the states of the boxes written at save, and
// the reads and writes of every option by its row.
#include "engine/DingletEngine.h"

namespace engine {

OptionStates::OptionStates()
{
    for (const OptionSetting& option : OptionSettings)
        (*this)[option.Id] = option.Default != 0;
}

OptionStates::OptionStates(bool minimizeOnStart, bool alwaysShowDingletText, bool showTextIfMuted,
                           bool trueAnimatedRevolution)
{
    const bool states[] = {minimizeOnStart, alwaysShowDingletText, showTextIfMuted, trueAnimatedRevolution};
    static_assert(std::size(states) == OptionSettings.size());
    for (std::size_t i = 0; i < OptionSettings.size(); ++i)
        (*this)[OptionSettings[i].Id] = states[i];
}

std::int32_t DingletEngine::OptionValue(Option option) { return ReadSetting(SavedSettings, SettingRowOf(option)); }

void DingletEngine::SetOptionValue(Option option, std::int32_t value)
{
    WriteSetting(SavedSettings, SettingRowOf(option), value);
    switch (option) {
    case Option::KeepAwake:
        if (running_ && AnythingCounting())
            HoldAwake(value != 0);
        break;
    case Option::RepeatSound:
        if (value == 0) {
            ringing_ = false;
            StopRepeat();
        }
        break;
    default:
        break;
    }
}

} // namespace engine
