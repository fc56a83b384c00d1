#pragma once
// A focused edit's caret blinks by a system timer: two wake-ups a second for as long as the edit
// has the focus, though nobody types and nothing is due. Windows 10 and later stop the blink
// themselves after the user's caret time-out; where the system does not (older Windows, Wine),
// the edit rests its caret itself: hidden after five seconds without input, and back, blinking,
// at the next key, click or change of its text.
#include <windows.h>

namespace ui {

class TCaretRest {
public:
    // Around the edit's default handling of every message. Before answers true for the rest's
    // own timer, which the edit must not pass on.
    bool Before(HWND edit, UINT msg, WPARAM wParam);
    void After(HWND edit, UINT msg);

    bool Resting() const { return resting_; }

    // The time-out used, or 0 where the system rests carets itself.
    static UINT Timeout();
    // Set by tests: a time-out to use whatever the system does.
    static UINT ForcedTimeout;

private:
    bool resting_ = false;
};

} // namespace ui
