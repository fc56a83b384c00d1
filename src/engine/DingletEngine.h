// The timer table and the countdown. All timers run together against one count of elapsed
// minutes; the main window owns one engine, forwards its button, tick and close events to it,
// and implements DingletView for what the countdown shows.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/CommandLine.h"
#include "engine/CountdownState.h"
#include "engine/DueTime.h"
#include "engine/DingletView.h"
#include "engine/SettingsBag.h"
#include "engine/TimerFields.h"
#include "engine/TypedLine.h"

namespace engine {

// One line of the Advanced list as the stored settings describe it.
struct TimerListEntry {
    std::string Name;
    bool Checked = false;

    bool operator==(const TimerListEntry&) const = default;
};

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

struct LoadedSettings {
    std::vector<TimerListEntry> Entries;
    OptionStates Options;
};

// A change of the timer table as the sheets that show it hear it: each sheet follows the table
// through these, so no sheet changes another's controls.
struct TableChange {
    enum class Kind {
        Loaded,  // the table was built from the stored settings
        Field,   // one field of Timer was stored
        Added,   // Timer was appended
        Deleted, // Timer was removed: the old last timer (Moved) now fills it, or it was the last (Moved -1)
    };
    Kind What = Kind::Loaded;
    int Timer = -1;
    TimerField Field = TimerField::Name;
    int Moved = -1;

    bool operator==(const TableChange&) const = default;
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
    // Stores the re-occurring flag of timer n; its place in the countdown stays.
    void SetTimerReaccuring(int n, bool reaccuring);

    // The most timers a load builds, and so the most New adds up to; no real list comes near it.
    static constexpr int MaxLoadedTimers = 10000;

    // After the stored bag has been read: builds the table from Count (at least one timer, at
    // most MaxLoadedTimers; a count outside is corrected in the bag) and returns the Advanced
    // list and the Options states.
    LoadedSettings AfterLoadingProperties();
    // Just before the bag is stored: timer 0 as the Basic sheet shows it (the fields its rows
    // copy at save) and the Options states.
    void BeforeSavingProperties(const TimerFields& basic, const OptionStates& options);
    // The same writes into any bag: a copy shows what a save would store without changing
    // the settings a running countdown reads.
    static void WriteSavedValues(SettingsBag& bag, const TimerFields& basic, const OptionStates& options);

    // The editor's view of timer n: an unnamed timer shows its key text, a missing length "0".
    TimerFields ReadTimerFields(int n);
    // Timer 0 as the Basic sheet shows it, with that sheet's defaults; it has no name field.
    // Read from the bag alone, so it serves also when a failed load left no table.
    TimerFields ReadBasicSheetFields();
    // Stores one field of timer n as fields holds it (texts unchanged) and does what its row
    // says to the record. Without a record (a load that failed) the bag alone changes.
    void SetTimerField(int n, TimerField field, const TimerFields& fields);
    // Stores every field of timer n as given (texts unchanged) and refreshes its record.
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
    // An entry of the Advanced list as the bag describes timer n.
    TimerListEntry ListEntry(int n);
    // Hears every change of the table from here on, in the order the listeners came.
    void ListenToTable(std::function<void(const TableChange&)> listener);

    void StartButtonClick();
    void CountDownTimerTimer();
    void CancelButtonClick();
    // True when the window may close; asks first while a countdown runs.
    bool FormCloseQuery();
    void FormClose();

    // ---- Time by the clock, pause, keeping the computer awake ----
    //
    // With a clock and CountWhileAsleep on, the minutes gone are measured against the clock
    // from Start (paused time left out), so a sleep, a stalled program or a long sound is caught
    // up at the next tick or at SystemResumed. Without a clock, or with the option off, the count
    // follows delivered ticks exactly as before.

    // The clock to measure against; null for ticks only. Pausing needs a clock: without one
    // there is no way to know how much of the current minute has gone.
    void SetClock(const Clock* clock);
    // The length of one countdown minute in milliseconds: the tick interval.
    void SetMinuteMs(unsigned ms) { minuteMs_ = ms == 0 ? MinuteMs : ms; }
    // The system reports that it woke up: every whole minute gone is counted at once and the
    // countdown timer set for the rest of the current minute.
    void SystemResumed();

