#include "startup/Startup.h"

#include <io.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include "components/RegistryHelpers.h"
#include "components/ExeVersion.h"
#include "engine/CommandLine.h"
#include "ui/Application.h"
#include "ui/Handles.h"
#include "ui/Registry.h"

TGlobalStartupStruct GlobalStartupStruct;

namespace {

// While start-up looks for the running instance, its own application window must not carry
// the title it searches for.
const char* const SearchTitle = "QVTesting";
const char* const AppWindowClass = "TApplication";
const char* const MainWindowClass = "TDinglet";

void Report(const TStartupProgress& progress, const char* text)
{
    if (progress)
        progress(text);
}

// The running instance's application window, which carries the title.
HWND FindRunningApplication()
{
    const std::string title = ui::Application->Title();
    ui::Application->SetTitle(SearchTitle);
    HWND running = FindWindowA(AppWindowClass, title.c_str());
    ui::Application->SetTitle(title);
    return running;
}

void BringRunningInstanceForward()
{
    HWND running = FindRunningApplication();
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

// The running instance's main window: the window of our main class on the thread of its
// application window.
struct MainWindowSearch {
    HWND found = nullptr;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM data)
{
    char cls[32] = {};
    if (GetClassNameA(window, cls, sizeof cls) && lstrcmpA(cls, MainWindowClass) == 0) {
        reinterpret_cast<MainWindowSearch*>(data)->found = window;
        return FALSE;
    }
    return TRUE;
}

// How long a second start waits for the running instance's main window: the first may still be
// starting (its window not made yet, its settings loading).
const DWORD MainWindowWaitMs = 5000;

// What /status writes when no instance answers.
const char* const NotRunningStatus = "state=not running";

HWND RunningMainWindow()
{
    HWND running = FindRunningApplication();
    if (!running)
        return nullptr;
    MainWindowSearch search;
    EnumThreadWindows(GetWindowThreadProcessId(running, nullptr), FindMainWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Writes to where this start came from: its standard output when that was redirected (a file or
// a pipe, as a script's redirection or capture gives it), else the console of the process that
// started it, if it has one. A program started from the desktop has neither and writes nothing.
void WriteToStarter(const std::string& text)
{
    if (text.empty())
        return;
    DWORD written = 0;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out && out != INVALID_HANDLE_VALUE) {
        const DWORD type = GetFileType(out);
        if ((type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) &&
            WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
            return;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    const ui::UniqueFile console(CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
    if (console)
        WriteFile(console.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    FreeConsole();
}

// The block of shared memory the running instance writes an answer's words into, under this
// process's id. One already there under that name was not made by this start and is not read.
class AnswerText {
public:
    AnswerText()
        : block_(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    static_cast<DWORD>(engine::AnswerTextBytes),
                                    engine::AnswerTextName(GetCurrentProcessId()).c_str()))
    {
        if (block_ && GetLastError() == ERROR_ALREADY_EXISTS)
            block_.Reset();
    }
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
    ui::UniqueKernelHandle block_;
};

// Hands this start's whole command line to the running instance, which answers at once whether
// it will carry it out (after its own start-up, when it is still starting) and does so after
// the answer; it is not brought forward, so a script or a hotkey leaves the user where they
// were. Returns the answer; its words, when there are any, are written where the start came from.
engine::CommandAnswer SendCommandLineToRunningInstance()
{
    HWND main = nullptr;
    for (const DWORD began = GetTickCount(); !(main = RunningMainWindow()) && GetTickCount() - began < MainWindowWaitMs;)
        Sleep(50);
    if (!main)
        return engine::CommandAnswer::NotRunning;
    std::string line = GetCommandLineA();
    if (line.size() > engine::MaxCommandLineBytes)
        return engine::CommandAnswer::Unreadable;
    const AnswerText answerText;
    COPYDATASTRUCT data{};
    data.dwData = engine::CommandLineCopyDataId;
    data.cbData = static_cast<DWORD>(line.size() + 1); // with its terminator
    data.lpData = line.data();
    DWORD_PTR result = 0;
    // A running instance that hangs must not hang this start too. The application window is
    // the sender the running instance finds this process by.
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
    if (otherRunning) {
        // Starting hidden is for the first start alone; a second one with nothing else just
        // leaves.
        if (batch.DrivesRunningCopy()) {
            const engine::CommandAnswer answer = SendCommandLineToRunningInstance();
            if (answer == engine::CommandAnswer::NotRunning && batch.Has(engine::Command::Status))
                WriteToStarter(std::string(NotRunningStatus) + "\r\n");
            GlobalStartupStruct.ExitCode = static_cast<int>(answer);
        }
        if (batch.Requests.empty() || batch.Has(engine::Command::Show))
            BringRunningInstanceForward();
        return STARTUP_OtherRunning;
    }
    // Asking after the state never starts the program.
    if (batch.Has(engine::Command::Status)) {
        WriteToStarter(std::string(NotRunningStatus) + "\r\n");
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
