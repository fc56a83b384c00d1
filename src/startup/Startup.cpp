#include "startup/Startup.h"

#include <io.h>
#include <ntsecapi.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "components/RegistryHelpers.h"
#include "components/ExeVersion.h"
#include "engine/CommandLine.h"
#include "ui/framework/Application.h"
#include "ui/system/Handles.h"
#include "ui/system/Registry.h"
#include "ui/system/SharedView.h"

TGlobalStartupStruct GlobalStartupStruct;

namespace {

const char* const AppWindowClass = "TApplication";
const char* const MainWindowClass = "TDinglet";

void Report(const TStartupProgress& progress, const char* text)
{
    if (progress)
        progress(text);
}

// The copy that holds the instance says which process it is in a block of shared memory named
// after the mutex, written right after the mutex is made. Every start has an application window
// of the same class and title, so a window found by its title alone may be another second
// start's; the process id names the one copy a second start may talk to.
std::string InstanceBlockName() { return GlobalStartupStruct.InternalName + ".Instance"; }

DWORD RunningInstanceProcess()
{
    const ui::UniqueKernelHandle block(OpenFileMappingA(FILE_MAP_READ, FALSE, InstanceBlockName().c_str()));
    const ui::SharedView view(block.Get(), FILE_MAP_READ, sizeof(DWORD));
    if (!view.Get())
        return 0;
    DWORD process = 0;
    std::memcpy(&process, view.Get(), sizeof process);
    return process;
}

struct WindowSearch {
    DWORD Process;
    const char* Class;
    HWND Found = nullptr;
};

BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM data)
{
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    char cls[32] = {};
    GetWindowThreadProcessId(window, &owner);
    if (owner != search.Process || !GetClassNameA(window, cls, sizeof cls) || lstrcmpA(cls, search.Class) != 0)
        return TRUE;
    search.Found = window;
    return FALSE;
}

// The process's top-level window of this class; null while it has none.
HWND WindowOfProcess(DWORD process, const char* windowClass)
{
    WindowSearch search{process, windowClass};
    EnumWindows(FindWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// How long a second start waits for the running instance's main window: the first may still be
// starting (its window not made yet, its settings loading).
const DWORD MainWindowWaitMs = 5000;

// The running instance's window of this class, waited for while it is still starting.
HWND WaitForRunningWindow(const char* windowClass)
{
    for (const DWORD began = GetTickCount();; Sleep(20)) {
        const DWORD process = RunningInstanceProcess();
        // This very process holds the instance (start-up run twice in one process): none to find.
        if (process == GetCurrentProcessId())
            return nullptr;
        if (HWND window = process ? WindowOfProcess(process, windowClass) : nullptr)
            return window;
        if (GetTickCount() - began >= MainWindowWaitMs)
            return nullptr;
    }
}

void BringRunningInstanceForward()
{
    HWND running = WaitForRunningWindow(AppWindowClass);
    if (!running)
        return;
    // SW_SHOWDEFAULT rather than SW_RESTORE: the running instance decides how it comes back.
    if (IsIconic(running))
        ShowWindow(running, SW_SHOWDEFAULT);
    SetForegroundWindow(running);
    HWND popup = GetLastActivePopup(running);
    if (popup && popup != running)
        BringWindowToTop(popup);
}

void PublishThisInstance()
{
    GlobalStartupStruct.InstanceBlock = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                           sizeof(DWORD), InstanceBlockName().c_str());
    // One already there was left by a second start still reading it, or made by someone else:
    // written only where it is a block this process can write.
    const ui::SharedView view(GlobalStartupStruct.InstanceBlock, FILE_MAP_WRITE, sizeof(DWORD));
    if (view.Get()) {
        const DWORD process = GetCurrentProcessId();
        std::memcpy(view.Get(), &process, sizeof process);
    }
}

// Writes to where this start came from: its standard output when that was redirected (a file or
// a pipe, as a script's redirection or capture gives it) as UTF-8, else the console of the
// process that started it, if it has one, as wide text, which a console shows in any script
// whatever its code page. A program started from the desktop has neither and writes nothing.
void WriteToStarter(const std::string& text)
{
    if (text.empty())
        return;
    std::wstring wide(static_cast<std::size_t>(
                          MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)),
                      L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        static_cast<int>(wide.size()));
    DWORD written = 0, mode = 0;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(out);
        if (type == FILE_TYPE_CHAR && GetConsoleMode(out, &mode) &&
            WriteConsoleW(out, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
            return;
        if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
            std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(
                                 CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr)),
                             '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(),
                                static_cast<int>(utf8.size()), nullptr, nullptr);
            if (WriteFile(out, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr))
                return;
        }
    }
    // Refused as access denied when this process has a console already (Wine gives the starter's
    // to a windowed program too): that one is the starter's and is written to as it is.
    const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
    if (!attached && GetLastError() != ERROR_ACCESS_DENIED)
        return;
    {
        const ui::UniqueFile console(CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
        if (console)
            WriteConsoleW(console.Get(), wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    }
    if (attached)
        FreeConsole();
}

// A random token in hexadecimal digits, from the system's generator; empty when it has none.
std::string RandomToken()
{
    unsigned char bytes[engine::AnswerTokenChars / 2] = {};
    if (!RtlGenRandom(bytes, sizeof bytes))
        return {};
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes)
        token += digits[b >> 4], token += digits[b & 15];
    return token;
}