    bool Paused() const { return paused_; }
    // Whether a pause would be taken: a countdown runs, is not paused, and there is a clock.
    bool CanPause() const { return running_ && !paused_ && clock_ != nullptr; }
    // True when the countdown is now paused. Minutes gone before the pause are counted first.
    bool PauseCountdown();
    // True when a paused countdown goes on; the next tick comes when the rest of the minute
    // that was cut short has gone.
    bool ResumeCountdown();

    // An option's stored value as its row says: a flag reads as 0 or 1, a number within its
    // range; an option stored only once it differs reads as its default while it is absent.
    std::int32_t OptionValue(Option option);
    // Stores it as its row says, and does at once what the option changes: keeping awake takes
    // effect in a running countdown, a repeat switched off ends.
    void SetOptionValue(Option option, std::int32_t value);
    bool CountWhileAsleep() { return OptionValue(Option::CountWhileAsleep) != 0; }
    void SetCountWhileAsleep(bool on) { SetOptionValue(Option::CountWhileAsleep, on); }
    bool KeepAwake() { return OptionValue(Option::KeepAwake) != 0; }
    void SetKeepAwake(bool on) { SetOptionValue(Option::KeepAwake, on); }
    // The snooze length in countdown minutes, 1 to 60.
    std::int32_t SnoozeMinutes() { return OptionValue(Option::SnoozeMinutes); }
    void SetSnoozeMinutes(std::int32_t minutes) { SetOptionValue(Option::SnoozeMinutes, minutes); }
    // The snooze length in milliseconds on the countdown's minute, at most the longest a
    // system timer takes.
    unsigned SnoozeDelayMs();
    // Whether a timer whose text is shown also asks for the shell's notification.
    bool ShowNotification() { return OptionValue(Option::ShowNotification) != 0; }
    void SetShowNotification(bool on) { SetOptionValue(Option::ShowNotification, on); }

    // What the stored settings keep of a running (or paused) countdown, so that the next start
    // can take it up; nothing while no countdown runs or without a clock.
    std::optional<CountdownState> CurrentCountdownState() const;
    // Asks "A countdown was running when Dinglets ended (started HH:MM). Continue it?" and on
    // Yes takes the countdown up; true when it runs (or is paused) again. A state that does not
    // fit the timer table or the minute, or has nothing pending, is refused without a question.
    bool OfferCountdown(const CountdownState& state);
    // Takes the countdown up as the state holds it. With CountWhileAsleep on, the minutes gone
    // by the wall clock since the state was taken are counted as after a sleep; with it off, the
    // countdown goes on with the rest of its minute. A paused one stays paused.
    bool TakeUpCountdown(const CountdownState& state);
    // Runs whenever the countdown's state moves (Start, a counted minute, pause, resume, taking
    // up, the end) and at each change of the table during a countdown, running or paused (New, a
    // length, an Active flag): lets the owner store CurrentCountdownState, or remove it when
    // none runs, so that the kept state always matches the settings stored beside it.
    std::function<void()> OnCountdownChange;

    // ---- Commands from the command line, snooze ----

