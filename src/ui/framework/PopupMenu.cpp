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

UniqueMenu TPopupMenu::BuildMenu() const
{
    UniqueMenu menu(CreatePopupMenu());
    if (!menu)
        return menu;
    for (size_t i = 0; i < items_.size(); ++i) {
        const TMenuItem& item = items_[i];
        if (!item.Visible)
            continue;
        if (item.IsSeparator()) {
            AppendMenuA(menu.Get(), MF_SEPARATOR, 0, nullptr);
        } else {
            UINT flags = MF_STRING | (item.Enabled ? MF_ENABLED : MF_GRAYED);
            AppendMenuA(menu.Get(), flags, kFirstCommand + i, item.Caption.c_str());
        }
    }
    return menu;
}

void TPopupMenu::Popup(int x, int y, HWND owner)
{
    if (OnPopup)
        OnPopup();
    UniqueMenu menu = BuildMenu();
    if (!menu)
        return;
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    UINT chosen = static_cast<UINT>(TrackPopupMenuEx(menu.Get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                                                      x, y, owner, nullptr));
    PostMessageA(owner, WM_NULL, 0, 0);
    if (chosen >= kFirstCommand && chosen - kFirstCommand < items_.size()) {
        // Copy the handler: it may change the menu's items.
        std::function<void()> handler = items_[chosen - kFirstCommand].OnClick;
        if (handler)
            handler();
    }
}

} // namespace ui
