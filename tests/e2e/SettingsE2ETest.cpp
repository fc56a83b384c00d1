// The settings as a user keeps them: set through the windows, kept across a quit, a killed
// process and the end of a session, and a stored value of the wrong kind met with a message.
#include <gtest/gtest.h>

#include "Dinglets.h"

using namespace e2e;

namespace {

// A registry value as its type and exact bytes, so a value and its backup can be compared without
// any text conversion. Equality needs both to match: the same bytes under another type count as
// different.
struct RawValue {
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data;
    bool operator==(const RawValue&) const = default;
};

// Asks twice: the first call passes no buffer and learns the type and size, the second fills a
// buffer of that size. A value that cannot be read, such as one that does not exist, gives
// nullopt, which differs from a value with no bytes.
std::optional<RawValue> ReadRaw(const char* name = SettingsValue)
{
    RawValue v;
    DWORD size = 0;
    // RRF_RT_ANY lets values of the wrong kind through, and RRF_NOEXPAND keeps an expandable
    // string as it is stored.
    if (RegGetValueA(HKEY_CURRENT_USER, SettingsKey, name, RRF_RT_ANY | RRF_NOEXPAND, &v.Type, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    v.Data.resize(size);
    RegGetValueA(HKEY_CURRENT_USER, SettingsKey, name, RRF_RT_ANY | RRF_NOEXPAND, &v.Type,
                 v.Data.empty() ? nullptr : v.Data.data(), &size);
    // The size given first may leave room for a terminating NUL that was not stored. Cutting to
    // what the second call reports keeps such padding out of comparisons.
    v.Data.resize(size);
    return v;
}

// Creates the key if it is missing. A failed assertion leaves only this function, so the calling
// test goes on.
void WriteRaw(const RawValue& v, const char* name = SettingsValue)
{
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, SettingsKey, name, v.Type, v.Data.empty() ? nullptr : v.Data.data(),
                              static_cast<DWORD>(v.Data.size())),
              ERROR_SUCCESS);
}

class SettingsE2E : public FirstRunTest {
protected:
    // Windows looks at TMP before TEMP for the temporary directory, so TMP gets no value and the
    // scratch directory in TEMP counts.
    App Start() { return App::Start(Exe(), {}, {{"TEMP", scratch.Path()}, {"TMP", std::nullopt}}); }
    HWND MainWindow(const App& app) { return WaitMainWindow(app); }
    static HWND Box(HWND main, const char* caption) { return DingletWindow(main).Options.Box(caption); }
    static HWND Minutes(HWND main) { return DingletWindow(main).Basic.Minutes; }
    static std::vector<std::string> TimerList(HWND main) { return DingletWindow(main).Entries(); }
    // A click flips the box, so the result depends on its state before. The send returns once the
    // click is handled or after two seconds, and its outcome is dropped: callers check the effect
    // later.
    static void Toggle(HWND box)
    {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(box, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored);
    }
    // Ends the program as a user does and expects a clean exit.
    static void Quit(App& app, HWND main)
    {
        // A code that is not 0, so an exit code that was never filled in cannot pass for a clean
        // exit.
        DWORD code = 999;
        ASSERT_TRUE(app.CloseAndWait(main, 10000, &code));
        EXPECT_EQ(code, 0u);
        EXPECT_FALSE(NamedMutexExists(InstanceMutex));
    }

