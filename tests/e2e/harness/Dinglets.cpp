/*
 * Turns the generic window, process and registry helpers into what the tests need for this one
 * program. Building a DingletWindow looks up each control once and keeps the handles; its methods
 * then only send or post messages to them, so they work only while that window lives. Settings are
 * written to and read from the registry as the encoded text the program stores. The fixtures take
 * their registry guards when they are constructed and only then, in SetUp, clear values, so the
 * user's settings can be put back afterwards.
 */
#include "Dinglets.h"

#include <commctrl.h>

#include <cstdint>

#include "engine/SettingsBag.h"
#include "engine/StoredText.h"

namespace e2e {

const std::string& Exe()
{
    // Fixed by the first call: arguments that arrive later are not seen.
    static const std::string exe = Args().empty() ? std::string() : Args()[0];
    return exe;
}

// ---- the main window -------------------------------------------------------------------------

namespace {

// A sheet is the container that carries its tab's caption. The program makes a sheet's window
// the first time the sheet is shown, so a sheet not there yet is looked for again after every
// sheet was shown once.
HWND Sheet(HWND main, const char* caption)
{
    // The quick way first, since walking through the tabs posts keys and waits for each step.
    if (HWND sheet = FindChild(main, "TDlContainer", caption))
        return sheet;
    // Ends on the first tab, so a lookup that gets this far also changes which sheet is showing.
    OpenEverySheet(main);
    return FindChild(main, "TDlContainer", caption);
}

// A child of the sheet itself (not of a control on it) with this class and text.
HWND OwnChild(HWND sheet, const char* className, const char* text)
{
    // Children() lists windows of every depth, hence the comparison of the parent.
    for (HWND child : Children(sheet))
        if (GetParent(child) == sheet && ClassName(child) == className && WindowText(child) == text)
            return child;
    return nullptr;
}

// Fills the fields both editors share. False means there is no sheet; a single control that is
// missing only leaves its own handle null.
bool FindTimerFields(DingletWindow::TimerFields& f, HWND sheet)
{
    if (!(f.Sheet = sheet))
        return false;
    f.Minutes = ControlRightOf(sheet, "Minutes:", "Edit");
    // The same label serves two controls; the class tells the edit from its arrows.
    f.UpDown = ControlRightOf(sheet, "Minutes:", UPDOWN_CLASSA);
    f.Sound = ControlRightOf(sheet, "Sound:", "Edit");
    f.Text = ControlRightOf(sheet, "Text:", "Edit");
    f.Reaccuring = FindChild(sheet, "Button", "Re-accuring");
    f.Active = FindChild(sheet, "Button", "Active");
    return true;
}

} // namespace

HWND DingletWindow::OptionsSheet::Box(const char* caption) const { return FindChild(Sheet, "Button", caption); }

DingletWindow::DingletWindow(HWND window) : Window(window)
{
    // With a null parent the child search would run over the desktop's top-level windows, so every
    // handle stays null instead.
    if (!window)
        return;
    Tabs = FindChild(window, WC_TABCONTROLA);
    Start = FindChild(window, "Button", "&Start");
    Cancel = FindChild(window, "Button", "&Cancel");

    // The first sheet not yet made causes the walk through all tabs; the sheets after it are then
    // found directly.
    FindTimerFields(Basic, Sheet(window, "Basic"));
    if (FindTimerFields(Advanced, Sheet(window, "Advanced"))) {
        HWND s = Advanced.Sheet;
        Advanced.List = FindChild(s, "ListBox");
        Advanced.Name = ControlRightOf(s, "Name:", "Edit");
        Advanced.Update = FindChild(s, "Button", "&Update");
        Advanced.New = FindChild(s, "Button", "&New");
        // The image button without a caption, between Update and New.
        Advanced.Delete = OwnChild(s, "Button", "");
    }
    if ((Options.Sheet = Sheet(window, "Options"))) {
        Options.MinimizeOnStart = Options.Box("Minimize On Timer Start");
        Options.TrueAnimatedRevolution = Options.Box("1 Minute Animated Revolution");
        Options.AlwaysShowText = Options.Box("Always Show Dinglet Text");
    }
}

bool DingletWindow::Complete() const
{
    // Covers neither the tabs nor the Advanced and Options sheets: a test using those checks their
    // handles itself.
    return Basic.Minutes && Basic.UpDown && Basic.Sound && Basic.Text && Basic.Reaccuring && Basic.Active && Start &&
           Cancel;
}

namespace {
// Where a click on an Advanced list entry lands: on its text, or on its mark at the left edge.
const int TextX = 60;
const int MarkX = 5;
} // namespace

void DingletWindow::Select(int entry) const { ClickListItem(Advanced.List, entry, TextX); }
void DingletWindow::ToggleMark(int entry) const { ClickListItem(Advanced.List, entry, MarkX); }

Timer DingletWindow::Editor() const
{
    const AdvancedSheet& a = Advanced;
    return {WindowText(a.Name), WindowText(a.Minutes), WindowText(a.Sound), WindowText(a.Text), IsChecked(a.Reaccuring),
            IsChecked(a.Active)};
}

// Texts are replaced whole, but a click on a box toggles it, so a box is pressed only when its
// state differs from the timer's.
void DingletWindow::FillEditor(const Timer& t) const
{
    const AdvancedSheet& a = Advanced;
    Type(a.Name, t.Name);
    Type(a.Minutes, t.Minutes);
    Type(a.Sound, t.Sound);
    Type(a.Text, t.Text);
    if (IsChecked(a.Reaccuring) != t.Reaccuring)
        Press(a.Reaccuring);
    if (IsChecked(a.Active) != t.Active)
        Press(a.Active);
}

// Press and Type wait for the program to handle each message, so Update is clicked on an editor
// that is already filled.
void DingletWindow::AddTimer(const Timer& t) const
{
    Press(Advanced.New);
    FillEditor(t);
    Press(Advanced.Update);
}

void DingletWindow::ShowSheet(HWND sheet) const
{
    // With three tabs, two steps left reach the first from anywhere and two steps right then pass
    // the others. From the first tab to the third, both left presses change nothing and cost 500
    // ms each. Nothing is reported if the sheet never shows.
    for (WPARAM key : {VK_LEFT, VK_LEFT, VK_RIGHT, VK_RIGHT}) {
        if (IsWindowVisible(sheet))
            return;
        PostKey(Tabs, key);
        WaitFor([&] { return IsWindowVisible(sheet) != FALSE; }, 500);
    }
}

void DingletWindow::SetOption(const char* caption, bool on) const
{
    // An unknown caption changes nothing and is not reported.
    HWND box = Options.Box(caption);
    if (box && IsChecked(box) != on)
        Press(box);
}

HWND WaitMainWindow(const App& app, DWORD ms) { return app.WaitWindow(MainCaption, MainClass, ms); }

bool QuitCleanly(App& app, HWND main, DWORD ms)
{
    // A timeout and an exit code other than 0 both give false. After a timeout the program still
    // runs until its App is destroyed.
    DWORD code = 999;
    return app.CloseAndWait(main, ms, &code) && code == 0;
}

void RightClickTrayIcon(HWND icon)
{
    Sleep(500);
    RECT r{};
    GetClientRect(icon, &r);
    const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
    // Posted, so the test goes on at once and can look for the menu.
    PostMessageA(icon, WM_RBUTTONDOWN, MK_RBUTTON, at);
    PostMessageA(icon, WM_RBUTTONUP, 0, at);
}

HWND TrayIconWindow()
{
    // Not limited to one process: with several icons up, the first one enumerated is returned,
    // whoever owns it.
    for (HWND w : TopLevelWindows())
        for (HWND icon : Children(w))
            if (ClassName(icon) == "__winex11_tray_icon")
                return icon;
    return nullptr;
}

std::vector<std::string> TaskbarTitles(const App& app)
{
    std::vector<std::string> titles;
    for (HWND w : app.Windows(true))
        if (!GetWindow(w, GW_OWNER) || (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_APPWINDOW))
            titles.push_back(WindowText(w));
    return titles;
}

std::string AlertText(const App& app)
{
    for (HWND w : app.Windows(true))
        if (ClassName(w) == AlertClass)
            return WindowText(FindChild(w, "Edit"));
    return std::string();
}

std::vector<std::string> AlertLines(const App& app)
{
    const std::string text = AlertText(app);
    std::vector<std::string> lines;
    // The loop ends on the last piece, not on reaching the end of the text, so a trailing line
    // break counts: "a\r\nb" gives "a" and "b", "a\r\n" gives "a" and an empty line. An empty text
    // gives no lines at all.
    for (size_t start = 0; !text.empty();) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

// ---- timers and the stored settings ----------------------------------------------------------

std::ostream& operator<<(std::ostream& os, const Timer& t)
{
    return os << '{' << t.Name << ", " << t.Minutes << ", " << t.Sound << ", " << t.Text << ", " << t.Reaccuring
              << ", " << t.Active << '}';
}

// Timers are numbered from 0 by their place in the list, and the stored value is replaced whole: a
// property not given here is gone afterwards.
void StoreSettings(const std::vector<Timer>& timers, const std::vector<std::pair<std::string, std::string>>& options)
{
    engine::SettingsBag bag;
    bag.SetSettingInt("Count", static_cast<int>(timers.size()));
    for (size_t n = 0; n < timers.size(); ++n) {
        const int i = static_cast<int>(n);
        bag.SetSettingString(engine::TimerKey("Name_", i), timers[n].Name);
        bag.SetSettingString(engine::TimerKey("Minutes_", i), timers[n].Minutes);
        bag.SetSettingString(engine::TimerKey("Sound_", i), timers[n].Sound);
        bag.SetSettingString(engine::TimerKey("Text_", i), timers[n].Text);
        bag.SetSettingBool(engine::TimerKey("Active_", i), timers[n].Active);
        bag.SetSettingBool(engine::TimerKey("Reaccuring_", i), timers[n].Reaccuring);
    }
    for (const auto& [name, value] : options)
        bag.SetSettingString(name, value);
    reg::WriteString(HKEY_CURRENT_USER, SettingsKey, SettingsValue, engine::EncodeSettings(bag));
}

std::string Stored() { return reg::ReadString(HKEY_CURRENT_USER, SettingsKey, SettingsValue).value_or("<none>"); }

std::string StoredElement(const std::string& name, const std::string& value)
{
    // The closing mark and quote are part of the element, so a search for Minutes_0 with 9 does
    // not match a stored 90.
    return "\"<PropertyName=" + name + ",Value=" + value + ">\"";
}

bool StoredHas(const std::string& name, const std::string& value)
{
    return Stored().find(StoredElement(name, value)) != std::string::npos;
}

// ---- the tests' common ground ----------------------------------------------------------------

void DingletsTest::SetUp()
{
    ASSERT_FALSE(Exe().empty()) << "the path of Dinglets.exe is the first argument";
    ASSERT_FALSE(NamedMutexExists(InstanceMutex)) << "a Dinglets instance is already running in this prefix";
}

void FirstRunTest::SetUp()
{
    // A failed assertion in there returns from that call only, so the deletions below still run;
    // the guards restore both values either way.
    DingletsTest::SetUp();
    reg::DeleteValue(HKEY_CURRENT_USER, SettingsKey, SettingsValue);
    reg::DeleteValue(HKEY_CURRENT_USER, SettingsKey, SettingsBackup);
}

void WriteWave(const std::string& path, unsigned ms)
{
    // 8000 samples a second are 8 a millisecond: 250 ms give 2000 samples, which are also 2000
    // bytes. The count is always even, so the data chunk needs no padding byte.
    const std::uint32_t samples = 8 * ms;
    std::string data;
    // Lowest byte first, as the format demands: 8000 is 0x1F40 and comes out as 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) {
        data += static_cast<char>(v & 0xFF);
        data += static_cast<char>(v >> 8);
    };
    data += "RIFF";
    // The size that follows the first 8 bytes: 36 bytes of the 44-byte header, then the samples.
    u32(36 + samples);
    data += "WAVEfmt ";
    u32(16);
    u16(1);      // PCM
    u16(1);      // mono
    u32(8000);   // samples a second
    u32(8000);   // bytes a second
    u16(1);      // block
    u16(8);      // bits
    data += "data";
    u32(samples);
    // A square wave around the 8-bit middle 0x80: ten samples low, ten high, so 20 to a period and
    // 400 Hz.
    for (std::uint32_t i = 0; i < samples; ++i)
        data += static_cast<char>((i / 10) % 2 ? 0xC0 : 0x40);
    WriteTextFile(path, data);
}

SoundSink::SoundSink()
{
    if (!GetEnvironmentVariableA("DL_SOUND_SINK", path_, MAX_PATH))
        path_[0] = '\0';
    else
        DeleteFileA(path_);
    // The guard is a member, so it has saved the old driver before this line replaces it. The
    // driver is set even when no sink file is named.
    reg::WriteString(HKEY_CURRENT_USER, "Software\\Wine\\Drivers", "Audio", "alsa");
}

} // namespace e2e
