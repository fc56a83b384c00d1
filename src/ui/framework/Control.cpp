#include "ui/framework/Control.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "ui/framework/Form.h"
#include "ui/framework/WindowClass.h"

namespace ui {

TControl::~TControl()
{
    // The window may outlive the wrapper (the form destroys the tree later): make sure nothing
    // reaches this object through it any more.
    if (handle_ && IsWindow(handle_))
        DetachWindow(handle_);
}

void TControl::Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id)
{
    form_ = &form;
    parent_ = parent;
    bounds_ = rect;
    id_ = id;
    if (!caption.empty())
        text_ = caption;
    DWORD style = WS_CHILD | WindowStyle();
    if (!enabled_)
        style |= WS_DISABLED;
    handle_ = CreateWindowExA(WindowExStyle(), WindowClass(), text_.c_str(), style, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
                              CreationParam());
    if (!handle_)
        throw std::runtime_error(std::string("Cannot create a control of class ") + WindowClass());
    // A window of one of the system's classes is tied to its wrapper here; one of ours was
    // tied as it was made.
    if (WindowObject::FromHandle(handle_) != this)
        AttachWindow(handle_);
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
    Created();
    if (visible_)
        ShowWindow(handle_, SW_SHOWNA);
}

HWND TControl::Handle() const
{
    if (!handle_ && pendingForm_)
        pendingForm_->CreatePending(*this);
    return handle_;
}

TControl* TControl::FromHandle(HWND hwnd)
{
    return dynamic_cast<TControl*>(WindowObject::FromHandle(hwnd));
}

bool TControl::Enabled() const { return enabled_; }

void TControl::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    if (handle_)
        EnableWindow(handle_, enabled);
}

bool TControl::Visible() const { return visible_; }

void TControl::SetVisible(bool visible)
{
    visible_ = visible;
    if (handle_)
        ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
}

std::string TControl::Text() const
{
    if (!handle_)
        return text_;
    int n = GetWindowTextLengthA(handle_);
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = GetWindowTextA(handle_, s.data(), n + 1);
    s.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return s;
}

void TControl::SetText(const std::string& text)
{
    text_ = text;
    if (handle_) {
        SetWindowTextA(handle_, text.c_str());
        FitCaption();
    }
}

void TControl::FitCaption()
{
    const int margin = CaptionMargin();
    if (!handle_ || margin < 0)
        return;
    const std::string caption = Text();
    HDC dc = GetDC(handle_);
    if (!dc)
        return;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(handle_, WM_GETFONT, 0, 0)));
    RECT text{0, 0, 0, 0};
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, CaptionFormat() | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(handle_, dc);
    const int tableWidth = bounds_.right - bounds_.left;
    const int width = std::max(tableWidth, static_cast<int>(text.right - text.left) + margin);
    RECT now;
    GetWindowRect(handle_, &now);
    if (now.right - now.left != width)
        SetWindowPos(handle_, nullptr, 0, 0, width, now.bottom - now.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TControl::DpiChanged(const RECT& rect)
{
    bounds_ = rect;
    if (!handle_)
        return;
    SetWindowPos(handle_, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(form_->Font()), FALSE);
    FitCaption();
}

HWND TControl::RequireHandle(const char* what) const
{
    if (!handle_)
        throw std::logic_error(std::string(what) + " on the control " + (Name.empty() ? WindowClass() : Name) +
                               " before its window exists");
    return handle_;
}

void TControl::SetFocus() { ::SetFocus(RequireHandle("SetFocus")); }

bool TControl::Focused() const { return GetFocus() == RequireHandle("Focused"); }

int TControl::Width() const
{
    if (!handle_)
        return bounds_.right - bounds_.left;
    RECT r;
    GetClientRect(handle_, &r);
    return r.right;
}

int TControl::Height() const
{
    if (!handle_)
        return bounds_.bottom - bounds_.top;
    RECT r;
    GetClientRect(handle_, &r);
    return r.bottom;
}

bool TControl::Command(WORD) { return false; }
bool TControl::Notify(NMHDR&, LRESULT&) { return false; }
HBRUSH TControl::CtlColor(HDC) { return nullptr; }
bool TControl::DrawItem(const DRAWITEMSTRUCT&) { return false; }

void TControl::Subclass()
{
    if (handle_ && !subclassed_)
        subclassed_ = SubclassWindow(handle_);
}

LRESULT TControl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) { return DefaultProc(msg, wParam, lParam); }

LRESULT TControl::DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefSubclassProc(handle_, msg, wParam, lParam);
}

// ---- container ----

void TWinContainer::Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id)
{
    RegisterWindowClass({"TDlContainer", 0, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)});
    TControl::Create(form, parent, rect, caption, id);
}

void TWinContainer::Reserve(Form& form, HWND parent, const std::string& caption, int id)
{
    form_ = &form;
    parent_ = parent;
    id_ = id;
    if (!caption.empty())
        text_ = caption;
}

LRESULT TWinContainer::ContainerProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ReflectToControl(msg, wParam, lParam, result))
        return result;
    return DefWindowProcA(handle_, msg, wParam, lParam);
}

// ---- shared by forms and containers ----

bool ReflectToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (msg) {
    case WM_COMMAND:
        if (lParam) {
            if (TControl* c = TControl::FromHandle(reinterpret_cast<HWND>(lParam)))
                return c->Command(HIWORD(wParam));
        }
        return false;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (TControl* c = TControl::FromHandle(header->hwndFrom))
            return c->Notify(*header, result);
        return false;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
        if (TControl* c = TControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
            if (HBRUSH b = c->CtlColor(reinterpret_cast<HDC>(wParam))) {
                result = reinterpret_cast<LRESULT>(b);
                return true;
            }
        }
        return false;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (TControl* c = TControl::FromHandle(item->hwndItem)) {
            result = TRUE;
            return c->DrawItem(*item);
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace ui
