/*
 * Drives other programs from outside, through processes, window messages, files and the registry,
 * without knowing any particular program. An App owns one started process and kills it on
 * destruction if it still runs; window handles come from enumerating that process's windows and go
 * to the free functions that read or operate controls. Messages are either sent, which waits for
 * the program to handle them, or posted, which does not, so posted actions are followed by WaitFor
 * on their visible effect. ScratchDir and ValueGuard undo in their destructors what a test did to
 * the disk and the registry.
 */
#include "E2E.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace e2e {

// The condition is checked at least once, even with ms at 0, and once more after the deadline, so
// an effect that arrives during the last sleep still counts. Time spent inside the condition
// itself is not cut short.
bool WaitFor(const std::function<bool()>& cond, DWORD ms, DWORD pollMs)
{
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        if (cond())
            return true;
        if (GetTickCount64() >= end)
            return cond();
        Sleep(pollMs);
    }
}

// ---- processes -------------------------------------------------------------------------------

namespace {

// An argument without blanks or quotes goes as it is. An empty one becomes a pair of quotes, since
// it would otherwise vanish from the command line, and a"b becomes "a\"b".
std::string Quote(const std::string& arg)
{
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos)
        return arg;
    std::string quoted = "\"";
    for (char c : arg) {
        if (c == '"')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The current environment with the changes applied, as the sorted block CreateProcessA takes.
std::vector<char> EnvironmentBlock(const EnvChanges& changes)
{
    // Names compare without regard to case, as Windows treats them, so a change to "Path" replaces
    // an existing "PATH" instead of adding a second entry. The same comparison gives the block its
    // order.
    std::map<std::string, std::string, bool (*)(const std::string&, const std::string&)> vars(
        [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
    if (char* block = GetEnvironmentStringsA()) {
        // The block is a run of null-terminated strings ended by an empty one.
        for (const char* p = block; *p; p += std::strlen(p) + 1) {
            const char* eq = std::strchr(p + 1, '='); // "=C:=C:\..." entries start with '='
            if (eq)
                vars[std::string(p, eq)] = eq + 1;
        }
        FreeEnvironmentStringsA(block);
    }
    // Applied last, so they win over the inherited values. No value removes the variable, while an
    // empty string keeps it with nothing in it.
    for (const auto& [name, value] : changes) {
        if (value)
            vars[name] = *value;
        else
            vars.erase(name);
    }
    std::vector<char> out;
    for (const auto& [name, value] : vars) {
        const std::string line = name + "=" + value;
        out.insert(out.end(), line.begin(), line.end());
        out.push_back('\0');
    }
    // A second null after the last entry marks the end of the block.
    out.push_back('\0');
    return out;
}

// What the enumeration callback needs, handed over through its LPARAM. The list belongs to the
// caller, whose stack outlives the call because EnumWindows returns only when it is done.
struct EnumContext {
    DWORD pid;
    bool visibleOnly;
    std::vector<HWND>* out;
};

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM param)
{
    auto* ctx = reinterpret_cast<EnumContext*>(param);
    if (ProcessOf(window) == ctx->pid && (!ctx->visibleOnly || IsWindowVisible(window)))
        ctx->out->push_back(window);
    // FALSE would stop the enumeration at this window.
    return TRUE;
}

BOOL CALLBACK Collect(HWND window, LPARAM param)
{
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

} // namespace

namespace {
// Starts a program with the environment changed as given; throws when it cannot start.
PROCESS_INFORMATION CreateProgram(const std::string& exe, const std::string& commandLine, const EnvChanges& env,
                                  DWORD flags)
{
    // CreateProcessA takes a writable command line, which a const string cannot give.
    std::vector<char> cmd(commandLine.begin(), commandLine.end());
    cmd.push_back('\0');
    std::vector<char> block = EnvironmentBlock(env);

    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // Wine now and then refuses a start right after another process of the prefix ended
    // (ERROR_INTERNAL_ERROR); a second try a moment later goes through.
    BOOL started = FALSE;
    DWORD error = 0;
    // At most three tries, 250 ms apart. An error of another kind, such as a missing file, ends
    // the loop at once.
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
        if (attempt)
            Sleep(250);
        started =
            CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, flags, block.data(), nullptr, &si, &pi);
        // Read straight after the call, before another API call can overwrite it.
        error = started ? 0 : GetLastError();
        if (!started && error != ERROR_INTERNAL_ERROR)
            break;
    }
    if (!started)
        throw std::runtime_error("cannot start " + exe + " (error " + std::to_string(error) + ")");
    // Both handles now belong to the caller.
    return pi;
}
} // namespace

App App::Start(const std::string& exe, const std::vector<std::string>& args, const EnvChanges& env)
{
    // The program's path goes first because it becomes the program's argument 0; the real
    // arguments follow it.
    std::string commandLine = Quote(exe);
    for (const auto& a : args)
        commandLine += " " + Quote(a);
    return StartCommandLine(exe, commandLine, env);
}

// Takes the command line as it stands, so the quoting is the caller's. RunAsScript depends on
// this, since cmd has quoting rules of its own.
App App::StartCommandLine(const std::string& exe, const std::string& commandLine, const EnvChanges& env)
{
    PROCESS_INFORMATION pi = CreateProgram(exe, commandLine, env, 0);
    CloseHandle(pi.hThread);
    return App(pi.hProcess, pi.dwProcessId);
}

std::vector<App> App::StartAtOnce(const std::string& exe, const std::vector<std::vector<std::string>>& argLists,
                                  const EnvChanges& env)
{
    // Made suspended one by one (each takes Wine a while), then let go together: the programs
    // begin within a millisecond or two of each other, as a script's starts can.
    std::vector<PROCESS_INFORMATION> made;
    std::vector<App> apps;
    for (const std::vector<std::string>& args : argLists) {
        std::string commandLine = Quote(exe);
        for (const auto& a : args)
            commandLine += " " + Quote(a);
        try {
            made.push_back(CreateProgram(exe, commandLine, env, CREATE_SUSPENDED));
        } catch (...) {
            // A suspended process never ends by itself, so those already made are ended before the
            // error goes on to the caller.
            for (PROCESS_INFORMATION& pi : made)
                TerminateProcess(pi.hProcess, 1), CloseHandle(pi.hThread), CloseHandle(pi.hProcess);
            throw;
        }
    }
    // A loop of its own, so that no other work comes between two starts.
    for (const PROCESS_INFORMATION& pi : made)
        ResumeThread(pi.hThread);
    for (const PROCESS_INFORMATION& pi : made) {
        CloseHandle(pi.hThread);
        apps.push_back(App(pi.hProcess, pi.dwProcessId));
    }
    return apps;
}

ScriptRun RunAsScript(const std::string& exe, const std::vector<std::string>& args, const EnvChanges& env,
                      const std::string& outputFile, DWORD ms)
{
    char system[MAX_PATH] = {};
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string cmd = std::string(system) + "\\cmd.exe";
    std::string line = Quote(exe);
    for (const auto& a : args)
        line += " " + Quote(a);
    line += " > " + Quote(outputFile);
    // Otherwise the output of an earlier run could be read as this one's when the program does not
    // start.
    DeleteFileA(outputFile.c_str());
    // cmd takes off the outer quotes and runs the rest as a batch file's line.
    App run = App::StartCommandLine(cmd, Quote(cmd) + " /c \"" + line + "\"", env);
    ScriptRun result;
    // ExitCode is filled only when the run ended in time. If it did not, the output so far is
    // still read, and cmd is killed when run goes out of scope.
    result.Ended = run.WaitExit(ms, &result.ExitCode);
    for (std::string& text : ReadLines(outputFile)) {
        // A carriage return left over from the line end would spoil comparisons with plain text.
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        result.Lines.push_back(std::move(text));
    }
    return result;
}

// Runs the program in a fresh console and reads its output back from the screen buffer. This
// process loses the console it had and has none afterwards. If no console can be made, the result
// comes back with its defaults.
ScriptRun RunInConsole(const std::string& exe, const std::vector<std::string>& args, const EnvChanges& env,
                       UINT codePage, DWORD ms)
{
    ScriptRun result;
    // A console of this process's own, cleared, as a command prompt's window: the program finds
    // it as its starter's console.
    FreeConsole();
    if (!AllocConsole())
        return result;
    const UINT outputPage = GetConsoleOutputCP();
    SetConsoleOutputCP(codePage);
    // Opened by name, because this process's standard output may be redirected and then does not
    // lead to the new console.
    HANDLE screen = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
        std::string commandLine = Quote(exe);
        for (const auto& a : args)
            commandLine += " " + Quote(a);
        // No handles of this process go along: the console is all the program has.
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        std::vector<char> cmd(commandLine.begin(), commandLine.end());
        cmd.push_back('\0');
        std::vector<char> block = EnvironmentBlock(env);
        PROCESS_INFORMATION pi{};
        if (CreateProcessA(exe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, block.data(), nullptr, &si, &pi)) {
            CloseHandle(pi.hThread);
            // A program that outlasts ms is terminated and Ended stays false, but what it had
            // written is still read below.
            result.Ended = WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0;
            if (result.Ended)
                GetExitCodeProcess(pi.hProcess, &result.ExitCode);
            else
                TerminateProcess(pi.hProcess, 1);
            CloseHandle(pi.hProcess);
        }
        const SHORT width = info.dwSize.X;
        // Lines are rows of the screen: in a console 80 columns wide, 100 characters of output
        // come back as two entries, of 80 and 20 characters.
        for (SHORT row = 0; row < info.dwSize.Y; ++row) {
            std::wstring text(static_cast<std::size_t>(width), L' ');
            DWORD read = 0;
            if (!ReadConsoleOutputCharacterW(screen, text.data(), width, COORD{0, row}, &read))
                break;
            text.resize(read);
            // On a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased
            // and then left out. Empty lines of the output therefore do not appear in the result.
            text.erase(text.find_last_not_of(L' ') + 1);
            if (!text.empty())
                result.Lines.push_back(Utf8(text));
        }
        CloseHandle(screen);
    }
    SetConsoleOutputCP(outputPage);
    FreeConsole();
    return result;
}