// The block of shared memory the running instance writes an answer's words into, under a name
// made of a random token that goes with the command line. One already there under that name was
// not made by this start and is not read (a new token is drawn).
class AnswerText {
public:
    AnswerText()
    {
        for (int attempt = 0; attempt < 3 && !block_; ++attempt) {
            token_ = RandomToken();
            if (token_.empty())
                return;
            block_.Reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                            static_cast<DWORD>(engine::AnswerTextBytes),
                                            engine::AnswerTextName(token_).c_str()));
            if (block_ && GetLastError() == ERROR_ALREADY_EXISTS)
                block_.Reset();
        }
        if (!block_)
            token_.clear();
    }
    // Sent after the command line's terminator; empty when there is no block to answer into.
    const std::string& Token() const { return token_; }
    std::string Read() const
    {
        if (!block_)
            return {};
        const char* view = static_cast<const char*>(MapViewOfFile(block_.Get(), FILE_MAP_READ, 0, 0, 0));
        if (!view)
            return {};
        // The writer ends its words with a NUL; nothing past the block is read either way.
        const std::string text(view, strnlen(view, engine::AnswerTextBytes));
        UnmapViewOfFile(view);
        return text;
    }

private:
    std::string token_;
    ui::UniqueKernelHandle block_;
};

// Hands this start's whole command line to the running instance, which answers at once whether
// it will carry it out (after its own start-up, when it is still starting) and does so after
// the answer; it is not brought forward, so a script or a hotkey leaves the user where they
// were. Returns the answer; its words, when there are any, are written where the start came from.
engine::CommandAnswer SendCommandLineToRunningInstance()
{
    HWND main = WaitForRunningWindow(MainWindowClass);
    if (!main)
        return engine::CommandAnswer::NotRunning;
    const std::string line = GetCommandLineA();
    // With room for the answer's token behind it in what a hand-over may hold.
    if (line.size() + 1 + engine::AnswerTokenChars > engine::MaxCommandLineBytes)
        return engine::CommandAnswer::Unreadable;
    const AnswerText answerText;
    // The line, its terminator, and the answer's token with its own.
    std::string sent = line + '\0';
    if (!answerText.Token().empty())
        sent += answerText.Token() + '\0';
    COPYDATASTRUCT data{};
    data.dwData = engine::CommandLineCopyDataId;
    data.cbData = static_cast<DWORD>(sent.size());
    data.lpData = sent.data();
    DWORD_PTR result = 0;
    // A running instance that hangs must not hang this start too.
    if (!SendMessageTimeoutA(main, WM_COPYDATA, reinterpret_cast<WPARAM>(ui::Application->Handle()),
                             reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &result))
        return engine::CommandAnswer::NotRunning;
    WriteToStarter(answerText.Read());
    return engine::AnswerOfReply(result);
}

// A line that cannot be read starts nothing, not even the instance's mutex, which would have a
// start beside this one wait for a window that never comes. A running copy says why in its
// caption and writes it back; without one, this start writes it where it came from.
int RefuseUnreadableLine(const std::string& why)
{
    const ui::UniqueKernelHandle running(OpenMutexA(SYNCHRONIZE, FALSE, GlobalStartupStruct.InternalName.c_str()));
    if (!running || SendCommandLineToRunningInstance() == engine::CommandAnswer::NotRunning)
        WriteToStarter(why + "\r\n");
    GlobalStartupStruct.ExitCode = static_cast<int>(engine::CommandAnswer::Unreadable);
    return STARTUP_OtherRunning;
}

