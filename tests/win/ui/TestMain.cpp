#include <gtest/gtest.h>
#include <windows.h>

namespace {
// Under Wine on a bare X server (no window manager) every hide and destroy of a shown window
// waits two seconds for a manager that never answers; unmanaged windows need no answer. The
// setting lives in the test prefix and is read when the first window is made; on Windows the
// key means nothing.
void UnmanagedWindowsUnderWine()
{
    if (!GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version"))
        return;
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr) == ERROR_SUCCESS) {
        RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>("N"), 2);
        RegCloseKey(key);
    }
}
} // namespace

int main(int argc, char** argv)
{
    UnmanagedWindowsUnderWine();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
