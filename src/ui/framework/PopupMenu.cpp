#include "ui/framework/PopupMenu.h"

namespace ui {

namespace {
const UINT kFirstCommand = 1;
}

TMenuItem& TPopupMenu::Add(std::string name, std::string caption, std::function<void()> onClick)
{
    items_.emplace_back(std::move(name), std::move(caption), std::move(onClick));
    return items_.back();
}

TMenuItem& TPopupMenu::InsertAfter(const std::string& after, std::string name, std::string caption,
                                   std::function<void()> onClick)
{
    auto place = items_.end();
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->Name == after)
            place = it + 1;
    return *items_.emplace(place, std::move(name), std::move(caption), std::move(onClick));
}

TMenuItem* TPopupMenu::Find(const std::string& name)
{
    for (auto& item : items_)
        if (item.Name == name)
            return &item;
    return nullptr;
}

void TPopupMenu::Append(HMENU menu, const std::vector<TMenuItem>& items, std::vector<const TMenuItem*>& commands)
{
    for (const TMenuItem& item : items) {
        if (!item.Visible)
            continue;
        const UINT enabled = item.Enabled ? MF_ENABLED : MF_GRAYED;
        if (item.IsSeparator()) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else if (!item.Items.empty()) {
            // The parent menu owns the submenu from here on and destroys it with itself.
            HMENU sub = CreatePopupMenu();
            if (!sub)
                continue;
            Append(sub, item.Items, commands);
            if (!AppendMenuA(menu, MF_POPUP | MF_STRING | enabled, reinterpret_cast<UINT_PTR>(sub), item.Caption.c_str()))
                DestroyMenu(sub);
        } else {
            commands.push_back(&item);
            AppendMenuA(menu, MF_STRING | enabled, kFirstCommand + commands.size() - 1, item.Caption.c_str());
        }
    }
}

UniqueMenu TPopupMenu::BuildMenu() const
{
    std::vector<const TMenuItem*> commands;
    UniqueMenu menu(CreatePopupMenu());
    if (menu)
        Append(menu.Get(), items_, commands);
    return menu;
}

void TPopupMenu::Popup(int x, int y, HWND owner)
{
    if (OnPopup)
        OnPopup();
    std::vector<const TMenuItem*> commands;
    UniqueMenu menu(CreatePopupMenu());
    if (!menu)
        return;
    Append(menu.Get(), items_, commands);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                      x, y, owner, nullptr));
    PostMessageA(owner, WM_NULL, 0, 0);
    if (chosen >= kFirstCommand && chosen - kFirstCommand < commands.size()) {
        // Copy the handler: it may change the menu's items.
        std::function<void()> handler = commands[chosen - kFirstCommand]->OnClick;
        if (handler)
            handler();
    }
}

} // namespace ui
