/*
 * Shows a list with a check mark before each entry, drawn by DrawItem. The entries live in
 * entries_ and itemIndex_ until the window exists, then in the list box itself, with the mark as
 * item data 1 or 0. Created moves them over, and Kept tells the methods that call it which place
 * to use. Clicks and the space bar go from WindowProc to ToggleByUser, which reports to
 * OnClickCheck; a change made by calling SetChecked directly is not reported.
 */
#include "ui/widgets/CheckListBox.h"

#include <windowsx.h>

#include "ui/framework/Form.h"

namespace ui {

void TCheckListBox::Created()
{
    Subclass();
    SendMessageA(handle_, LB_SETITEMHEIGHT, 0, form_->Scale(ItemHeight));
    // Add sends to the list box now that handle_ is set, so the kept entries are moved out first
    // and entries_ is left empty. The selection has to wait until the entries are in.
    std::vector<Entry> entries = std::move(entries_);
    entries_.clear();
    for (const Entry& entry : entries)
        Add(entry.Text, entry.Checked);
    SetItemIndex(itemIndex_);
}

void TCheckListBox::DpiChanged(const RECT& rect)
{
    TControl::DpiChanged(rect);
    if (handle_)
        SendMessageA(handle_, LB_SETITEMHEIGHT, 0, form_->Scale(ItemHeight));
}

bool TCheckListBox::Kept(const char* what) const
{
    if (handle_)
        return false;
    if (!WindowPending())
        RequireHandle(what);
    return true;
}

LRESULT TCheckListBox::Send(const char* what, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    return SendMessageA(RequireHandle(what), msg, wParam, lParam);
}

// DrawItem starts the text at this width and WindowProc takes presses left of it as meant for the
// mark, so both must go on sharing it.
int TCheckListBox::CheckWidth() const { return form_ ? form_->Scale(ItemHeight) + form_->Scale(3) : 16; }

int TCheckListBox::Count() const
{
    return Kept("Count") ? static_cast<int>(entries_.size()) : static_cast<int>(Send("Count", LB_GETCOUNT));
}

int TCheckListBox::Add(const std::string& text, bool checked)
{
    if (Kept("Add")) {
        entries_.push_back({text, checked});
        return Count() - 1;
    }
    auto index = static_cast<int>(Send("Add", LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // LB_ERR and LB_ERRSPACE are negative, and there is then no new entry to take the mark.
    if (index >= 0)
        Send("Add", LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    return index;
}

void TCheckListBox::Delete(int index)
{
    if (!Kept("Delete")) {
        Send("Delete", LB_DELETESTRING, static_cast<WPARAM>(index));
        return;
    }
    if (!InRange(index))
        return;
    // With entry 3 selected, erasing 1 makes the index 2, erasing 3 makes it -1 and erasing 5
    // leaves it at 3.
    entries_.erase(entries_.begin() + index);
    // As the list box does: deleting the selected entry leaves none, the ones after it move up.
    if (index == itemIndex_)
        itemIndex_ = -1;
    else if (index < itemIndex_)
        --itemIndex_;
}

void TCheckListBox::Clear()
{
    if (!Kept("Clear")) {
        Send("Clear", LB_RESETCONTENT);
        return;
    }
    entries_.clear();
    itemIndex_ = -1;
}

std::string TCheckListBox::Item(int index) const
{
    if (Kept("Item"))
        return InRange(index) ? entries_[static_cast<size_t>(index)].Text : std::string();
    LRESULT n = Send("Item", LB_GETTEXTLEN, static_cast<WPARAM>(index));
    if (n == LB_ERR)
        return {};
    // The extra byte takes the NUL that LB_GETTEXT writes; the resize below drops it and goes by
    // the count actually copied.
    std::string s(static_cast<size_t>(n) + 1, '\0');
    n = Send("Item", LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
    s.resize(n == LB_ERR ? 0 : static_cast<size_t>(n));
    return s;
}

void TCheckListBox::SetItem(int index, const std::string& text)
{
    if (!InRange(index))
        return;
    if (!handle_) {
        entries_[static_cast<size_t>(index)].Text = text;
        return;
    }
    // The list box has no message to change a text, so the entry is deleted and inserted anew.
    // That loses its mark and selection, which must be read first.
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
    if (Kept("Checked"))
        return InRange(index) && entries_[static_cast<size_t>(index)].Checked;
    LRESULT data = Send("Checked", LB_GETITEMDATA, static_cast<WPARAM>(index));
    // LB_ERR is -1 and would pass for a set mark without its own test.
    return data != LB_ERR && data != 0;
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    if (!InRange(index))
        return;
    if (!handle_) {
        entries_[static_cast<size_t>(index)].Checked = checked;
        return;
    }
    SendMessageA(handle_, LB_SETITEMDATA, static_cast<WPARAM>(index), checked ? 1 : 0);
    // New item data does not repaint the entry by itself. Nothing needs erasing, as DrawItem fills
    // the whole row.
    RECT r;
    if (SendMessageA(handle_, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)) != LB_ERR)
        InvalidateRect(handle_, &r, FALSE);
}

int TCheckListBox::ItemIndex() const
{
    return Kept("ItemIndex") ? itemIndex_ : static_cast<int>(Send("ItemIndex", LB_GETCURSEL));
}

void TCheckListBox::SetItemIndex(int index)
{
    if (!Kept("SetItemIndex"))
        Send("SetItemIndex", LB_SETCURSEL, static_cast<WPARAM>(index));
    else
        itemIndex_ = InRange(index) ? index : -1;   // out of range selects nothing, as the list box
}

void TCheckListBox::ToggleByUser(int index)
{
    if (!InRange(index))
        return;
    // The mark changes before the event, so a handler that reads Checked sees the new state.
    SetChecked(index, !Checked(index));
    if (OnClickCheck)
        OnClickCheck();
}

void TCheckListBox::Redraw()
{
    // DrawItem asks Note for its text at each painting, so this also brings changed notes to the
    // screen.
    if (handle_)
        InvalidateRect(handle_, nullptr, FALSE);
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
        // LB_ITEMFROMPOINT names the nearest entry even for a point outside, so the high word must
        // be 0 before the index counts. With a mark width of 16, x = 15 toggles and x = 16 does
        // not. The second press of a double click counts too: two quick clicks on a mark toggle it
        // twice.
        if (HIWORD(hit) == 0 && x < CheckWidth())
            ToggleByUser(LOWORD(hit));
        else if (HIWORD(hit) == 0 && msg == WM_LBUTTONDBLCLK && OnDblClick)
            OnDblClick(LOWORD(hit));
        return r;
    }
    case WM_CONTEXTMENU: {
        if (!OnContextMenu)
            break;
        int x = GET_X_LPARAM(lParam);
        int y = GET_Y_LPARAM(lParam);
        int index = ItemIndex();
        if (x == -1 && y == -1) {
            // The menu key: under the selected entry.
            RECT item{};
            if (index < 0 || Send("Item rect", LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) == LB_ERR)
                return 0;
            POINT at{item.left + CheckWidth(), item.bottom};
            ClientToScreen(handle_, &at);
            x = at.x, y = at.y;
        } else {
            POINT client{x, y};
            // The message brings screen coordinates and LB_ITEMFROMPOINT wants client ones; x and
            // y stay as they are for OnContextMenu.
            ScreenToClient(handle_, &client);
            const LRESULT hit = SendMessageA(handle_, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
            if (HIWORD(hit) != 0)
                return 0;
            index = LOWORD(hit);
            if (index != ItemIndex()) {
                // Selected as a click selects it, so the sheet shows the entry the menu acts on.
                SetItemIndex(index);
                // LB_SETCURSEL sends no LBN_SELCHANGE, so Command would not call OnClick for this
                // selection.
                if (OnClick)
                    OnClick();
            }
        }
        OnContextMenu(index, x, y);
        return 0;
    }
    case WM_KEYDOWN:
        if (OnKeyDown) {
            WORD key = static_cast<WORD>(wParam);
            OnKeyDown(key);
            // A handler that sets key to 0 keeps the key press from the list box.
            if (key == 0)
                return 0;
        }
        break;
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
    // An empty list box with the focus asks for drawing too, with no entry to show.
    if (item.itemID == static_cast<UINT>(-1))
        return true;
    int index = static_cast<int>(item.itemID);
    int box = form_->Scale(ItemHeight) - 2;
    // With a scaled height of 20 the box is 18 wide and reaches from 2 to 20 across and from 1 to
    // 19 down in its row.
    RECT check{r.left + 2, r.top + 1, r.left + 2 + box, r.top + 1 + box};
    UINT state = DFCS_BUTTONCHECK | DFCS_FLAT | (Checked(index) ? DFCS_CHECKED : 0);
    if (!IsWindowEnabled(handle_))
        state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &check, DFC_BUTTON, state);

    RECT text = r;
    text.left += CheckWidth();
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    // The highlight covers the text part alone; the mark stays on the window colour.
    FillRect(dc, &text, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    std::string s = Item(index);
    RECT textArea = text;
    textArea.left += 2;
    DrawTextA(dc, s.c_str(), static_cast<int>(s.size()), &textArea, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (Note) {
        const std::string note = Note(index);
        textArea.right -= 4;
        if (!note.empty())
            DrawTextA(dc, note.c_str(), static_cast<int>(note.size()), &textArea,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_RIGHT);
    }
    // DrawFocusRect inverts the pixels it covers, so it comes after the fill and the texts.
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &text);
    return true;
}

} // namespace ui
