#pragma once
// The shell, the sound and the common-dialog libraries serve one feature each (the tray and the
// links, the alarm sound, the sound file's Browse). Linked normally, Windows loads them and the
// libraries they pull in before the program's first line runs: about as long again as building
// the main window, and a third of the memory the program has when its window first shows. They
// are looked up the first time their feature is used instead.
#include <windows.h>

namespace ui {

// The address of `function` in the system DLL `library`, which is loaded from the system
// directory by its full path (never from the program's folder or the current one) and stays
// loaded. nullptr when the library or the function cannot be found.
FARPROC SystemProcAddress(const char* library, const char* function);

// The same, with the type of the function as the system's header declares it, so that the call
// goes through with the header's calling convention: `SystemFunction<decltype(::PlaySoundA)>`.
template <typename Function>
Function* SystemFunction(const char* library, const char* function)
{
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(SystemProcAddress(library, function)));
}

} // namespace ui
