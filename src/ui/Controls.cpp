#include "ui/Controls.h"

#include <commctrl.h>

#include "ui/Form.h"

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

// ---- button, edit, check box ----

bool TButton::Command(WORD code)
{
    if (code != BN_CLICKED)
        return false;
    Click();
    return true;
}

bool TEdit::Command(WORD code)
{
    if (code != EN_CHANGE)
        return false;
    if (OnChange)
        OnChange();
    return true;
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
    Click();
}

bool TCheckBox::Command(WORD code)
{
    if (code != BN_CLICKED)
        return false;
    checked_ = Checked();
    Click();
    return true;
}

// ---- up-down ----

const char* TUpDown::WindowClass() const { return UPDOWN_CLASSA; }

DWORD TUpDown::WindowStyle() const { return UDS_SETBUDDYINT | UDS_NOTHOUSANDS | UDS_ARROWKEYS; }

void TUpDown::Created()
{
    if (buddy_ && buddy_->Handle())
        SendMessageA(handle_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy_->Handle()), 0);
    SendMessageA(handle_, UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    SendMessageA(handle_, UDM_SETPOS32, 0, position_);
}

void TUpDown::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
    if (handle_)
        SendMessageA(handle_, UDM_SETRANGE32, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
}

int TUpDown::Position() const
{
    if (!handle_)
        return position_;
    BOOL failed = FALSE;
    auto pos = static_cast<int>(SendMessageA(handle_, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    return pos;
}

void TUpDown::SetPosition(int position)
{
    position_ = position < min_ ? min_ : position > max_ ? max_ : position;
    if (handle_)
        SendMessageA(handle_, UDM_SETPOS32, 0, position_);
}

// ---- check-list box ----

void TCheckListBox::Created()
{
    Subclass();
    SendMessageA(handle_, LB_SETITEMHEIGHT, 0, form_->Scale(ItemHeight));
}

int TCheckListBox::CheckWidth() const { return form_ ? form_->Scale(ItemHeight) + form_->Scale(3) : 16; }

int TCheckListBox::Count() const { return handle_ ? static_cast<int>(SendMessageA(handle_, LB_GETCOUNT, 0, 0)) : 0; }

int TCheckListBox::Add(const std::string& text, bool checked)
{
    auto index = static_cast<int>(SendMessageA(handle_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    if (index >= 0)
        SendMessageA(handle_, LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    return index;
}

void TCheckListBox::Delete(int index) { SendMessageA(handle_, LB_DELETESTRING, static_cast<WPARAM>(index), 0); }

void TCheckListBox::Clear() { SendMessageA(handle_, LB_RESETCONTENT, 0, 0); }

std::string TCheckListBox::Item(int index) const
{
    LRESULT n = SendMessageA(handle_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n == LB_ERR)
        return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = SendMessageA(handle_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(n == LB_ERR ? 0 : static_cast<size_t>(n));
    return s;
}

void TCheckListBox::SetItem(int index, const std::string& text)
{
    if (index < 0 || index >= Count())
        return;
    bool checked = Checked(index);
    bool selected = ItemIndex() == index;
    SendMessageA(handle_, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
    SendMessageA(handle_, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageA(handle_, LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    if (selected)
        SendMessageA(handle_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool TCheckListBox::Checked(int index) const
{
    LRESULT data = SendMessageA(handle_, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return data != LB_ERR && data != 0;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    if (index < 0 || index >= Count())
        return;
    SendMessageA(handle_, LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    RECT r;
    if (SendMessageA(handle_, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
        InvalidateRect(handle_, &r, FALSE);
}

int TCheckListBox::ItemIndex() const { return static_cast<int>(SendMessageA(handle_, LB_GETCURSEL, 0, 0)); }

void TCheckListBox::SetItemIndex(int index) { SendMessageA(handle_, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

void TCheckListBox::ToggleByUser(int index)
{
    if (index < 0 || index >= Count())
        return;
    SetChecked(index, !Checked(index));
    if (OnClickCheck)
        OnClickCheck();
}

bool TCheckListBox::Command(WORD code)
{
    if (code != LBN_SELCHANGE)
        return false;
    if (OnClick)
        OnClick();
    return true;
}

LRESULT TCheckListBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The press selects the entry first; a press on the mark then toggles it.
        LRESULT r = DefaultProc(msg, wParam, lParam);
        int x = static_cast<short>(LOWORD(lParam));
        LRESULT hit = SendMessageA(handle_, LB_ITEMFROMPOINT, 0, lParam);
        if (HIWORD(hit) == 0 && x < CheckWidth())
            ToggleByUser(LOWORD(hit));
        return r;
    }
    case WM_CHAR:
        if (wParam == ' ') {
            ToggleByUser(ItemIndex());
            return 0;
        }
        break;
    default:
        break;
    }
    return DefaultProc(msg, wParam, lParam);
}

bool TCheckListBox::DrawItem(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    if (item.itemID == static_cast<UINT>(-1))
        return true;
    int index = static_cast<int>(item.itemID);
    int box = form_->Scale(ItemHeight) - 2;
    RECT check{r.left + 2, r.top + 1, r.left + 2 + box, r.top + 1 + box};
    UINT state = DFCS_BUTTONCHECK | DFCS_FLAT | (Checked(index) ? DFCS_CHECKED : 0);
    if (!IsWindowEnabled(handle_))
        state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &check, DFC_BUTTON, state);

    RECT text = r;
    text.left += CheckWidth();
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(dc, &text, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    std::string s = Item(index);
    RECT textArea = text;
    textArea.left += 2;
    DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &textArea, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &text);
    return true;
}

// ---- label ----

void TLabel::Created()
{
    autoSize_ = bounds_.right == bounds_.left;
    AutoSize();
}

void TLabel::AutoSize()
{
    if (!autoSize_ || !handle_)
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
    if (!form_ || !handle_)
        return;
    font_.Reset(CreateFontA(form_->Scale(height96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            DEFAULT_PITCH | FF_DONTCARE, face));
    SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), TRUE);
    AutoSize();
}

HBRUSH TLabel::CtlColor(HDC dc)
{
    SetTextColor(dc, color_);
    SetBkMode(dc, TRANSPARENT);
    return GetSysColorBrush(COLOR_BTNFACE);
}

// ---- bevel and image ----

void TBevel::PaintGraphic(HDC dc)
{
    RECT r = bounds_;
    bool raised = Style == TBevelStyle::bsRaised;
    if (Shape == TBevelShape::bsBox) {
        DrawEdge(dc, &r, raised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        return;
    }
    UINT sides = BF_RECT;
    switch (Shape) {
    case TBevelShape::bsTopLine: sides = BF_TOP; break;
    case TBevelShape::bsBottomLine: sides = BF_BOTTOM; break;
    case TBevelShape::bsLeftLine: sides = BF_LEFT; break;
    case TBevelShape::bsRightLine: sides = BF_RIGHT; break;
    default: break;
    }
    DrawEdge(dc, &r, raised ? EDGE_BUMP : EDGE_ETCHED, sides);
}

void TImage::SetIcon(HICON icon)
{
    icon_ = icon;
    if (parent_)
        InvalidateRect(parent_, &bounds_, TRUE);
}

void TImage::PaintGraphic(HDC dc)
{
    if (icon_)
        DrawIconEx(dc, bounds_.left, bounds_.top, icon_, 0, 0, 0, nullptr, DI_NORMAL);
}

// ---- memo ----

void TMemo::Add(const std::string& line)
{
    lines_.push_back(line);
    ShowLines();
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

HBRUSH TMemo::CtlColor(HDC dc)
{
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return GetSysColorBrush(COLOR_BTNFACE);
}

// ---- speed button ----

void TSpeedButton::Created()
{
    tooltip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form_->Handle(), nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    if (tooltip_) {
        TOOLINFOA info{};
        // The older structure size is understood by every version of the common controls.
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        info.hwnd = parent_;
        info.uId = reinterpret_cast<UINT_PTR>(handle_);
        info.lpszText = const_cast<char*>(hint_.c_str());
        SendMessageA(tooltip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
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
    if (tooltip_) {
        TOOLINFOA info{};
        info.cbSize = TTTOOLINFOA_V2_SIZE;
        info.hwnd = parent_;
        info.uId = reinterpret_cast<UINT_PTR>(handle_);
        info.lpszText = const_cast<char*>(hint_.c_str());
        SendMessageA(tooltip_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void TSpeedButton::SetEnabled(bool enabled)
{
    TControl::SetEnabled(enabled);
    if (handle_)
        InvalidateRect(handle_, nullptr, TRUE);
}

bool TSpeedButton::Command(WORD code)
{
    if (code != BN_CLICKED)
        return false;
    Click();
    return true;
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

// ---- file-name edit ----

std::function<bool(OPENFILENAMEA&)> TFilenameEdit::OpenDialog = [](OPENFILENAMEA& ofn) {
    return GetOpenFileNameA(&ofn) != FALSE;
};

void TFilenameEdit::Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id)
{
    int side = rect.bottom - rect.top;
    RECT edit = rect;
    edit.right -= side;
    TEdit::Create(form, parent, edit, caption, id);
    RECT button{edit.right, rect.top, rect.right, rect.bottom};
    button_.OnClick = [this] { Browse(); };
    button_.Create(form, parent, button, "...", 0x7000 + id);
    button_.SetEnabled(enabled_);
    button_.SetVisible(visible_);
}

void TFilenameEdit::SetEnabled(bool enabled)
{
    TEdit::SetEnabled(enabled);
    button_.SetEnabled(enabled);
}

void TFilenameEdit::SetVisible(bool visible)
{
    TEdit::SetVisible(visible);
    button_.SetVisible(visible);
}

std::string TFilenameEdit::FileName() const
{
    std::string s = Text();
    if (!s.empty() && s.front() == '"') {
        size_t close = s.find('"', 1);
        return s.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return s;
}

void TFilenameEdit::SetFileName(const std::string& name)
{
    bool quote = name.find(' ') != std::string::npos && (name.empty() || name.front() != '"');
    SetText(quote ? "\"" + name + "\"" : name);
}

bool TFilenameEdit::Browse()
{
    std::string filter = Filter;
    for (char& c : filter)
        if (c == '|')
            c = '\0';
    filter.append(2, '\0');

    std::string current = FileName();
    std::string file(32768, '\0');
    std::string dir;
    size_t slash = current.find_last_of("\\/");
    if (slash != std::string::npos) {
        dir = current.substr(0, slash);
        current = current.substr(slash + 1);
    }
    current.copy(file.data(), file.size() - 1);

    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = form_ ? form_->Handle() : nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(FilterIndex);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.lpstrTitle = DialogTitle.empty() ? nullptr : DialogTitle.c_str();
    ofn.lpstrDefExt = DefaultExt.empty() ? nullptr : DefaultExt.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (HideReadOnly)
        ofn.Flags |= OFN_HIDEREADONLY;
    if (MustExist)
        ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (!OpenDialog || !OpenDialog(ofn))
        return false;
    FilterIndex = static_cast<int>(ofn.nFilterIndex);
    SetFileName(ofn.lpstrFile);
    return true;
}

// ---- page control and sheets ----

const char* TPageControl::WindowClass() const { return WC_TABCONTROLA; }

DWORD TPageControl::WindowStyle() const
{
    return WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TCS_VERTICAL | TCS_MULTILINE | TCS_HOTTRACK;
}

void TPageControl::Created()
{
    // Tabs on the left draw their captions turned by 90 degrees, which needs a TrueType face.
    verticalFont_.Reset(CreateFontA(form_->Scale(-11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_SWISS, "Microsoft Sans Serif"));
    if (verticalFont_)
        SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(verticalFont_.Get()), FALSE);
    // Narrow padding keeps three short captions in one row along the left edge.
    SendMessageA(handle_, TCM_SETPADDING, 0, MAKELPARAM(form_->Scale(4), form_->Scale(3)));
    form_->AddShowListener([this] { FormShown(); });
}

RECT TPageControl::PageRect() const
{
    RECT r;
    GetClientRect(handle_, &r);
    SendMessageA(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    return r;
}

void TPageControl::AddSheet(TTabSheet* sheet)
{
    std::string caption = sheet->Text();
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    auto index = static_cast<int>(sheets_.size());
    SendMessageA(handle_, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    sheets_.push_back(sheet);
    // A new tab may add a row of tabs: every page moves to the new page area.
    RECT r = PageRect();
    for (TTabSheet* s : sheets_)
        SetWindowPos(s->Handle(), HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
    int current = static_cast<int>(SendMessageA(handle_, TCM_GETCURSEL, 0, 0));
    sheet->SetVisible(index == (current < 0 ? 0 : current));
}

TTabSheet* TPageControl::ActivePage() const
{
    auto index = static_cast<int>(SendMessageA(handle_, TCM_GETCURSEL, 0, 0));
    return index >= 0 && index < static_cast<int>(sheets_.size()) ? sheets_[static_cast<size_t>(index)] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* sheet)
{
    for (size_t i = 0; i < sheets_.size(); ++i) {
        if (sheets_[i] == sheet) {
            SendMessageA(handle_, TCM_SETCURSEL, i, 0);
            ShowOnly(static_cast<int>(i));
            return;
        }
    }
}

void TPageControl::ShowOnly(int index)
{
    TTabSheet* shown = nullptr;
    for (size_t i = 0; i < sheets_.size(); ++i) {
        bool show = static_cast<int>(i) == index;
        if (show && !sheets_[i]->Visible())
            shown = sheets_[i];
        if (!show)
            sheets_[i]->SetVisible(false);
    }
    if (shown) {
        shown->SetVisible(true);
        if (form_->Visible() && shown->OnShow)
            shown->OnShow();
    }
}

void TPageControl::FormShown()
{
    TTabSheet* page = ActivePage();
    if (page && page->OnShow)
        page->OnShow();
}

bool TPageControl::Notify(NMHDR& header, LRESULT& result)
{
    if (header.code == TCN_SELCHANGE) {
        ShowOnly(static_cast<int>(SendMessageA(handle_, TCM_GETCURSEL, 0, 0)));
        if (OnChange)
            OnChange();
        result = 0;
        return true;
    }
    return false;
}

void TTabSheet::Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id)
{
    pageControl_ = dynamic_cast<TPageControl*>(TControl::FromHandle(parent));
    TWinContainer::Create(form, parent, rect, caption, id);
    if (pageControl_)
        pageControl_->AddSheet(this);
}

} // namespace ui
