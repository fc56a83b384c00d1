#include "ui/WindowClass.h"

#include "resources/resource.h"

namespace ui {

bool RegisterWindowClass(const WindowClassSpec& spec)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExA(instance, spec.Name, &wc))
        return true;
    wc = WNDCLASSEXA{};
    wc.cbSize = sizeof wc;
    wc.style = spec.Style;
    wc.lpfnWndProc = spec.Proc;
    wc.hInstance = instance;
    if (spec.ProgramIcon) {
        wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_MAINICON));
        if (!wc.hIcon)
            wc.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512)); // IDI_APPLICATION
    }
    if (spec.ArrowCursor)
        wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    wc.hbrBackground = spec.Background;
    wc.lpszClassName = spec.Name;
    return RegisterClassExA(&wc) != 0;
}

} // namespace ui
