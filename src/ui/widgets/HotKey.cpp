#include "ui/widgets/HotKey.h"

#include <commctrl.h>

#include "ui/system/FlagScope.h"

namespace ui {

UINT HotKeyModifiers(THotKeyValue key)
{
    const BYTE flags = HIBYTE(key);
    return ((flags & HOTKEYF_ALT) ? MOD_ALT : 0u) | ((flags & HOTKEYF_CONTROL) ? MOD_CONTROL : 0u) |
           ((flags & HOTKEYF_SHIFT) ? MOD_SHIFT : 0u);
}

std::string HotKeyText(THotKeyValue key)
{
    if (key == 0)
        return "";
    const BYTE flags = HIBYTE(key);
    std::string text;
    if (flags & HOTKEYF_CONTROL)
        text += "Ctrl+";
    if (flags & HOTKEYF_SHIFT)
        text += "Shift+";
    if (flags & HOTKEYF_ALT)
        text += "Alt+";
    const UINT vk = LOBYTE(key);
    LONG scan = static_cast<LONG>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
    if (flags & HOTKEYF_EXT)
        scan |= 1 << 24;
    char name[64] = {};
    if (scan != 0 && GetKeyNameTextA(scan, name, sizeof name) > 0)
        return text + name;
    char code[16];
    wsprintfA(code, "#%u", vk);
    return text + code;
}

const char* THotKey::WindowClass() const { return HOTKEY_CLASSA; }

void THotKey::Created() { SetKey(key_); }

THotKeyValue THotKey::Key() const
{
    if (!handle_)
        return key_;
    return static_cast<THotKeyValue>(SendMessageA(handle_, HKM_GETHOTKEY, 0, 0));
}

void THotKey::SetKey(THotKeyValue key)
{
    key_ = key;
    if (!handle_)
        return;
    FlagScope quiet(programChange_);
    SendMessageA(handle_, HKM_SETHOTKEY, key, 0);
}

bool THotKey::Command(WORD code)
{
    if (code != EN_CHANGE)
        return false;
    key_ = Key();
    if (OnChange && !programChange_)
        OnChange();
    return true;
}

} // namespace ui
