// The Options sheet's settings through their rows: the states of the boxes written at save, and
// the reads and writes of every option by its row.
#include "engine/SettingsStore.h"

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

std::int32_t SettingsStore::OptionValue(Option option) { return ReadSetting(SavedSettings, SettingRowOf(option)); }

void SettingsStore::SetOptionValue(Option option, std::int32_t value)
{
    WriteSetting(SavedSettings, SettingRowOf(option), value);
    if (OnOptionSet)
        OnOptionSet(option, value);
}

OptionStates SettingsStore::LoadedOptions()
{
    OptionStates options;
    for (const OptionSetting& option : OptionSettings)
        options[option.Id] = ReadSetting(SavedSettings, option) != 0;
    return options;
}

void SettingsStore::BeforeSavingProperties(const TimerFields& basic, const OptionStates& options)
{
    WriteSavedValues(SavedSettings, basic, options);
}

void SettingsStore::WriteSavedValues(SettingsBag& bag, const TimerFields& basic, const OptionStates& options)
{
    for (const TimerFieldRow* row : FieldsSavedFromBasic)
        WriteTimerField(bag, *row, 0, basic);
    for (const OptionSetting& option : OptionSettings)
        WriteSetting(bag, option, options[option.Id]);
}

bool LeftAlone(const SettingsBag& bag, const TimerFieldRow& row, int n, const TimerFields& fields)
{
    return row.Sparse && !bag.Find(TimerKey(row.Stem, n)) &&
           (row.Flag ? fields.*row.Flag == row.EngineDefault.Flag
                     : fields.*row.Text == row.EngineDefault.Text || (fields.*row.Text).empty());
}

void WriteTimerField(SettingsBag& bag, const TimerFieldRow& row, int n, const TimerFields& fields)
{
    const std::string key = TimerKey(row.Stem, n);
    if (LeftAlone(bag, row, n, fields))
        return;
    if (row.Flag)
        bag.SetSettingBool(key, fields.*row.Flag);
    else
        bag.SetSettingString(key, fields.*row.Text);
}

} // namespace engine