// The source gives up its handle; otherwise its destructor would kill the program that has just
// been handed over.
App::App(App&& other) noexcept : process_(std::exchange(other.process_, nullptr)), pid_(other.pid_) {}

App& App::operator=(App&& other) noexcept
{
    // The program held so far is ended before the new one is taken over. Assigning an App to
    // itself must therefore do nothing, or it would kill its own program.
    if (this != &other) {
        this->~App();
        process_ = std::exchange(other.process_, nullptr);
        pid_ = other.pid_;
    }
    return *this;
}

// A test that fails midway leaves no program behind, since the one still running ends with its
// App.
App::~App()
{
    if (!process_)
        return;
    if (Running())
        Kill();
    CloseHandle(process_);
    process_ = nullptr;
}

// A wait of 0 ms only asks for the state. An App that was moved from counts as not running.
bool App::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

// When the program has not ended in time, exitCode is left untouched, so a start value such as 999
// stays visible to the caller.
bool App::WaitExit(DWORD ms, DWORD* exitCode)
{
    if (!process_ || WaitForSingleObject(process_, ms) != WAIT_OBJECT_0)
        return false;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    if (exitCode)
        *exitCode = code;
    return true;
}

void App::Kill()
{
    if (process_ && Running()) {
        TerminateProcess(process_, 255);
        // TerminateProcess returns before the process is gone. The wait lets its mutexes and open
        // files be released before the next step looks for them.
        WaitForSingleObject(process_, 5000);
    }
}

