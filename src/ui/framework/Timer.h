// An interval timer that keeps to its schedule: each tick is planned against the monotonic
// clock from the moment the timer was enabled, so late ticks do not push the later ones back.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "ui/framework/Component.h"

namespace ui {

class UtilityWindow;

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner = nullptr);
    ~TTimer() override;

    std::function<void()> OnTimer;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    // Restarts the schedule when the timer runs.
    void SetInterval(unsigned ms);
    // Runs the timer with its first tick after firstDelayMs and the rest one interval apart,
    // so that a schedule cut short (a pause, a sleep) goes on where it stood.
    void EnableAfter(unsigned firstDelayMs);

    // The clock the schedule is kept against (milliseconds); tests put their own here.
    std::function<std::uint64_t()> Clock;

    // Milliseconds until the next tick is due (0 when late); for the scheduler and the tests.
    std::uint64_t DueIn() const;

    // The window's WM_TIMER: fires when the tick is due and plans the next one. Public so that
    // tests can drive the schedule with their own clock.
    void HandleTimerMessage();

private:
    void Arm();

    std::unique_ptr<UtilityWindow> window_;
    bool enabled_ = false;
    unsigned interval_ = 1000;
    std::uint64_t next_ = 0;
    unsigned armedPeriod_ = 0;   // the period the system timer repeats at; 0 when stopped
};

} // namespace ui
