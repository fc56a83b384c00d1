// What one frame of the notification-area animation costs the program, in its own CPU time:
//   tray_bench [FRAMES]
// the notification-area component advancing its frames (as its timer does, without the timer),
// beside the bare shell call it makes for each, a modify with the next picture. Needs a Wine
// desktop, so that there is a taskbar to take the icon.
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchClock.h"
#include "ui/shell/TrayIcon.h"

namespace {

double CpuMs()
{
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}

struct Cost {
    double Cpu;
    double Wall;
};

template <typename Frame>
Cost PerFrame(int frames, Frame frame)
{
    const double cpu = CpuMs();
    const double wall = NowMs();
    for (int i = 0; i < frames; ++i)
        frame(i);
    return Cost{(CpuMs() - cpu) / frames, (NowMs() - wall) / frames};
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const std::vector<HICON> pictures{LoadIconA(nullptr, MAKEINTRESOURCEA(32512)),
                                      LoadIconA(nullptr, MAKEINTRESOURCEA(32516))};

    ui::TTrayIcon tray;
    tray.SetIcon(pictures[0]);
    tray.SetIcons(pictures);
    tray.SetHint("Dinglet - Timer 1, 600 minutes");
    tray.SetActive(true);
    if (!tray.Active()) {
        std::printf("no notification area\n");
        return 2;
    }
    const Cost component = PerFrame(frames, [&](int) { tray.NextFrame(); });
    tray.SetActive(false);

    HWND window = CreateWindowExA(0, "STATIC", "tray_bench", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.hWnd = window;
    data.uID = 1;
    data.uFlags = NIF_ICON | NIF_TIP;
    data.hIcon = pictures[0];
    lstrcpynA(data.szTip, "Dinglet - Timer 1, 600 minutes", sizeof data.szTip);
    if (!Shell_NotifyIconA(NIM_ADD, &data)) {
        std::printf("the shell refused the icon\n");
        return 2;
    }
    const Cost bare = PerFrame(frames, [&](int i) {
        data.hIcon = pictures[static_cast<size_t>(i) % pictures.size()];
        Shell_NotifyIconA(NIM_MODIFY, &data);
    });
    Shell_NotifyIconA(NIM_DELETE, &data);
    DestroyWindow(window);

    std::printf("%d frames; per frame: CPU of this process, wall time\n", frames);
    std::printf("  the component's frame (NextFrame)       %7.3f ms  %7.3f ms\n", component.Cpu, component.Wall);
    std::printf("  bare Shell_NotifyIconA(NIM_MODIFY)      %7.3f ms  %7.3f ms\n", bare.Cpu, bare.Wall);
    std::printf("  at 150 ms a frame the bare call alone is %.2f %% of one core\n", bare.Cpu / 150.0 * 100.0);
    return 0;
}