std::vector<HWND> App::Windows(bool visibleOnly) const
{
    std::vector<HWND> out;
    EnumContext ctx{pid_, visibleOnly, &out};
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&ctx));
    return out;
}

HWND App::Window(const std::string& caption, const char* className) const
{
    // Only visible windows with exactly this caption count; a null class name accepts any class.
    for (HWND w : Windows(true)) {
        if (WindowText(w) == caption && (!className || ClassName(w) == className))
            return w;
    }
    return nullptr;
}

HWND App::WaitWindow(const std::string& caption, const char* className, DWORD ms) const
{
    HWND found = nullptr;
    // Gives up as soon as the program ends, instead of waiting out the time for a window that can
    // no longer come. The lambda leaves its last result in found.
    WaitFor([&] { return (found = Window(caption, className)) != nullptr || !Running(); }, ms);
    return found;
}

bool App::CloseAndWait(HWND window, DWORD ms, DWORD* exitCode)
{
    // Posted, because what matters is the program's end and not the answer to the message.
    PostMessageA(window, WM_CLOSE, 0, 0);
    return WaitExit(ms, exitCode);
}

bool NamedMutexExists(const std::string& name)
{
    HANDLE mutex = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    if (!mutex)
        return false;
    // A named mutex lives as long as any handle to it, so keeping this one would make the instance
    // seem to run on.
    CloseHandle(mutex);
    return true;
}

