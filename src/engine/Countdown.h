// The countdown. All timers run together against one count of elapsed minutes: Start, the
// one-minute tick, firing, Cancel, the count kept by the clock, pause, the kept state, the
// repeating alarm, snooze and the taskbar's progress. It schedules the table's records and hears
// of their changes as their TimerSchedule.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/CountdownState.h"
#include "engine/DueTime.h"
#include "engine/DingletServices.h"
#include "engine/DingletView.h"
#include "engine/SettingsStore.h"
#include "engine/TimerLives.h"
#include "engine/TimerTable.h"

namespace engine {

// The length of one countdown minute in milliseconds.
inline constexpr unsigned MinuteMs = 60000;
// The tick interval from the DINGLETS_TICK_MS setting (null when unset): a positive whole
// number of milliseconds shortens the minute for tests and demonstrations; anything else gives
// the real minute.
unsigned TickInterval(const char* setting);

class Countdown final : public TimerSchedule {
public:
    Countdown(TimerTable& table, SettingsStore& store, DingletView& view, DingletServices& services);
    Countdown(const Countdown&) = delete;
    Countdown& operator=(const Countdown&) = delete;

    std::uint32_t ElapsedMinutes() const { return elapsedMinutes_; }
    int NextTimer() const { return nextTimer_; }
    bool Running() const override { return running_; }

    // Chooses the pending timer due first (lowest index on ties); stops a running countdown
    // when nothing is pending.
    void FindNextTimer() override;
    static std::string FormatTimeLeft(std::int32_t minutesLeft);
    // The time left from now until a time of day as the editors show it ("35 Minutes Left."),
    // empty when the text is no time or there is no clock.
    std::string TimeLeftUntil(const std::string& at) const;

    void StartButtonClick();
    void CountDownTimerTimer();
    void CancelButtonClick();
    // True when the window may close; asks first while a countdown runs.
    bool FormCloseQuery();
    void FormClose();
    // The named start without a clock (StartOnItsOwn needs one), as it always was: starts the
    // countdown with timer n alone, as if it were the only active one, whether its
    // Active box is ticked or not (the box is left as it is); the others keep their settings but
    // are not counted, whatever is edited, until the countdown ends. False when it cannot run (a
    // countdown runs, or the timer has no length).
    bool StartTimer(int n);
    // Whether timer n is counted by a countdown that counts only (-1: every active timer).
    bool InCountdown(int n, int only) const;
    // Writes the status the countdown shows now into the caption and the tip (after a message
    // took their place for a moment).
    void ShowStatus();

    // ---- Time by the clock, pause, keeping the computer awake ----
    //
    // With a clock and CountWhileAsleep on, the minutes gone are measured against the clock
    // from Start (paused time left out), so a sleep, a stalled program or a long sound is caught
    // up at the next tick or at SystemResumed. Without a clock, or with the option off, the count
    // follows delivered ticks exactly as before.

    // The clock to measure against; null for ticks only. Pausing needs a clock: without one
    // there is no way to know how much of the current minute has gone.
    void SetClock(const Clock* clock);
    const Clock* GetClock() const { return clock_; }
    // The length of one countdown minute in milliseconds: the tick interval.
    void SetMinuteMs(unsigned ms) { minuteMs_ = ms == 0 ? MinuteMs : ms; }
    unsigned GetMinuteMs() const { return minuteMs_; }
    // The system reports that it woke up: every whole minute gone is counted at once and the
    // countdown timer set for the rest of the current minute.
    void SystemResumed();
    // The wall clock was set or the time zone changed, or the computer woke up: timers due at a
    // time of day follow the clock, and one whose time the clock went past fires now, marked as
    // missed. A paused countdown waits for its resume.
    void WallClockChanged();

