#include "components/URLLabel.h"

#include <shellapi.h>
#include <windowsx.h>

#include "ui/framework/Form.h"
#include "ui/system/SystemLibrary.h"

std::function<void(HWND, const std::string&)> TURLLabel::ShellOpen = [](HWND owner, const std::string& target) {
    // What the shell makes of the target is its business; nothing is reported either way.
    static const auto open = ui::SystemFunction<decltype(::ShellExecuteA)>("shell32.dll", "ShellExecuteA");
    if (open)
        open(owner, "open", target.c_str(), nullptr, nullptr, SW_SHOW);
};

TURLLabel::TURLLabel() { color_ = RGB(0, 0, 255); }

TURLLabel::~TURLLabel() { URL.clear(); }

void TURLLabel::Created()
{
    ui::TLabel::Created();
    Subclass();
    if (Underline) {
        LOGFONTA lf{};
        GetObjectA(form_->Font(), sizeof lf, &lf);
        SetFont(lf.lfFaceName, MulDiv(lf.lfHeight, 96, form_->Dpi()), true);
    }
}

void TURLLabel::MouseDown(ui::TMouseButton button, int x, int y)
{
    if (OnMouseDown)
        OnMouseDown(button, x, y);
    pressed_ = true;
    SetFontColor(ColorClick);
}

void TURLLabel::MouseUp(ui::TMouseButton button, int x, int y)
{
    if (OnMouseUp)
        OnMouseUp(button, x, y);
    // The right and bottom edges themselves count as inside.
    if (x < 0 || y < 0 || x > Width() || y > Height()) {
        SetFontColor(ColorNormal);
    } else if (!pressed_) {
        SetFontColor(ColorMoveOver);
    } else {
        Cursor = ui::crDefault;
        const std::string& target = !URL.empty() ? URL : Text();
        if (!target.empty() && ShellOpen)
            ShellOpen(form_ ? form_->Handle() : nullptr, target);
        SetFontColor(ColorMoveOver);
    }
    pressed_ = false;
}

void TURLLabel::CMMouseEnter()
{
    if (pressed_) {
        SetFontColor(ColorClick);
    } else {
        SetFontColor(ColorMoveOver);
        Cursor = OverCursor;
    }
}

void TURLLabel::CMMouseLeave()
{
    SetFontColor(ColorNormal);
    Cursor = ui::crDefault;
}

void TURLLabel::TrackLeave()
{
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, handle_, 0};
    TrackMouseEvent(&track);
}

LRESULT TURLLabel::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    int x = GET_X_LPARAM(lParam);
    int y = GET_Y_LPARAM(lParam);
    auto press = [&](ui::TMouseButton button) {
        if (buttonsDown_++ == 0)
            SetCapture(handle_);   // the release comes here even when the pointer has left
        if (!inside_) {
            inside_ = true;
            CMMouseEnter();
        }
        MouseDown(button, x, y);
        return 0;
    };
    auto release = [&](ui::TMouseButton button) {
        if (buttonsDown_ > 0 && --buttonsDown_ == 0 && GetCapture() == handle_)
            ReleaseCapture();
        MouseUp(button, x, y);
        if (inside_)
            TrackLeave();
        return 0;
    };
    switch (msg) {
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: return press(ui::TMouseButton::mbLeft);
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: return press(ui::TMouseButton::mbRight);
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: return press(ui::TMouseButton::mbMiddle);
    case WM_LBUTTONUP: return release(ui::TMouseButton::mbLeft);
    case WM_RBUTTONUP: return release(ui::TMouseButton::mbRight);
    case WM_MBUTTONUP: return release(ui::TMouseButton::mbMiddle);
    case WM_MOUSEMOVE: {
        // While the button is held the capture brings every move here, so leaving and coming
        // back are seen from the position; otherwise the system reports the leave.
        RECT r;
        GetClientRect(handle_, &r);
        bool inside = x >= 0 && y >= 0 && x < r.right && y < r.bottom;
        if (inside && !inside_) {
            inside_ = true;
            CMMouseEnter();
            if (buttonsDown_ == 0)
                TrackLeave();
        } else if (!inside && inside_) {
            inside_ = false;
            CMMouseLeave();
        }
        break;
    }
    case WM_MOUSELEAVE:
        if (inside_ && buttonsDown_ == 0) {
            inside_ = false;
            CMMouseLeave();
        }
        return 0;
    case WM_CAPTURECHANGED:
        buttonsDown_ = 0;
        break;
    case WM_SETCURSOR:
        SetCursor(ui::CursorHandle(Cursor));
        return TRUE;
    default:
        break;
    }
    return DefaultProc(msg, wParam, lParam);
}