// ---- windows ---------------------------------------------------------------------------------

std::string WindowText(HWND window)
{
    // WM_GETTEXT with a timeout: a hung program must not hang the test. The text may change
    // between asking its length and reading it (a countdown's caption), so the read is retried
    // until it fits whole. Read wide, so that every script comes back as it is, in UTF-8.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The length is only a hint, so 64 characters are added. For a length of 7 the buffer has
        // 71: up to 69 characters copied are accepted, while 70 fill it and may be a cut text, so
        // the read starts again.
        DWORD_PTR length = 0;
        if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
            return std::string();
        std::wstring text(length + 64, L'\0');
        DWORD_PTR copied = 0;
        if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                                 SMTO_ABORTIFHUNG, 2000, &copied))
            return std::string();
        if (copied + 1 < text.size()) {
            text.resize(copied);
            return Utf8(text);
        }
    }
    // Empty stands for a failed read as well as for no text, so an empty result alone does not
    // prove that a window has no caption.
    return std::string();
}

// The first call measures and the second fills. The size is passed explicitly, so no terminating
// null is counted and nulls inside the text survive.
std::wstring Wide(const std::string& utf8)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

std::string Utf8(const std::wstring& wide)
{
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
    return text;
}

std::string ClassName(HWND window)
{
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

DWORD ProcessOf(HWND window)
{
    // Stays 0 for a window that is already gone, which matches no started program.
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    return pid;
}

// Lists descendants of every depth, not only direct children.
std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> out;
    EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&out));
    return out;
}

std::vector<HWND> TopLevelWindows()
{
    std::vector<HWND> out;
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&out));
    return out;
}

HWND FindChild(HWND parent, const char* className, const char* text)
{
    // The class is compared without regard to case, the text exactly. A null text accepts any,
    // while an empty one asks for a control without a caption. The class is checked first because
    // reading the text sends messages that can each take up to two seconds.
    for (HWND child : Children(parent)) {
        if (lstrcmpiA(ClassName(child).c_str(), className) == 0 && (!text || WindowText(child) == text))
            return child;
    }
    return nullptr;
}

