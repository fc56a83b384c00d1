// The stored settings: the bag the program loads and saves, the options read and written
// through their rows, and the writes made just before a save.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/SettingRows.h"
#include "engine/SettingsBag.h"
#include "engine/TimerFields.h"

namespace engine {

// The states of the Options boxes, one per option.
class OptionStates {
public:
    // Every option at its default.
    OptionStates();
    // The states of the options written at save, in the order of OptionSettings.
    OptionStates(bool minimizeOnStart, bool alwaysShowDingletText, bool showTextIfMuted, bool trueAnimatedRevolution);

    bool operator[](Option option) const { return states_[static_cast<std::size_t>(option)]; }
    bool& operator[](Option option) { return states_[static_cast<std::size_t>(option)]; }

    bool operator==(const OptionStates&) const = default;

private:
    std::array<bool, OptionCount> states_{};
};

// Stores one field of timer n as fields holds it, as its row says.
void WriteTimerField(SettingsBag& bag, const TimerFieldRow& row, int n, const TimerFields& fields);
// Whether storing the field would leave the bag as it is: a sparse field the timer never had,
// still at its default.
bool LeftAlone(const SettingsBag& bag, const TimerFieldRow& row, int n, const TimerFields& fields);

class SettingsStore {
public:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    SettingsBag SavedSettings;

    // After the stored bag has been read: the Options states as it holds them.
    OptionStates LoadedOptions();
    // Just before the bag is stored: timer 0 as the Basic sheet shows it (the fields its rows
    // copy at save) and the Options states.
    void BeforeSavingProperties(const TimerFields& basic, const OptionStates& options);
    // The same writes into any bag: a copy shows what a save would store without changing
    // the settings a running countdown reads.
    static void WriteSavedValues(SettingsBag& bag, const TimerFields& basic, const OptionStates& options);

    // An option's stored value as its row says: a flag reads as 0 or 1, a number within its
    // range; an option stored only once it differs reads as its default while it is absent.
    std::int32_t OptionValue(Option option);
    // Stores it as its row says, and tells OnOptionSet, which does at once what the option
    // changes: keeping awake takes effect in a running countdown, a repeat switched off ends.
    void SetOptionValue(Option option, std::int32_t value);
    // Hears every option stored through SetOptionValue, after it is stored.
    std::function<void(Option, std::int32_t)> OnOptionSet;

    bool CountWhileAsleep() { return OptionValue(Option::CountWhileAsleep) != 0; }
    void SetCountWhileAsleep(bool on) { SetOptionValue(Option::CountWhileAsleep, on); }
    bool KeepAwake() { return OptionValue(Option::KeepAwake) != 0; }
    void SetKeepAwake(bool on) { SetOptionValue(Option::KeepAwake, on); }
    // The snooze length in countdown minutes, 1 to 60.
    std::int32_t SnoozeMinutes() { return OptionValue(Option::SnoozeMinutes); }
    void SetSnoozeMinutes(std::int32_t minutes) { SetOptionValue(Option::SnoozeMinutes, minutes); }
    // Whether a timer whose text is shown also asks for the shell's notification.
    bool ShowNotification() { return OptionValue(Option::ShowNotification) != 0; }
    void SetShowNotification(bool on) { SetOptionValue(Option::ShowNotification, on); }
    // Whether a fired timer's sound repeats until the alert is closed or snoozed; off unless set.
    bool RepeatSound() { return OptionValue(Option::RepeatSound) != 0; }
    // Switching it off ends a repeat at once.
    void SetRepeatSound(bool on) { SetOptionValue(Option::RepeatSound, on); }
};

} // namespace engine
