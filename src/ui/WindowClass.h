// Registers a window class of this module once; later calls find it registered.
#pragma once
#include <windows.h>

namespace ui {

struct WindowClassSpec {
    const char* Name;
    WNDPROC Proc;
    UINT Style = 0;
    HBRUSH Background = nullptr;
    bool ProgramIcon = false;   // the program's icon, or the system's default one
    bool ArrowCursor = true;
};

// False when the class could not be registered.
bool RegisterWindowClass(const WindowClassSpec& spec);

} // namespace ui