// Button captions keep their ampersand, and the buttons stand in the order in which the windows
// are enumerated.
MessageBoxInfo ReadMessageBox(HWND box)
{
    MessageBoxInfo info;
    info.Window = box;
    info.Caption = WindowText(box);
    for (HWND child : Children(box)) {
        const std::string cls = ClassName(child);
        if (lstrcmpiA(cls.c_str(), "Button") == 0) {
            info.Buttons.push_back(WindowText(child));
        } else if (lstrcmpiA(cls.c_str(), "Static") == 0) {
            // The message text is the static control with id 0xFFFF; the icon is a static
            // with SS_ICON and an icon set.
            if ((GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                info.HasIcon = info.HasIcon || SendMessageA(child, STM_GETICON, 0, 0) != 0;
            else if (GetDlgCtrlID(child) == 0xFFFF)
                info.Text = WindowText(child);
        }
    }
    return info;
}

HWND WaitMessageBox(const App& app, const std::string& caption, DWORD ms)
{
    HWND box = nullptr;
    // "#32770" is the system's class for dialogs. A program that ends also ends the wait, and the
    // result is then null.
    WaitFor([&] { return (box = app.Window(caption, "#32770")) != nullptr || !app.Running(); }, ms);
    return box;
}

// Posted, so a button that opens a modal dialog does not hold up the test. Press is the
// counterpart that waits.
void Click(HWND button) { PostMessageA(button, BM_CLICK, 0, 0); }

// The caption has to include its ampersand. True means that the button was found and the click
// posted, not that it was handled.
bool ClickButton(HWND dialog, const std::string& caption)
{
    for (HWND child : Children(dialog)) {
        if (lstrcmpiA(ClassName(child).c_str(), "Button") == 0 && WindowText(child) == caption) {
            Click(child);
            return true;
        }
    }
    return false;
}

void Type(HWND edit, const std::string& text)
{
    // Wide, as a keyboard types into any window, whatever code page the program runs in.
    const std::wstring wide = Wide(text);
    DWORD_PTR ignored = 0;
    // Replaces the whole content in one message instead of adding to it. A timeout is not
    // reported, so the effect has to be checked by the test.
    SendMessageTimeoutW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_ABORTIFHUNG, 2000,
                        &ignored);
}

// False also comes when the program is still busy with the click after ms, for instance in a
// dialog it opened; the click has arrived all the same.
bool Press(HWND button, DWORD ms)
{
    DWORD_PTR ignored = 0;
    return SendMessageTimeoutA(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, ms, &ignored) != 0;
}

bool ClickAt(HWND window, int x, int y, DWORD ms)
{
    DWORD_PTR ignored = 0;
    // Client coordinates packed into one value, x in the low word and y in the high word. If the
    // press is not handled in time, no release is sent.
    const LPARAM at = MAKELPARAM(x, y);
    return SendMessageTimeoutA(window, WM_LBUTTONDOWN, MK_LBUTTON, at, SMTO_ABORTIFHUNG, ms, &ignored) &&
           SendMessageTimeoutA(window, WM_LBUTTONUP, 0, at, SMTO_ABORTIFHUNG, ms, &ignored);
}

bool DoubleClickAt(HWND window, int x, int y, DWORD ms)
{
    DWORD_PTR ignored = 0;
    const LPARAM at = MAKELPARAM(x, y);
    // The sequence Windows itself delivers: a full click, then the double-click message in place
    // of a second press, then its release.
    return ClickAt(window, x, y, ms) &&
           SendMessageTimeoutA(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at, SMTO_ABORTIFHUNG, ms, &ignored) &&
           SendMessageTimeoutA(window, WM_LBUTTONUP, 0, at, SMTO_ABORTIFHUNG, ms, &ignored);
}

void PostKey(HWND window, WPARAM key)
{
    // The message carries a repeat count of 1 and the scan code from bit 16 on; a release also
    // sets the two top bits, for "was down" and "goes up". VK_LEFT with scan code 0x4B gives
    // 0x004B0001 and then 0xC04B0001.
    const UINT scan = MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
    PostMessageA(window, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageA(window, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
}

// Each stroke is a key and whether it is released, so Ctrl+S takes four: Ctrl down, S down, S up,
// Ctrl up. Unlike PostKey this goes through the system's input to whichever window has the focus,
// and it also sets the key state that shortcuts are tested against.
void Keys(std::initializer_list<std::pair<WORD, bool>> strokes)
{
    std::vector<INPUT> inputs;
    for (const auto& [vk, up] : strokes) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(in);
    }
    // One call for all strokes, so that no other input falls between them.
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void OpenEverySheet(HWND main)
{
    HWND tabs = FindChild(main, WC_TABCONTROLA);
    if (!tabs)
        return;
    const auto count = static_cast<int>(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0));
    auto stepTo = [&](int tab, WPARAM key) {
        PostKey(tabs, key);
        // The next key waits until the selection has moved, for at most two seconds, so that each
        // sheet is really shown.
        WaitFor([&] { return SendMessageA(tabs, TCM_GETCURSEL, 0, 0) == tab; }, 2000);
    };
    // Right to the last tab, then left to the first, so tabs before the starting one are passed on
    // the way back. Of three tabs with the middle one selected, the steps are 2, 1, 0.
    for (int tab = static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)) + 1; tab < count; ++tab)
        stepTo(tab, VK_RIGHT);
    for (int tab = count - 2; tab >= 0; --tab)
        stepTo(tab, VK_LEFT);
}

