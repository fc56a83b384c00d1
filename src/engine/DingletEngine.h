// The timer table and the countdown. All timers run together against one count of elapsed
// minutes; the main window owns one engine, forwards its button, tick and close events to it,
// and implements DingletView for what the countdown shows.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DingletView.h"
#include "engine/SettingsBag.h"

namespace engine {

struct TimerStructure {
    std::int32_t Minutes = 0;
    std::uint32_t NextDue = 0; // tick at which the timer fires next; 0: not pending
    bool Active = false;       // never true while Minutes is 0
    bool Reaccuring = false;

    bool operator==(const TimerStructure&) const = default;
};

// One line of the Advanced list as the stored settings describe it.
struct TimerListEntry {
    std::string Name;
    bool Checked = false;

    bool operator==(const TimerListEntry&) const = default;
};

// Each option of the Options sheet with its stored key and the state it has when nothing is
// stored, in the order the options are read after loading and written before saving.
struct OptionSetting {
    Option Id;
    std::string_view Key;
    bool Default;
};
inline constexpr std::array<OptionSetting, 4> OptionSettings = {{
    {Option::MinimizeOnStart, keys::MinimizeOnTimerStart, true},
    {Option::AlwaysShowDingletText, keys::AlwaysShowDingletText, false},
    {Option::ShowTextIfMuted, keys::ShowTextIfMuted, false},
    {Option::TrueAnimatedRevolution, keys::TrueAnimatedRevolution, false},
}};

// The states of the Options boxes, one per option.
class OptionStates {
public:
    // Every option at its default.
    OptionStates();
    // The states in the order of OptionSettings.
    OptionStates(bool minimizeOnStart, bool alwaysShowDingletText, bool showTextIfMuted, bool trueAnimatedRevolution);

    bool operator[](Option option) const { return states_[static_cast<std::size_t>(option)]; }
    bool& operator[](Option option) { return states_[static_cast<std::size_t>(option)]; }

    bool operator==(const OptionStates&) const = default;

private:
    std::array<bool, OptionSettings.size()> states_{};
};

struct LoadedSettings {
    std::vector<TimerListEntry> Entries;
    OptionStates Options;
};

// Timer 0 as the Basic sheet shows it; copied into the bag just before it is stored.
struct BasicSheetValues {
    std::string Minutes;
    std::string Sound;
    std::string Text;
    bool Active = true;
    bool Reaccuring = true;
};

// A timer's six stored values as the Advanced sheet's editor shows and commits them.
struct TimerFields {
    std::string Name;
    std::string Minutes;
    std::string Sound;
    std::string Text;
    bool Reaccuring = false;
    bool Active = false;

    bool operator==(const TimerFields&) const = default;
};

enum class TimerDeletion {
    Ignored, // no entry, or timer 0, which cannot be deleted
    Refused, // a countdown is running
    Deleted, // the last timer now fills the freed index (unless it was the one deleted)
};

// The length of one countdown minute in milliseconds.
inline constexpr unsigned MinuteMs = 60000;
// The tick interval from the DINGLETS_TICK_MS setting (null when unset): a positive whole
// number of milliseconds shortens the minute for tests and demonstrations; anything else gives
// the real minute.
unsigned TickInterval(const char* setting);

class DingletEngine {
public:
    explicit DingletEngine(DingletView& view);
    DingletEngine(const DingletEngine&) = delete;
    DingletEngine& operator=(const DingletEngine&) = delete;

    SettingsBag SavedSettings;

    const std::vector<TimerStructure>& Timers() const { return timers_; }
    // Checked access: an index outside the table throws std::out_of_range.
    const TimerStructure& Timer(int n) const;
    int TimerCount() const { return static_cast<int>(timers_.size()); }
    std::uint32_t ElapsedMinutes() const { return elapsedMinutes_; }
    int NextTimer() const { return nextTimer_; }
    bool Running() const { return running_; }

    // Refreshes record n from the bag, reschedules it, and chooses the next timer.
    void LoadTimer(int n);
    // Chooses the pending timer due first (lowest index on ties); stops a running countdown
    // when nothing is pending.
    void FindNextTimer();
    static std::string FormatTimeLeft(std::int32_t minutesLeft);
    // The Basic sheet's re-occurring box changes the flag without rescheduling.
    void SetTimerReaccuring(int n, bool reaccuring);

    // The most timers a load builds, and so the most New adds up to; no real list comes near it.
    static constexpr int MaxLoadedTimers = 10000;

    // After the stored bag has been read: builds the table from Count (at least one timer, at
    // most MaxLoadedTimers; a count outside is corrected in the bag) and returns the Advanced
    // list and the Options states.
    LoadedSettings AfterLoadingProperties();
    // Just before the bag is stored: timer 0 from the Basic sheet and the Options states.
    void BeforeSavingProperties(const BasicSheetValues& basic, const OptionStates& options);
    // The same writes into any bag: a copy shows what a save would store without changing
    // the settings a running countdown reads.
    static void WriteSavedValues(SettingsBag& bag, const BasicSheetValues& basic, const OptionStates& options);

    // The editor's view of timer n: an unnamed timer shows its key text, a missing length "0".
    TimerFields ReadTimerFields(int n);
    // Stores all six values of timer n as given (texts unchanged) and refreshes its record.
    void UpdateTimer(int n, const TimerFields& fields);
    // Flips the stored Active flag of timer n (not the one a list shows) and refreshes the
    // record; returns the new state.
    bool ToggleTimerActive(int n);

    // Appends an inactive "New Timer" with its keys and the new Count; returns its index, or -1
    // and changes nothing when the table already holds MaxLoadedTimers (a timer past them would
    // be gone at the next start).
    int NewTimer();
    // Removes timer n by moving the last timer into its index, keys and record alike.
    TimerDeletion DeleteTimer(int n);
    void MoveTimerSetting(std::string_view stem, int n, int last);

    void StartButtonClick();
    void CountDownTimerTimer();
    void CancelButtonClick();
    // True when the window may close; asks first while a countdown runs.
    bool FormCloseQuery();
    void FormClose();

private:
    TimerStructure& At(int n);
    // LoadTimer without choosing the next timer.
    void RefreshTimer(int n);
    void WriteTimerFields(int n, const TimerFields& fields);
    void FireTimer(int n);
    void UpdateStatusCaption();

    DingletView& view_;
    std::vector<TimerStructure> timers_;
    std::uint32_t elapsedMinutes_ = 0;
    int nextTimer_ = -1;
    bool running_ = false;
};

} // namespace engine