    // Belongs to the fixture, so it outlives the App objects, which are locals of the test bodies.
    ScratchDir scratch{"settings"};
};

TEST_F(SettingsE2E, TimerAndOptionsSetInTheWindowsAreThereAfterARestart)
{
    {
        App app = Start();
        HWND main = MainWindow(app);
        ASSERT_NE(main, nullptr);
        HWND minutes = Minutes(main);
        ASSERT_NE(minutes, nullptr);
        Type(minutes, "7");
        Toggle(Box(main, "Always Show Dinglet Text"));
        Toggle(Box(main, "Minimize On Timer Start"));
        // The stored text is compared only once the process has ended, so a save still on its way
        // cannot be missed.
        Quit(app, main);
    }
    // The first-run bag with these edits, byte for byte.
    EXPECT_EQ(Stored(),
              R"("<PropertyName=MinimizeOnTimerStart,Value=false>","<PropertyName=AlwaysShowDingletText,Value=true>",)"
              R"("<PropertyName=ShowTextIfMuted,Value=false>","<PropertyName=TrueAnimatedRevolution,Value=false>",)"
              R"("<PropertyName=Count,Value=1>","<PropertyName=Name_0,Value=Basic>","<PropertyName=Minutes_0,Value=7>",)"
              R"("<PropertyName=Sound_0,Value=>","<PropertyName=Text_0,Value=>","<PropertyName=Active_0,Value=true>",)"
              R"("<PropertyName=Reaccuring_0,Value=true>")");

    App app = Start();
    HWND main = MainWindow(app);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(IsChecked(Box(main, "Always Show Dinglet Text")));
    EXPECT_FALSE(IsChecked(Box(main, "Minimize On Timer Start")));
    // Left alone in the first run: it shows that the load does not simply tick the boxes.
    EXPECT_FALSE(IsChecked(Box(main, "1 Minute Animated Revolution")));
    EXPECT_EQ(WindowText(Minutes(main)), "7");
    EXPECT_EQ(TimerList(main), std::vector<std::string>{"Basic"});
    Quit(app, main);
}

TEST_F(SettingsE2E, StoredValueOfAnotherKindGivesTheErrorBoxIsKeptAsideAndTheRunsChangesAreSaved)
{
    // None is a REG_SZ: the number 7 in little-endian bytes, binary data that begins like a stored
    // bag but goes on with bytes that are not text, and a list of the two strings a and b with its
    // closing NUL.
    const RawValue wrong[] = {
        {REG_DWORD, {7, 0, 0, 0}},
        {REG_BINARY, {'"', '<', 'P', 0x01, 0xFF}},
        {REG_MULTI_SZ, {'a', 0, 'b', 0, 0}},
    };
    for (const RawValue& value : wrong) {
        SCOPED_TRACE(value.Type);
        WriteRaw(value);
        // An older backup is already there, so the check below also proves that the new copy
        // replaces it. Both values are written afresh in each pass, which keeps the passes
        // independent.
        WriteRaw({REG_SZ, {'o', 'l', 'd', 0}}, SettingsBackup);
        {
            App app = Start();
            HWND box = WaitMessageBox(app, MainCaption);
            ASSERT_NE(box, nullptr) << "no error box";
            const MessageBoxInfo info = ReadMessageBox(box);
            EXPECT_EQ(info.Text, "Property assignation error.");
            EXPECT_TRUE(info.HasIcon);
            EXPECT_EQ(info.Buttons, std::vector<std::string>{"OK"});
            ASSERT_TRUE(ClickButton(box, "OK"));

            HWND main = MainWindow(app);
            ASSERT_NE(main, nullptr) << "the program goes on after the message";
            // A value of the wrong kind leaves the list empty and the minutes at 0, unlike a
            // missing value, which gives the built-in Basic timer.
            EXPECT_TRUE(TimerList(main).empty());
            EXPECT_EQ(WindowText(Minutes(main)), "0");
            Type(Minutes(main), "9");
            Toggle(Box(main, "Always Show Dinglet Text"));
            // A second box at the save would hold the program up: the quit shows it came once.
            Quit(app, main);
        }
        EXPECT_EQ(ReadRaw(SettingsBackup), std::optional<RawValue>(value)) << "kept with its type and bytes";
        const std::optional<RawValue> stored = ReadRaw();
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->Type, static_cast<DWORD>(REG_SZ));
        EXPECT_TRUE(StoredHas("Minutes_0", "9")) << Stored();
        EXPECT_TRUE(StoredHas("AlwaysShowDingletText", "true")) << Stored();
        // The list was empty during the run, yet the save holds a timer named Basic that carries
        // the typed 9.
        EXPECT_TRUE(StoredHas("Name_0", "Basic")) << Stored();

        // The next start loads the change without a word.
        App app = Start();
        HWND main = MainWindow(app);
        ASSERT_NE(main, nullptr) << "held up by a box at the load";
        // Proving that no box comes means waiting the full half second.
        EXPECT_EQ(WaitMessageBox(app, MainCaption, 500), nullptr);
        EXPECT_EQ(WindowText(Minutes(main)), "9");
        EXPECT_TRUE(IsChecked(Box(main, "Always Show Dinglet Text")));
        EXPECT_EQ(TimerList(main), std::vector<std::string>{"Basic"});
        Quit(app, main);
        EXPECT_EQ(ReadRaw(SettingsBackup), std::optional<RawValue>(value)) << "a run that read its settings leaves the copy";
    }
}

TEST_F(SettingsE2E, AChangeIsKeptWhenTheProgramIsKilledSecondsLater)
{
    {
        App app = Start();
        HWND main = MainWindow(app);
        ASSERT_NE(main, nullptr);
        Type(Minutes(main), "12");
        // A killed process gets no exit at which to save, so whatever is found afterwards was
        // written during this pause.
        Sleep(3000);
        app.Kill();
        ASSERT_TRUE(app.WaitExit(10000));
    }
    EXPECT_TRUE(StoredHas("Minutes_0", "12")) << Stored();

    // An Options box, which the bag holds only from a save on.
    App app = Start();
    HWND main = MainWindow(app);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WindowText(Minutes(main)), "12");
    Toggle(Box(main, "1 Minute Animated Revolution"));
    Sleep(3000);
    app.Kill();
    ASSERT_TRUE(app.WaitExit(10000));
    EXPECT_TRUE(StoredHas("TrueAnimatedRevolution", "true")) << Stored();
    // The save for the Options box must carry the earlier 12 along with it.
    EXPECT_TRUE(StoredHas("Minutes_0", "12")) << Stored();
}

