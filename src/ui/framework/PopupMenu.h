// A popup menu whose items can be hidden and shown; the menu is built afresh from the visible
// items each time it opens, so hiding an item never leaves a gap.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/framework/Component.h"
#include "ui/system/Handles.h"

namespace ui {

class TMenuItem {
public:
    TMenuItem(std::string name, std::string caption, std::function<void()> onClick = {})
        : Name(std::move(name)), Caption(std::move(caption)), OnClick(std::move(onClick))
    {
    }
    bool IsSeparator() const { return Caption == "-"; }
    void Click() const
    {
        if (OnClick)
            OnClick();
    }

    std::string Name;
    std::string Caption;   // "-" makes a separator
    bool Visible = true;
    bool Enabled = true;
    std::function<void()> OnClick;
    // Items under this one: with any, it opens a submenu of them instead of being chosen.
    std::vector<TMenuItem> Items;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner = nullptr) : TComponent(owner) {}

    TMenuItem& Add(std::string name, std::string caption, std::function<void()> onClick = {});
    // Places the item just after the one named after (at the end when there is none).
    TMenuItem& InsertAfter(const std::string& after, std::string name, std::string caption,
                           std::function<void()> onClick = {});
    TMenuItem* Find(const std::string& name);
    // Runs just before the menu opens, so items that follow some state are right when seen.
    std::function<void()> OnPopup;
    const std::vector<TMenuItem>& Items() const { return items_; }

    // The menu as it would open now: the visible items, in order, each submenu with its own.
    UniqueMenu BuildMenu() const;
    // Opens the menu at a screen point, owned by window, and runs the chosen item's handler.
    void Popup(int x, int y, HWND owner);

private:
    // Appends the visible items to menu; each command's item is at its number less one.
    static void Append(HMENU menu, const std::vector<TMenuItem>& items, std::vector<const TMenuItem*>& commands);
    std::vector<TMenuItem> items_;
};

} // namespace ui