std::vector<std::string> CommandLineArguments()
{
    std::vector<std::string> args;
    for (int i = 1; i < __argc; ++i)
        args.emplace_back(__argv[i] ? __argv[i] : "");
    return args;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Exists and is not read-only: the C run time's access test with read and write.
bool Usable(const std::string& path) { return _access(path.c_str(), 6) == 0; }

bool IsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Removes a symbolic link or junction without touching what it points to: RemoveDirectoryA and
// DeleteFileA act on the link itself, never on its target.
void RemoveLink(const std::string& path, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryA(path.c_str());
    else
        DeleteFileA(path.c_str());
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the next path component after position `from` ends (at a separator or the end).
std::size_t ComponentEnd(const std::string& path, std::size_t from)
{
    while (from < path.size() && !IsSeparator(path[from]))
        ++from;
    return from;
}

// Length of the root part of a full path: "C:", "\\server\share", "\\?\C:",
// "\\?\UNC\server\share", or a device or volume name after "\\?\" or "\\.\".
std::size_t RootLength(const std::string& path)
{
    auto skip = [&](std::size_t from, int components) {
        for (int n = 0; n < components; ++n) {
            while (from < path.size() && IsSeparator(path[from]))
                ++from;
            from = ComponentEnd(path, from);
        }
        return from;
    };
    const bool twoSeparators = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
    if (twoSeparators && path.size() >= 4 && (path[2] == '?' || path[2] == '.') && IsSeparator(path[3])) {
        const std::string rest = path.substr(4, 4);
        if (rest.size() == 4 && lstrcmpiA(rest.substr(0, 3).c_str(), "UNC") == 0 && IsSeparator(rest[3]))
            return skip(8, 2);
        return skip(4, 1); // "C:", "Volume{...}" or a device
    }
    if (twoSeparators)
        return skip(2, 2);
    if (path.size() >= 2 && path[1] == ':')
        return 2;
    return 0;
}

} // namespace

bool NamesAVolumeRoot(const std::string& path)
{
    if (path.empty())
        return false;
    // "C:" alone means the current directory of drive C, whatever that is; it names no
    // directory of ours.
    if (path.size() == 2 && path[1] == ':')
        return true;
    // Resolved first, so that "." and ".." cannot lead back to the root unseen.
    std::string full(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return true; // not a path that can be resolved, so not one to delete under
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    const std::size_t root = RootLength(full);
    return full.find_first_not_of("\\/", root) == std::string::npos;
}

void DeleteDirectoryTree(const std::string& path)
{
    if (path.empty())
        return;
    // The directory itself may be a link (a junction put where the temporary directory goes):
    // emptying it would empty its target.
    const DWORD own = GetFileAttributesA(path.c_str());
    if (IsLink(own)) {
        RemoveLink(path, own);
        return;
    }

    std::string prefix = path;
    if (prefix.back() != '\\')
        prefix += '\\';
    try {
        WIN32_FIND_DATAA entry;
        const ui::UniqueFind find(FindFirstFileA((prefix + "*.*").c_str(), &entry));
        if (find) {
            do {
                const std::string full = prefix + entry.cFileName;
                const bool isDirectory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                if (isDirectory && entry.cFileName[0] == '.')
                    continue; // ".", ".." and the directories that are meant to survive
                if (IsLink(entry.dwFileAttributes))
                    RemoveLink(full, entry.dwFileAttributes);
                else if (!isDirectory)
                    DeleteFileA(full.c_str()); // read-only or open files stay
                else
                    DeleteDirectoryTree(full);
            } while (FindNextFileA(find.Get(), &entry));
        }
    } catch (const std::exception&) {
        // Out of memory while building a name: stop here; what is left simply stays.
    }
    RemoveDirectoryA(path.c_str());
}

int RunStartup(const TStartupProgress& progress, bool prepareTempDir, std::string_view commandLine)
{
    GlobalStartupStruct.TempPath.clear();
    GlobalStartupStruct.MutexHandle = nullptr;
    GlobalStartupStruct.InstanceBlock = nullptr;
    GlobalStartupStruct.ExitCode = 0;
    ui::Application->ShowMainForm = false;

    Report(progress, "Initializing...");
    {
        TExeVersion version(nullptr);
        GlobalStartupStruct.FileVersion = version.GetFileVersion();
        GlobalStartupStruct.InternalName = version.GetInternalName();
    }

    // Read as the running copy reads it when it is handed over: the raw line, whose quotes tell
    // a switch from a name.
    const engine::CommandBatch batch = engine::ParseCommandLine(commandLine);
    if (!batch.Fault.empty())
        return RefuseUnreadableLine(batch.Fault);

    // Never owned or waited on: its existence under this name is the whole signal.
    SetLastError(ERROR_SUCCESS);
    GlobalStartupStruct.MutexHandle = CreateMutexA(nullptr, FALSE, GlobalStartupStruct.InternalName.c_str());
    const bool otherRunning = GetLastError() == ERROR_ALREADY_EXISTS;
    if (!otherRunning)
        PublishThisInstance();
    if (otherRunning) {
        // Starting hidden is for the first start alone; a second one with nothing else just
        // leaves.
        if (batch.DrivesRunningCopy()) {
            const engine::CommandAnswer answer = SendCommandLineToRunningInstance();
            if (answer == engine::CommandAnswer::NotRunning && batch.Has(engine::Command::Status))
                WriteToStarter(std::string(engine::NotRunningStatus) + "\r\n");
            GlobalStartupStruct.ExitCode = static_cast<int>(answer);
        }
        if (batch.Requests.empty() || batch.Has(engine::Command::Show))
            BringRunningInstanceForward();
        return STARTUP_OtherRunning;
    }
    // Asking after the state never starts the program.
    if (batch.Has(engine::Command::Status)) {
        WriteToStarter(std::string(engine::NotRunningStatus) + "\r\n");
        GlobalStartupStruct.ExitCode = static_cast<int>(engine::CommandAnswer::NotRunning);
        return STARTUP_OtherRunning;
    }

    Report(progress, "Getting Paths: Application...");
    const std::string exe = ui::TApplication::ExeName();
    const auto slash = exe.find_last_of("\\/:");
    GlobalStartupStruct.AppPath = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    GlobalStartupStruct.ExeFileName = slash == std::string::npos ? exe : exe.substr(slash + 1);
    if (GlobalStartupStruct.InternalName.empty())
        GlobalStartupStruct.InternalName = GlobalStartupStruct.ExeFileName;

    // Not being allowed to open or create the machine-wide key is normal for a plain user;
    // then its values simply count as absent.
    ui::TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    registry.OpenKey("Software\\Quorvane\\" + GlobalStartupStruct.InternalName + "\\Defaults", true);

    for (const std::string& arg : CommandLineArguments()) {
        if (lstrcmpiA(arg.c_str(), "/?") == 0)
            ui::Application->MessageBox(std::string(startup_text::HelpText) + "\n" + engine::CommandHelpLines,
                                        startup_text::HelpCaption, MB_OK);
    }

    if (prepareTempDir) {
        Report(progress, "Getting Temporary Path...");
        std::string base = Environment("TEMP");
        if (base.empty())
            base = Environment("TMP");
        if (base.empty())
            base = "C:\\TEMP";
        const std::string path =
            ReadRegString(&registry, "TempPath", base + "\\" + GlobalStartupStruct.InternalName);

        // An override naming a drive or share root would have everything on it deleted at each
        // start; such a path is unusable and is left untouched.
        const bool root = NamesAVolumeRoot(path);
        if (!root) {
            DeleteDirectoryTree(path);
            if (!Usable(path))
                CreateDirectoryA(path.c_str(), nullptr);
        }
        if (root || !Usable(path)) {
            ui::Application->MessageBox(startup_text::NoTempText, startup_text::NoTempCaption,
                                        MB_OK | MB_ICONWARNING);
            return STARTUP_NoTempDir;
        }
        GlobalStartupStruct.TempPath = path + "\\";
    }
    registry.CloseKey();

    Report(progress, "Starting...");
    // Started hidden in the notification area (the log-on start): the main window puts its icon
    // there once it is made.
    ui::Application->ShowMainForm = !batch.Has(engine::Command::Tray);
    return STARTUP_Complete;
}
