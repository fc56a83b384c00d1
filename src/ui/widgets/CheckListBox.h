// A list box whose entries carry a check mark.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/Control.h"

namespace ui {

// A user's click on an entry raises OnClick, a toggle of a mark (mouse or space bar) raises
// OnClickCheck; changes the program makes raise neither. The entries live in the window. A list
// whose form makes its window only when it is first needed keeps them, their marks and the
// selection itself until then (the settings fill it at load, its sheet may never be opened);
// a list no form has placed yet needs the window for every method but the events (Control.h).
class TCheckListBox : public TControl {
public:
    std::function<void()> OnClick;
    std::function<void()> OnClickCheck;
    // A key pressed in the list, as it goes down; setting it to 0 keeps the list from acting
    // on it.
    std::function<void(WORD& key)> OnKeyDown;
    // A double click on an entry (not on its mark), with the entry's index.
    std::function<void(int index)> OnDblClick;
    // The context menu asked for on an entry, which is selected first: its index and the screen
    // point to open the menu at (under the entry for the keyboard's menu key).
    std::function<void(int index, int x, int y)> OnContextMenu;
    // A few words drawn at the right of an entry, beside its text, which stays as it is (what the
    // entry stands for now, such as the time it has left); empty for none.
    std::function<std::string(int index)> Note;
    // Draws the entries again, as their notes may have changed.
    void Redraw();

    int ItemHeight = 13;   // 96-DPI pixels
    int Count() const;
    int Add(const std::string& text, bool checked = false);
    void Delete(int index);
    void Clear();
    std::string Item(int index) const;
    void SetItem(int index, const std::string& text);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The user's toggle of a mark, as the mouse and the space bar perform it.
    void ToggleByUser(int index);

    bool Command(WORD code) override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    const char* WindowClass() const override { return "LISTBOX"; }
    DWORD WindowStyle() const override
    {
        return WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    }
    DWORD WindowExStyle() const override { return WS_EX_CLIENTEDGE; }
    void Created() override;
    void DpiChanged(const RECT& rect) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    struct Entry {
        std::string Text;
        bool Checked;
    };
    // True while the entries are kept here, before the window; throws when nothing will make it.
    bool Kept(const char* what) const;
    bool InRange(int index) const { return index >= 0 && index < Count(); }
    LRESULT Send(const char* what, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int CheckWidth() const;
    std::vector<Entry> entries_;   // only until the window is made
    int itemIndex_ = -1;           // the same
};

} // namespace ui
