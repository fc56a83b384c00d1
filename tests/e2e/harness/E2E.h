// The end-to-end harness: starts a real program in the same Wine prefix and drives it from
// outside as a user would, through its windows, then inspects the registry and files it left.
// Every wait is bounded; a program still running when its App goes away is ended.
#pragma once
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// ---- waiting ---------------------------------------------------------------------------------

// Polls until cond() holds or ms have passed; returns the last answer.
bool WaitFor(const std::function<bool()>& cond, DWORD ms = 10000, DWORD pollMs = 25);

// ---- processes -------------------------------------------------------------------------------

// Environment changes for a started program: a value sets the variable, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

class App {
public:
    // Starts exe with the arguments (each quoted when it holds a blank) and the current
    // environment changed as given. Throws std::runtime_error when the program cannot start.
    static App Start(const std::string& exe, const std::vector<std::string>& args = {},
                     const EnvChanges& env = {});
    // The same with the whole command line as given (a program that reads it its own way).
    static App StartCommandLine(const std::string& exe, const std::string& commandLine, const EnvChanges& env = {});
    // Starts one copy of exe for each list of arguments, all let go at the same moment.
    static std::vector<App> StartAtOnce(const std::string& exe, const std::vector<std::vector<std::string>>& argLists,
                                        const EnvChanges& env = {});

    App(App&& other) noexcept;
    App& operator=(App&& other) noexcept;
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    ~App();

    DWORD Pid() const { return pid_; }
    bool Running() const;
    // True when the program ended within ms; its exit code goes to exitCode.
    bool WaitExit(DWORD ms, DWORD* exitCode = nullptr);
    // Ends the program at once (clean-up after a failed test).
    void Kill();

    // The program's top-level windows, visible ones only unless asked otherwise.
    std::vector<HWND> Windows(bool visibleOnly = true) const;
    // A visible top-level window of the program with this caption (and class, when given).
    HWND Window(const std::string& caption, const char* className = nullptr) const;
    HWND WaitWindow(const std::string& caption, const char* className = nullptr, DWORD ms = 10000) const;
    // Posts WM_CLOSE to the window and waits for the program to end.
    bool CloseAndWait(HWND window, DWORD ms = 10000, DWORD* exitCode = nullptr);

private:
    App(HANDLE process, DWORD pid) : process_(process), pid_(pid) {}
    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
};

// A program run as a batch file runs it: through "cmd /c" with its standard output redirected to
// a file, which holds what it wrote. Wine's cmd (like Windows' in a batch file) waits for a
// windowed program there and hands its exit code on; a wineconsole's screen cannot be read from
// a test, so the redirection is how a test reads what a start writes.
struct ScriptRun {
    bool Ended = false; // within the time given
    DWORD ExitCode = 999;
    std::vector<std::string> Lines; // what it wrote, line by line, line ends taken off
};
ScriptRun RunAsScript(const std::string& exe, const std::vector<std::string>& args, const EnvChanges& env,
                      const std::string& outputFile, DWORD ms = 20000);

// A program run from a console as a command prompt runs it, with no redirection: it has the
// console (given this output code page) and no standard handles. Lines holds what the console's
// screen then shows, one line of the screen each, blanks at the end taken off, empty lines left
// out; a line longer than the screen is wide shows as several.
ScriptRun RunInConsole(const std::string& exe, const std::vector<std::string>& args, const EnvChanges& env,
                       UINT codePage, DWORD ms = 20000);

// True when a named mutex exists (the single-instance marker of a running program).
bool NamedMutexExists(const std::string& name);

// ---- windows ---------------------------------------------------------------------------------

// Texts in UTF-8 (the tests are written in it and run with it as their code page), read wide.
std::string WindowText(HWND window);
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
std::string ClassName(HWND window);
DWORD ProcessOf(HWND window);
// First child (at any depth) with this class and, when given, this text.
HWND FindChild(HWND parent, const char* className, const char* text = nullptr);
std::vector<HWND> Children(HWND parent);
// Every top-level window of the session, whichever process owns it.
std::vector<HWND> TopLevelWindows();

// A standard message box: its caption, its text, whether it shows an icon, and its buttons.
struct MessageBoxInfo {
    HWND Window = nullptr;
    std::string Caption;
    std::string Text;
    bool HasIcon = false;
    std::vector<std::string> Buttons;
};
MessageBoxInfo ReadMessageBox(HWND box);
// The program's visible dialog-class (#32770) window with this caption, waiting for it.
HWND WaitMessageBox(const App& app, const std::string& caption, DWORD ms = 10000);

