// The Basic sheet: a one-timer editor that always works on timer 0. Every change the user
// makes goes to the settings bag at once, and timer 0's record follows where it holds the value.
#include "forms/MainDinglet.h"

namespace {
std::string Key0(std::string_view stem) { return engine::TimerKey(stem, 0); }
} // namespace

bool TDinglet::BasicSheetQuiet() const { return initializing_ || updating_; }

void TDinglet::ReloadTimer0()
{
    // After a load that failed there is no timer table; the typing is kept in the bag but
    // there is no record to refresh.
    if (Engine.TimerCount() > 0)
        Engine.LoadTimer(0);
}

void TDinglet::BasicSheetShow()
{
    engine::SettingsBag& bag = Engine.SavedSettings;
    updating_ = true;
    // The up-down writes its position into the edit as digits, so it goes first and the stored
    // text, exactly as typed, is shown after it: a text that is not a number stays visible as
    // it is stored, and the arrows then step from the number the timer reads it as.
    UpDownCounter.SetPosition(bag.GetSettingInt(Key0(engine::keys::MinutesStem), 0));
    TheCounter.SetText(bag.GetSettingString(Key0(engine::keys::MinutesStem), "0"));
    SoundCompleted.SetFileName(bag.GetSettingString(Key0(engine::keys::SoundStem), ""));
    TextCompleted.SetText(bag.GetSettingString(Key0(engine::keys::TextStem), ""));
    // On this sheet a missing flag means on: a first run shows timer 0 active and re-occurring.
    ReaccuringEditBasic.SetChecked(bag.GetSettingBool(Key0(engine::keys::ReaccuringStem), true));
    ActiveEditBasic.SetChecked(bag.GetSettingBool(Key0(engine::keys::ActiveStem), true));
    updating_ = false;
}

void TDinglet::TheCounterChange()
{
    if (BasicSheetQuiet())
        return;
    ClearEditorOfTimer0();
    Engine.SavedSettings.SetSettingString(Key0(engine::keys::MinutesStem), TheCounter.Text());
    ReloadTimer0();
}

void TDinglet::SoundCompletedChange()
{
    if (BasicSheetQuiet())
        return;
    ClearEditorOfTimer0();
    // Read again when timer 0 fires; nothing to refresh now.
    Engine.SavedSettings.SetSettingString(Key0(engine::keys::SoundStem), SoundCompleted.FileName());
}

void TDinglet::TextCompletedChange()
{
    if (BasicSheetQuiet())
        return;
    ClearEditorOfTimer0();
    Engine.SavedSettings.SetSettingString(Key0(engine::keys::TextStem), TextCompleted.Text());
}

void TDinglet::ReaccuringEditBasicClick()
{
    if (BasicSheetQuiet())
        return;
    ClearEditorOfTimer0();
    const bool reaccuring = ReaccuringEditBasic.Checked();
    Engine.SavedSettings.SetSettingBool(Key0(engine::keys::ReaccuringStem), reaccuring);
    // Only what happens after timer 0 fires changes: its place in the countdown stays.
    if (Engine.TimerCount() > 0)
        Engine.SetTimerReaccuring(0, reaccuring);
}

void TDinglet::ActiveEditBasicClick()
{
    if (BasicSheetQuiet())
        return;
    ClearEditorOfTimer0();
    Engine.SavedSettings.SetSettingBool(Key0(engine::keys::ActiveStem), ActiveEditBasic.Checked());
    CheckBox.SetChecked(0, ActiveEditBasic.Checked());
    ReloadTimer0();
}
