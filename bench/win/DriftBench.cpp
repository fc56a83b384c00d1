// When does the countdown's timer fire against the ideal time? drift_bench [TICKS [INTERVAL_MS]]
// Runs the interval timer the countdown uses for TICKS ticks (default 600 of 20 ms) and prints
// how late the last tick came against the moment it was due, with the largest lateness on the
// way; beside it a plain repeating SetTimer, which has no schedule of its own.
#include <windows.h>

#include "BenchClock.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ui/framework/Timer.h"

namespace {

struct Run {
    int ticks = 0;
    double start = 0, last = 0, worst = 0;
    void Tick(int total, unsigned interval)
    {
        ++ticks;
        double late = NowMs() - (start + static_cast<double>(ticks) * interval);
        worst = std::max(worst, late);
        last = late;
        if (ticks == total)
            PostQuitMessage(0);
    }
};

void Pump()
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);
}

Run Scheduled(int total, unsigned interval)
{
    Run run;
    ui::TTimer timer;
    timer.SetInterval(interval);
    timer.OnTimer = [&] { run.Tick(total, interval); };
    run.start = NowMs();
    timer.SetEnabled(true);
    Pump();
    timer.SetEnabled(false);
    return run;
}

Run* plainRun = nullptr;
int plainTotal = 0;
unsigned plainInterval = 0;

void CALLBACK PlainTick(HWND, UINT, UINT_PTR, DWORD) { plainRun->Tick(plainTotal, plainInterval); }

Run Plain(int total, unsigned interval)
{
    Run run;
    plainRun = &run;
    plainTotal = total;
    plainInterval = interval;
    run.start = NowMs();
    UINT_PTR id = SetTimer(nullptr, 0, interval, PlainTick);
    Pump();
    KillTimer(nullptr, id);
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    int ticks = argc > 1 ? std::atoi(argv[1]) : 600;
    unsigned interval = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 20;
    Run s = Scheduled(ticks, interval);
    Run p = Plain(ticks, interval);
    std::printf("%d ticks of %u ms, ideal end at %u ms:\n", ticks, interval, ticks * interval);
    std::printf("  countdown timer (TTimer): last tick late by %.1f ms, largest lateness %.1f ms\n", s.last, s.worst);
    std::printf("  plain repeating SetTimer: last tick late by %.1f ms, largest lateness %.1f ms\n", p.last, p.worst);
    return 0;
}
