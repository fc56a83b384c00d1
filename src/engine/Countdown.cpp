// The countdown: Start, the one-minute tick, firing a timer, the schedules of the table's
// records, the status text, Cancel and the question asked when the window closes during a
// countdown.
#include <algorithm>

#include "engine/Countdown.h"

namespace engine {

namespace {

constexpr unsigned SlowAnimationMs = 7500; // one turn of the hand a minute
constexpr unsigned FastAnimationMs = 150;

// The first minute after the count on the period of a re-occurring timer that is due.
std::uint32_t NextPeriodAfter(const TimerStructure& timer, std::uint32_t elapsed)
{
    const std::uint64_t period = static_cast<std::uint64_t>(timer.Minutes);
    const std::uint64_t behind = elapsed - timer.NextDue;
    return static_cast<std::uint32_t>(timer.NextDue + (behind / period + 1) * period);
}

// New schedule of an active timer whose length changed by delta minutes: the time left moves
// by exactly the change, also through values the count has already passed, because the Basic
// sheet reloads the timer at every keystroke and "15" is typed through "1". Whether a timer
// left at or below the count is due is the tick's choice, not the edit's. A finished timer
// comes back only when the shift lands above the count; anything else would fire it for a
// period it has already had.
std::uint32_t ShiftSchedule(std::uint32_t nextDue, std::int64_t delta, std::uint32_t elapsed)
{
    const std::int64_t target = static_cast<std::int64_t>(nextDue) + delta;
    if (nextDue == 0)
        return target > static_cast<std::int64_t>(elapsed) ? static_cast<std::uint32_t>(target) : 0;
    // A pending timer shifted to zero or below is as overdue as one at the count; 0 would
    // finish it instead.
    return target > 0 ? static_cast<std::uint32_t>(target) : 1;
}

} // namespace

Countdown::Countdown(TimerTable& table, SettingsStore& store, DingletView& view, DingletServices& services)
    : table_(table), store_(store), SavedSettings(store.SavedSettings), view_(view), services_(services)
{
}

bool Countdown::Counts(int n, const TimerStructure& timer, int only)
{
    return only == -1 ? timer.Active : n == only && timer.Schedulable();
}

// A timer living on its own is out of the shared count until the next Start.
bool Countdown::InCountdown(int n, int only) const { return Counts(n, table_.Timer(n), only) && !lives_.Find(n); }

void Countdown::CountdownEdited()
{
    if (!running_)
        return;
    // An edit may move a timer on its own, whose moment is by the clock, not the next tick.
    if (!lives_.Empty()) {
        LivesChanged();
        return;
    }
    // A running countdown shows an edit at its next tick; a paused one has no tick to wait for.
    if (paused_) {
        UpdateStatusCaption();
        return;
    }
    UpdateProgress();
    ArmLifeTimer(); // an edit may move a time of day
    if (OnCountdownChange)
        OnCountdownChange();
}

void Countdown::Reschedule(int n, const TimerStructure& before, TimerStructure& timer)
{
    // A timer on its own moves by the change of its length as one in the shared count does.
    const bool living = lives_.Find(n) != nullptr;
    if (living && timer.Minutes != before.Minutes)
        lives_.LengthChanged(n, std::int64_t{timer.Minutes} * minuteMs_);
    const bool wasCounted = Counts(n, before, onlyTimer_) && !living;
    const bool counted = Counts(n, timer, onlyTimer_) && !living;
    if (counted && timer.AtMinute >= 0) {
        // A time of day is due at its next occurrence whatever the edit; a running countdown
        // keeps one it already waits for.
        if (!running_ || !wasCounted || before.AtMinute != timer.AtMinute || timer.NextDue == 0)
            ScheduleAhead(timer);
        else
            PlanWarning(timer);
    } else if (counted && wasCounted && before.AtMinute < 0) {
        if (timer.Minutes != before.Minutes)
            timer.NextDue = ShiftSchedule(timer.NextDue, std::int64_t{timer.Minutes} - before.Minutes, elapsedMinutes_);
        PlanWarning(timer);
    } else if (counted) {
        timer.NextDue = static_cast<std::uint32_t>(timer.Minutes) + elapsedMinutes_;
        PlanWarning(timer);
    } else {
        timer.NextDue = 0;
        timer.WarnDue = 0;
    }
}

std::uint32_t Countdown::MinutesUntil(std::int64_t dueWallMs) const
{
    // Counted from the start of the minute under way, so that the count never reaches the time
    // before the wall clock does.
    const std::int64_t minuteStartWallMs = clock_->WallMs() - (running_ ? NowMs() - minuteStartMs_ : 0);
    const std::int64_t ahead = dueWallMs - minuteStartWallMs;
    return ahead <= 0 ? 0 : static_cast<std::uint32_t>((ahead + 59999) / 60000);
}

void Countdown::ScheduleAhead(TimerStructure& timer)
{
    if (timer.AtMinute < 0 || !clock_) {
        // Without a clock there is no time of day: the timer counts its minutes.
        timer.NextDue = timer.Minutes != 0 ? static_cast<std::uint32_t>(timer.Minutes) + elapsedMinutes_ : 0;
    } else {
        DueAt(timer, NextTimeOfDay(clock_->WallMs(), timer.AtMinute, *clock_));
    }
    PlanWarning(timer);
}

void Countdown::PlanWarning(TimerStructure& timer) const
{
    // In counted minutes: the warning's minutes are the count's, as the caption's are.
    constexpr std::int64_t Tick = 60000;
    const auto moment = timer.NextDue == 0 ? std::nullopt
                                           : WarningMoment(std::int64_t{elapsedMinutes_} * Tick,
                                                           std::int64_t{timer.NextDue} * Tick, timer.Warn);
    timer.WarnDue = moment ? static_cast<std::uint32_t>(*moment / Tick) : 0;
    // A time of day is warned at its wall moment, which may have passed inside the minute under
    // way: then it was warned already, or started inside its warning.
    if (timer.WarnDue != 0 && timer.AtMinute >= 0 && clock_ && clock_->WallMs() >= WarnWallMs(timer))
        timer.WarnDue = 0;
}

std::int64_t Countdown::WarnWallMs(const TimerStructure& timer)
{
    return timer.DueWallMs - std::int64_t{timer.NextDue - timer.WarnDue} * 60000;
}

bool Countdown::PendingAtTime(int n) const
{
    const TimerStructure& timer = table_.Timer(n);
    return timer.AtMinute >= 0 && timer.NextDue > elapsedMinutes_ && InCountdown(n);
}

void Countdown::FireDueTimesOfDay()
{
    // The tick counts whole minutes from Start, so a time of day falls inside a counted minute;
    // the lives' one-shot wakes at its wall moment and it fires here, out of the count, so that
    // the tick that ends that minute finds it done.
    if (!running_ || paused_ || !clock_)
        return;
    const std::int64_t wallNow = clock_->WallMs();
    struct Fired {
        int Index;
        std::string Mark;
    };
    std::vector<Fired> fired;
    std::vector<Warned> warned;
    for (int n = 0; n < table_.TimerCount(); ++n) {
        if (!PendingAtTime(n))
            continue;
        TimerStructure& timer = table_.At(n);
        if (wallNow >= timer.DueWallMs) {
            // Held up a minute or more (a stall), it says when it was due, as a missed tick does.
            std::string mark;
            if (wallNow - timer.DueWallMs >= 60000)
                mark = " (due " + clock_->LocalHourMinute(Clock::FloorSeconds(timer.DueWallMs)) + ", missed)";
            fired.push_back({n, std::move(mark)});
            timer.NextDue = 0;
            timer.WarnDue = 0;
            if (timer.Reaccuring)
                ScheduleAhead(timer); // the next day's
        } else if (timer.WarnDue != 0 && wallNow >= WarnWallMs(timer)) {
            warned.push_back({n, static_cast<std::int32_t>((timer.DueWallMs - wallNow + 59999) / 60000)});
            timer.WarnDue = 0;
        }
    }
    if (fired.empty() && warned.empty())
        return;
    for (const Fired& f : fired)
        FireTimer(f.Index, f.Mark);
    for (const Warned& w : warned)
        WarnOf(w.Index, w.MinutesLeft);
    FindNextTimer();
    if (running_)
        UpdateStatusCaption();
}

void Countdown::DueAt(TimerStructure& timer, std::int64_t dueWallMs)
{
    timer.DueWallMs = dueWallMs;
    timer.DueLocalMs = dueWallMs + clock_->LocalOffsetMs(dueWallMs);
    timer.NextDue = elapsedMinutes_ + std::max<std::uint32_t>(MinutesUntil(dueWallMs), 1);
}

void Countdown::WallClockChanged()
{
    // A paused countdown fires nothing: the resume asks again.
    if (!running_ || paused_ || !clock_)
        return;
    const std::int64_t wallNow = clock_->WallMs();
    bool touched = false;
    struct Missed {
        int Index;
        std::string Mark;
    };
    std::vector<Missed> missed;
    for (int n = 0; n < table_.TimerCount(); ++n) {
        TimerStructure& timer = table_.At(n);
        if (timer.AtMinute < 0 || timer.NextDue == 0 || timer.NextDue <= elapsedMinutes_ || !InCountdown(n))
            continue;
        touched = true;
        // The time of day it waits for, where the clock now puts it: set forward or back, or in
        // another zone, the local time is the same and its moment moves.
        const std::int64_t dueWallMs = WallOfLocalTime(timer.DueLocalMs, *clock_);
        if (wallNow >= dueWallMs) {
            missed.push_back({n, " (due " + clock_->LocalHourMinute(Clock::FloorSeconds(dueWallMs)) + ", missed)"});
            continue;
        }
        const bool warns = timer.WarnDue != 0;
        DueAt(timer, dueWallMs);
        if (warns)
            PlanWarning(timer);
        else
            timer.WarnDue = 0;
    }
    for (const Missed& m : missed) {
        TimerStructure& timer = table_.At(m.Index);
        timer.NextDue = 0;
        timer.WarnDue = 0;
        if (timer.Reaccuring)
            ScheduleAhead(timer);
    }
    if (!touched)
        return;
    FindNextTimer();
    if (running_)
        UpdateStatusCaption();
    for (const Missed& m : missed)
        FireTimer(m.Index, m.Mark);
}

void Countdown::TimerDeleted(int n, int last)
{
    // A snooze replays the timer that fired, wherever the move put it, and nothing once it is gone.
    if (lastFired_ == n)
        lastFired_ = -1;
    else if (lastFired_ == last)
        lastFired_ = n;
    // Keeps NextTimer a valid index; with no countdown running this changes nothing else.
    FindNextTimer();
}

void Countdown::FindNextTimer()
{
    nextTimer_ = -1;
    for (int n = 0; n < table_.TimerCount(); ++n) {
        const TimerStructure& timer = table_.Timers()[static_cast<std::size_t>(n)];
        if (timer.NextDue == 0 || !InCountdown(n))
            continue;
        if (nextTimer_ == -1 || timer.NextDue < table_.Timers()[static_cast<std::size_t>(nextTimer_)].NextDue)
            nextTimer_ = n;
    }
    if (nextTimer_ == -1 && running_ && lives_.Empty())
        EndCountdown();
}

std::string Countdown::TimeLeftUntil(const std::string& at) const
{
    const TypedTimeOfDay time = ReadTimeOfDay(at, table_.UserTimeFormat());
    if (time.Result != Reading::Read || !clock_)
        return "";
    const std::int64_t now = clock_->WallMs();
    const std::int64_t left = NextTimeOfDay(now, time.MinuteOfDay, *clock_) - now;
    // Rounded up, as the caption counts: a time a second away is a minute away.
    return FormatTimeLeft(static_cast<std::int32_t>((left + 59999) / 60000));
}

std::string Countdown::FormatTimeLeft(std::int32_t minutesLeft)
{
    const std::int32_t hours = minutesLeft / 60;
    const std::int32_t rest = minutesLeft - hours * 60;
    std::string text;
    if (hours > 0)
        text = std::to_string(hours) + " Hours ";
    text += std::to_string(rest);
    if (rest > 0)
        text += rest == 1 ? " Minute" : " Minutes";
    return text + " Left.";
}

unsigned TickInterval(const char* setting)
{
    // Only a plain positive decimal number counts: anything else (unset, empty, signed, with
    // blanks, or too large for the timer) keeps the real minute, so a stray setting can never
    // make the countdown race or stall.
    constexpr unsigned long long Largest = 0x7FFFFFFF;
    if (!setting || !*setting)
        return MinuteMs;
    unsigned long long value = 0;
    for (const char* c = setting; *c; ++c) {
        if (*c < '0' || *c > '9')
            return MinuteMs;
        value = value * 10 + static_cast<unsigned>(*c - '0');
        if (value > Largest)
            return MinuteMs;
    }
    return value == 0 ? MinuteMs : static_cast<unsigned>(value);
}

void Countdown::StartButtonClick() { StartCountdown(-1); }

void Countdown::StartCountdown(int only)
{
    elapsedMinutes_ = 0;
    paused_ = false;
    onlyTimer_ = only;
    // Start is every active timer afresh: no timer keeps a life of its own.
    if (only == -1)
        lives_.Clear();
    minuteStartMs_ = NowMs();
    for (int n = 0; n < table_.TimerCount(); ++n) {
        TimerStructure& timer = table_.At(n);
        timer.NextDue = 0;
        timer.WarnDue = 0;
        if (InCountdown(n))
            ScheduleAhead(timer);
    }
    FindNextTimer();
    if (nextTimer_ == -1 && lives_.Empty()) {
        onlyTimer_ = -1;
        return;
    }
    shownCounting_ = true;

    running_ = true;
    minuteStartMs_ = NowMs();
    startMs_ = minuteStartMs_;
    UpdateStatusCaption();
    view_.SetButtons(false, true);
    animationMs_ = services_.OptionChecked(Option::TrueAnimatedRevolution) ? SlowAnimationMs : FastAnimationMs;
    view_.StartAnimation(animationMs_);
    services_.SetCountDownTimer(true);
    HoldAwake(store_.KeepAwake());
    if (services_.OptionChecked(Option::MinimizeOnStart))
        view_.MinimizeToTray();
}

bool Countdown::TakeUpCountdown(const CountdownState& state)
{
    if (!CountdownFits(state))
        return false;
    elapsedMinutes_ = state.ElapsedMinutes;
    onlyTimer_ = state.OnlyTimer;
    // The monotonic clock may have begun again with the system, so the time the program was
    // away is the wall clock's; a wall clock set back since counts as no time away.
    const std::int64_t awayMs = std::max<std::int64_t>(clock_->WallMs() - state.SavedWallMs, 0);
    // A timer on its own counts the time away whatever the shared count does: it may be due
    // already, and then fires as missed.
    lives_.Clear();
    for (const KeptLife& kept : state.Lives) {
        TimerLife life;
        life.Timer = kept.Timer;
        life.LengthMs = kept.LengthMs;
        life.Reaccuring = table_.Timer(kept.Timer).Reaccuring;
        life.Paused = kept.Paused;
        life.LeftMs = kept.Paused ? kept.LeftMs : 0;
        life.DueMs = kept.Paused ? 0 : NowMs() + kept.LeftMs - awayMs;
        lives_.Restore(life);
    }
    for (int n = 0; n < table_.TimerCount(); ++n) {
        TimerStructure& timer = table_.At(n);
        timer.NextDue = InCountdown(n) ? state.NextDue[static_cast<std::size_t>(n)] : 0;
        timer.WarnDue = 0;
        if (timer.NextDue == 0)
            continue;
        // A time of day was waited for from the moment the state was kept.
        if (timer.AtMinute >= 0) {
            timer.DueWallMs = NextTimeOfDay(state.SavedWallMs, timer.AtMinute, *clock_);
            timer.DueLocalMs = timer.DueWallMs + clock_->LocalOffsetMs(timer.DueWallMs);
        }
        PlanWarning(timer);
    }
    FindNextTimer();
    running_ = true;
    paused_ = state.Paused;
    shownCounting_ = !paused_;
    startMs_ = NowMs() - (state.SavedWallMs - state.StartedWallMs) - awayMs;
    animationMs_ = services_.OptionChecked(Option::TrueAnimatedRevolution) ? SlowAnimationMs : FastAnimationMs;
    view_.SetButtons(false, true);
    if (paused_) {
        pausedLeftMs_ = std::max<std::int64_t>(std::int64_t{minuteMs_} - state.PartMs, 0);
        view_.PauseAnimation();
        UpdateStatusCaption();
        if (!lives_.Empty())
            TakeUpLives();
        return running_;
    }
    minuteStartMs_ = NowMs() - state.PartMs - (store_.CountWhileAsleep() ? awayMs : 0);
    UpdateStatusCaption();
    view_.StartAnimation(animationMs_);
    HoldAwake(store_.KeepAwake());
    // The shared count's catch-up fires the lives due among its missed timers; those due after
    // its last counted minute follow.
    if (running_)
        CatchUp(false);
    if (running_ && !lives_.Empty())
        TakeUpLives();
    // What the count did not take up (the time away not counted) the wall clock still says.
    WallClockChanged();
    return running_;
}

void Countdown::CountDownTimerTimer()
{
    // A tick that was already on its way when the countdown stopped or paused must not fire
    // anything.
    if (!running_ || paused_)
        return;
    if (CountingByClock()) {
        CatchUp(true);
        return;
    }
    // Counting delivered ticks; the clock, when there is one, only marks where the minute began
    // so that a pause can keep the part of it already gone.
    minuteStartMs_ = NowMs();
    CountMinutes(1, minuteStartMs_);
}

void Countdown::CountMinutes(std::uint32_t minutes, std::int64_t firstMinuteStartMs)
{
    const std::uint32_t firstMinute = elapsedMinutes_ + 1;
    elapsedMinutes_ += std::min(minutes, MinutesLeftToCount());
    if (nextTimer_ == -1) {
        FindNextTimer();
        if (nextTimer_ == -1)
            return;
    }
    // Every timer due by the count fires now: those due in the counted minutes and those an
    // edit left at or below the count alike, the latter as due in the first counted minute. They
    // fire in order of due minute, lowest index first on ties, so one counted minute fires in
    // index order. A re-occurring one moves on to the first minute of its period after the
    // count, so it fires once however far behind it was.
    struct Due {
        std::uint32_t Minute;
        int Index;
    };
    std::vector<Due> due;
    for (int n = 0; n < table_.TimerCount(); ++n) {
        const TimerStructure& timer = table_.Timer(n);
        if (timer.NextDue != 0 && timer.NextDue <= elapsedMinutes_ && InCountdown(n))
            due.push_back({std::max(timer.NextDue, firstMinute), n});
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.Minute < b.Minute; });
    // The due times of missed timers are told from the clock as it reads now, before any sound
    // takes its time.
    const std::int64_t nowMs = NowMs();
    const std::int64_t wallNowMs = clock_ ? clock_->WallMs() : 0;
    std::vector<std::string> marks;
    for (const Due& entry : due) {
        std::string mark;
        if (entry.Minute < elapsedMinutes_ && clock_) {
            const std::int64_t dueMs =
                firstMinuteStartMs + static_cast<std::int64_t>(entry.Minute - firstMinute + 1) * minuteMs_;
            const std::int64_t dueWallMs = wallNowMs - (nowMs - dueMs);
            mark = " (due " + clock_->LocalHourMinute(Clock::FloorSeconds(dueWallMs)) + ", missed)";
        }
        marks.push_back(std::move(mark));
        TimerStructure& timer = table_.At(entry.Index);
        if (!timer.Reaccuring) {
            timer.NextDue = 0;
            timer.WarnDue = 0;
        } else if (timer.AtMinute >= 0 && clock_) {
            ScheduleAhead(timer); // the next day's, or a later one's after a long absence
        } else {
            timer.NextDue = NextPeriodAfter(timer, elapsedMinutes_);
            PlanWarning(timer);
        }
    }
    // Warnings of the timers still to come, for the minutes they have left.
    std::vector<Warned> warned;
    for (int n = 0; n < table_.TimerCount(); ++n) {
        TimerStructure& timer = table_.At(n);
        if (timer.WarnDue != 0 && timer.WarnDue <= elapsedMinutes_ && timer.NextDue > elapsedMinutes_ && InCountdown(n)) {
            warned.push_back({n, static_cast<std::int32_t>(timer.NextDue - elapsedMinutes_)});
            timer.WarnDue = 0;
        }
    }
    // A tick's timers sound before the caption moves on, so the alert window already holds
    // their lines when the caption tells the next period. A catch-up over several minutes is
    // the exception: its caption must not stay minutes behind while the missed sounds play.
    const bool catchingUp = minutes > 1;
    // Timers on their own that came due meanwhile sound among these, in the order they were
    // due: after a sleep or a restart the missed ones of both kinds keep their order.
    const std::vector<DueLife> lives = TakeDueLives(nowMs);
    const auto fireDue = [&] {
        std::size_t life = 0;
        for (std::size_t i = 0; i < due.size(); ++i) {
            const std::int64_t dueMs =
                firstMinuteStartMs + static_cast<std::int64_t>(due[i].Minute - firstMinute + 1) * minuteMs_;
            for (; life < lives.size() && lives[life].DueMs < dueMs; ++life)
                FireLife(lives[life], nowMs, wallNowMs);
            FireTimer(due[i].Index, marks[i]);
        }
        for (; life < lives.size(); ++life)
            FireLife(lives[life], nowMs, wallNowMs);
        for (const Warned& w : warned)
            WarnOf(w.Index, w.MinutesLeft);
        if (!lives.empty() && running_)
            ArmLifeTimer();
    };
    if (!catchingUp)
        fireDue();
    FindNextTimer();
    // The count's range ends here (every next period still fits below its top): a countdown
    // this long is over.
    if (running_ && elapsedMinutes_ >= CountdownStateMostElapsed)
        EndCountdown();
    if (running_)
        UpdateStatusCaption();
    if (catchingUp)
        fireDue();
}

