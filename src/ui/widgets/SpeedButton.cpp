#include "ui/widgets/SpeedButton.h"

#include <commctrl.h>

namespace ui {

void TSpeedButton::Created()
{
    Subclass();
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form_->Handle(), nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    SetHint(hint_);
}

void TSpeedButton::SetImages(HICON normal, HICON disabled)
{
    normal_ = normal;
    disabled_ = disabled;
    if (handle_)
        InvalidateRect(handle_, nullptr, TRUE);
}

void TSpeedButton::SetHint(const std::string& hint)
{
    hint_ = hint;
    if (!tooltip_)
        return;
    TOOLINFOA info{};
    // The older structure size is understood by every version of the common controls.
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = parent_;
    info.uId = reinterpret_cast<UINT_PTR>(handle_);
    info.lpszText = const_cast<char*>(hint_.c_str());
    // Added on the first call, its text replaced on the later ones.
    if (!SendMessageA(tooltip_, TTM_GETTOOLCOUNT, 0, 0))
        SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    else
        SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
}

void TSpeedButton::SetEnabled(bool enabled)
{
    TControl::SetEnabled(enabled);
    if (handle_)
        InvalidateRect(handle_, nullptr, TRUE);
}

void TSpeedButton::SetPressed(bool pressed)
{
    bool shownPressed = (SendMessageA(handle_, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    if (shownPressed != pressed)
        SendMessageA(handle_, BM_SETSTATE, pressed ? TRUE : FALSE, 0);
}

bool TSpeedButton::Inside(LPARAM point) const
{
    RECT r;
    GetClientRect(handle_, &r);
    POINT pt{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    return PtInRect(&r, pt) != FALSE;
}

LRESULT TSpeedButton::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The press is tracked here instead of by the button class, which would take the focus.
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!IsWindowEnabled(handle_))
            return 0;
        tracking_ = true;
        SetCapture(handle_);
        SetPressed(true);
        return 0;
    case WM_MOUSEMOVE:
        if (tracking_)
            SetPressed(Inside(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (tracking_) {
            bool inside = Inside(lParam);
            tracking_ = false;
            ReleaseCapture();
            SetPressed(false);
            if (inside && IsWindowEnabled(handle_))
                Click();
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (tracking_) {
            tracking_ = false;
            SetPressed(false);
        }
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        // Without the focus no key should arrive; one that does presses nothing.
        return 0;
    default:
        return DefaultProc(msg, wParam, lParam);
    }
}

bool TSpeedButton::DrawItem(const DRAWITEMSTRUCT& item)
{
    RECT r = item.rcItem;
    bool pushed = (item.itemState & ODS_SELECTED) != 0;
    bool disabled = (item.itemState & ODS_DISABLED) != 0;
    DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    HICON icon = disabled && disabled_ ? disabled_ : normal_;
    if (icon) {
        ICONINFO info{};
        int w = 16, h = 16;
        if (GetIconInfo(icon, &info)) {
            BITMAP bm{};
            if (info.hbmColor && GetObjectA(info.hbmColor, sizeof bm, &bm)) {
                w = bm.bmWidth;
                h = bm.bmHeight;
            }
            if (info.hbmColor)
                DeleteObject(info.hbmColor);
            if (info.hbmMask)
                DeleteObject(info.hbmMask);
        }
        int shift = pushed ? 1 : 0;
        DrawIconEx(item.hDC, (r.left + r.right - w) / 2 + shift, (r.top + r.bottom - h) / 2 + shift, icon, w, h,
                   0, nullptr, DI_NORMAL);
    }
    return true;
}

} // namespace ui
