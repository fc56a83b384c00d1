/*
 * Builds a full path in the system directory, loads the DLL from it and looks up the function,
 * giving nullptr when a step fails.
 */
#include "ui/system/SystemLibrary.h"

#include <string>

namespace ui {

FARPROC SystemProcAddress(const char* library, const char* function)
{
    char directory[MAX_PATH];
    const UINT length = GetSystemDirectoryA(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return nullptr;
    const std::string path = std::string(directory, length) + "\\" + library;
    const HMODULE module = LoadLibraryA(path.c_str());
    return module ? GetProcAddress(module, function) : nullptr;
}

} // namespace ui