void Countdown::CancelButtonClick()
{
    Silence();
    EndSnooze();
    EndCountdown();
}

void Countdown::EndCountdown()
{
    running_ = false;
    paused_ = false;
    onlyTimer_ = -1;
    lives_.Clear();
    services_.StopLifeTimer(); // it may wait for a time of day as well as for a life
    HoldAwake(false);
    services_.SetCountDownTimer(false);
    view_.SetButtons(true, false);
    view_.SetCaption(IdleCaption);
    view_.SetTrayHint(StoppedHint);
    view_.StopAnimation();
    UpdateProgress();
    if (OnCountdownChange)
        OnCountdownChange();
}

void Countdown::WarnOf(int n, std::int32_t minutesLeft)
{
    const std::string name = SavedSettings.GetSettingString(TimerKey(keys::NameStem, n), "");
    const std::string line = WarningLine(name, minutesLeft);
    // The system's own sound: the timer's is its alarm's, and would read as the firing.
    services_.PlayNotificationSound();
    view_.AddAlertLine(line);
    if (store_.ShowNotification())
        view_.NotifyTimerFired(name, line);
}

void Countdown::FireTimer(int n)
{
    FireTimer(n, {});
}

void Countdown::FireTimer(int n, const std::string& textMark)
{
    lastFired_ = n;
    const std::string sound = SavedSettings.GetSettingString(TimerKey(keys::SoundStem, n), "");
    bool played = true;
    if (!sound.empty())
        played = services_.PlaySoundFile(sound);

    // A further firing ends the repeat of an earlier one; its own sound repeats instead.
    const bool repeats = !sound.empty() && played && store_.RepeatSound();
    if (repeats)
        StartRepeat(sound);
    else
        StopRepeat();

    // A repeating sound is stopped from the alert window, so the window must come up: with the
    // timer's text, or its name when it has none.
    const bool showText = (sound.empty() && services_.OptionChecked(Option::ShowTextIfMuted)) ||
                          services_.OptionChecked(Option::AlwaysShowDingletText) || !played || repeats;
    if (!showText)
        return;
    const std::string name = SavedSettings.GetSettingString(TimerKey(keys::NameStem, n), "");
    std::string text = SavedSettings.GetSettingString(TimerKey(keys::TextStem, n), "");
    if (text.empty() && repeats)
        text = RingingLine(name, sound);
    if (text.empty())
        return;
    const std::string line = text + textMark;
    view_.AddAlertLine(line);
    if (store_.ShowNotification())
        view_.NotifyTimerFired(name, line);
}

