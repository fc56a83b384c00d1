// Display scaling: which DPI a window is laid out for, and the system's sizes at that DPI.
// Windows before 10 (version 1607) have no per-window DPI; there every window has the system's
// DPI, and the sizes the system gives for it are scaled to any other.
#pragma once
#include <windows.h>

namespace ui {

inline constexpr int kDefaultDpi = 96;

// The per-window functions of user32, looked up once; null where the system has none. A test
// blanks them to run the layer as an older system runs it.
struct PerMonitorDpi {
    using GetDpiForWindowFn = UINT WINAPI(HWND);
    using AdjustWindowRectExForDpiFn = BOOL WINAPI(RECT*, DWORD, BOOL, DWORD, UINT);
    using GetSystemMetricsForDpiFn = int WINAPI(int, UINT);
    GetDpiForWindowFn* GetDpiForWindow = nullptr;
    AdjustWindowRectExForDpiFn* AdjustWindowRectExForDpi = nullptr;
    GetSystemMetricsForDpiFn* GetSystemMetricsForDpi = nullptr;
};
PerMonitorDpi& PerMonitorDpiFunctions();

// The screen's logical pixels per inch: the DPI of the monitor the system was started on.
int SystemDpi();
// The DPI of the monitor the window is on (the system's where the system cannot tell).
int WindowDpi(HWND window);
// A system metric (SM_CXSMICON...) at a DPI.
int SystemMetricForDpi(int index, int dpi);
// The window rectangle around a client rectangle, with the frame drawn at a DPI.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi);

} // namespace ui
