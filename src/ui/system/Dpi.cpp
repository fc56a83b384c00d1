#include "ui/system/Dpi.h"

#include "ui/system/SystemLibrary.h"

namespace ui {

PerMonitorDpi& PerMonitorDpiFunctions()
{
    static PerMonitorDpi functions = [] {
        PerMonitorDpi f;
        f.GetDpiForWindow = SystemFunction<PerMonitorDpi::GetDpiForWindowFn>("user32.dll", "GetDpiForWindow");
        f.AdjustWindowRectExForDpi =
            SystemFunction<PerMonitorDpi::AdjustWindowRectExForDpiFn>("user32.dll", "AdjustWindowRectExForDpi");
        f.GetSystemMetricsForDpi =
            SystemFunction<PerMonitorDpi::GetSystemMetricsForDpiFn>("user32.dll", "GetSystemMetricsForDpi");
        return f;
    }();
    return functions;
}

int SystemDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDefaultDpi;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDefaultDpi;
}

int WindowDpi(HWND window)
{
    const PerMonitorDpi& f = PerMonitorDpiFunctions();
    const UINT dpi = window && f.GetDpiForWindow ? f.GetDpiForWindow(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

int SystemMetricForDpi(int index, int dpi)
{
    const PerMonitorDpi& f = PerMonitorDpiFunctions();
    if (f.GetSystemMetricsForDpi)
        return f.GetSystemMetricsForDpi(index, static_cast<UINT>(dpi));
    return MulDiv(GetSystemMetrics(index), dpi, SystemDpi());
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, int dpi)
{
    const PerMonitorDpi& f = PerMonitorDpiFunctions();
    if (f.AdjustWindowRectExForDpi && f.AdjustWindowRectExForDpi(&rect, style, FALSE, exStyle, static_cast<UINT>(dpi)))
        return;
    // The frame as the system draws it at its own DPI, each edge scaled to the one asked for.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int system = SystemDpi();
    rect.left += MulDiv(frame.left, dpi, system);
    rect.top += MulDiv(frame.top, dpi, system);
    rect.right += MulDiv(frame.right, dpi, system);
    rect.bottom += MulDiv(frame.bottom, dpi, system);
}

} // namespace ui
