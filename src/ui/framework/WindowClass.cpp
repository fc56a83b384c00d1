#include "ui/framework/WindowClass.h"

#include <commctrl.h>

#include "resources/resource.h"
#include "ui/framework/Form.h"

namespace ui {

namespace {
const char* const kObjectProp = "Dinglets.Window";
} // namespace

WindowObject* WindowObject::FromHandle(HWND hwnd)
{
    return hwnd ? static_cast<WindowObject*>(GetPropA(hwnd, kObjectProp)) : nullptr;
}

void WindowObject::AttachWindow(HWND hwnd)
{
    SetPropA(hwnd, kObjectProp, this);
    WindowAttached(hwnd);
}

bool WindowObject::SubclassWindow(HWND hwnd) { return SetWindowSubclass(hwnd, SubclassEntry, 0, 0) != FALSE; }

void WindowObject::DetachWindow(HWND hwnd)
{
    WindowObject* object = FromHandle(hwnd);
    RemoveWindowSubclass(hwnd, SubclassEntry, 0);
    RemovePropA(hwnd, kObjectProp);
    if (object)
        object->WindowDetached();
}

LRESULT WindowObject::Enter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool subclassed)
{
    if (msg == WM_NCDESTROY && subclassed) {
        // The system's class has its own clean-up to do; the object has nothing to add.
        DetachWindow(hwnd);
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    WindowObject* object = FromHandle(hwnd);
    if (!object)
        return subclassed ? DefSubclassProc(hwnd, msg, wParam, lParam) : DefWindowProcA(hwnd, msg, wParam, lParam);
    const LRESULT result = Guarded([&] { return object->WindowProc(msg, wParam, lParam); });
    if (msg == WM_NCDESTROY)
        DetachWindow(hwnd);
    return result;
}

LRESULT CALLBACK WindowObject::ClassEntry(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        if (auto* object = static_cast<WindowObject*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams))
            object->AttachWindow(hwnd);
    }
    return Enter(hwnd, msg, wParam, lParam, false);
}

LRESULT CALLBACK WindowObject::SubclassEntry(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    return Enter(hwnd, msg, wParam, lParam, true);
}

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
    wc.lpfnWndProc = WindowObject::ClassEntry;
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
