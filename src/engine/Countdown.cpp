// The countdown: Start, the one-minute tick, firing a timer, the status text, Cancel and the
// question asked when the window closes during a countdown.
#include <algorithm>

#include "engine/DingletEngine.h"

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

} // namespace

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

void DingletEngine::StartButtonClick() { StartCountdown(-1); }

void DingletEngine::StartCountdown(int only)
{
    elapsedMinutes_ = 0;
    paused_ = false;
    onlyTimer_ = only;
    // Start is every active timer afresh: no timer keeps a life of its own.
    if (only < 0)
        lives_.Clear();
    for (int n = 0; n < TimerCount(); ++n)
        At(n).NextDue = InCountdown(n) ? static_cast<std::uint32_t>(Timer(n).Minutes) : 0;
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
    animationMs_ = view_.OptionChecked(Option::TrueAnimatedRevolution) ? SlowAnimationMs : FastAnimationMs;
    view_.StartAnimation(animationMs_);
    view_.SetCountDownTimer(true);
    HoldAwake(KeepAwake());
    if (view_.OptionChecked(Option::MinimizeOnStart))
        view_.MinimizeToTray();
}

bool DingletEngine::TakeUpCountdown(const CountdownState& state)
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
        life.Reaccuring = Timer(kept.Timer).Reaccuring;
        life.Paused = kept.Paused;
        life.LeftMs = kept.Paused ? kept.LeftMs : 0;
        life.DueMs = kept.Paused ? 0 : NowMs() + kept.LeftMs - awayMs;
        lives_.Restore(life);
    }
    for (int n = 0; n < TimerCount(); ++n)
        At(n).NextDue = InCountdown(n) ? state.NextDue[static_cast<std::size_t>(n)] : 0;
    FindNextTimer();
    running_ = true;
    paused_ = state.Paused;
    shownCounting_ = !paused_;
    startMs_ = NowMs() - (state.SavedWallMs - state.StartedWallMs) - awayMs;
    animationMs_ = view_.OptionChecked(Option::TrueAnimatedRevolution) ? SlowAnimationMs : FastAnimationMs;
    view_.SetButtons(false, true);
    if (paused_) {
        pausedLeftMs_ = std::max<std::int64_t>(std::int64_t{minuteMs_} - state.PartMs, 0);
        view_.PauseAnimation();
        UpdateStatusCaption();
        if (!lives_.Empty())
            TakeUpLives();
        return running_;
    }
    minuteStartMs_ = NowMs() - state.PartMs - (CountWhileAsleep() ? awayMs : 0);
    UpdateStatusCaption();
    view_.StartAnimation(animationMs_);
    HoldAwake(KeepAwake());
    if (!lives_.Empty())
        TakeUpLives();
    if (running_)
        CatchUp(false);
    return running_;
}

void DingletEngine::CountDownTimerTimer()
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

void DingletEngine::CountMinutes(std::uint32_t minutes, std::int64_t firstMinuteStartMs)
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
    for (int n = 0; n < TimerCount(); ++n) {
        const TimerStructure& timer = Timer(n);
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
        TimerStructure& timer = At(entry.Index);
        timer.NextDue = timer.Reaccuring ? NextPeriodAfter(timer, elapsedMinutes_) : 0;
    }
    // A tick's timers sound before the caption moves on, so the alert window already holds
    // their lines when the caption tells the next period. A catch-up over several minutes is
    // the exception: its caption must not stay minutes behind while the missed sounds play.
    const bool catchingUp = minutes > 1;
    const auto fireDue = [&] {
        for (std::size_t i = 0; i < due.size(); ++i)
            FireTimer(due[i].Index, marks[i]);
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

void DingletEngine::CancelButtonClick()
{
    Silence();
    EndSnooze();
    EndCountdown();
}

void DingletEngine::EndCountdown()
{
    running_ = false;
    paused_ = false;
    onlyTimer_ = -1;
    if (!lives_.Empty()) {
        lives_.Clear();
        view_.StopLifeTimer();
    }
    HoldAwake(false);
    view_.SetCountDownTimer(false);
    view_.SetButtons(true, false);
    view_.SetCaption(IdleCaption);
    view_.SetTrayHint(StoppedHint);
    view_.StopAnimation();
    UpdateProgress();
    if (OnCountdownChange)
        OnCountdownChange();
}

void DingletEngine::FireTimer(int n)
{
    FireTimer(n, {});
}

void DingletEngine::FireTimer(int n, const std::string& textMark)
{
    lastFired_ = n;
    const std::string sound = SavedSettings.GetSettingString(TimerKey(keys::SoundStem, n), "");
    bool played = true;
    if (!sound.empty())
        played = view_.PlaySoundFile(sound);

    // A further firing ends the repeat of an earlier one; its own sound repeats instead.
    const bool repeats = !sound.empty() && played && RepeatSound();
    if (repeats)
        StartRepeat(sound);
    else
        StopRepeat();

    // A repeating sound is stopped from the alert window, so the window must come up: with the
    // timer's text, or its name when it has none.
    const bool showText = (sound.empty() && view_.OptionChecked(Option::ShowTextIfMuted)) ||
                          view_.OptionChecked(Option::AlwaysShowDingletText) || !played || repeats;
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
    if (ShowNotification())
        view_.NotifyTimerFired(name, line);
}

void DingletEngine::UpdateStatusCaption()
{
    const std::string status = StatusText();
    view_.SetCaption(status);
    view_.SetTrayHint(lives_.Empty() ? status : TipText(status));
    UpdateProgress();
    // Every step that moves a running countdown ends by writing its status.
    if (OnCountdownChange)
        OnCountdownChange();
}

std::string DingletEngine::StatusText()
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
        const TimerStructure& timer = Timer(nextTimer_);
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

bool DingletEngine::FormCloseQuery()
{
    if (!running_)
        return true;
    return view_.AskYesNo("You are currently running a dinglet, do you really wish to exit?",
                          "Dinglets are Running");
}

void DingletEngine::FormClose()
{
    EndSnooze();
    if (running_)
        CancelButtonClick();
}

} // namespace engine