// Presses a button as a click would (BM_CLICK), without waiting for what it starts.
void Click(HWND button);
// Presses the button with this caption inside a dialog; false when there is none.
bool ClickButton(HWND dialog, const std::string& caption);
// Replaces an edit's text (WM_SETTEXT, sent wide), which raises its change notification.
void Type(HWND edit, const std::string& text);

// Presses a button and returns once the program has handled the click (for clicks that open
// no modal window; Click is for those).
bool Press(HWND button, DWORD ms = 5000);
// A press and release of the left mouse button at a point of a window's client area, handled
// before it returns.
bool ClickAt(HWND window, int x, int y, DWORD ms = 5000);
// A double click of the left mouse button at a point of a window's client area, handled before
// it returns.
bool DoubleClickAt(HWND window, int x, int y, DWORD ms = 5000);
// Posts a key press (down and up) to a window, as the keyboard sends it to the focused one.
void PostKey(HWND window, WPARAM key);
// Real key strokes (SendInput), as the keyboard gives them: each a virtual key going down, or up
// when its flag is set.
void Keys(std::initializer_list<std::pair<WORD, bool>> strokes);
// The program makes a sheet's windows the first time it is shown: this shows every sheet of
// the main window once through the arrow keys on its tabs, then the first one again, so that
// the controls of all of them can be found.
void OpenEverySheet(HWND main);
// The control that holds the keyboard focus in the thread that owns window.
HWND FocusOf(HWND window);
// The control of this class nearest to the right of the label with this text, on the label's
// line, among parent's children: the way a user finds a field by its caption.
HWND ControlRightOf(HWND parent, const std::string& label, const char* className);
bool IsChecked(HWND button);

// List boxes: the entries' texts, and a click on entry index at x pixels from the left.
std::vector<std::string> ListItems(HWND list);
int ListSelection(HWND list);
LRESULT ListItemData(HWND list, int index);
bool ClickListItem(HWND list, int index, int x);

// ---- files -----------------------------------------------------------------------------------

// The path of a file built beside the running test binary.
std::string BesideThisTest(const std::string& name);
// Hooks the exported procedure of a library built beside the test into the thread of the
// program's window (SetWindowsHookEx of the given kind); null when any step failed.
HHOOK HookIntoProgram(HWND window, int kind, const std::string& library, const char* procedure);

// A fresh directory under %TEMP% for one test, removed with everything in it at the end.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& tag);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

void WriteTextFile(const std::string& path, const std::string& content);
// A text file's lines; none when it does not exist.
std::vector<std::string> ReadLines(const std::string& path);
bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
void MakeDirectory(const std::string& path);
// Names in a directory, without "." and "..", sorted.
std::vector<std::string> List(const std::string& dir);
// Removes a tree completely (test clean-up; links are removed, never followed).
void RemoveTree(const std::string& path);

// ---- registry --------------------------------------------------------------------------------

namespace reg {
bool KeyExists(HKEY root, const std::string& key);
bool ValueExists(HKEY root, const std::string& key, const std::string& name);
std::optional<std::string> ReadString(HKEY root, const std::string& key, const std::string& name);
void WriteString(HKEY root, const std::string& key, const std::string& name, const std::string& value,
                 DWORD type = REG_SZ);
void WriteDword(HKEY root, const std::string& key, const std::string& name, DWORD value);
void DeleteValue(HKEY root, const std::string& key, const std::string& name);
void DeleteTree(HKEY root, const std::string& key);

// Restores one value to what it was (or removes it) when the guard goes away, so a test can
// change the program's machine-wide settings without leaving a trace.
class ValueGuard {
public:
    ValueGuard(HKEY root, std::string key, std::string name);
    ~ValueGuard();
    ValueGuard(const ValueGuard&) = delete;
    ValueGuard& operator=(const ValueGuard&) = delete;

private:
    HKEY root_;
    std::string key_, name_;
    bool existed_ = false;
    DWORD type_ = 0;
    std::vector<BYTE> data_;
};
} // namespace reg

} // namespace e2e

namespace e2e {
// The test binary's own arguments after GoogleTest has taken its flags (harness main):
// the end-to-end tests get the program under test as the first.
const std::vector<std::string>& Args();
} // namespace e2e