    // Everything that runs is paused: the shared count and every own life.
    bool Paused() const { return running_ && !AnythingCounting(); }
    // Whether a pause would be taken: a countdown runs, is not all paused, and there is a clock.
    bool CanPause() const { return running_ && AnythingCounting() && clock_ != nullptr; }
    // Whether a resume would be taken: the shared count or an own life is paused.
    bool CanResume() const;
    // True when the countdown is now paused. Minutes gone before the pause are counted first.
    bool PauseCountdown();
    // True when a paused countdown goes on; the next tick comes when the rest of the minute
    // that was cut short has gone.
    bool ResumeCountdown();
    // What is left of the minute under way by the clock (while paused, what was left at the
    // pause); needs a clock.
    std::int64_t RestOfMinuteMs() const;
    // The snooze length in milliseconds on the countdown's minute, at most the longest a
    // system timer takes.
    unsigned SnoozeDelayMs();
    // Does at once what a stored option changes: keeping awake takes effect in a running
    // countdown, a repeat switched off ends.
    void OptionSet(Option option, std::int32_t value);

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

    // The timer that fired last, -1 before any.
    int LastFiredTimer() const { return lastFired_; }
    // The last fired timer again, after a snooze: its sound, and its text as the same rules say.
    void ReplayLastFired();

    // ---- The repeating alarm sound, the taskbar's progress ----

    // The pause between the end of a repeated sound and its next play, in milliseconds.
    static constexpr unsigned RepeatGapMs = 2000;
    // How long a sound repeats at most, in countdown minutes.
    static constexpr std::uint32_t RepeatMostMinutes = 30;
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

    // ---- Each timer on its own ----
    //
    // Beside the shared count that Start runs, a timer can live on its own: started by itself,
    // or paused, resumed or stopped by name, which takes it out of the shared count with what it
    // had left there. Its life is kept by the clock, so it fires its own length after the moment
    // it was started, not at a shared minute. Own lives need a clock: without one a named start
    // is what it always was (that timer alone, refused while a countdown runs). Start, Cancel and
    // the whole countdown's pause and resume act on every timer, own lives included.

    // Whether timers can live on their own: there is a clock to keep them by.
    bool LivesAllowed() const { return clock_ != nullptr; }
    // Starts timer n on its own, whatever else runs: lengthMs from now, its stored length when
    // none is given (a one-off length for this start alone; it re-occurs with that length). A
    // timer that runs already begins again from its full length; a countdown that was not running
    // begins with this one timer. True when it runs; false, changing nothing, when the index, the
    // length or the clock does not allow it (Commands::CommandRefusal says why).
    bool StartOnItsOwn(int n);
    bool StartOnItsOwn(int n, std::int64_t lengthMs);
    // Starts a timer that is in no list, lengthMs from now: it fires once, with its name as its
    // alert line, and is not kept for the next start. One of the same name begins again. A
    // countdown that was not running begins with it alone. False, changing nothing, without a
    // clock or a positive length.
    bool StartOneOff(const std::string& name, std::int64_t lengthMs);
    // Timer n alone: pause keeps what it has left, resume counts that on from now, stop ends it
    // (the last timer stopped ends the countdown as Cancel does). True when done; false, changing
    // nothing, when it is not running (or not paused, for resume), or there is no clock.
    bool PauseTimer(int n);
    bool ResumeTimer(int n);
    bool StopTimer(int n);

    enum class TimerRun { Stopped, Running, Paused };
    // One timer that runs or is paused, shared count and own lives alike.
    struct RunningTimer {
        int Timer = -1; // its index; -1 for a one-off
        std::string Name;
        TimerRun State = TimerRun::Running;
        std::uint32_t MinutesLeft = 0; // whole minutes as the caption counts them
        std::int64_t LeftMs = 0;       // by the clock; the shared count's by its minute grid

        bool operator==(const RunningTimer&) const = default;
    };
    TimerRun TimerState(int n) const;
    // Every timer that runs or is paused, the next due first: running before paused, then by
    // what is left, the lower index first on ties. Empty while no countdown runs.
    std::vector<RunningTimer> RunningTimers() const;
    const TimerLives& Lives() const { return lives_; }
    // The window's one-shot for the own lives came due: what is due fires, the texts move on.
    void LifeTimerTimer();
    // The most running timers the tray tip lists below the status.
    static constexpr std::size_t TipTimers = 3;

private:
    // ---- What the table tells the countdown ----
    void Reschedule(int n, const TimerStructure& before, TimerStructure& timer) override;
    // A change of the table during a countdown: the owner keeps the state again.
    void CountdownEdited() override;
    void TimerDeleted(int n, int last) override;

