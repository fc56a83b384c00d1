// Display scaling for the forms' tests: the move of a form to a monitor with another scaling as
// the system reports it.
#pragma once
#include <windows.h>

#include "ScreenLayout.h"
#include "ui/framework/Form.h"

// Another DPI than the one given, each of the common scalings in turn.
inline int OtherDpi(int dpi) { return dpi == 144 ? 192 : 144; }

// Sends what the system sends when the form moves to a monitor of another DPI, with the
// rectangle it suggests there: the client area scaled, a little lower right. The frame is the
// one the window has: Wine draws every frame at the screen's DPI. Returns that rectangle.
inline RECT SendDpiChange(ui::Form& form, int dpi)
{
    const HWND h = form.Handle();
    RECT window{}, client{};
    GetWindowRect(h, &window);
    GetClientRect(h, &client);
    const int frameWidth = (window.right - window.left) - client.right;
    const int frameHeight = (window.bottom - window.top) - client.bottom;
    const RECT r{window.left + 8, window.top + 8,
                 window.left + 8 + MulDiv(client.right, dpi, form.Dpi()) + frameWidth,
                 window.top + 8 + MulDiv(client.bottom, dpi, form.Dpi()) + frameHeight};
    RECT sent = r;
    SendMessageA(h, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&sent));
    return r;
}
