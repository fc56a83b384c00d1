#include "ui/framework/Timer.h"

#include "ui/framework/UtilityWindow.h"

namespace ui {

namespace {
const UINT_PTR kTimerId = 1;
// How far a running system timer may stand from the schedule and still be left as it is.
const std::uint64_t kSlackMs = 2;
}

TTimer::TTimer(TComponent* owner) : TComponent(owner)
{
    Clock = [] { return static_cast<std::uint64_t>(GetTickCount64()); };
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (enabled) {
        next_ = Clock() + interval_;
        Arm();
    } else if (window_) {
        KillTimer(window_->Handle(), kTimerId);
        armedPeriod_ = 0;
    }
}

void TTimer::EnableAfter(unsigned firstDelayMs)
{
    enabled_ = true;
    next_ = Clock() + firstDelayMs;
    // A system timer repeating at the interval would keep the old grid: set it for the new one.
    armedPeriod_ = 0;
    Arm();
}

void TTimer::SetInterval(unsigned ms)
{
    interval_ = ms == 0 ? 1 : ms;
    if (enabled_) {
        next_ = Clock() + interval_;
        Arm();
    }
}

std::uint64_t TTimer::DueIn() const
{
    std::uint64_t now = Clock();
    return next_ > now ? next_ - now : 0;
}

void TTimer::Arm()
{
    if (!window_)
        window_ = std::make_unique<UtilityWindow>([this](UINT msg, WPARAM, LPARAM, LRESULT&) {
            if (msg != WM_TIMER)
                return false;
            HandleTimerMessage();
            return true;
        });
    std::uint64_t wait = DueIn();
    UINT period = static_cast<UINT>(wait == 0 ? USER_TIMER_MINIMUM : wait);
    // A system timer that already repeats at the interval and fires on the schedule keeps it by
    // itself: setting it again at every tick would cost a call into the system, and a wake-up
    // of its own, for nothing. One that has slipped is set again, so lateness never adds up.
    if (armedPeriod_ == interval_ && period <= interval_ && period + kSlackMs >= interval_)
        return;
    SetTimer(window_->Handle(), kTimerId, period, nullptr);
    armedPeriod_ = period;
}

void TTimer::HandleTimerMessage()
{
    if (!enabled_)
        return;
    std::uint64_t now = Clock();
    if (now + 1 < next_) {   // woken early: wait for the rest
        Arm();
        return;
    }
    // The next tick stays on the grid that started when the timer was enabled; ticks that
    // could not be delivered in time (a long handler) are dropped, not bunched up.
    next_ += interval_;
    if (next_ <= now)
        next_ += (now - next_) / interval_ * interval_ + interval_;
    Arm();
    if (OnTimer)
        OnTimer();
}

} // namespace ui
