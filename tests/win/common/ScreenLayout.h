// The screen's DPI and where windows lie, for the tests of layouts at any DPI (in-process and
// end to end).
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>

// The DPI the test run's screen has: the one the run was started for (DL_EXPECT_DPI), else the
// screen's own.
inline int ScreenDpi()
{
    if (const char* expected = std::getenv("DL_EXPECT_DPI"); expected && std::atoi(expected) > 0)
        return std::atoi(expected);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// A length of the tables (96-DPI pixels) at a DPI.
inline int At(int dpi, int v) { return MulDiv(v, dpi, 96); }

// Where a window lies in its parent's client area.
inline RECT PlaceOf(HWND h)
{
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Every visible child lies inside its parent's client area: nothing of the layout is cut off.
inline void ExpectInside(HWND parent)
{
    RECT client{};
    GetClientRect(parent, &client);
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c))
            continue;
        const RECT r = PlaceOf(c);
        char text[128] = {};
        GetWindowTextA(c, text, sizeof text);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
            << "\"" << text << "\" at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom
            << " outside " << client.right << " x " << client.bottom;
    }
}
