// Each timer on its own: starting, pausing and stopping one timer while the others run, and what
// the countdown shows of them all.
#include <algorithm>

#include "engine/Countdown.h"

namespace engine {

namespace {

// The longest delay a system timer takes.
constexpr std::int64_t LongestDelayMs = 0x7FFFFFFF;

std::uint32_t WholeMinutes(std::int64_t ms, unsigned minuteMs)
{
    // As the caption counts a minute begun: 2:59 left is 3 minutes.
    return static_cast<std::uint32_t>(std::min<std::int64_t>((ms + minuteMs - 1) / minuteMs, 0x7FFFFFFF));
}

} // namespace

std::string Countdown::TimerName(int n) const
{
    return SavedSettings.GetSettingString(TimerKey(keys::NameStem, n), "");
}

bool Countdown::AnythingCounting() const
{
    return (!paused_ && nextTimer_ != -1) || lives_.AnyRunning();
}

bool Countdown::CanResume() const
{
    if (!running_)
        return false;
    if (paused_)
        return true;
    return std::any_of(lives_.All().begin(), lives_.All().end(), [](const TimerLife& l) { return l.Paused; });
}

bool Countdown::SharedPending(int n) const
{
    return running_ && n >= 0 && n < table_.TimerCount() && table_.Timers()[static_cast<std::size_t>(n)].NextDue != 0 &&
           InCountdown(n);
}

std::int64_t Countdown::SharedLeftMs(int n) const
{
    const TimerStructure& timer = table_.Timer(n);
    const std::uint32_t left = timer.NextDue > elapsedMinutes_ ? timer.NextDue - elapsedMinutes_ : 0;
    if (left == 0)
        return 0;
    // The minute under way ends when its rest has gone; the others follow it whole.
    const std::int64_t rest =
        paused_ ? pausedLeftMs_ : std::clamp<std::int64_t>(minuteStartMs_ + minuteMs_ - NowMs(), 0, minuteMs_);
    return rest + std::int64_t{left - 1} * minuteMs_;
}

Countdown::TimerRun Countdown::TimerState(int n) const
{
    if (const TimerLife* life = lives_.Find(n))
        return life->Paused ? TimerRun::Paused : TimerRun::Running;
    if (SharedPending(n))
        return paused_ ? TimerRun::Paused : TimerRun::Running;
    return TimerRun::Stopped;
}

std::vector<Countdown::RunningTimer> Countdown::RunningTimers() const
{
    std::vector<RunningTimer> timers;
    if (!running_)
        return timers;
    const std::int64_t now = NowMs();
    for (int n = 0; n < table_.TimerCount(); ++n)
        if (SharedPending(n)) {
            const TimerStructure& timer = table_.Timer(n);
            timers.push_back({n, TimerName(n), paused_ ? TimerRun::Paused : TimerRun::Running,
                              timer.NextDue > elapsedMinutes_ ? timer.NextDue - elapsedMinutes_ : 0, SharedLeftMs(n)});
        }
    for (const TimerLife& life : lives_.All()) {
        const std::int64_t left = TimerLives::LeftMs(life, now);
        timers.push_back({life.Timer, life.Timer < 0 ? life.Name : TimerName(life.Timer),
                          life.Paused ? TimerRun::Paused : TimerRun::Running, WholeMinutes(left, minuteMs_), left});
    }
    std::stable_sort(timers.begin(), timers.end(), [](const RunningTimer& a, const RunningTimer& b) {
        if (a.State != b.State)
            return a.State == TimerRun::Running;
        if (a.LeftMs != b.LeftMs)
            return a.LeftMs < b.LeftMs;
        return static_cast<unsigned>(a.Timer) < static_cast<unsigned>(b.Timer); // one-offs last
    });
    return timers;
}

bool Countdown::StartOnItsOwn(int n)
{
    if (n < 0 || n >= table_.TimerCount())
        return false;
    return StartOnItsOwn(n, std::int64_t{table_.Timer(n).Minutes} * minuteMs_);
}

bool Countdown::StartOnItsOwn(int n, std::int64_t lengthMs)
{
    if (!LivesAllowed() || n < 0 || n >= table_.TimerCount() || lengthMs <= 0)
        return false;
    if (!running_) {
        // The countdown begins with this one timer: the shared count counts it alone, and it
        // lives apart from that count from the start.
        lives_.Clear();
        lives_.Start(n, lengthMs, table_.Timer(n).Reaccuring, NowMs());
        StartCountdown(n);
        if (running_)
            ArmLifeTimer();
        return running_;
    }
    lives_.Start(n, lengthMs, table_.Timer(n).Reaccuring, NowMs());
    table_.At(n).NextDue = 0;
    LivesChanged();
    return true;
}

bool Countdown::StartOneOff(const std::string& name, std::int64_t lengthMs)
{
    if (!LivesAllowed() || lengthMs <= 0)
        return false;
    if (!running_) {
        lives_.Clear();
        lives_.StartOneOff(name, lengthMs, NowMs());
        StartCountdown(NoSharedTimer);
        if (running_)
            ArmLifeTimer();
        return running_;
    }
    lives_.StartOneOff(name, lengthMs, NowMs());
    LivesChanged();
    return true;
}

bool Countdown::AdoptFromShared(int n, bool paused)
{
    if (!SharedPending(n))
        return false;
    const TimerStructure& timer = table_.Timer(n);
    // A timer due this very moment whose tick is on its way has a millisecond left, so it fires
    // at once rather than never.
    const std::int64_t left = std::max<std::int64_t>(SharedLeftMs(n), 1);
    if (!lives_.Adopt(n, std::int64_t{timer.Minutes} * minuteMs_, timer.Reaccuring, left, paused, NowMs()))
        return false;
    table_.At(n).NextDue = 0;
    return true;
}

bool Countdown::PauseTimer(int n)
{
    if (!LivesAllowed() || !running_)
        return false;
    FireDueLives();
    if (TimerState(n) != TimerRun::Running)
        return false;
    if (!lives_.Pause(n, NowMs()) && !AdoptFromShared(n, true))
        return false;
    LivesChanged();
    return true;
}

bool Countdown::ResumeTimer(int n)
{
    if (!LivesAllowed() || TimerState(n) != TimerRun::Paused)
        return false;
    if (!lives_.Resume(n, NowMs()) && !AdoptFromShared(n, false))
        return false;
    LivesChanged();
    return true;
}

bool Countdown::StopTimer(int n)
{
    if (!LivesAllowed() || TimerState(n) == TimerRun::Stopped)
        return false;
    if (!lives_.Stop(n))
        table_.At(n).NextDue = 0;
    // The last timer stopped ends the countdown as Cancel does, alarm and snooze alike.
    bool anyLeft = !lives_.Empty();
    for (int t = 0; t < table_.TimerCount() && !anyLeft; ++t)
        anyLeft = SharedPending(t);
    if (!anyLeft) {
        CancelButtonClick();
        return true;
    }
    LivesChanged();
    return true;
}

void Countdown::LivesChanged()
{
    FindNextTimer();
    if (!running_)
        return;
    ArmLifeTimer();
    ShowCounting();
    UpdateStatusCaption();
}

void Countdown::ShowCounting()
{
    const bool counting = AnythingCounting();
    if (counting == shownCounting_)
        return;
    shownCounting_ = counting;
    if (counting)
        view_.StartAnimation(animationMs_);
    else
        view_.PauseAnimation();
    HoldAwake(counting && store_.KeepAwake());
}

void Countdown::ArmLifeTimer()
{
    bool wanted = false;
    std::int64_t delay = LongestDelayMs;
    const auto sooner = [&](std::int64_t ms) {
        wanted = true;
        delay = std::min(delay, std::max<std::int64_t>(ms, 0));
    };
    const std::int64_t now = NowMs();
    for (const TimerLife& life : lives_.All()) {
        if (life.Paused)
            continue;
        const std::int64_t left = TimerLives::LeftMs(life, now);
        const std::int64_t toNextMinute = left % minuteMs_;
        sooner(left == 0 ? 0 : toNextMinute == 0 ? std::min<std::int64_t>(minuteMs_, left) : toNextMinute);
    }
    if (running_ && !paused_ && clock_) {
        const std::int64_t wallNow = clock_->WallMs();
        for (int n = 0; n < table_.TimerCount(); ++n) {
            if (!PendingAtTime(n))
                continue;
            const TimerStructure& timer = table_.Timer(n);
            sooner(timer.DueWallMs - wallNow);
            if (timer.WarnDue != 0)
                sooner(WarnWallMs(timer) - wallNow);
        }
    }
    if (!wanted) {
        services_.StopLifeTimer();
        return;
    }
    services_.ArmLifeTimer(static_cast<unsigned>(delay));
}

std::string Countdown::MissedMark(std::int64_t dueMs, std::int64_t nowMs, std::int64_t wallNowMs) const
{
    // Late by a minute or more is missed, as a shared timer due in a minute before the one
    // counted now.
    if (nowMs - dueMs < static_cast<std::int64_t>(minuteMs_))
        return {};
    return " (due " + clock_->LocalHourMinute(Clock::FloorSeconds(wallNowMs - (nowMs - dueMs))) + ", missed)";
}

std::vector<DueLife> Countdown::TakeDueLives(std::int64_t nowMs)
{
    if (!running_ || !LivesAllowed())
        return {};
    // A listed timer re-occurs as its box says now.
    for (const TimerLife& life : std::vector<TimerLife>(lives_.All()))
        if (life.Timer >= 0 && life.Timer < table_.TimerCount())
            lives_.ReaccuringChanged(life.Timer, table_.Timer(life.Timer).Reaccuring);
    return lives_.TakeDue(nowMs);
}

void Countdown::FireLife(const DueLife& due, std::int64_t nowMs, std::int64_t wallNowMs)
{
    const std::string mark = MissedMark(due.DueMs, nowMs, wallNowMs);
    if (due.Life.Timer >= 0 && due.Life.Timer < table_.TimerCount()) {
        FireTimer(due.Life.Timer, mark);
    } else if (due.Life.Timer < 0) {
        // A one-off has no sound or text of its own: its name is its alert.
        lastFired_ = -1;
        view_.AddAlertLine(due.Life.Name + mark);
        if (store_.ShowNotification())
            view_.NotifyTimerFired(due.Life.Name, due.Life.Name + mark);
    }
}

bool Countdown::FireDueLives()
{
    if (!running_ || !LivesAllowed())
        return false;
    const std::int64_t now = NowMs();
    const std::int64_t wallNow = clock_->WallMs();
    const std::vector<DueLife> due = TakeDueLives(now);
    for (const DueLife& d : due)
        FireLife(d, now, wallNow);
    return !due.empty();
}

void Countdown::TakeUpLives()
{
    // What came due while away fires now, in order, marked as missed; the rest goes on.
    FireDueLives();
    LivesChanged();
}

void Countdown::LifeTimerTimer()
{
    if (!running_)
        return;
    FireDueTimesOfDay();
    FireDueLives();
    LivesChanged();
}

std::string Countdown::TipText(const std::string& status) const
{
    // Below the next due timer, the others that run, each on a line of its own; the tray cuts
    // what does not fit where a character ends.
    std::string tip = status;
    const std::vector<RunningTimer> timers = RunningTimers();
    for (std::size_t i = 0; i < timers.size() && i < TipTimers; ++i) {
        tip += "\n" + timers[i].Name + " " + std::to_string(timers[i].MinutesLeft) + " min";
        if (timers[i].State == TimerRun::Paused)
            tip += " paused";
    }
    return tip;
}

} // namespace engine
