// The program under test as every end-to-end test sees it: its names and keys, its main window
// with each control found in one way, the alert window, and the timers and options it stores.
// A test that needs a control of the main window takes it from DingletWindow, so that a change
// of the window's layout is answered here once.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "E2E.h"

namespace e2e {

// ---- names -----------------------------------------------------------------------------------

inline constexpr const char* MainCaption = "Dinglet";
inline constexpr const char* MainClass = "TDinglet";
// The application window: it carries the taskbar button and the title.
inline constexpr const char* ApplicationClass = "TApplication";
inline constexpr const char* AlertClass = "TDingletBox";
inline constexpr const char* AboutClass = "TAboutBox";
inline constexpr const char* MenuClass = "#32768";
// The single-instance mutex, named after the version resource's internal name.
inline constexpr const char* InstanceMutex = "Dinglets";
inline constexpr const char* SettingsParent = "Software\\Quorvane";
inline constexpr const char* SettingsKey = "Software\\Quorvane\\Dinglets";
inline constexpr const char* SettingsValue = "DynProperties";
// Where the program keeps a stored value it could not read, before it first writes its own.
inline constexpr const char* SettingsBackup = "DynProperties.bak";
// Where a countdown that was running when the program ended waits for the next start.
inline constexpr const char* CountdownStateValue = "CountdownState";
inline constexpr const char* DefaultsKey = "Software\\Quorvane\\Dinglets\\Defaults";
// The blocks of shared memory a second start reads its answer's words from: this and a name.
inline const std::string AnswerBlockPrefix = "DingletsAnswer.";

// The path of Dinglets.exe: the test binary's first argument.
const std::string& Exe();

// ---- the main window -------------------------------------------------------------------------

// One timer as the program keeps it, whether stored or typed into an editor.
struct Timer {
    std::string Name, Minutes, Sound, Text;
    bool Reaccuring = false, Active = false;
    bool operator==(const Timer&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Timer& t);

// The main window and its controls, found as a user finds them: a sheet by its tab's caption,
// a field by the label beside it, a button or box by its caption. A control that is not there
// is null.
class DingletWindow {
public:
    // The fields both timer editors have, each beside its label or with its caption.
    struct TimerFields {
        HWND Sheet{}, Minutes{}, UpDown{}, Sound{}, Text{}, Reaccuring{}, Active{};
    };
    struct BasicSheet : TimerFields {};
    struct AdvancedSheet : TimerFields {
        HWND List{}, Name{}, Update{}, New{}, Delete{};
    };
    struct OptionsSheet {
        HWND Sheet{}, MinimizeOnStart{}, TrueAnimatedRevolution{}, AlwaysShowText{};
        // One of the sheet's boxes by its caption.
        HWND Box(const char* caption) const;
    };

    explicit DingletWindow(HWND window);

    HWND Window{}, Tabs{}, Start{}, Cancel{};
    BasicSheet Basic;
    AdvancedSheet Advanced;
    OptionsSheet Options;

    std::string Caption() const { return WindowText(Window); }
    // Every control of the Basic sheet and both buttons were found.
    bool Complete() const;

    // The Advanced list: its entries, whether an entry's mark is set, a click on an entry's
    // text (which selects it) and on its mark (which toggles it).
    std::vector<std::string> Entries() const { return ListItems(Advanced.List); }
    bool Marked(int entry) const { return ListItemData(Advanced.List, entry) == 1; }
    void Select(int entry) const;
    void ToggleMark(int entry) const;
    // The Advanced editor read as a timer; filled from one as a user types and clicks.
    Timer Editor() const;
    void FillEditor(const Timer& t) const;
    // New, the editor filled, Update: a whole timer added as a user adds one.
    void AddTimer(const Timer& t) const;

    // The arrow keys on the sheets' tabs, as the keyboard moves between them (they stop at the
    // first and the last tab).
    void ShowSheet(HWND sheet) const;
    // Ticks or unticks a box of the Options sheet with a click, when it is not so already.
    void SetOption(const char* caption, bool on) const;
};

// Waits for the program's main window; null when it did not come.
HWND WaitMainWindow(const App& app, DWORD ms = 10000);
// Closes the main window as a user does; true when the program then ended with code 0.
bool QuitCleanly(App& app, HWND main, DWORD ms = 10000);

// The icon the program has up in the notification area: Wine shows each icon in a window of its
// own, which tells the program of clicks exactly as the shell does. Null while none is up.
HWND TrayIconWindow();
// A right click on the icon's window, as a hand gives it: a while after the icon shows, since a
// click in the same instant is handled while the program is still putting the icon up, before
// its menu has every item.
void RightClickTrayIcon(HWND icon);
// The program's buttons on the taskbar, by their titles: its visible top-level windows that have
// no owner or ask for a button of their own.
std::vector<std::string> TaskbarTitles(const App& app);

// The alert window's text, and its lines; empty while it is hidden.
std::string AlertText(const App& app);
std::vector<std::string> AlertLines(const App& app);

// ---- timers and the stored settings ----------------------------------------------------------

// Stores timers and options as an earlier run of the program would have stored them.
void StoreSettings(const std::vector<Timer>& timers,
                   const std::vector<std::pair<std::string, std::string>>& options = {});

// The stored value as text, "<none>" when there is none.
std::string Stored();
// The stored element of one property, as the stored text holds it.
std::string StoredElement(const std::string& name, const std::string& value);
bool StoredHas(const std::string& name, const std::string& value);

// ---- the tests' common ground ----------------------------------------------------------------

// Every end-to-end test of the program: it has the program's path, no instance runs already,
// and whatever this prefix stored as settings comes back after the test.
class DingletsTest : public ::testing::Test {
protected:
    void SetUp() override;

    reg::ValueGuard settingsGuard_{HKEY_CURRENT_USER, SettingsKey, SettingsValue};
    reg::ValueGuard backupGuard_{HKEY_CURRENT_USER, SettingsKey, SettingsBackup};
    // A countdown a test leaves behind must not be offered to the next test's program.
    reg::ValueGuard countdownStateGuard_{HKEY_CURRENT_USER, SettingsKey, CountdownStateValue};
};

// The same, starting from a first run's settings: nothing stored, nothing kept aside.
class FirstRunTest : public DingletsTest {
protected:
    void SetUp() override;
};

// ---- sound -------------------------------------------------------------------------------------

// A short wave file that can be played: 8-bit mono at 8000 samples a second.
void WriteWave(const std::string& path, unsigned ms);

// Wine's sound output goes to the file the build names in DL_SOUND_SINK, emptied first, for as
// long as this lives. Path() is empty when the test was not started through ctest.
class SoundSink {
public:
    SoundSink();
    const char* Path() const { return path_; }

private:
    reg::ValueGuard driverGuard_{HKEY_CURRENT_USER, "Software\\Wine\\Drivers", "Audio"};
    char path_[MAX_PATH] = {};
};

} // namespace e2e
