// Start-up as a user meets it: the real Dinglets.exe, started from here in the same prefix.
#include <gtest/gtest.h>

#include "Dinglets.h"

using namespace e2e;

namespace {

// Waits for the program to end, noting whether its main window showed meanwhile.
struct EndWatch {
    bool Ended = false;
    bool SawMainWindow = false;
    DWORD ExitCode = 999;
};
EndWatch WatchUntilExit(App& app, DWORD ms = 10000)
{
    EndWatch watch;
    WaitFor([&] {
        watch.SawMainWindow = watch.SawMainWindow || app.Window(MainCaption, MainClass) != nullptr;
        return !app.Running();
    }, ms);
    watch.Ended = app.WaitExit(0, &watch.ExitCode);
    return watch;
}

// For a start that must end at a box: reads the box, presses OK, and checks that the program
// then ends with code 0 and never showed its main window.
MessageBoxInfo AnswerFinalBox(App& app, const std::string& caption)
{
    HWND box = WaitMessageBox(app, caption);
    if (!box) {
        ADD_FAILURE() << "no box \"" << caption << "\"";
        return {};
    }
    const MessageBoxInfo info = ReadMessageBox(box);
    EXPECT_EQ(info.Buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(ClickButton(box, "OK"));
    const EndWatch end = WatchUntilExit(app);
    EXPECT_TRUE(end.Ended);
    EXPECT_EQ(end.ExitCode, 0u);
    EXPECT_FALSE(end.SawMainWindow);
    return info;
}

// The program's windows that the taskbar shows a button for: visible top-level windows that no
// other window owns (or that ask for a button) and that are no tool windows.
std::vector<HWND> TaskbarButtons(const App& app)
{
    std::vector<HWND> buttons;
    for (HWND h : app.Windows(true)) {
        LONG ex = GetWindowLongA(h, GWL_EXSTYLE);
        if ((!GetWindow(h, GW_OWNER) || (ex & WS_EX_APPWINDOW)) && !(ex & WS_EX_TOOLWINDOW))
            buttons.push_back(h);
    }
    return buttons;
}

// A window of the test's own in front, so that coming forward is something the program does.
HWND PutOwnWindowInFront()
{
    HWND window = CreateWindowExA(0, "STATIC", "e2e-front", WS_POPUP | WS_VISIBLE, 0, 0, 120, 40, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(window);
    return window;
}

class StartupE2E : public DingletsTest {
protected:
    void SetUp() override
    {
        DingletsTest::SetUp();
        if (HasFatalFailure())
            return;
        reg::DeleteValue(HKEY_LOCAL_MACHINE, DefaultsKey, "TempPath");
    }

    // The temporary directory lands in base\Dinglets, never in the prefix's real TEMP.
    static EnvChanges TempBase(const std::string& base) { return {{"TEMP", base}, {"TMP", std::nullopt}}; }

    App Start(const EnvChanges& env, const std::vector<std::string>& args = {}) { return App::Start(Exe(), args, env); }

    // Starts normally, waits for the main window, runs check, closes, expects exit code 0.
    template <class Check>
    void RunToMainWindow(const EnvChanges& env, Check check)
    {
        App app = Start(env);
        HWND main = app.WaitWindow(MainCaption, MainClass);
        ASSERT_NE(main, nullptr) << "no main window";
        check();
        DWORD code = 999;
        ASSERT_TRUE(app.CloseAndWait(main, 10000, &code));
        EXPECT_EQ(code, 0u);
    }

    ScratchDir scratch{"startup"};
    // Whatever the machine had as TempPath comes back after each test.
    reg::ValueGuard tempPathGuard{HKEY_LOCAL_MACHINE, DefaultsKey, "TempPath"};
};

TEST_F(StartupE2E, SecondStartExitsWithoutWindowOrHelpAndBringsTheFirstForward)
{
    App first = Start(TempBase(scratch.Path()));
    HWND main = first.WaitWindow(MainCaption, MainClass);
    ASSERT_NE(main, nullptr);

    HWND other = PutOwnWindowInFront();
    ASSERT_EQ(GetForegroundWindow(), other);

    // "/?" on the second start must not show the help box: the instance test comes first.
    App second = Start(TempBase(scratch.Path()), {"/?"});
    bool secondShowedWindow = false;
    ASSERT_TRUE(WaitFor([&] {
        secondShowedWindow = secondShowedWindow || !second.Windows(true).empty();
        return !second.Running();
    }));
    DWORD code = 999;
    ASSERT_TRUE(second.WaitExit(0, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(secondShowedWindow);

    EXPECT_TRUE(WaitFor([&] { return ProcessOf(GetForegroundWindow()) == first.Pid(); }, 5000))
        << "the running instance did not come forward";
    DestroyWindow(other);

    ASSERT_TRUE(first.CloseAndWait(main, 10000, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(StartupE2E, SecondStartBringsTheFirstInstancesOpenBoxToTheTop)
{
    // The first instance already holds the mutex while it shows its help box.
    App first = Start(TempBase(scratch.Path()), {"/?"});
    HWND box = WaitMessageBox(first, "Command Line Parameters");
    ASSERT_NE(box, nullptr);
    HWND other = PutOwnWindowInFront();
    ASSERT_EQ(GetForegroundWindow(), other);

    App second = Start(TempBase(scratch.Path()));
    DWORD code = 999;
    ASSERT_TRUE(second.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == box; }, 5000)) << "the open box did not come to the top";
    DestroyWindow(other);

    ASSERT_TRUE(ClickButton(box, "OK"));
    HWND main = first.WaitWindow(MainCaption, MainClass);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(first.CloseAndWait(main, 10000, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(StartupE2E, SecondStartShowsAMinimisedFirstInstanceAgain)
{
    App first = Start(TempBase(scratch.Path()));
    HWND main = first.WaitWindow(MainCaption, MainClass);
    ASSERT_NE(main, nullptr);
    // The window a second start looks for: the application window, which carries the title.
    HWND appWindow = FindWindowA(ApplicationClass, MainCaption);
    ASSERT_NE(appWindow, nullptr);
    ASSERT_EQ(ProcessOf(appWindow), first.Pid());
    EXPECT_EQ(TaskbarButtons(first), std::vector<HWND>{appWindow});

    // Minimised into the notification area: no taskbar button is left to click.
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(appWindow) != FALSE; })) << "the minimise did not reach the application";
    EXPECT_TRUE(WaitFor([&] { return TaskbarButtons(first).empty(); }, 5000)) << "the taskbar button stayed";
    EXPECT_FALSE(IsWindowVisible(main));

    App second = Start(TempBase(scratch.Path()));
    DWORD code = 999;
    ASSERT_TRUE(second.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(WaitFor([&] { return !IsIconic(appWindow); }, 5000)) << "the running instance stayed minimised";
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }, 5000)) << "the window stayed in the tray";
    EXPECT_EQ(TaskbarButtons(first), std::vector<HWND>{appWindow});

    ASSERT_TRUE(first.CloseAndWait(main, 10000, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(StartupE2E, HelpSwitchShowsItsBoxOncePerSwitchThenTheWindow)
{
    // A switch it does not know makes the line one it cannot read: no help, no window, exit 2.
    {
        App unreadable = Start(TempBase(scratch.Path()), {"/?", "/-AUTOUPDATE", "/?", "/unknown"});
        DWORD code = 999;
        EXPECT_TRUE(unreadable.WaitExit(10000, &code)) << "a line it cannot read started the program";
        EXPECT_EQ(code, 2u);
    }
    App app = Start(TempBase(scratch.Path()), {"/?", "/-AUTOUPDATE", "/?"});
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("help box " + std::to_string(round));
        HWND box = WaitMessageBox(app, "Command Line Parameters");
        ASSERT_NE(box, nullptr);
        const MessageBoxInfo info = ReadMessageBox(box);
        // The first line as it always was, then one line per switch that drives the countdown.
        EXPECT_EQ(info.Text, "/-AUTOUPDATE = Skip Auto Update Feature\n"
                             "/START = Start the countdown\n"
                             "/START NAME = Start the timer of that name on its own\n"
                             "/CANCEL = Cancel the countdown\n"
                             "/PAUSE = Pause the countdown\n"
                             "/PAUSE NAME = Pause the timer of that name\n"
                             "/RESUME = Resume a paused countdown\n"
                             "/RESUME NAME = Resume the timer of that name\n"
                             "/STOP NAME = Stop the timer of that name\n"
                             "/SHOW = Show the running Dinglets\n"
                             "/QUIT = Quit the running Dinglets\n"
                             "/TOGGLE = Pause, resume or start the countdown\n"
                             "/SNOOZE = Press Snooze in the alert window\n"
                             "/DISMISS = Press Close in the alert window\n"
                             "/STATUS = Write the countdown's state to the console\n"
                             "/TRAY = Start in the notification area");
        EXPECT_FALSE(info.HasIcon);
        EXPECT_EQ(info.Buttons, std::vector<std::string>{"OK"});
        EXPECT_EQ(app.Window(MainCaption, MainClass), nullptr) << "the window came before the help";
        ASSERT_TRUE(ClickButton(box, "OK"));
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    }
    HWND main = app.WaitWindow(MainCaption, MainClass);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(WaitMessageBox(app, "Command Line Parameters", 300), nullptr) << "a third help box";
    DWORD code = 999;
    ASSERT_TRUE(app.CloseAndWait(main, 10000, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(StartupE2E, LeftoverTemporaryDirectoryIsEmptiedExceptDotDirectories)
{
    const std::string dir = scratch / "Dinglets";
    MakeDirectory(dir);
    WriteTextFile(dir + "\\old.wav", "x");
    MakeDirectory(dir + "\\sub");
    MakeDirectory(dir + "\\sub\\deeper");
    WriteTextFile(dir + "\\sub\\deeper\\note.txt", "x");
    MakeDirectory(dir + "\\.keep");
    WriteTextFile(dir + "\\.keep\\kept.txt", "x");

    RunToMainWindow(TempBase(scratch.Path()), [&] {
        EXPECT_EQ(List(dir), std::vector<std::string>{".keep"});
        EXPECT_TRUE(Exists(dir + "\\.keep\\kept.txt"));
    });
}

TEST_F(StartupE2E, TemporaryBaseIsTempThenTmpThenCTemp)
{
    const std::string temp = scratch / "temp";
    const std::string tmp = scratch / "tmp";
    // C:\TEMP may not exist in a fresh prefix; only one level is ever created by the program.
    const bool madeCTemp = !Exists("C:\\TEMP");
    MakeDirectory("C:\\TEMP");
    struct Case {
        const char* name;
        EnvChanges env;
        std::string expected;
    } cases[] = {
        {"TEMP and TMP", {{"TEMP", temp}, {"TMP", tmp}}, temp + "\\Dinglets"},
        {"TMP only", {{"TEMP", std::nullopt}, {"TMP", tmp}}, tmp + "\\Dinglets"},
        {"neither", {{"TEMP", std::nullopt}, {"TMP", std::nullopt}}, "C:\\TEMP\\Dinglets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> candidates = {temp + "\\Dinglets", tmp + "\\Dinglets", "C:\\TEMP\\Dinglets"};
        for (const auto& dir : candidates) {
            RemoveTree(dir);
            MakeDirectory(dir.substr(0, dir.rfind('\\')));
            MakeDirectory(dir);
            WriteTextFile(dir + "\\marker", "x");
        }
        RunToMainWindow(c.env, [&] {
            for (const auto& dir : candidates) {
                if (dir == c.expected) {
                    EXPECT_TRUE(IsDirectory(dir)) << dir;
                    EXPECT_FALSE(Exists(dir + "\\marker")) << dir << " was not emptied";
                } else {
                    EXPECT_TRUE(Exists(dir + "\\marker")) << dir << " was touched";
                }
            }
        });
    }
    RemoveTree("C:\\TEMP\\Dinglets");
    if (madeCTemp)
        RemoveTree("C:\\TEMP");
}

TEST_F(StartupE2E, TempPathUnderTheMachineKeyReplacesTheWholePath)
{
    const std::string computed = scratch / "Dinglets";
    const std::string chosen = scratch / "elsewhere";
    for (const auto& dir : {computed, chosen}) {
        MakeDirectory(dir);
        WriteTextFile(dir + "\\marker", "x");
    }
    reg::WriteString(HKEY_LOCAL_MACHINE, DefaultsKey, "TempPath", chosen);

    RunToMainWindow(TempBase(scratch.Path()), [&] {
        EXPECT_TRUE(IsDirectory(chosen));
        EXPECT_FALSE(Exists(chosen + "\\marker"));
        EXPECT_TRUE(Exists(computed + "\\marker"));
    });
    // Start-up reads the key; it writes nothing.
    EXPECT_EQ(reg::ReadString(HKEY_LOCAL_MACHINE, DefaultsKey, "TempPath"), chosen);
}

TEST_F(StartupE2E, UnusableTemporaryDirectoryWarnsAndEndsWithoutWindow)
{
    struct Case {
        const char* name;
        std::optional<std::string> tempPath; // the machine-wide override, when set
    } cases[] = {
        {"parent missing: only one level is created", std::nullopt},
        {"empty override", std::string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tempPath)
            reg::WriteString(HKEY_LOCAL_MACHINE, DefaultsKey, "TempPath", *c.tempPath);
        else
            reg::DeleteValue(HKEY_LOCAL_MACHINE, DefaultsKey, "TempPath");
        App app = Start(TempBase(scratch / "no\\such\\parent"));
        const MessageBoxInfo info = AnswerFinalBox(app, "Unable to read/write a Temporary Directory!");
        EXPECT_EQ(info.Text, "Please have System Administrator create a Temporary Directory!");
        EXPECT_TRUE(info.HasIcon);
    }
    EXPECT_FALSE(Exists(scratch / "no"));
}

TEST_F(StartupE2E, TempPathOfAnotherTypeIsReportedAndTheProgramEnds)
{
    reg::WriteDword(HKEY_LOCAL_MACHINE, DefaultsKey, "TempPath", 1);
    App app = Start(TempBase(scratch.Path()));
    const MessageBoxInfo info = AnswerFinalBox(app, "Dinglet");
    // No full stop: the closing quote sorts before '.'.
    EXPECT_EQ(info.Text, "Invalid data type for 'TempPath'");
    EXPECT_TRUE(info.HasIcon);
    // The error came before the temporary directory was touched.
    EXPECT_FALSE(Exists(scratch / "Dinglets"));
}

} // namespace