void Countdown::UpdateStatusCaption()
{
    const std::string status = StatusText();
    view_.SetCaption(status);
    view_.SetTrayHint(lives_.Empty() ? status : TipText(status));
    UpdateProgress();
    // The one-shot's next moment may have moved with the step.
    ArmLifeTimer();
    // Every step that moves a running countdown ends by writing its status.
    if (OnCountdownChange)
        OnCountdownChange();
}

std::string Countdown::StatusText()
{
    std::string status = "Dinglet - ";
    if (!lives_.Empty()) {
        // The next due of the shared count and the own lives alike.
        const std::vector<RunningTimer> timers = RunningTimers();
        if (timers.empty())
            return status;
        std::string timeLeft = FormatTimeLeft(static_cast<std::int32_t>(timers.front().MinutesLeft));
        if (timers.front().State == TimerRun::Paused)
            timeLeft.insert(timeLeft.size() - 1, ", paused");
        return status + timers.front().Name + " (" + timeLeft + ")";
    }
    if (nextTimer_ != -1) {
        const TimerStructure& timer = table_.Timer(nextTimer_);
        // The tick fires everything due before it writes this, but the text must not count into
        // negative time should a schedule ever be behind. Lengths fit in 31 bits, so what is
        // left does too.
        const std::uint32_t left = timer.NextDue > elapsedMinutes_ ? timer.NextDue - elapsedMinutes_ : 0;
        status += SavedSettings.GetSettingString(TimerKey(keys::NameStem, nextTimer_), "");
        std::string timeLeft = FormatTimeLeft(static_cast<std::int32_t>(left));
        if (paused_)
            timeLeft.insert(timeLeft.size() - 1, ", paused"); // before the closing full stop
        status += " (" + timeLeft + ")";
    }
    return status;
}

bool Countdown::FormCloseQuery()
{
    if (!running_)
        return true;
    return view_.AskYesNo("You are currently running a dinglet, do you really wish to exit?",
                          "Dinglets are Running");
}

bool Countdown::StartTimer(int n)
{
    if (running_ || n < 0 || n >= table_.TimerCount() || !table_.Timer(n).Schedulable())
        return false;
    StartCountdown(n);
    return running_;
}

void Countdown::ShowStatus()
{
    if (!running_) {
        view_.SetCaption(IdleCaption);
        view_.SetTrayHint(StoppedHint);
        return;
    }
    const std::string status = StatusText();
    view_.SetCaption(status);
    view_.SetTrayHint(status);
}

void Countdown::ReplayLastFired()
{
    // A timer deleted since it fired has nothing left to replay.
    if (lastFired_ >= 0 && lastFired_ < table_.TimerCount())
        FireTimer(lastFired_);
}

void Countdown::FormClose()
{
    EndSnooze();
    if (running_)
        CancelButtonClick();
}

} // namespace engine
