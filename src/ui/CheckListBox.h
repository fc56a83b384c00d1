// A list box whose entries carry a check mark.
#pragma once
#include <functional>
#include <string>

#include "ui/Control.h"

namespace ui {

// A user's click on an entry raises OnClick, a toggle of a mark (mouse or space bar) raises
// OnClickCheck; changes the program makes raise neither. The entries live in the window, so
// every method but the events needs it (Control.h).
class TCheckListBox : public TControl {
public:
    std::function<void()> OnClick;
    std::function<void()> OnClickCheck;
    // A key pressed in the list, as it goes down; setting it to 0 keeps the list from acting
    // on it.
    std::function<void(WORD& key)> OnKeyDown;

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
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT Send(const char* what, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const;
    int CheckWidth() const;
};

} // namespace ui
