// Drives Dinglets.exe and the floor program for the start-up, idle and drift figures:
//   bench_driver startup RUNS DINGLETS.exe FLOOR.exe
//       starts the two alternately (one unmeasured start of each first), RUNS times each, and
//       prints the medians of the time from process start to the shown, painted main window and
//       of the peak working set, with their ratios;
//   bench_driver launch PROGRAM.exe [shown|tray|count150|count7500]
//       starts the program, brings it into that state, prints its Windows process id and leaves
//       it running (the idle figures are read from /proc by bench/win/idle.sh);
//   bench_driver close PID
//       closes that process's main window and waits for it to end;
//   bench_driver fire DINGLETS.exe TICKS
//       starts a countdown of TICKS minutes (DINGLETS_TICK_MS taken from the environment) and
//       prints when it ended against the ideal time.
#include <windows.h>

#include "BenchClock.h"
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A top-level window of the process: of the given class, shown or not; or, with no class, the
// first visible one that is not the application window (zero-sized, it carries the taskbar
// button and is not the one a user looks at).
struct TopSearch {
    DWORD pid;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindTop(HWND window, LPARAM data)
{
    auto* s = reinterpret_cast<TopSearch*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != s->pid)
        return TRUE;
    char cls[64] = {};
    GetClassNameA(window, cls, sizeof cls);
    const bool wanted = s->className ? lstrcmpA(cls, s->className) == 0
                                     : IsWindowVisible(window) && lstrcmpA(cls, "TApplication") != 0;
    if (!wanted)
        return TRUE;
    s->found = window;
    return FALSE;
}