HWND FocusOf(HWND window)
{
    // GetFocus would answer only for the calling thread, so the window's own thread is asked.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

// Finds a field by its label: the nearest control of the class whose height takes in the label's
// middle line and whose left edge lies beyond the label's centre. A label from x 10 to 60 and y
// 100 to 114 has its middle at 107, so an edit starting at x 59 and reaching from y 103 to 124 is
// taken.
HWND ControlRightOf(HWND parent, const std::string& label, const char* className)
{
    HWND caption = FindChild(parent, "Static", label.c_str());
    if (!caption)
        return nullptr;
    RECT c{};
    GetWindowRect(caption, &c);
    const LONG middle = (c.top + c.bottom) / 2;
    HWND best = nullptr;
    LONG bestGap = 0;
    for (HWND child : Children(parent)) {
        RECT r{};
        GetWindowRect(child, &r);
        // Captions size themselves to their text and may reach a pixel into their field.
        if (lstrcmpiA(ClassName(child).c_str(), className) != 0 || r.left < (c.left + c.right) / 2 || middle < r.top ||
            middle >= r.bottom)
            continue;
        if (!best || r.left - c.left < bestGap) {
            best = child;
            bestGap = r.left - c.left;
        }
    }
    return best;
}

// A box in the third, undetermined state does not count as checked.
bool IsChecked(HWND button) { return SendMessageA(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::vector<std::string> ListItems(HWND list)
{
    // Another process's entries arrive as wide text whatever the list's own character set.
    std::vector<std::string> items;
    // An error gives -1, so the loop does not run and the list comes back empty.
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // One character more than the length, for the null that LB_GETTEXT writes; the resize
        // below takes it off again.
        std::wstring text(length == LB_ERR ? 0 : static_cast<size_t>(length) + 1, L'\0');
        const LRESULT copied =
            text.empty() ? 0 : SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        text.resize(copied == LB_ERR ? 0 : static_cast<size_t>(copied));
        // An entry that could not be read is kept as an empty text, so that positions here still
        // match those in the list.
        items.push_back(Utf8(text));
    }
    return items;
}

// Gives -1 when nothing is selected.
int ListSelection(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0)); }

LRESULT ListItemData(HWND list, int index)
{
    return SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}

// Takes all entries as equally high. Entry 5 with entry 2 at the top and a height of 16 is clicked
// at y = 3 * 16 + 8 = 56. Nothing scrolls here, so the entry has to be in view already.
bool ClickListItem(HWND list, int index, int x)
{
    const auto top = static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    const auto height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    return ClickAt(list, x, (index - top) * height + height / 2);
}

// ---- files -----------------------------------------------------------------------------------

std::string BesideThisTest(const std::string& name)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string self = path;
    // Keeps the path up to and including the last backslash.
    return self.substr(0, self.find_last_of('\\') + 1) + name;
}

HHOOK HookIntoProgram(HWND window, int kind, const std::string& library, const char* procedure)
{
    // The library stays loaded, since the hook needs it for as long as it is installed. A
    // procedure that is to run in another process has to live in a DLL.
    HMODULE module = LoadLibraryA(BesideThisTest(library).c_str());
    if (!module)
        return nullptr;
    auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(module, procedure)));
    if (!hook)
        return nullptr;
    // Bound to the thread of this window alone. The caller removes the hook.
    return SetWindowsHookExA(kind, hook, module, GetWindowThreadProcessId(window, nullptr));
}

ScratchDir::ScratchDir(const std::string& tag)
{
    char base[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, base);
    std::string root = base;
    // The temporary path ends in a backslash, and one is added again below.
    if (!root.empty() && root.back() == '\\')
        root.pop_back();
    // Process id and tick count keep parallel and successive runs apart.
    path_ = root + "\\e2e-" + tag + "-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount64());
    RemoveTree(path_);
    MakeDirectory(path_);
}

// Files still held open stay behind without a report, so a program using the directory has to end
// first. In the tray test app_ is declared after scratch_ and is therefore destroyed before it.
ScratchDir::~ScratchDir() { RemoveTree(path_); }

void WriteTextFile(const std::string& path, const std::string& content)
{
    // Replaces an existing file and writes the bytes unchanged, with no conversion of line ends,
    // which lets WriteWave use it for binary data.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + path);
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
    if (!ok || written != content.size())
        throw std::runtime_error("cannot write " + path);
}

