// The Options sheet's check boxes, bound through the settings' rows: a box stored at once writes
// its setting through the engine at each click, a box stored at save asks for the save and
// reaches the bag only in the before-save copy, and the engine asks it at the moment of use.
#include <stdexcept>

#include "forms/MainDingletSheets.h"

TOptionsSheet::TOptionsSheet(SheetHost host) : host_(host) { ShowTextIfMuted.SetVisible(false); }

const ui::TCheckBox& TOptionsSheet::OptionBox(engine::Option option) const { return boxes_.at(option); }

ui::TCheckBox& TOptionsSheet::OptionBox(engine::Option option)
{
    if (engine::SettingRowOf(option).Type != engine::SettingType::Flag)
        throw std::logic_error("No box shows this option");
    return boxes_[option];
}

void TOptionsSheet::ShowOptionSettings()
{
    // Setters raise no events: showing the stored state writes nothing.
    for (const engine::SettingRow& row : engine::SettingRows)
        if (row.Type == engine::SettingType::Flag && row.Moment == engine::SettingMoment::Change)
            OptionBox(row.Id).SetChecked(host_.Engine.Settings().OptionValue(row.Id) != 0);
    QuickTimerKey.SetKey(
        static_cast<ui::THotKeyValue>(host_.Engine.Settings().OptionValue(engine::Option::QuickTimerKey)));
}

void TOptionsSheet::ShowSavedStates(const engine::OptionStates& states)
{
    for (const engine::OptionSetting& option : engine::OptionSettings)
        OptionBox(option.Id).SetChecked(states[option.Id]);
}

engine::OptionStates TOptionsSheet::SavedStates() const
{
    engine::OptionStates states;
    for (const engine::OptionSetting& option : engine::OptionSettings)
        states[option.Id] = OptionBox(option.Id).Checked();
    return states;
}

void TOptionsSheet::Bind(std::function<void()> askSave)
{
    ShowOptionSettings();
    for (const engine::SettingRow& row : engine::SettingRows) {
        if (row.Type != engine::SettingType::Flag)
            continue;
        const engine::Option id = row.Id;
        // The bag's own hook saves a click a moment later; a box left at a sparse default
        // stores nothing.
        if (row.Moment == engine::SettingMoment::Save)
            OptionBox(id).OnClick = askSave;
        else
            OptionBox(id).OnClick = [this, id] { host_.Engine.Settings().SetOptionValue(id, OptionBox(id).Checked()); };
    }
    QuickTimerKey.OnChange = [this] {
        host_.Engine.Settings().SetOptionValue(engine::Option::QuickTimerKey, QuickTimerKey.Key());
        if (OnQuickTimerKeyChange)
            OnQuickTimerKeyChange();
    };
}
