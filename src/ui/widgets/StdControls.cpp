#include "ui/widgets/StdControls.h"

#include "ui/system/Dpi.h"

namespace ui {

HCURSOR CursorHandle(TCursor cursor)
{
    switch (cursor) {
    case crHandPoint:
        return LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)); // IDC_HAND
    case crIBeam:
        return LoadCursorA(nullptr, MAKEINTRESOURCEA(32513)); // IDC_IBEAM
    case crCross:
        return LoadCursorA(nullptr, MAKEINTRESOURCEA(32515)); // IDC_CROSS
    default:
        return LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    }
}

// ---- buttons and check boxes ----

bool TButtonControl::Command(WORD code)
{
    if (code != BN_CLICKED)
        return false;
    Click();
    return true;
}

// The edges and the focus rectangle inside them.
int TButton::CaptionMargin() const { return form_->Scale(10); }

// The box, the gap before the caption and the focus rectangle around it.
int TCheckBox::CaptionMargin() const
{
    return SystemMetricForDpi(SM_CXMENUCHECK, form_->Dpi()) + form_->Scale(6);
}

void TCheckBox::Created() { SendMessageA(handle_, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0); }

bool TCheckBox::Checked() const
{
    return handle_ ? SendMessageA(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
}

void TCheckBox::SetChecked(bool checked)
{
    if (Checked() == checked)
        return;
    checked_ = checked;
    if (handle_)
        SendMessageA(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// ---- edit ----

void TEdit::SetText(const std::string& text)
{
    Quietly([&] { TControl::SetText(text); });
}

bool TEdit::Command(WORD code)
{
    if (code != EN_CHANGE)
        return false;
    if (OnChange && !programChange_)
        OnChange();
    return true;
}

LRESULT TEdit::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return caretRest_.Handle(handle_, msg, wParam, [&] { return DefaultProc(msg, wParam, lParam); });
}

// ---- label ----

void TLabel::Created()
{
    autoSize_ = bounds_.right == bounds_.left;
    ApplyFont();
    AutoSize();
}

void TLabel::AutoSize()
{
    if (!autoSize_) {
        FitCaption();
        return;
    }
    if (!handle_)
        return;
    HDC dc = GetDC(handle_);
    auto font = reinterpret_cast<HFONT>(SendMessageA(handle_, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font);
    std::string s = Text();
    SIZE size{};
    GetTextExtentPoint32A(dc, s.empty() ? " " : s.c_str(), s.empty() ? 1 : static_cast<int>(s.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(handle_, dc);
    SetWindowPos(handle_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLabel::SetText(const std::string& text)
{
    TControl::SetText(text);
    AutoSize();
}

void TLabel::SetFontColor(COLORREF color)
{
    if (color_ == color)
        return;
    color_ = color;
    if (handle_)
        InvalidateRect(handle_, nullptr, TRUE);
}

void TLabel::SetFont(const char* face, int height96, bool underline, bool bold)
{
    SetFont(FontSpec{face ? face : "", height96, bold, underline});
}

void TLabel::SetFont(const FontSpec& spec)
{
    ownFont_ = true;
    fontSpec_ = spec;
    ApplyFont();
    AutoSize();
}

void TLabel::DpiChanged(const RECT& rect)
{
    TControl::DpiChanged(rect);
    ApplyFont();
    AutoSize();
}

void TLabel::ApplyFont()
{
    if (!ownFont_ || !handle_)
        return;
    font_ = form_->MakeFont(fontSpec_);
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
}

HBRUSH TLabel::CtlColor(HDC dc)
{
    SetTextColor(dc, color_);
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

// ---- memo ----

void TMemo::Add(const std::string& line)
{
    lines_.push_back(line);
    if (!handle_) {
        ShowLines();
        return;
    }
    // Only the new line goes to the window: setting the whole text again made each line cost
    // as much as all the lines before it, and an alert window left open all day with a
    // one-minute timer holds well over a thousand.
    const std::string piece = lines_.size() > 1 ? "\r\n" + line : line;
    const auto end = static_cast<WPARAM>(GetWindowTextLengthA(handle_));
    SendMessageA(handle_, EM_SETSEL, end, static_cast<LPARAM>(end));
    SendMessageA(handle_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
    SendMessageA(handle_, EM_SCROLLCARET, 0, 0);
}

void TMemo::Clear()
{
    lines_.clear();
    ShowLines();
}

void TMemo::ShowLines()
{
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i)
            text += "\r\n";
        text += lines_[i];
    }
    TControl::SetText(text);
    if (handle_) {
        // Keep the newest line in view.
        auto end = static_cast<WPARAM>(text.size());
        SendMessageA(handle_, EM_SETSEL, end, static_cast<LPARAM>(end));
        SendMessageA(handle_, EM_SCROLLCARET, 0, 0);
    }
}

void TMemo::Created()
{
    // Lines are added at the end, which the edit's default limit of about 32,000 characters
    // would refuse; the whole text set at once never met it.
    SendMessageA(handle_, EM_SETLIMITTEXT, 0, 0);
    Subclass();
}

HBRUSH TMemo::CtlColor(HDC dc)
{
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT TMemo::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A multi-line edit closes its dialog on Esc by itself. Esc is the form's to decide: it
    // goes to the form as the dialog keys send it, and a form without a cancel button keeps
    // its window (and the lines in it).
    if (msg == WM_KEYDOWN && wParam == VK_ESCAPE) {
        if (form_ && form_->Handle())
            SendMessageA(form_->Handle(), WM_COMMAND, IDCANCEL, 0);
        return 0;
    }
    return caretRest_.Handle(handle_, msg, wParam, [&] { return DefaultProc(msg, wParam, lParam); });
}

// ---- bevel and image ----

bool TBevel::DrawItem(const DRAWITEMSTRUCT& item)
{
    RECT r = item.rcItem;
    bool raised = Style == TBevelStyle::bsRaised;
    if (Shape == TBevelShape::bsBox) {
        DrawEdge(item.hDC, &r, raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        return true;
    }
    UINT sides = BF_RECT;
    switch (Shape) {
    case TBevelShape::bsTopLine: sides = BF_TOP; break;
    case TBevelShape::bsBottomLine: sides = BF_BOTTOM; break;
    case TBevelShape::bsLeftLine: sides = BF_LEFT; break;
    case TBevelShape::bsRightLine: sides = BF_RIGHT; break;
    default: break;
    }
    DrawEdge(item.hDC, &r, raised ? EDGE_BUMP : EDGE_ETCHED, sides);
    return true;
}

void TImage::Created()
{
    if (icon_)
        SendMessageA(handle_, STM_SETICON, reinterpret_cast<WPARAM>(icon_), 0);
}

void TImage::SetIcon(HICON icon)
{
    icon_ = icon;
    if (handle_)
        SendMessageA(handle_, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
}

} // namespace ui