    void FireTimer(int n);
    // Timer n's warning ahead of its firing: the system's notification sound and its line.
    void WarnOf(int n, std::int32_t minutesLeft);
    struct Warned {
        int Index;
        std::int32_t MinutesLeft;
    };
    // The wall moment of a time of day's planned warning.
    static std::int64_t WarnWallMs(const TimerStructure& timer);
    // Whether timer n waits in the shared count for a time of day.
    bool PendingAtTime(int n) const;
    // Fires the shared count's times of day and warnings whose wall moment has come.
    void FireDueTimesOfDay();
    // Schedules a counted timer from now: after its minutes, or at the next occurrence of its
    // time of day; and its warning.
    void ScheduleAhead(TimerStructure& timer);
    // The warning of a timer whose due tick is set, when it has one and time for it.
    void PlanWarning(TimerStructure& timer) const;
    // The counted minutes, from the minute under way, until a wall-clock moment (needs a clock).
    std::uint32_t MinutesUntil(std::int64_t dueWallMs) const;
    // A timer due at a time of day is due at that wall moment.
    void DueAt(TimerStructure& timer, std::int64_t dueWallMs);
    // The status the countdown shows, "Dinglet - " and the next timer with its time left.
    std::string StatusText();
    void UpdateStatusCaption();
    // Whether timer n is counted by the countdown: every active timer, or after a named start
    // (only not -1) that timer alone, active or not. Every schedule asks here.
    bool InCountdown(int n) const { return InCountdown(n, onlyTimer_); }
    static bool Counts(int n, const TimerStructure& timer, int only);

    TimerTable& table_;
    SettingsStore& store_;
    SettingsBag& SavedSettings; // the store's
    DingletView& view_;
    DingletServices& services_;
    std::uint32_t elapsedMinutes_ = 0;
    int nextTimer_ = -1;
    bool running_ = false;
    int onlyTimer_ = -1; // the timer a named start counts alone; -1 for a full countdown
    // The shared count counts no timer: the countdown began with a one-off.
    static constexpr int NoSharedTimer = -2;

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

    // ---- Named starts, snooze ----
    void StartCountdown(int only);
    int lastFired_ = -1;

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

    // ---- Each timer on its own ----
    // What timer n has left in the shared count by its minute grid.
    std::int64_t SharedLeftMs(int n) const;
    // Whether timer n is pending in the shared count now.
    bool SharedPending(int n) const;
    // Takes timer n out of the shared count into a life with what it had left there.
    bool AdoptFromShared(int n, bool paused);
    // After a life changed: the next timer, the one-shot, the animation, keeping awake, the texts;
    // the countdown ends when nothing is left.
    void LivesChanged();
    // Fires the lives that are due; true when any fired.
    bool FireDueLives();
    // The lives due by nowMs, taken out of the running (or moved on, when they re-occur), in the
    // order they were due; nothing while no countdown runs.
    std::vector<DueLife> TakeDueLives(std::int64_t nowMs);
    void FireLife(const DueLife& due, std::int64_t nowMs, std::int64_t wallNowMs);
    // After a kept countdown is taken up with its own lives.
    void TakeUpLives();
    // Sets the one-shot for the next moment a life fires or shows a minute less, or a time of
    // day of the shared count (or its warning) comes; stops it when there is none.
    void ArmLifeTimer();
    // Whether anything counts now (not everything paused).
    bool AnythingCounting() const;
    void ShowCounting();
    std::string TipText(const std::string& status) const;
    std::string TimerName(int n) const;
    std::string MissedMark(std::int64_t dueMs, std::int64_t nowMs, std::int64_t wallNowMs) const;
    TimerLives lives_;
    bool shownCounting_ = true;
};

} // namespace engine
