// Reads a pop-up menu from inside the program that shows it. A menu belongs to its process and
// cannot be read from another one, so an end-to-end test hooks this library into the program's
// window thread (SetWindowsHookEx with WH_CALLWNDPROC): when a menu window of that thread is
// shown (a menu is shown by a move that shows it, which every way of showing ends in), its items are appended, one a line, to the file named by DL_MENU_RECORD in the
// program's environment, "-" for a separator, and an empty line closes each menu.
#include <windows.h>

#include <cstdio>

namespace {

void Record(HMENU menu)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("DL_MENU_RECORD", path, sizeof path))
        return;
    FILE* f = std::fopen(path, "ab");
    if (!f)
        return;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        char text[256] = {};
        if (!(info.fType & MFT_SEPARATOR))
            GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        std::fprintf(f, "%s\n", (info.fType & MFT_SEPARATOR) ? "-" : text);
    }
    std::fputs("\n", f);
    std::fclose(f);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK MenuProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        char cls[16] = {};
        if (sent->message == WM_WINDOWPOSCHANGED &&
            (reinterpret_cast<const WINDOWPOS*>(sent->lParam)->flags & SWP_SHOWWINDOW) &&
            GetClassNameA(sent->hwnd, cls, sizeof cls) && lstrcmpA(cls, "#32768") == 0) {
            const auto menu = reinterpret_cast<HMENU>(SendMessageA(sent->hwnd, MN_GETHMENU, 0, 0));
            if (menu)
                Record(menu);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