HWND TopWindow(DWORD pid, const char* className)
{
    TopSearch s{pid, className, nullptr};
    EnumWindows(FindTop, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

HWND VisibleMainWindow(DWORD pid) { return TopWindow(pid, nullptr); }

HWND WindowOfClass(DWORD pid, const char* className) { return TopWindow(pid, className); }

struct ChildSearch {
    const char* className;
    const char* text;
    HWND found;
};

BOOL CALLBACK FindChildProc(HWND window, LPARAM data)
{
    auto* s = reinterpret_cast<ChildSearch*>(data);
    char cls[64] = {}, text[128] = {};
    GetClassNameA(window, cls, sizeof cls);
    GetWindowTextA(window, text, sizeof text);
    // Without a class, a window that holds others (a sheet) is looked for.
    bool kind = s->className ? lstrcmpiA(cls, s->className) == 0 : GetWindow(window, GW_CHILD) != nullptr;
    if (kind && (!s->text || lstrcmpA(text, s->text) == 0)) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// The first child of that class (and text) in creation order: the Basic sheet's come first.
HWND FindChild(HWND parent, const char* className, const char* text = nullptr)
{
    ChildSearch s{className, text, nullptr};
    EnumChildWindows(parent, FindChildProc, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

struct Started {
    PROCESS_INFORMATION pi{};
    double startMs = 0;
};

Started Start(const std::string& exe)
{
    Started s;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::string cmd = "\"" + exe + "\"";
    s.startMs = NowMs();
    if (!CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &s.pi)) {
        std::fprintf(stderr, "cannot start %s (error %lu)\n", exe.c_str(), GetLastError());
        std::exit(2);
    }
    return s;
}

// Shown and painted: the window is visible and the program has gone idle, waiting for input
// with nothing left in its queue, which is after its first WM_PAINT.
HWND WaitShown(const Started& s, double& shownMs)
{
    for (int i = 0; i < 20000; ++i) {
        WaitForInputIdle(s.pi.hProcess, 10000);
        if (HWND w = VisibleMainWindow(s.pi.dwProcessId)) {
            WaitForInputIdle(s.pi.hProcess, 10000);
            shownMs = NowMs();
            // Dinglets' own main window, not the application window that owns it.
            HWND main = WindowOfClass(s.pi.dwProcessId, "TDinglet");
            return main ? main : w;
        }
        if (WaitForSingleObject(s.pi.hProcess, 1) == WAIT_OBJECT_0)
            break;
    }
    std::fprintf(stderr, "the program showed no window\n");
    std::exit(3);
}

void CloseAndWait(HANDLE process, DWORD pid)
{
    for (int i = 0; i < 100; ++i) {
        HWND w = VisibleMainWindow(pid);
        if (!w)
            w = WindowOfClass(pid, "TDinglet");
        if (w)
            PostMessageA(w, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0)
            return;
    }
    std::fprintf(stderr, "process %lu did not close; ended\n", pid);
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 5000);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Sample {
    double ms;
    double peakMiB;
};

Sample MeasureOnce(const std::string& exe)
{
    Started s = Start(exe);
    double shown = 0;
    WaitShown(s, shown);
    // Work that follows the first paint belongs to the start-up's memory too.
    Sleep(500);
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof pmc;
    GetProcessMemoryInfo(s.pi.hProcess, &pmc, sizeof pmc);
    CloseAndWait(s.pi.hProcess, s.pi.dwProcessId);
    CloseHandle(s.pi.hThread);
    CloseHandle(s.pi.hProcess);
    return Sample{shown - s.startMs, static_cast<double>(pmc.PeakWorkingSetSize) / (1024.0 * 1024.0)};
}

int StartupFigures(int runs, const std::string& dinglets, const std::string& floor)
{
    MeasureOnce(dinglets);   // the first start of each pays for a cold file cache
    MeasureOnce(floor);
    std::vector<double> dMs, fMs, dMem, fMem;
    for (int i = 0; i < runs; ++i) {
        Sample d = MeasureOnce(dinglets);
        Sample f = MeasureOnce(floor);
        dMs.push_back(d.ms);
        fMs.push_back(f.ms);
        dMem.push_back(d.peakMiB);
        fMem.push_back(f.peakMiB);
        std::printf("run %2d: Dinglets %6.1f ms %6.2f MiB   floor %6.1f ms %6.2f MiB\n", i + 1, d.ms, d.peakMiB, f.ms,
                    f.peakMiB);
    }
    double dm = Median(dMs), fm = Median(fMs), dp = Median(dMem), fp = Median(fMem);
    std::printf("start-up to the painted window, median of %d: Dinglets %.1f ms, floor %.1f ms, ratio %.2f\n", runs,
                dm, fm, dm / fm);
    std::printf("peak working set, median of %d: Dinglets %.2f MiB, floor %.2f MiB, ratio %.2f\n", runs, dp, fp,
                dp / fp);
    return 0;
}

bool StartCountdown(HWND main, const char* minutes, bool trueRevolution, double* clickedMs = nullptr)
{
    // The minutes are the first edit of the Basic sheet.
    HWND basic = FindChild(main, nullptr, "Basic");
    HWND edit = basic ? FindChild(basic, "Edit") : nullptr;
    HWND start = FindChild(main, "Button", "&Start");
    HWND revolution = FindChild(main, "Button", "1 Minute Animated Revolution");
    HWND active = FindChild(main, "Button", "Active");   // the Basic sheet's, the first one
    if (!edit || !start || !revolution || !active) {
        std::fprintf(stderr, "controls not found\n");
        return false;
    }
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(minutes));
    if (SendMessageA(active, BM_GETCHECK, 0, 0) != BST_CHECKED)
        SendMessageA(active, BM_CLICK, 0, 0);
    if ((SendMessageA(revolution, BM_GETCHECK, 0, 0) == BST_CHECKED) != trueRevolution)
        SendMessageA(revolution, BM_CLICK, 0, 0);
    if ((SendMessageA(revolution, BM_GETCHECK, 0, 0) == BST_CHECKED) != trueRevolution) {
        std::fprintf(stderr, "the animation option did not change\n");
        return false;
    }
    // Posted, as a click arrives: the handler runs in the program's own loop.
    if (clickedMs)
        *clickedMs = NowMs();
    PostMessageA(start, BM_CLICK, 0, 0);
    for (int i = 0; i < 500 && IsWindowEnabled(start); ++i)
        Sleep(10);
    return !IsWindowEnabled(start);
}

int Launch(const std::string& exe, const std::string& state)
{
    Started s = Start(exe);
    double shown = 0;
    HWND main = WaitShown(s, shown);
    bool ok = true;
    if (state == "tray") {
        SendMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (state == "count150" || state == "count7500") {
        ok = StartCountdown(main, "600", state == "count7500");
        // Minimize On Timer Start puts it in the notification area; where it is off, do it here,
        // since the icon turns only there.
        if (ok && IsWindowVisible(main))
            SendMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    }
    if (!ok) {
        char caption[128] = {};
        GetWindowTextA(main, caption, sizeof caption);
        std::fprintf(stderr, "cannot bring %s into the state %s (its caption: %s)\n", exe.c_str(), state.c_str(),
                     caption);
        CloseAndWait(s.pi.hProcess, s.pi.dwProcessId);
        return 4;
    }
    std::printf("%lu\n", s.pi.dwProcessId);
    return 0;
}

int Close(DWORD pid)
{
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (!process)
        return 0;
    // A running countdown asks before closing: the answer is yes.
    for (int i = 0; i < 100 && WaitForSingleObject(process, 0) != WAIT_OBJECT_0; ++i) {
        HWND w = WindowOfClass(pid, "TDinglet");
        if (!w)
            w = VisibleMainWindow(pid);
        if (w)
            PostMessageA(w, WM_CLOSE, 0, 0);
        Sleep(100);
        if (HWND box = WindowOfClass(pid, "#32770"))
            PostMessageA(box, WM_COMMAND, IDYES, 0);
    }
    if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, 5000);
    }
    CloseHandle(process);
    return 0;
}

// The countdown runs TICKS short minutes; it ends when Start is enabled again.
int Fire(const std::string& exe, int ticks)
{
    const char* tickText = std::getenv("DINGLETS_TICK_MS");
    int tickMs = tickText ? std::atoi(tickText) : 0;
    if (tickMs <= 0) {
        std::fprintf(stderr, "set DINGLETS_TICK_MS\n");
        return 2;
    }
    Started s = Start(exe);
    double shown = 0;
    HWND main = WaitShown(s, shown);
    HWND start = FindChild(main, "Button", "&Start");
    // Once, not re-occurring: the countdown ends when the timer fires.
    HWND basic = FindChild(main, nullptr, "Basic");
    HWND again = basic ? FindChild(basic, "Button", "Re-accuring") : nullptr;
    if (again && SendMessageA(again, BM_GETCHECK, 0, 0) == BST_CHECKED)
        SendMessageA(again, BM_CLICK, 0, 0);
    std::string minutes = std::to_string(ticks);
    double t0 = 0;
    if (!start || !again || !StartCountdown(main, minutes.c_str(), false, &t0)) {
        CloseAndWait(s.pi.hProcess, s.pi.dwProcessId);
        return 4;
    }
    // Polled every millisecond: the figure carries up to a millisecond of this loop's own delay.
    while (!IsWindowEnabled(start))
        Sleep(1);
    double t1 = NowMs();
    double ideal = static_cast<double>(ticks) * tickMs;
    std::printf("countdown of %d ticks of %d ms: ended after %.1f ms, ideal %.0f ms, late by %.1f ms (%.3f ms per tick)\n",
                ticks, tickMs, t1 - t0, ideal, t1 - t0 - ideal, (t1 - t0 - ideal) / ticks);
    Close(s.pi.dwProcessId);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "startup" && argc == 5)
        return StartupFigures(std::atoi(argv[2]), argv[3], argv[4]);
    if (cmd == "launch" && argc >= 3)
        return Launch(argv[2], argc > 3 ? argv[3] : "shown");
    if (cmd == "close" && argc == 3)
        return Close(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    if (cmd == "fire" && argc == 4)
        return Fire(argv[2], std::atoi(argv[3]));
    std::fprintf(stderr, "usage: bench_driver startup RUNS DINGLETS FLOOR | launch EXE [STATE] | close PID | "
                         "fire DINGLETS TICKS\n");
    return 2;
}