    // The first timer whose name is name, compared without case; -1 when there is none.
    int FindTimerByName(std::string_view name);
    // Starts the countdown with timer n alone, as if it were the only active one, whether its
    // Active box is ticked or not (the box is left as it is); the others keep their settings but
    // are not counted, whatever is edited, until the countdown ends. False when it cannot run (a
    // countdown runs, or the timer has no length).
    bool StartTimer(int n);
    // Why a command cannot be carried out now, the words the caption shows; empty when it can.
    // The one check behind both the refusal and a second start's exit code.
    std::string CommandRefusal(const CommandRequest& request);
    // Carries out a countdown command (start, start by name, cancel, pause, resume, toggle) or
    // presses the alert window's Snooze or Close. Returns why nothing was done, or an empty text
    // when it was; other commands are the window's.
    std::string RunCommand(const CommandRequest& request);
    // The window's part of a batch: shows the window (/show) or quits (/quit). False when the
    // batch ends there, as a quit that ends the program ends it.
    using WindowCommand = std::function<bool(const CommandRequest&)>;
    // Carries out one command line's switches in order and stops at the first one refused,
    // whose reason it returns (empty when every one was carried out): that is the answer a
    // second start exits with. /tray, taken before the window was made, is passed over.
    std::string RunBatch(const std::vector<CommandRequest>& batch, const WindowCommand& window);
    // What /status writes, one "field=value" line each: the state, and while a countdown runs
    // the next timer's name, the whole minutes left as the caption counts them and the local time
    // it is due (while paused, the time it would be due when resumed now).
    std::vector<std::string> StatusLines();
    // Writes the status the countdown shows now into the caption and the tip (after a message
    // took their place for a moment).
    void ShowStatus();
    // The time left from now until a time of day as the editors show it ("35 Minutes Left."),
    // empty when the text is no time or there is no clock.
    std::string TimeLeftUntil(const std::string& at) const;
    // The user's short time format, for times typed into a quick line or a switch.
    void SetTimeFormat(TimeFormat format) { timeFormat_ = std::move(format); }
    const TimeFormat& UserTimeFormat() const { return timeFormat_; }
    // Starts what a quick line asks for ("tea", "tea 4", "4", "meeting 14:30"); a line that is a
    // timer's whole name starts that timer, whatever else it might read as. Returns why nothing
    // was started, or an empty text.
    std::string StartFromLine(std::string_view line);
    // The timer that fired last, -1 before any.
    int LastFiredTimer() const { return lastFired_; }
    // The last fired timer again, after a snooze: its sound, and its text as the same rules say.
    void ReplayLastFired();

    // ---- The repeating alarm sound, the taskbar's progress ----

    // The pause between the end of a repeated sound and its next play, in milliseconds.
    static constexpr unsigned RepeatGapMs = 2000;
    // How long a sound repeats at most, in countdown minutes.
    static constexpr std::uint32_t RepeatMostMinutes = 30;
    // Whether a fired timer's sound repeats until the alert is closed or snoozed; off unless set.
    bool RepeatSound() { return OptionValue(Option::RepeatSound) != 0; }
    // Switching it off ends a repeat at once.
    void SetRepeatSound(bool on) { SetOptionValue(Option::RepeatSound, on); }
    bool SoundRepeating() const { return !repeatSound_.empty(); }
    // The window's repeat timer came due: the sound plays again, or the repeat ends when its
    // time is over or the sound no longer plays.
    void SoundRepeatTimer();
    // Close or Snooze in the alert window: the alarm has been seen, and what plays of it stops.
    // A Close also ends a snooze.
    void AlertDismissed();
    // Snooze in the alert window: the alarm comes back after SnoozeMinutes, unless a Close, a
    // Cancel or the close of the program ends the snooze first.
    void AlertSnoozed();
    bool SnoozePending() const { return snoozePending_; }
    // The window's snooze timer came due: the alert window comes back and the last fired timer
    // rings again.
    void SnoozeTimer();
    // What the taskbar button shows now: the minutes gone of the next due timer's period.
    CountdownProgress Progress() const;

private:
    TimerStructure& At(int n);
    // LoadTimer without choosing the next timer.
    void RefreshTimer(int n);
    void WriteTimerFields(int n, const TimerFields& fields);
    static void WriteTimerField(SettingsBag& bag, const TimerFieldRow& row, int n, const TimerFields& fields);
    // A typed time of day as it is stored ("14:30"), and a stored one in the user's format; a
    // text that is no time stays as it is.
    std::string StoredAt(const std::string& typed) const;
    std::string ShownAt(const std::string& stored) const;
    // Whether storing the field would leave the bag as it is: a sparse field the timer never
    // had, still at its default.
    static bool LeftAlone(const SettingsBag& bag, const TimerFieldRow& row, int n, const TimerFields& fields);
    void ReadTimerField(const TimerFieldRow& row, int n, const FieldDefault& fallback, TimerFields& fields);
    void FireTimer(int n);
    void UpdateStatusCaption();
    // Whether timer n is counted by the countdown: every active timer, or after a named start
    // (only not -1) that timer alone, active or not. Every schedule asks here.
    bool InCountdown(int n) const { return InCountdown(n, onlyTimer_); }
    bool InCountdown(int n, int only) const;
    // A change of the table during a countdown: the owner keeps the state again.
    void CountdownEdited();
    void Announce(const TableChange& change);
    std::vector<std::function<void(const TableChange&)>> tableListeners_;

