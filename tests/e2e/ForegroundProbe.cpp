// Keeps the program's alert window from being activated, as the system does for a program in
// the background. An end-to-end test hooks this library into the program's window thread
// (SetWindowsHookEx with WH_CBT), which refuses the activation of every window of the alert
// window's class.
#include <windows.h>

#include <cstring>

extern "C" __declspec(dllexport) LRESULT CALLBACK RefuseAlertActivation(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        char name[64] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
        if (std::strcmp(name, "TDingletBox") == 0)
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