TEST_F(SettingsE2E, EndOfSessionSaves)
{
    App app = Start();
    HWND main = MainWindow(app);
    ASSERT_NE(main, nullptr);
    Toggle(Box(main, "Always Show Dinglet Text"));
    // The toggle's own save has to land first. Coming later, it would overwrite the marker and
    // pass for the save at the session's end.
    ASSERT_TRUE(WaitFor([] { return StoredHas("AlwaysShowDingletText", "true"); }, 5000)) << Stored();
    // From here only the session end writes: a stranger's text shows whether it did.
    reg::WriteString(HKEY_CURRENT_USER, SettingsKey, SettingsValue, "marker");

    DWORD_PTR answer = 0;
    // A return of 0 means that the window did not answer in time; its actual reply is in answer.
    ASSERT_NE(SendMessageTimeoutA(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer), 0);
    EXPECT_EQ(answer, static_cast<DWORD_PTR>(TRUE));
    EXPECT_EQ(Stored(), "marker") << "asking is not ending";
    // TRUE says that the session really is ending; FALSE would mean that the end was called off.
    ASSERT_NE(SendMessageTimeoutA(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000, &answer), 0);
    // Read at once, without a wait, because Windows may end the process any time after this
    // message returns.
    EXPECT_TRUE(StoredHas("AlwaysShowDingletText", "true")) << "written before WM_ENDSESSION returned: " << Stored();

    DWORD code = 999;
    ASSERT_TRUE(app.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(SettingsE2E, ValueThatCannotBeWrittenIsReportedAndTheProgramStillEndsCleanly)
{
    // A lasting key cannot be made under a volatile one.
    reg::DeleteTree(HKEY_CURRENT_USER, SettingsParent);
    HKEY parent = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsParent, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &parent, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(parent);
    // Removes the volatile key even when an assertion leaves the test early. It is declared before
    // app and so destroyed after it.
    struct DropVolatile {
        ~DropVolatile() { reg::DeleteTree(HKEY_CURRENT_USER, SettingsParent); }
    } dropVolatile;

    App app = Start();
    HWND main = MainWindow(app);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(TimerList(main), std::vector<std::string>{"Basic"}) << "no key to read: the built-in settings";
    // Posted, not sent: the close brings up a box, and a sender would be held until that box is
    // answered.
    PostMessageA(main, WM_CLOSE, 0, 0);
    HWND box = WaitMessageBox(app, MainCaption);
    ASSERT_NE(box, nullptr) << "no error box";
    EXPECT_EQ(ReadMessageBox(box).Text, "Property reading value error.");
    EXPECT_TRUE(NamedMutexExists(InstanceMutex)) << "still running while the box is up";
    ASSERT_TRUE(ClickButton(box, "OK"));
    DWORD code = 999;
    ASSERT_TRUE(app.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(NamedMutexExists(InstanceMutex));
}

} // namespace

namespace {

// A hand-edited or damaged Count never keeps the program from starting: it loads at least one
// timer and at most ten thousand, and the count it loaded is what it stores.
TEST_F(SettingsE2E, AnExtremeStoredCountStillStartsTheProgram)
{
    struct Case {
        const char* count;
        size_t entries;
        const char* stored;
    };
    // The largest signed 32-bit number is cut to 10000, while -5 and 0 are raised to 1.
    for (const Case& c : {Case{"2147483647", 10000, "10000"}, Case{"-5", 1, "1"}, Case{"0", 1, "1"}}) {
        SCOPED_TRACE(c.count);
        reg::WriteString(HKEY_CURRENT_USER, SettingsKey, SettingsValue, StoredElement("Count", c.count));
        App app = Start();
        // Waits up to a minute, as one case has ten thousand timers to load before the window is
        // up.
        HWND main = app.WaitWindow(MainCaption, MainClass, 60000);
        ASSERT_NE(main, nullptr) << "no main window";
        const std::vector<std::string> entries = TimerList(main);
        EXPECT_EQ(entries.size(), c.entries);
        // Only Count is stored, so the first timer has no name to load and shows the property's
        // own name, not Basic.
        EXPECT_EQ(entries.front(), "Name_0");
        Quit(app, main);
        EXPECT_TRUE(StoredHas("Count", c.stored)) << Stored();
    }
}

} // namespace
