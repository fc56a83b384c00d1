#include "ui/widgets/CaretRest.h"

#ifndef SPI_GETCARETTIMEOUT
#define SPI_GETCARETTIMEOUT 0x2022
#endif

namespace ui {

UINT TCaretRest::ForcedTimeout = 0;

namespace {
const UINT_PTR kRestTimer = 0x4352;   // beside the edit's own timers, which count from 1
const UINT kSystemlessTimeout = 5000; // the default of the systems that have the setting

// What a user does to an edit, and the program's changes of its text: after these the caret
// blinks again, for another time-out.
bool IsActivity(UINT msg)
{
    switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_SETTEXT:
    case WM_PASTE:
    case WM_CUT:
    case WM_UNDO:
    case EM_REPLACESEL:
    case EM_SETSEL:
        return true;
    default:
        return false;
    }
}
} // namespace

UINT TCaretRest::Timeout()
{
    if (ForcedTimeout)
        return ForcedTimeout;
    // A system that knows the setting stops the blink itself and keeps the caret shown.
    static const UINT timeout = [] {
        DWORD ms = 0;
        return SystemParametersInfoA(SPI_GETCARETTIMEOUT, 0, &ms, 0) ? 0u : kSystemlessTimeout;
    }();
    return timeout;
}

bool TCaretRest::Before(HWND edit, UINT msg, WPARAM wParam)
{
    if (msg == WM_TIMER && wParam == kRestTimer) {
        KillTimer(edit, kRestTimer);
        if (!resting_ && GetFocus() == edit)
            resting_ = HideCaret(edit) != FALSE;
        return true;
    }
    // The caret goes with the focus; its hiding is undone first so that the count the system
    // keeps for it stays balanced.
    if (resting_ && (IsActivity(msg) || msg == WM_KILLFOCUS)) {
        ShowCaret(edit);
        resting_ = false;
    }
    if (msg == WM_KILLFOCUS || msg == WM_DESTROY)
        KillTimer(edit, kRestTimer);
    return false;
}

void TCaretRest::After(HWND edit, UINT msg)
{
    if (msg != WM_SETFOCUS && !IsActivity(msg))
        return;
    const UINT timeout = Timeout();
    if (timeout && GetFocus() == edit)
        SetTimer(edit, kRestTimer, timeout, nullptr);
}

} // namespace ui