// A missing file gives no lines, just like an empty one, so a test can poll for a file that does
// not exist yet.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsDirectory(const std::string& path)
{
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

void MakeDirectory(const std::string& path)
{
    // Creates one level only: the parent has to exist. A name that is already there is accepted.
    if (!CreateDirectoryA(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
        throw std::runtime_error("cannot create " + path);
}

std::vector<std::string> List(const std::string& dir)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (std::strcmp(entry.cFileName, ".") != 0 && std::strcmp(entry.cFileName, "..") != 0)
            names.emplace_back(entry.cFileName);
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    // The order in which entries are found depends on the file system, so the names are sorted to
    // make results comparable.
    std::sort(names.begin(), names.end());
    return names;
}

void RemoveTree(const std::string& path)
{
    const DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES)
        return;
    // DeleteFileA refuses a read-only file, so the attribute goes first.
    if (attrs & FILE_ATTRIBUTE_READONLY)
        SetFileAttributesA(path.c_str(), attrs & ~FILE_ATTRIBUTE_READONLY);
    if (!(attrs & FILE_ATTRIBUTE_DIRECTORY)) {
        DeleteFileA(path.c_str());
        return;
    }
    // A link to a directory is removed as a link; going into it would delete the files it points
    // to.
    if (!(attrs & FILE_ATTRIBUTE_REPARSE_POINT)) {
        for (const auto& name : List(path))
            RemoveTree(path + "\\" + name);
    }
    // Works only on an empty directory, hence after the contents.
    RemoveDirectoryA(path.c_str());
}

// ---- registry --------------------------------------------------------------------------------

namespace reg {

namespace {
// Closes the key on every way out of the function that opened it.
struct Key {
    HKEY h = nullptr;
    ~Key()
    {
        if (h)
            RegCloseKey(h);
    }
};
} // namespace

bool KeyExists(HKEY root, const std::string& key)
{
    Key k;
    return RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &k.h) == ERROR_SUCCESS;
}

bool ValueExists(HKEY root, const std::string& key, const std::string& name)
{
    // Without buffers the call only tells whether the value is there, whatever its type.
    return RegGetValueA(root, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, nullptr, nullptr, nullptr) ==
           ERROR_SUCCESS;
}

// Measures, then reads. References such as %TEMP% come back unexpanded. A value of another type
// gives no result, the same as a missing one.
std::optional<std::string> ReadString(HKEY root, const std::string& key, const std::string& name)
{
    DWORD size = 0;
    const DWORD flags = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueA(root, key.c_str(), name.c_str(), flags, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::string text(size + 1, '\0');
    size = static_cast<DWORD>(text.size());
    if (RegGetValueA(root, key.c_str(), name.c_str(), flags, nullptr, text.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Cuts at the first null, which drops the stored terminator along with the spare byte.
    text.resize(std::strlen(text.c_str()));
    return text;
}

void WriteString(HKEY root, const std::string& key, const std::string& name, const std::string& value, DWORD type)
{
    // Makes the key when it is missing. The size includes the terminating null, as string values
    // are stored.
    if (RegSetKeyValueA(root, key.c_str(), name.c_str(), type, value.c_str(), static_cast<DWORD>(value.size() + 1)) !=
        ERROR_SUCCESS)
        throw std::runtime_error("cannot write registry value " + key + "\\" + name);
}

void WriteDword(HKEY root, const std::string& key, const std::string& name, DWORD value)
{
    if (RegSetKeyValueA(root, key.c_str(), name.c_str(), REG_DWORD, &value, sizeof value) != ERROR_SUCCESS)
        throw std::runtime_error("cannot write registry value " + key + "\\" + name);
}

void DeleteValue(HKEY root, const std::string& key, const std::string& name)
{
    // The result is ignored, since a value that is not there is already in the wanted state.
    RegDeleteKeyValueA(root, key.c_str(), name.c_str());
}

void DeleteTree(HKEY root, const std::string& key)
{
    // An empty name would mean the root itself, with everything below it.
    if (!key.empty())
        RegDeleteTreeA(root, key.c_str());
}

// Keeps the raw bytes and the type, so a value of any kind comes back exactly. The guard has to
// exist before the test changes the value.
ValueGuard::ValueGuard(HKEY root, std::string key, std::string name)
    : root_(root), key_(std::move(key)), name_(std::move(name))
{
    DWORD size = 0;
    if (RegGetValueA(root_, key_.c_str(), name_.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type_, nullptr, &size) ==
        ERROR_SUCCESS) {
        data_.resize(size);
        existed_ = RegGetValueA(root_, key_.c_str(), name_.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type_,
                                data_.empty() ? nullptr : data_.data(), &size) == ERROR_SUCCESS;
        // The second read may deliver fewer bytes than were measured; only those delivered are
        // kept.
        data_.resize(size);
    }
}

// A value that did not exist before is deleted, whatever the test left in it. A key created in the
// meantime remains.
ValueGuard::~ValueGuard()
{
    if (existed_)
        RegSetKeyValueA(root_, key_.c_str(), name_.c_str(), type_, data_.data(), static_cast<DWORD>(data_.size()));
    else
        RegDeleteKeyValueA(root_, key_.c_str(), name_.c_str());
}

} // namespace reg

} // namespace e2e