    DingletView& view_;
    std::vector<TimerStructure> timers_;
    std::uint32_t elapsedMinutes_ = 0;
    int nextTimer_ = -1;
    bool running_ = false;
    int onlyTimer_ = -1; // the timer a named start counts alone; -1 for a full countdown

    // ---- Time by the clock, pause, keeping the computer awake ----
    // FireTimer with a mark after the alert text.
    void FireTimer(int n, const std::string& textMark);
    // Counts minutes; fires what came due in them, in order of due minute, each timer at most
    // once. firstMinuteStartMs is when the first of them began (clock time; unused without).
    void CountMinutes(std::uint32_t minutes, std::int64_t firstMinuteStartMs);
    // What the count may still take before CountdownStateMostElapsed.
    std::uint32_t MinutesLeftToCount() const
    {
        return elapsedMinutes_ < CountdownStateMostElapsed ? CountdownStateMostElapsed - elapsedMinutes_ : 0;
    }
    bool CountingByClock();
    std::int64_t NowMs() const;
    // Counts the whole minutes gone since the last counted one, a moment up to earlyMs before
    // a minute is complete counting it too; never more than the count can hold.
    void CountClockMinutes(std::int64_t earlyMs);
    // Counts by the clock the whole minutes gone; at a tick, one that comes a little early
    // counts the minute it was meant for. Then sets the countdown timer back on the minutes'
    // grid when it has slipped (always when woken up, which leaves the timer anywhere).
    void CatchUp(bool atTick);
    void ArmForRestOfMinute();
    void HoldAwake(bool awake);
    bool CountdownFits(const CountdownState& state) const;

    const Clock* clock_ = nullptr;
    std::int64_t startMs_ = 0; // clock time of Start, dated back when a countdown is taken up
    unsigned minuteMs_ = MinuteMs;
    std::int64_t minuteStartMs_ = 0; // clock time at which the minute not yet counted began
    std::int64_t pausedLeftMs_ = 0;  // what was left of the current minute at the pause
    unsigned animationMs_ = 0;       // chosen at Start, used again at each Resume
    bool paused_ = false;
    bool keepingAwake_ = false;

    // ---- Commands from the command line, snooze ----
    std::string StatusText();
    void StartCountdown(int only);
    // Why a start by a line that is no timer's whole name cannot be carried out.
    std::string LineRefusal(const std::string& line);
    int lastFired_ = -1;
    TimeFormat timeFormat_;

    // ---- The repeating alarm sound, the taskbar's progress ----
    // The countdown stops: Cancel, the last timer gone, the count's end. The user's Cancel
    // also silences the alarm; a countdown that ends by itself leaves its last alarm ringing.
    void EndCountdown();
    // The sound that just played repeats from here on (it replaces any other).
    void StartRepeat(const std::string& sound);
    void StopRepeat();
    // Whether the ring has lasted RepeatMostMinutes.
    bool RepeatTimeOver() const;
    // The alarm is heard no more: the repeat ends and the sound playing stops.
    void Silence();
    void EndSnooze();
    // The alert line of a ringing timer without a text: its name, else its sound file's name.
    static std::string RingingLine(const std::string& name, const std::string& sound);
    // Hands the progress to the view when it differs from what it last showed.
    void UpdateProgress();
    std::string repeatSound_; // empty while no sound repeats (a repeat always has one)
    std::int64_t repeatStartMs_ = 0;
    std::uint32_t repeatGaps_ = 0; // gaps waited, the measure without a clock
    // A repeat began and the alert has not been seen since (it may be over its time).
    bool ringing_ = false;
    bool snoozePending_ = false;
    CountdownProgress shownProgress_;
};

} // namespace engine
