// A countdown engine with a clock the test moves and a view whose countdown timer ticks as the
// window's does, so that sleeps, stalls and pauses run as they would in the program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "FakeView.h"

inline constexpr std::int64_t Minute = 60000;

// The window's countdown timer as the program runs it: it ticks on the grid it was started or
// last armed on, and a tick that could not come in time (asleep, frozen, busy) comes once, as
// soon as the program runs again, the rest being dropped. A sound takes soundMs of the clock.
struct ClockedView : FakeView {
    FakeClock* clock = nullptr;
    std::int64_t period = Minute;
    std::int64_t nextTickMs = 0; // clock time of the next tick while the timer runs
    std::int64_t soundMs = 0;

    std::int64_t Now() const { return static_cast<std::int64_t>(clock->monotonicMs); }
    void SetCountDownTimer(bool enabled) override
    {
        if (enabled && !countDownTimer)
            nextTickMs = Now() + period;
        FakeView::SetCountDownTimer(enabled);
    }
    void ArmCountDownTimer(unsigned firstDelayMs) override
    {
        nextTickMs = Now() + firstDelayMs;
        FakeView::ArmCountDownTimer(firstDelayMs);
    }
    bool PlaySoundFile(const std::string& path) override
    {
        clock->Pass(soundMs);
        return FakeView::PlaySoundFile(path);
    }
    // The clock reading at each alert line.
    std::vector<std::int64_t> alertAtMs;
    void AddAlertLine(const std::string& text) override
    {
        alertAtMs.push_back(Now());
        FakeView::AddAlertLine(text);
    }
    // The own lives' one-shot: when it comes, -1 while it is not armed.
    std::int64_t lifeDueMs = -1;
    void ArmLifeTimer(unsigned delayMs) override { lifeDueMs = Now() + delayMs; }
    void StopLifeTimer() override { lifeDueMs = -1; }
};

struct ClockFixture : EngineFixtureOf<ClockedView> {
    FakeClock clock;
    std::int64_t startMs = 0;

    explicit ClockFixture(const std::vector<TimerSetup>& timers, std::int64_t minuteMs = Minute)
        : EngineFixtureOf<ClockedView>(timers)
    {
        view.clock = &clock;
        view.period = minuteMs;
        view.showTextIfMuted = true;
        engine.Countdown().SetClock(&clock);
        engine.Countdown().SetMinuteMs(static_cast<unsigned>(minuteMs));
    }

    std::int64_t Now() const { return view.Now(); }
    // Clock time in milliseconds since Start.
    std::int64_t SinceStart() const { return Now() - startMs; }

    void Start()
    {
        engine.Countdown().StartButtonClick();
        startMs = Now();
    }
    void MoveTo(std::int64_t msAfterStart)
    {
        if (startMs + msAfterStart > Now())
            clock.Pass(startMs + msAfterStart - Now());
    }
    // The tick the timer delivers when it is due (or overdue), as the window's timer plans it.
    void DeliverTick()
    {
        view.nextTickMs += view.period;
        if (view.nextTickMs <= Now())
            view.nextTickMs += ((Now() - view.nextTickMs) / view.period + 1) * view.period;
        engine.Countdown().CountDownTimerTimer();
    }
    // Awake until then: every tick and every one-shot of the own lives comes on time, in the
    // order they are due (a tick first on a tie).
    void RunUntil(std::int64_t msAfterStart)
    {
        const std::int64_t until = startMs + msAfterStart;
        for (;;) {
            const bool tick = view.countDownTimer && view.nextTickMs <= until;
            const bool life = view.lifeDueMs >= 0 && view.lifeDueMs <= until;
            if (!tick && !life)
                break;
            if (tick && (!life || view.nextTickMs <= view.lifeDueMs)) {
                if (view.nextTickMs > Now())
                    clock.Pass(view.nextTickMs - Now());
                DeliverTick();
            } else {
                if (view.lifeDueMs > Now())
                    clock.Pass(view.lifeDueMs - Now());
                view.lifeDueMs = -1;
                engine.Countdown().LifeTimerTimer();
            }
        }
        MoveTo(msAfterStart);
    }
    // A tick at exactly this moment, whatever the timer's plan.
    void TickAt(std::int64_t msAfterStart)
    {
        MoveTo(msAfterStart);
        engine.Countdown().CountDownTimerTimer();
    }
    // No tick for a while; then the one overdue tick, if any.
    void Stall(std::int64_t ms)
    {
        clock.Pass(ms);
        if (view.countDownTimer && view.nextTickMs <= Now())
            DeliverTick();
    }
};

enum class Wake {
    ResumeThenTick, // the system's resume report is handled before the overdue tick
    TickThenResume,
    TickOnly, // frozen rather than asleep: no report, only the overdue tick
};

inline void WakeUp(ClockFixture& f, std::int64_t asleepMs, Wake wake)
{
    f.clock.Pass(asleepMs);
    if (wake == Wake::ResumeThenTick)
        f.engine.Countdown().SystemResumed();
    if (f.view.countDownTimer && f.view.nextTickMs <= f.Now())
        f.DeliverTick();
    if (wake == Wake::TickThenResume)
        f.engine.Countdown().SystemResumed();
}

// The caption of a running countdown.
inline std::string Left(const char* name, std::int32_t minutes)
{
    return std::string("Dinglet - ") + name + " (" + engine::Countdown::FormatTimeLeft(minutes) + ")";
}

