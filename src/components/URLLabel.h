// A label that behaves like a hyperlink: link colour, another colour and cursor under the
// pointer, a third while a button is held on it, and the target opened by the shell when the
// button is released over it.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "ui/widgets/Controls.h"

class TURLLabel : public ui::TLabel {
public:
    TURLLabel();
    ~TURLLabel() override;

    COLORREF ColorNormal = RGB(0, 0, 255);     // clBlue
    COLORREF ColorMoveOver = RGB(0, 0, 255);   // clBlue
    COLORREF ColorClick = RGB(255, 0, 0);      // clRed
    ui::TCursor OverCursor = ui::crDefault;
    std::string URL;
    bool Underline = true;

    bool Pressed() const { return pressed_; }
    // The cursor shown while the pointer is over the label.
    ui::TCursor Cursor = ui::crDefault;

    std::function<void(ui::TMouseButton button, int x, int y)> OnMouseDown;
    std::function<void(ui::TMouseButton button, int x, int y)> OnMouseUp;

    // The label's mouse notifications; the window procedure raises them, tests may too.
    void MouseDown(ui::TMouseButton button, int x, int y);
    void MouseUp(ui::TMouseButton button, int x, int y);
    void CMMouseEnter();
    void CMMouseLeave();

    // Opens a target (owner window, target); the shell by default, tests put their own here.
    static std::function<void(HWND owner, const std::string& target)> ShellOpen;

protected:
    void Created() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void TrackLeave();
    bool pressed_ = false;
    bool inside_ = false;
    int buttonsDown_ = 0;
};
