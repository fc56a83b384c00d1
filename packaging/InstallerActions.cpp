// The installer's own steps that Windows Installer has no table for, built into a DLL that the
// package carries in its Binary table (wixl cannot author the standard tables that would do them).
// Both run only while the package is being removed (an uninstall, or the older version going away
// in an upgrade) and read nothing but the installer's properties and what the program left.
#include <windows.h>
#include <msi.h>
#include <msiquery.h>

#include <string>
#include <vector>

namespace {

std::string Property(MSIHANDLE install, const char* name)
{
    char small[1] = "";
    DWORD size = 0;
    if (MsiGetPropertyA(install, name, small, &size) != ERROR_MORE_DATA)
        return {};
    std::string value(size + 1, '\0');
    size = static_cast<DWORD>(value.size());
    if (MsiGetPropertyA(install, name, value.data(), &size) != ERROR_SUCCESS)
        return {};
    value.resize(size);
    return value;
}

bool StartsWithNoCase(const std::string& text, const std::string& start)
{
    return !start.empty() && text.size() >= start.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, text.c_str(), static_cast<int>(start.size()),
                          start.c_str(), static_cast<int>(start.size())) == CSTR_EQUAL;
}

// The installed program's path as the installer resolved it, e.g. C:\Users\u\AppData\Local\Programs\Dinglets\Dinglets.exe.
std::string InstalledProgram(MSIHANDLE install) { return Property(install, "INSTALLDIR") + "Dinglets.exe"; }

void Log(MSIHANDLE install, const std::string& text)
{
    PMSIHANDLE record = MsiCreateRecord(1);
    MsiRecordSetStringA(record, 0, ("Dinglets: " + text).c_str());
    MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
}

struct RunningCopy {
    std::string program;
    DWORD processId = 0;
};

// The application window carries the title a second start looks for; its process tells whether
// it is the installed copy (a copy started from elsewhere keeps no file of the package open).
BOOL CALLBACK FindInstalledCopy(HWND window, LPARAM data)
{
    auto* copy = reinterpret_cast<RunningCopy*>(data);
    char cls[32] = {};
    if (!GetClassNameA(window, cls, sizeof cls) || lstrcmpA(cls, "TApplication") != 0)
        return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process)
        return TRUE;
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    const bool ours = QueryFullProcessImageNameA(process, 0, path, &size) &&
                      CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, -1, copy->program.c_str(), -1) == CSTR_EQUAL;
    CloseHandle(process);
    if (!ours)
        return TRUE;
    copy->processId = processId;
    return FALSE;
}

// The top-level windows of one process, every one of which the end of a session asks and tells.
struct ProcessWindows {
    DWORD processId = 0;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindows(HWND window, LPARAM data)
{
    auto* found = reinterpret_cast<ProcessWindows*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == found->processId)
        found->windows.push_back(window);
    return TRUE;
}

// All the removal waits for the running copy, whatever boxes it shows meanwhile.
const DWORD CloseDeadlineMs = 60000;

} // namespace

// Closes the installed copy of Dinglets before its files go, the way the end of a session does:
// each of its windows is asked and then told that the session ends, so the copy stores its
// settings and keeps a running countdown for the next start (the newer version, after an
// upgrade) without asking anything; then the copy is waited for. Nothing is run from the install
// folder, whose files the user may have replaced, and the whole close has one deadline: a copy
// that has not ended by then stops the removal with a message, so no program is ever left
// half-removed and no removal waits for ever.
extern "C" __declspec(dllexport) UINT __stdcall CloseRunningCopy(MSIHANDLE install)
{
    RunningCopy copy;
    copy.program = InstalledProgram(install);
    EnumWindows(FindInstalledCopy, reinterpret_cast<LPARAM>(&copy));
    if (!copy.processId)
        return ERROR_SUCCESS;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, copy.processId);
    if (!process)
        return ERROR_SUCCESS;
    Log(install, "closing the running copy");
    const ULONGLONG deadline = GetTickCount64() + CloseDeadlineMs;
    const auto left = [deadline] {
        const ULONGLONG now = GetTickCount64();
        return now >= deadline ? DWORD{0} : static_cast<DWORD>(deadline - now);
    };
    ProcessWindows windows;
    windows.processId = copy.processId;
    EnumWindows(CollectWindows, reinterpret_cast<LPARAM>(&windows));
    // As the system does: every window is asked first, then every window is told. An end that
    // cannot be refused goes on whatever a window answers, as a shut-down does.
    for (const UINT msg : {WM_QUERYENDSESSION, WM_ENDSESSION})
        for (HWND window : windows.windows) {
            DWORD_PTR answer = 0;
            if (IsWindow(window) && left() > 0)
                SendMessageTimeoutA(window, msg, msg == WM_ENDSESSION ? TRUE : 0, ENDSESSION_CLOSEAPP,
                                    SMTO_ABORTIFHUNG, left(), &answer);
        }
    const bool ended = WaitForSingleObject(process, left()) == WAIT_OBJECT_0;
    CloseHandle(process);
    if (ended)
        return ERROR_SUCCESS;
    PMSIHANDLE record = MsiCreateRecord(1);
    MsiRecordSetStringA(record, 0, "Dinglets is still running. Quit Dinglets, then run the installer again.");
    MsiProcessMessage(install, static_cast<INSTALLMESSAGE>(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONWARNING), record);
    return ERROR_INSTALL_USEREXIT;
}

// Removes the log-on value when it starts the copy being removed; a value that starts a copy
// elsewhere is the user's choice for that copy and stays.
extern "C" __declspec(dllexport) UINT __stdcall RemoveLogOnValue(MSIHANDLE install)
{
    const char* runKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, runKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return ERROR_SUCCESS;
    char value[MAX_PATH * 2] = {};
    DWORD size = sizeof value - 1, type = 0;
    if (RegQueryValueExA(key, "Dinglets", nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The program writes its quoted path; a value written by hand may leave the quotes out.
        const std::string command = value[0] == '"' ? value + 1 : value;
        if (StartsWithNoCase(command, InstalledProgram(install))) {
            RegDeleteValueA(key, "Dinglets");
            Log(install, "removed the log-on value");
        }
    }
    RegCloseKey(key);
    return ERROR_SUCCESS;
}
