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
    // The edit's window procedure hands every message through here, with its default handling.
    template <typename DefaultHandling>
    LRESULT Handle(HWND edit, UINT msg, WPARAM wParam, DefaultHandling&& handleDefault)
    {
        if (Before(edit, msg, wParam))
            return 0;
        const LRESULT result = handleDefault();
        After(edit, msg);
        return result;
    }

    // The time-out used, or 0 where the system rests carets itself.
    static UINT Timeout();
    // Set by tests: a time-out to use whatever the system does.
    static UINT ForcedTimeout;

private:
    // True for the rest's own timer, which the edit must not see.
    bool Before(HWND edit, UINT msg, WPARAM wParam);
    void After(HWND edit, UINT msg);

    bool resting_ = false;
};

} // namespace ui
