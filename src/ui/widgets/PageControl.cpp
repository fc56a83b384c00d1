#include "ui/widgets/PageControl.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/framework/Form.h"

namespace ui {

const char* TPageControl::WindowClass() const { return WC_TABCONTROLA; }

DWORD TPageControl::WindowStyle() const
{
    // Clipped by its siblings: the sheets lie over it.
    return WS_TABSTOP | WS_CLIPSIBLINGS | TCS_VERTICAL | TCS_MULTILINE | TCS_HOTTRACK;
}

void TPageControl::Created()
{
    SetTabsFont();
    form_->AddShowListener([this] { FormShown(); });
}

void TPageControl::SetTabsFont()
{
    // Narrow padding keeps three short captions in one row along the left edge. It is set
    // first: the font's arrival measures the tabs again.
    SendMessageA(handle_, TCM_SETPADDING, 0, MAKELPARAM(form_->Scale(4), form_->Scale(3)));
    // Tabs on the left draw their captions turned by 90 degrees, which needs a TrueType face.
    FontSpec vertical;
    vertical.Face = "Microsoft Sans Serif";
    vertical.TrueTypeOnly = true;
    UniqueGdi font = form_->MakeFont(vertical);
    if (font)
        SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), FALSE);
    // The control has let go of the previous one.
    verticalFont_ = std::move(font);
}

void TPageControl::DpiChanged(const RECT& rect)
{
    TControl::DpiChanged(rect);
    if (!handle_)
        return;
    SetTabsFont();
    const RECT page = PageRect();
    for (TTabSheet* sheet : sheets_)
        if (sheet->HandleAllocated())
            SetWindowPos(sheet->Handle(), nullptr, page.left, page.top, page.right - page.left,
                         page.bottom - page.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT TPageControl::PageRect() const
{
    RECT r;
    GetClientRect(handle_, &r);
    SendMessageA(handle_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(handle_, GetParent(handle_), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void TPageControl::AddSheet(TTabSheet* sheet)
{
    RequireHandle("AddSheet");
    if (std::find(sheets_.begin(), sheets_.end(), sheet) != sheets_.end()) {
        // A sheet whose tab was added before its window: the window has just been made.
        PlaceSheet(sheet);
        return;
    }
    std::string caption = sheet->Text();
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    auto index = static_cast<int>(sheets_.size());
    SendMessageA(handle_, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    sheets_.push_back(sheet);
    // A new tab may add a row of tabs: every page moves to the new page area. The sheets keep
    // the table's order among themselves (FormShown puts the tabs under them).
    RECT r = PageRect();
    for (TTabSheet* s : sheets_)
        if (s->HandleAllocated())
            SetWindowPos(s->Handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    int current = static_cast<int>(SendMessageA(handle_, TCM_GETCURSEL, 0, 0));
    sheet->SetVisible(index == (current < 0 ? 0 : current));
}

void TPageControl::PlaceSheet(TTabSheet* sheet)
{
    // Over the page area, and in the table's order among the sheets already made: right after
    // the last one before it, or first of all when none is, so that the dialog keys still walk
    // tabs, the visible sheet's controls, then the controls after the page control.
    HWND after = HWND_TOP;
    for (TTabSheet* s : sheets_) {
        if (s == sheet)
            break;
        if (s->HandleAllocated())
            after = s->Handle();
    }
    RECT r = PageRect();
    SetWindowPos(sheet->Handle(), after, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOACTIVATE);
}

TTabSheet* TPageControl::ActivePage() const
{
    auto index = static_cast<int>(SendMessageA(RequireHandle("ActivePage"), TCM_GETCURSEL, 0, 0));
    return index >= 0 && index < static_cast<int>(sheets_.size()) ? sheets_[static_cast<size_t>(index)] : nullptr;
}

void TPageControl::SetActivePage(TTabSheet* sheet)
{
    RequireHandle("SetActivePage");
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
        shown->Handle();   // a sheet made when first needed is made now
        shown->SetVisible(true);
        if (form_->Visible() && shown->OnShow)
            shown->OnShow();
    }
}

void TPageControl::FormShown()
{
    // The sheets are the tabs' siblings, as in the system's property sheets, so the dialog
    // manager walks into the visible one by itself. It walks in z-order, and the sheets must lie
    // over the tabs to be seen: the tabs go to the end of the order, after the controls that
    // follow them in the table. The cycle of stops stays the table's: tabs, the visible
    // sheet's controls, the controls after the page control, tabs again.
    SetWindowPos(handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
    // A sheet's table row names its page control; its window is the page control's sibling.
    pageControl_ = dynamic_cast<TPageControl*>(TControl::FromHandle(parent));
    TWinContainer::Create(form, pageControl_ ? GetParent(parent) : parent, rect, caption, id);
    if (pageControl_)
        pageControl_->AddSheet(this);
}

void TTabSheet::Reserve(Form& form, HWND parent, const std::string& caption, int id)
{
    TWinContainer::Reserve(form, parent, caption, id);
    pageControl_ = dynamic_cast<TPageControl*>(TControl::FromHandle(parent));
    if (pageControl_)
        pageControl_->AddSheet(this);
}

} // namespace ui
