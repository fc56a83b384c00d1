// The countdown kept by the clock: catching up minutes after a sleep or a stall, pause and
// resume, the request that keeps the computer awake, and the settings that are stored only once
// they are changed.
#include <algorithm>
#include <limits>

#include "engine/Countdown.h"

namespace engine {

namespace {

// A tick may come a little before its minute is complete (the granularity of system timers and
// clocks); up to an eighth of a minute early it still counts that minute, and a late one counts
// that one minute until it comes within an eighth of the end of the next. So the jitter of a
// timer, early or late, counts exactly one minute, never 0 or 2, while a tick held up for about a
// minute or more (a stall, a long sound) counts what has gone. A wake-up is not a tick and counts
// only minutes that are complete.
constexpr unsigned EarlyTickFraction = 8;

// The longest delay a system timer takes.
constexpr std::int64_t LongestDelayMs = 0x7FFFFFFF;

} // namespace

void Countdown::SetClock(const Clock* clock)
{
    clock_ = clock;
    // A minute in progress is measured from here on, not from an unrelated clock's zero.
    minuteStartMs_ = NowMs();
}

std::int64_t Countdown::NowMs() const
{
    return clock_ ? static_cast<std::int64_t>(clock_->MonotonicMs()) : 0;
}

bool Countdown::CountingByClock()
{
    return clock_ && store_.CountWhileAsleep();
}

void Countdown::CountClockMinutes(std::int64_t earlyMs)
{
    const std::int64_t gone = NowMs() - minuteStartMs_ + earlyMs;
    if (gone < static_cast<std::int64_t>(minuteMs_))
        return;
    const std::uint64_t room = MinutesLeftToCount();
    const auto minutes = static_cast<std::uint32_t>(std::min(static_cast<std::uint64_t>(gone) / minuteMs_, room));
    if (minutes == 0)
        return;
    const std::int64_t firstMinuteStartMs = minuteStartMs_;
    minuteStartMs_ += static_cast<std::int64_t>(minutes) * minuteMs_;
    CountMinutes(minutes, firstMinuteStartMs);
}

void Countdown::CatchUp(bool atTick)
{
    const std::int64_t earlyMs = atTick ? minuteMs_ / EarlyTickFraction : 0;
    CountClockMinutes(earlyMs);
    if (!running_ || paused_)
        return;
    // The timer keeps the grid it was started on, which is the minutes' grid until a stall, a
    // sleep or a tick too early to count moves it off; the next tick then comes when the current
    // minute is complete. A wake-up always sets it, as the timer fires once at some moment after.
    const std::int64_t offset = NowMs() - minuteStartMs_;
    if (!atTick || offset > earlyMs / 2 || offset < -earlyMs / 2)
        ArmForRestOfMinute();
}

void Countdown::ArmForRestOfMinute()
{
    const std::int64_t left = minuteStartMs_ + minuteMs_ - NowMs();
    services_.ArmCountDownTimer(static_cast<unsigned>(std::clamp<std::int64_t>(left, 0, LongestDelayMs)));
}

void Countdown::SystemResumed()
{
    // Own lives are kept by the clock always: what came due while asleep fires now.
    if (running_ && !lives_.Empty()) {
        FireDueLives();
        LivesChanged();
    }
    if (!running_ || paused_)
        return;
    if (CountingByClock())
        CatchUp(false);
    // A time of day keeps to the wall clock whether or not the sleep is counted.
    WallClockChanged();
}

bool Countdown::PauseCountdown()
{
    if (!CanPause())
        return false;
    // What is due belongs before the pause, even when its tick is still on its way.
    if (FireDueLives() && !running_)
        return false;
    if (CountingByClock() && !paused_) {
        CountClockMinutes(0);
        if (!running_)
            return false;
    }
    if (!paused_) {
        pausedLeftMs_ = std::max<std::int64_t>(minuteStartMs_ + minuteMs_ - NowMs(), 0);
        paused_ = true;
        services_.SetCountDownTimer(false);
    }
    if (lives_.PauseAll(NowMs()))
        services_.StopLifeTimer();
    shownCounting_ = false;
    view_.PauseAnimation();
    HoldAwake(false);
    UpdateStatusCaption();
    return true;
}

bool Countdown::ResumeCountdown()
{
    if (!CanResume())
        return false;
    const bool sharedPaused = paused_;
    if (sharedPaused) {
        paused_ = false;
        minuteStartMs_ = NowMs() + pausedLeftMs_ - minuteMs_;
    }
    if (lives_.ResumeAll(NowMs()))
        ArmLifeTimer();
    shownCounting_ = true;
    UpdateStatusCaption();
    view_.StartAnimation(animationMs_);
    HoldAwake(store_.KeepAwake());
    if (sharedPaused)
        ArmForRestOfMinute();
    // A time of day is the wall clock's: what the pause held back comes due by it.
    WallClockChanged();
    return true;
}

void Countdown::HoldAwake(bool awake)
{
    if (awake == keepingAwake_)
        return;
    keepingAwake_ = awake;
    services_.KeepSystemAwake(awake);
}

std::int64_t Countdown::RestOfMinuteMs() const
{
    return paused_ ? pausedLeftMs_ : std::max<std::int64_t>(minuteStartMs_ + minuteMs_ - NowMs(), 0);
}

void Countdown::OptionSet(Option option, std::int32_t value)
{
    switch (option) {
    case Option::KeepAwake:
        if (running_ && AnythingCounting())
            HoldAwake(value != 0);
        break;
    case Option::RepeatSound:
        if (value == 0) {
            ringing_ = false;
            StopRepeat();
        }
        break;
    default:
        break;
    }
}

unsigned Countdown::SnoozeDelayMs()
{
    const std::int64_t delay = static_cast<std::int64_t>(store_.SnoozeMinutes()) * minuteMs_;
    return static_cast<unsigned>(std::min(delay, LongestDelayMs));
}

} // namespace engine
