// Pause, snooze and the switches of the real Dinglets.exe: a second start hands its command
// line to the running instance, a first one carries its switch out itself, and what another
// process sends is checked before anything is done with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <regex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Dinglets.h"
#include "engine/CommandLine.h"

using namespace e2e;

namespace {

const char* const TickMs = "700";
const DWORD Minute = 700;
const ULONG_PTR CommandLineId = engine::CommandLineCopyDataId;

class CommandLineE2E : public DingletsTest {
protected:
    void SetUp() override
    {
        DingletsTest::SetUp();
        // Both timers are active, so a named start shows that the other is left out. Their sounds
        // cannot be played, so their texts are shown when they fire.
        StoreSettings({{"Tea", "30", "C:\\none.wav", "Tea is ready", false, true},
                       {"Eggs", "20", "C:\\none.wav", "Eggs", false, true}},
                      {{"MinimizeOnTimerStart", "false"}});
    }
    EnvChanges Environment() const
    {
        return {{"DINGLETS_TICK_MS", TickMs}, {"TEMP", scratch.Path()}, {"TMP", std::nullopt}, {"DL_MENU_RECORD", menuRecord}};
    }
    App Start(const std::vector<std::string>& args = {}) { return App::Start(Exe(), args, Environment()); }
    // Starts with each list of switches, all at the same moment.
    std::vector<App> StartAtOnce(const std::vector<std::vector<std::string>>& argLists)
    {
        return App::StartAtOnce(Exe(), argLists, Environment());
    }
    // A second start with the switches; it must leave at once with the running instance's
    // answer (1 for a switch it refuses) and show nothing.
    void Second(const std::vector<std::string>& args, DWORD answer = 0)
    {
        App second = Start(args);
        DWORD code = 999;
        ASSERT_TRUE(second.WaitExit(10000, &code)) << args.front();
        EXPECT_EQ(code, answer);
    }
    // A start with the switches as a batch file runs it, its output redirected.
    ScriptRun Script(const std::vector<std::string>& args)
    {
        return RunAsScript(Exe(), args,
                           {{"DINGLETS_TICK_MS", TickMs}, {"TEMP", scratch.Path()}, {"TMP", std::nullopt}},
                           scratch / "answer.txt");
    }
    // The menu as the window's context menu opens it, read inside the program by the probe.
    std::vector<std::string> ContextMenu(HWND main)
    {
        DeleteFileA(menuRecord.c_str());
        HMODULE probe = LoadLibraryA(BesideThisTest("menu_probe.dll").c_str());
        auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(probe, "MenuProbeHook")));
        HHOOK installed = SetWindowsHookExA(WH_CALLWNDPROC, hook, probe, GetWindowThreadProcessId(main, nullptr));
        EXPECT_NE(installed, nullptr);
        PostMessageA(main, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(main), -1);
        EXPECT_TRUE(WaitFor([&] { return !ReadLines(menuRecord).empty(); })) << "no menu opened";
        UnhookWindowsHookEx(installed);
        for (HWND w : TopLevelWindows())
            if (ClassName(w) == MenuClass && ProcessOf(w) == ProcessOf(main))
                PostKey(w, VK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] {
            for (HWND w : TopLevelWindows())
                if (ClassName(w) == MenuClass && IsWindowVisible(w) && ProcessOf(w) == ProcessOf(main))
                    return false;
            return true;
        }));
        return ReadLines(menuRecord);
    }
    // The main window whatever its caption says (a first start's switch may have changed it).
    static HWND MainWindowOf(const App& app)
    {
        HWND main = nullptr;
        WaitFor([&] {
            for (HWND w : app.Windows(false))
                if (ClassName(w) == MainClass)
                    main = w;
            return main != nullptr;
        });
        return main;
    }
    static bool CaptionBecomes(HWND main, const std::string& caption, DWORD ms = 5000)
    {
        return WaitFor([&] { return WindowText(main) == caption; }, ms);
    }
    // The status of a countdown of the named timer, with the time left ending as given.
    static bool StatusEnds(HWND main, const std::string& name, const std::string& end, DWORD ms = 5000)
    {
        return WaitFor([&] {
            const std::string text = WindowText(main);
            const std::string start = "Dinglet - " + name + " (";
            return text.rfind(start, 0) == 0 && text.size() >= end.size() &&
                   text.compare(text.size() - end.size(), end.size(), end) == 0;
        }, ms);
    }
    static LRESULT SendData(HWND main, ULONG_PTR id, const std::string& bytes)
    {
        COPYDATASTRUCT data{id, static_cast<DWORD>(bytes.size()), const_cast<char*>(bytes.data())};
        return SendMessageA(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }

    ScratchDir scratch{"commandline"};
    const std::string menuRecord = scratch / "menus.txt";
};

} // namespace

TEST_F(CommandLineE2E, EachSwitchFromASecondStartDrivesTheRunningInstance)
{
    App first = Start();
    HWND main = WaitMainWindow(first);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(ContextMenu(main), (std::vector<std::string>{"&About", "-", "&Start", "-", "&Quit", ""}));

    Second({"/START", "tea"});
    // Eggs, due sooner, is not counted: Tea is the next timer.
    ASSERT_TRUE(CaptionBecomes(main, "Dinglet - Tea (30 Minutes Left.)"));
    EXPECT_EQ(ContextMenu(main), (std::vector<std::string>{"&About", "-", "&Start", "-", "&Pause", "-", "&Quit", ""}));

    Second({"/pause"});
    ASSERT_TRUE(StatusEnds(main, "Tea", " Minutes Left, paused.)"));
    const std::string paused = WindowText(main);
    EXPECT_EQ(ContextMenu(main), (std::vector<std::string>{"&About", "-", "&Start", "-", "&Resume", "-", "&Quit", ""}));
    Second({"/pause"}, 1);
    EXPECT_TRUE(CaptionBecomes(main, "The countdown is already paused."));
    EXPECT_TRUE(CaptionBecomes(main, paused, 10000));
    Second({"/resume"});
    ASSERT_TRUE(StatusEnds(main, "Tea", " Minutes Left.)"));
    Second({"/cancel"});
    ASSERT_TRUE(CaptionBecomes(main, "Dinglet"));
    EXPECT_TRUE(AlertLines(first).empty());

    Second({"/start", "Nobody"}, 1);
    EXPECT_TRUE(CaptionBecomes(main, "No timer is named Nobody."));
    EXPECT_TRUE(CaptionBecomes(main, "Dinglet", 10000));

    // Into the notification area; /show brings it back.
    PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); }));
    Second({"/show"});
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }));

    // A second /tray changes nothing and leaves quietly.
    Second({"/tray"});
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_EQ(WindowText(main), "Dinglet");

    Second({"/quit"});
    DWORD code = 999;
    EXPECT_TRUE(first.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
}

// What a script learns: each switch's exit code and, written to its redirected output, why a
// switch was refused and the status. "/status" never starts the program.
TEST_F(CommandLineE2E, AScriptReadsEachSwitchsAnswerAndTheStatus)
{
    using Lines = std::vector<std::string>;
    ScriptRun run = Script({"/status"});
    ASSERT_TRUE(run.Ended);
    EXPECT_EQ(run.ExitCode, 3u);
    EXPECT_EQ(run.Lines, Lines{"state=not running"});
    EXPECT_FALSE(NamedMutexExists(InstanceMutex)) << "/status started the program";

    App first = Start();
    HWND main = WaitMainWindow(first);
    ASSERT_NE(main, nullptr);
    run = Script({"/status"});
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_EQ(run.Lines, Lines{"state=idle"});
    // Refused: code 1 and the caption's words.
    struct Refusal {
        Lines Args;
        std::string Why;
    };
    for (const Refusal& r : {Refusal{{"/pause"}, "No countdown is running."},
                             Refusal{{"/resume"}, "No countdown is paused."},
                             Refusal{{"/start", "Nobody"}, "No timer is named Nobody."},
                             Refusal{{"/snooze"}, "The alert window is not shown."},
                             Refusal{{"/dismiss"}, "The alert window is not shown."}}) {
        SCOPED_TRACE(r.Args.front());
        run = Script(r.Args);
        EXPECT_EQ(run.ExitCode, 1u);
        EXPECT_EQ(run.Lines, Lines{r.Why});
    }
    EXPECT_TRUE(CaptionBecomes(main, "The alert window is not shown."));

    // One switch starts, pauses and resumes.
    run = Script({"/toggle"});
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_EQ(run.Lines, Lines{});
    ASSERT_TRUE(StatusEnds(main, "Eggs", " Minutes Left.)"));
    run = Script({"/status"});
    EXPECT_EQ(run.ExitCode, 0u);
    ASSERT_EQ(run.Lines.size(), 4u) << ::testing::PrintToString(run.Lines);
    EXPECT_EQ(run.Lines[0], "state=running");
    EXPECT_EQ(run.Lines[1], "next=Eggs");
    const int runningLeft = std::atoi(run.Lines[2].c_str() + 5);
    EXPECT_EQ(run.Lines[2].rfind("left=", 0), 0u);
    EXPECT_TRUE(runningLeft >= 1 && runningLeft <= 20) << run.Lines[2];
    EXPECT_TRUE(std::regex_match(run.Lines[3], std::regex("due=[0-2][0-9]:[0-5][0-9]"))) << run.Lines[3];

    EXPECT_EQ(Script({"/toggle"}).ExitCode, 0u);
    ASSERT_TRUE(StatusEnds(main, "Eggs", " Minutes Left, paused.)"));
    run = Script({"/status"});
    EXPECT_EQ(run.ExitCode, 0u);
    ASSERT_EQ(run.Lines.size(), 4u) << ::testing::PrintToString(run.Lines);
    EXPECT_EQ(run.Lines[0], "state=paused");
    EXPECT_EQ(run.Lines[1], "next=Eggs");
    // Paused, the count stands still: the minutes left are the caption's.
    EXPECT_EQ("Dinglet - Eggs (" + run.Lines[2].substr(5) + " Minutes Left, paused.)", WindowText(main));
    EXPECT_TRUE(std::regex_match(run.Lines[3], std::regex("due=[0-2][0-9]:[0-5][0-9]"))) << run.Lines[3];
    EXPECT_EQ(Script({"/pause"}).Lines, Lines{"The countdown is already paused."});

    EXPECT_EQ(Script({"/toggle"}).ExitCode, 0u);
    ASSERT_TRUE(StatusEnds(main, "Eggs", " Minutes Left.)"));
    EXPECT_EQ(Script({"/start"}).ExitCode, 1u);
    EXPECT_EQ(Script({"/cancel"}).ExitCode, 0u);
    ASSERT_TRUE(CaptionBecomes(main, "Dinglet"));

    run = Script({"/quit"});
    EXPECT_EQ(run.ExitCode, 0u);
    DWORD code = 999;
    EXPECT_TRUE(first.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
}

// /snooze and /dismiss press the alert window's buttons: the window goes, and a snooze brings it
// back; with the window gone both are refused.
TEST_F(CommandLineE2E, SnoozeAndDismissPressTheAlertWindowsButtons)
{
    StoreSettings({{"Tea", "1", "C:\\none.wav", "Tea is ready", false, true}},
                  {{"MinimizeOnTimerStart", "false"}, {"SnoozeMinutes", "10"}});
    App first = Start({"/start"});
    HWND main = MainWindowOf(first);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(WaitFor([&] { return AlertLines(first) == std::vector<std::string>{"Tea is ready"}; }, 6 * Minute));

    EXPECT_EQ(Script({"/snooze"}).ExitCode, 0u);
    EXPECT_TRUE(WaitFor([&] { return AlertLines(first).empty(); })) << "the alert window stayed up";
    EXPECT_EQ(Script({"/dismiss"}).ExitCode, 1u) << "pressed Close on a window out of sight";
    // Back after the snooze with its line kept and the timer's text again.
    ASSERT_TRUE(WaitFor([&] {
        return AlertLines(first) == std::vector<std::string>{"Tea is ready", "Tea is ready"};
    }, 15 * Minute));

    EXPECT_EQ(Script({"/dismiss"}).ExitCode, 0u);
    EXPECT_TRUE(WaitFor([&] { return AlertLines(first).empty(); })) << "the alert window stayed up";
    // Closed, not hidden: no snooze brings its lines back.
    Sleep(3 * Minute);
    EXPECT_TRUE(AlertLines(first).empty());
    EXPECT_EQ(Script({"/snooze"}).ExitCode, 1u);
    EXPECT_TRUE(QuitCleanly(first, main));
}

TEST_F(CommandLineE2E, AFirstStartCarriesOutItsSwitchAndQuitAsksWhileRunning)
{
    App first = Start({"/start"});
    HWND main = MainWindowOf(first);
    ASSERT_NE(main, nullptr);
    // Both active timers: Eggs is due first.
    ASSERT_TRUE(CaptionBecomes(main, "Dinglet - Eggs (20 Minutes Left.)"));

    Second({"/quit"});
    HWND box = WaitMessageBox(first, "Dinglets are Running");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ClickButton(box, "&No"));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(WindowText(main).rfind("Dinglet - Eggs (", 0), 0u) << "No stopped the countdown";
    Second({"/cancel"});
    ASSERT_TRUE(CaptionBecomes(main, "Dinglet"));
    EXPECT_TRUE(QuitCleanly(first, main));
}

TEST_F(CommandLineE2E, TrayStartsHiddenWithTheIconAndShowBringsItBack)
{
    App first = Start({"/tray"});
    ASSERT_TRUE(WaitFor([&] { return NamedMutexExists(InstanceMutex); }));
    ASSERT_TRUE(WaitFor([] { return TrayIconWindow() != nullptr; })) << "no icon in the notification area";
    HWND main = MainWindowOf(first);
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(IsWindowVisible(main));
    for (HWND w : first.Windows(true))
        ADD_FAILURE() << "a window or taskbar button showed: " << ClassName(w) << " \"" << WindowText(w) << "\"";

    Second({"/show"});
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }));
    EXPECT_TRUE(QuitCleanly(first, main));
}

// A switch it does not know, a word that is no switch, or a switch and its name given as one
// word: the line cannot be read, so it exits 2 with why, and nothing starts. A first start
// leaves nothing running; a second start's reason shows in the running copy's caption too.
TEST_F(CommandLineE2E, AnUnreadableLineExitsTwoAndStartsNothing)
{
    using Lines = std::vector<std::string>;
    struct Case {
        Lines args;
        std::string why;
    };
    const Case cases[] = {
        {{"/bogus"}, "Unknown switch: /bogus."},
        {{"-start"}, "Not a switch: \"-start\"."},
        {{"/start nosuch"}, "Not a switch: \"/start nosuch\"."},
        {{"/tray", "/start", "Tea", "/bogus"}, "Unknown switch: /bogus."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " as a first start");
        App bad = Start(c.args);
        DWORD code = 999;
        if (!bad.WaitExit(10000, &code)) {
            ADD_FAILURE() << "a first start with a line it cannot read stayed running";
            continue; // and is ended with its App
        }
        EXPECT_EQ(code, 2u);
        const ScriptRun run = Script(c.args);
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.ExitCode, 2u);
        EXPECT_EQ(run.Lines, Lines{c.why});
        EXPECT_FALSE(NamedMutexExists(InstanceMutex)) << "left a program running";
        EXPECT_EQ(TrayIconWindow(), nullptr);
    }
    EXPECT_FALSE(reg::ReadString(HKEY_CURRENT_USER, SettingsKey, CountdownStateValue)) << "a countdown ran";

    App first = Start();
    HWND main = WaitMainWindow(first);
    ASSERT_NE(main, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " as a second start");
        const ScriptRun run = Script(c.args);
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.ExitCode, 2u);
        EXPECT_EQ(run.Lines, Lines{c.why});
        EXPECT_TRUE(CaptionBecomes(main, c.why)) << WindowText(main);
        EXPECT_TRUE(CaptionBecomes(main, "Dinglet", 10000)) << "something started: " << WindowText(main);
        EXPECT_TRUE(IsWindowVisible(main)) << "a /tray in a line it cannot read hid the window";
    }
    EXPECT_TRUE(QuitCleanly(first, main));
}

// Every switch of a line, in order, as one batch: a second start's answer is its first refusal,
// and nothing behind that is carried out.
TEST_F(CommandLineE2E, ASecondStartsSwitchesRunInOrderUpToTheFirstRefusal)
{
    using Lines = std::vector<std::string>;
    App first = Start();
    HWND main = WaitMainWindow(first);
    ASSERT_NE(main, nullptr);

    ScriptRun run = Script({"/start", "Tea", "/pause"});
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_EQ(run.Lines, Lines{});
    EXPECT_TRUE(CaptionBecomes(main, "Dinglet - Tea (30 Minutes Left, paused.)")) << WindowText(main);
    run = Script({"/pause", "/cancel"});
    EXPECT_EQ(run.ExitCode, 1u) << "the pause after a pause was not refused";
    EXPECT_EQ(run.Lines, Lines{"The countdown is already paused."});
    EXPECT_TRUE(CaptionBecomes(main, "Dinglet - Tea (30 Minutes Left, paused.)", 10000))
        << "the cancel behind the refusal was carried out: " << WindowText(main);

    Second({"/resume"});
    ASSERT_TRUE(StatusEnds(main, "Tea", " Minutes Left.)"));
    run = Script({"/pause", "/cancel"});
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_EQ(run.Lines, Lines{});
    EXPECT_TRUE(CaptionBecomes(main, "Dinglet")) << WindowText(main);

    // Eggs starts, then Tea beside it on its own while Eggs goes on; the stop of no timer is
    // refused, so the cancel behind it is not carried out.
    run = Script({"/start", "Eggs", "/start", "Tea", "/stop", "Nobody", "/cancel"});
    EXPECT_EQ(run.ExitCode, 1u);
    EXPECT_EQ(run.Lines, Lines{"No timer is named Nobody."});
    EXPECT_TRUE(CaptionBecomes(main, "No timer is named Nobody."));
    EXPECT_TRUE(StatusEnds(main, "Eggs", " Minutes Left.)", 10000)) << WindowText(main);
    run = Script({"/status"});
    EXPECT_NE(std::find(run.Lines.begin(), run.Lines.end(), "timer=Tea"), run.Lines.end())
        << "Tea went on beside Eggs: " << ::testing::PrintToString(run.Lines);
    Second({"/cancel"});
    EXPECT_TRUE(CaptionBecomes(main, "Dinglet"));
    EXPECT_TRUE(QuitCleanly(first, main));
}

TEST_F(CommandLineE2E, MalformedCommandDataChangesNothing)
{
    App first = Start();
    HWND main = WaitMainWindow(first);
    ASSERT_NE(main, nullptr);
    const std::string line = "Dinglets.exe /start";
    const std::string whole(line.c_str(), line.size() + 1);

    EXPECT_EQ(SendData(main, CommandLineId + 1, whole), FALSE);          // another identifier
    EXPECT_EQ(SendData(main, CommandLineId, whole.substr(0, 15)), FALSE); // cut short
    EXPECT_EQ(SendData(main, CommandLineId, line), FALSE);                // no terminator
    EXPECT_EQ(SendData(main, CommandLineId, std::string()), FALSE);       // nothing
    Sleep(2 * Minute);
    EXPECT_EQ(WindowText(main), "Dinglet");
    EXPECT_TRUE(first.Running());

    // The same channel with a well-formed line is heard.
    EXPECT_EQ(SendData(main, CommandLineId, whole), TRUE);
    EXPECT_TRUE(CaptionBecomes(main, "Dinglet - Eggs (20 Minutes Left.)"));
    Second({"/cancel"});
    EXPECT_TRUE(CaptionBecomes(main, "Dinglet"));
    EXPECT_TRUE(QuitCleanly(first, main));
}

TEST_F(CommandLineE2E, APausedCountdownStandsStillThenFiresOnTimeAfterResume)
{
    App first = Start();
    HWND main = WaitMainWindow(first);
    ASSERT_NE(main, nullptr);
    DingletWindow w(main);
    ASSERT_TRUE(w.Complete());
    Click(w.Start);
    ASSERT_TRUE(StatusEnds(main, "Eggs", " Minutes Left.)"));
    // Pause/Break in the window pauses, as the menu does.
    PostKey(w.Start, VK_PAUSE);
    ASSERT_TRUE(StatusEnds(main, "Eggs", " Minutes Left, paused.)"));
    const std::string paused = WindowText(main);
    Sleep(5 * Minute);
    EXPECT_EQ(WindowText(main), paused);
    EXPECT_TRUE(AlertLines(first).empty());
    EXPECT_TRUE(IsWindowEnabled(w.Cancel));
    EXPECT_FALSE(IsWindowEnabled(w.Start));

    PostKey(w.Cancel, VK_PAUSE);
    ASSERT_TRUE(StatusEnds(main, "Eggs", " Minutes Left.)"));
    ASSERT_TRUE(CaptionBecomes(main, "Dinglet - Eggs (1 Minute Left.)", 25 * Minute));
    EXPECT_TRUE(WaitFor([&] { return AlertLines(first) == std::vector<std::string>{"Eggs"}; }, 3 * Minute));
    Click(w.Cancel);
    EXPECT_TRUE(QuitCleanly(first, main));
}

TEST_F(CommandLineE2E, SnoozeHidesTheAlertAndBringsItBackWithTheTimerAgain)
{
    // The test's HOME (set by the build) sends Wine's sound output into this file.
    const SoundSink soundSink;
    const char* const sink = soundSink.Path();
    ASSERT_TRUE(*sink) << "no sound sink: run it through ctest";
    const std::string wave = scratch / "gong.wav";
    WriteWave(wave, 300);
    // When the sound output was last written to; zero while there is none.
    auto played = [&] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!GetFileAttributesExA(sink, GetFileExInfoStandard, &data) || data.nFileSizeLow == 0)
            return ULONGLONG{0};
        return (ULONGLONG{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    };
    App first = Start();
    HWND main = WaitMainWindow(first);
    ASSERT_NE(main, nullptr);
    DingletWindow w(main);
    ASSERT_TRUE(w.Complete());
    OpenEverySheet(main);
    HWND snoozeEdit = ControlRightOf(w.Options.Sheet, "Snooze minutes:", "Edit");
    ASSERT_NE(snoozeEdit, nullptr);
    EXPECT_EQ(WindowText(snoozeEdit), "5");
    Type(snoozeEdit, "1");
    // The sound plays and, as asked, the text is shown too, each time the timer sounds.
    w.SetOption("Always Show Dinglet Text", true);
    Type(w.Basic.Sound, wave);
    Type(w.Basic.Text, "Tea time");
    Type(w.Basic.Minutes, "1");
    Second({"/start", "tea"});
    ASSERT_TRUE(WaitFor([&] { return AlertLines(first) == std::vector<std::string>{"Tea time"}; }, 4 * Minute));
    // Tea alone was counted, so its firing ended the countdown.
    EXPECT_TRUE(CaptionBecomes(main, "Dinglet"));
    ASSERT_TRUE(WaitFor([&] { return played() > 0; })) << "nothing reached the sound output";
    Sleep(Minute); // the output settles once the sound has ended
    const ULONGLONG firstSound = played();

    HWND alert = nullptr;
    for (HWND h : first.Windows(true))
        if (ClassName(h) == AlertClass)
            alert = h;
    ASSERT_NE(alert, nullptr);
    HWND snooze = FindChild(alert, "Button", "&Snooze");
    ASSERT_NE(snooze, nullptr);
    Click(snooze);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(alert); }));
    // Back after the snooze's minute, with its line kept, and the timer's sound and text again.
    EXPECT_TRUE(
        WaitFor([&] { return AlertLines(first) == std::vector<std::string>{"Tea time", "Tea time"}; }, 4 * Minute));
    EXPECT_TRUE(WaitFor([&] { return played() > firstSound; })) << "the sound did not come back";
    EXPECT_TRUE(WaitFor([] { return StoredHas("SnoozeMinutes", "1"); }));
    ASSERT_TRUE(ClickButton(alert, "&Close"));
    EXPECT_TRUE(QuitCleanly(first, main));
}

// ---- a first start's switch, start-up's order, and switches that come while it is starting ----

namespace {

const char* const OfferCaption = "Dinglet";

class FirstStartE2E : public CommandLineE2E {
protected:
    static std::optional<std::string> StoredCountdown()
    {
        return reg::ReadString(HKEY_CURRENT_USER, SettingsKey, CountdownStateValue);
    }
    // A run killed during a countdown of both timers (paused, when asked), which the next start
    // offers to continue.
    void KeepACountdown(bool paused)
    {
        App run = Start({"/start"});
        HWND main = MainWindowOf(run);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(StatusEnds(main, "Eggs", " Minutes Left.)"));
        if (paused) {
            Second({"/pause"});
            ASSERT_TRUE(StatusEnds(main, "Eggs", " Minutes Left, paused.)"));
        }
        // The stored state's seventh word is its paused flag.
        ASSERT_TRUE(WaitFor([&] {
            std::istringstream words(StoredCountdown().value_or(""));
            const std::vector<std::string> state{std::istream_iterator<std::string>(words), {}};
            return state.size() > 6 && state[6] == (paused ? "1" : "0");
        })) << StoredCountdown().value_or("<none>");
        run.Kill();
        ASSERT_TRUE(run.WaitExit(10000));
        ASSERT_TRUE(StoredCountdown().has_value());
    }
    // A start that meets a countdown a killed run kept, with the question open; second starts
    // hand their switches over meanwhile.
    App StartAtTheOffer(HWND& box, const std::vector<std::string>& args = {},
                        const std::vector<std::vector<std::string>>& handedOver = {})
    {
        KeepACountdown(false);
        App app = Start(args);
        box = WaitMessageBox(app, OfferCaption);
        EXPECT_NE(box, nullptr) << "nothing was offered";
        for (const std::vector<std::string>& switches : handedOver)
            Second(switches);
        return app;
    }
    // The offer of the kept countdown, answered; false when none came.
    bool AnswerOffer(const App& app, const char* button)
    {
        HWND box = WaitMessageBox(app, OfferCaption);
        if (!box)
            return false;
        EXPECT_NE(ReadMessageBox(box).Text.find("Continue it?"), std::string::npos) << ReadMessageBox(box).Text;
        EXPECT_TRUE(ClickButton(box, button));
        return WaitFor([&] { return !IsWindow(box); });
    }
};

} // namespace

// Each switch of a first start with nothing kept: the refusals say why in the caption and go,
// /show shows the window, /quit ends the program.
TEST_F(FirstStartE2E, EachSwitchOfAFirstStartIsCarriedOutOrRefused)
{
    struct Case {
        std::vector<std::string> args;
        const char* refusal; // shown in the caption, or null
    };
    const Case cases[] = {
        {{"/pause"}, "No countdown is running."},
        {{"/resume"}, "No countdown is paused."},
        {{"/cancel"}, "No countdown is running."},
        {{"/start", "Nobody"}, "No timer is named Nobody."},
        {{"/show"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        App first = Start(c.args);
        HWND main = MainWindowOf(first);
        ASSERT_NE(main, nullptr);
        if (c.refusal) {
            EXPECT_TRUE(CaptionBecomes(main, c.refusal));
        }
        EXPECT_TRUE(CaptionBecomes(main, "Dinglet", 10000));
        EXPECT_TRUE(IsWindowVisible(main));
        EXPECT_FALSE(StoredCountdown()) << "no countdown ran";
        EXPECT_TRUE(QuitCleanly(first, main));
    }

    App quitting = Start({"/quit"});
    DWORD code = 999;
    EXPECT_TRUE(quitting.WaitExit(10000, &code)) << "/quit did not end the program";
    EXPECT_EQ(code, 0u);
}

// /tray anywhere on a first start's line starts hidden, and the other switches are carried out
// too: a log-on shortcut that starts the tea timer in the notification area.
TEST_F(FirstStartE2E, AFirstStartCarriesOutEverySwitchAndTrayAnywhereHides)
{
    struct Case {
        std::vector<std::string> args;
        const char* timer; // the next one of the countdown
        const char* end;   // of its status
    };
    const Case cases[] = {
        {{"/tray", "/start", "Tea"}, "Tea", " Minutes Left.)"},
        {{"/start", "/tray"}, "Eggs", " Minutes Left.)"},
        {{"/start", "Eggs", "/pause", "/tray"}, "Eggs", "(20 Minutes Left, paused.)"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        App first = Start(c.args);
        HWND main = MainWindowOf(first);
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(StatusEnds(main, c.timer, c.end)) << WindowText(main);
        EXPECT_TRUE(WaitFor([] { return TrayIconWindow() != nullptr; })) << "no icon in the notification area";
        EXPECT_FALSE(IsWindowVisible(main)) << "the window showed";
        for (HWND w : first.Windows(true))
            ADD_FAILURE() << "a window or taskbar button showed: " << ClassName(w) << " \"" << WindowText(w) << "\"";
        Second({"/cancel"});
        EXPECT_TRUE(CaptionBecomes(main, "Dinglet"));
        Second({"/show"});
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(main) != FALSE; }));
        EXPECT_TRUE(QuitCleanly(first, main));
    }
}

// A first start with a switch meets a kept countdown: the question comes first, and the switch
// is carried out on what the answer left; no switch throws the kept countdown away unasked.
TEST_F(FirstStartE2E, TheSwitchIsCarriedOutAfterTheKeptCountdownIsAnswered)
{
    struct Case {
        std::vector<std::string> args;
        bool keptPaused;
        const char* answer;
        const char* caption; // the whole caption, or the end of the status of Eggs
        bool whole, shown;
    };
    const Case cases[] = {
        {{"/resume"}, true, "&Yes", " Minutes Left.)", false, true},
        {{"/start"}, false, "&No", "Dinglet - Eggs (20 Minutes Left.)", true, true},
        {{"/pause"}, false, "&Yes", " Minutes Left, paused.)", false, true},
        {{"/cancel"}, false, "&Yes", "Dinglet", true, true},
        {{"/start", "tea"}, false, "&Yes", " Minutes Left.)", false, true}, // already running: refused
        {{"/tray"}, false, "&Yes", " Minutes Left.)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.answer);
        KeepACountdown(c.keptPaused);
        if (HasFatalFailure())
            return;
        App first = Start(c.args);
        ASSERT_TRUE(AnswerOffer(first, c.answer)) << "nothing was offered";
        HWND main = MainWindowOf(first);
        ASSERT_NE(main, nullptr);
        if (c.whole) {
            EXPECT_TRUE(CaptionBecomes(main, c.caption)) << WindowText(main);
        } else {
            EXPECT_TRUE(StatusEnds(main, "Eggs", c.caption, 10000)) << WindowText(main);
        }
        EXPECT_EQ(IsWindowVisible(main) != FALSE, c.shown);
        if (std::string(c.caption) == "Dinglet") {
            EXPECT_TRUE(WaitFor([] { return !StoredCountdown(); })) << "a cancelled countdown is not kept";
        }
        // Refused where the switch has cancelled it already.
        Second({"/cancel"}, std::string(c.caption) == "Dinglet" ? 1 : 0);
        ASSERT_TRUE(CaptionBecomes(main, "Dinglet"));
        EXPECT_TRUE(QuitCleanly(first, main));
    }
}

// A /tray start asks at once, with nothing of its own shown but the question, in front; the
// window stays in the notification area, and what is stored was loaded, not taken from a sheet
// that was never shown.
TEST_F(FirstStartE2E, ATrayStartAsksAtOnceWithTheQuestionInFront)
{
    HWND box = nullptr;
    App first = StartAtTheOffer(box, {"/tray"});
    ASSERT_NE(box, nullptr);
    HWND main = MainWindowOf(first);
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(first.Windows(true), std::vector<HWND>{box}) << "something but the question showed";
    EXPECT_EQ(GetForegroundWindow(), box);
    ASSERT_TRUE(ClickButton(box, "&No"));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(WindowText(main), "Dinglet");
    EXPECT_TRUE(WaitFor([] { return !StoredCountdown(); })) << "a declined countdown is not offered again";

    EXPECT_TRUE(QuitCleanly(first, main));
    EXPECT_TRUE(StoredHas("Minutes_0", "30")) << Stored();
    EXPECT_TRUE(StoredHas("Sound_0", "C:\\none.wav")) << Stored();
}

// A second start while the first is still starting hands its switch over: before the first has
// a main window (its "/?" box open), and while its start-up question is open, where the switch
// waits for the answer rather than running inside the question.
TEST_F(FirstStartE2E, ASecondStartDuringTheFirstsStartUpHandsItsSwitchOver)
{
    {
        App first = Start({"/?"});
        HWND help = WaitMessageBox(first, "Command Line Parameters");
        ASSERT_NE(help, nullptr);
        App second = Start({"/start", "tea"});
        Sleep(1000);
        ASSERT_TRUE(ClickButton(help, "OK"));
        DWORD code = 999;
        ASSERT_TRUE(second.WaitExit(10000, &code));
        EXPECT_EQ(code, 0u);
        HWND main = MainWindowOf(first);
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(CaptionBecomes(main, "Dinglet - Tea (30 Minutes Left.)")) << WindowText(main);
        Second({"/cancel"});
        ASSERT_TRUE(CaptionBecomes(main, "Dinglet"));
        EXPECT_TRUE(QuitCleanly(first, main));
    }

    HWND box = nullptr;
    App first = StartAtTheOffer(box, {}, {{"/start", "tea"}});
    ASSERT_NE(box, nullptr);
    HWND main = MainWindowOf(first);
    ASSERT_NE(main, nullptr);
    Sleep(2 * Minute);
    EXPECT_EQ(WindowText(main), "Dinglet") << "carried out while the question was open";
    ASSERT_TRUE(ClickButton(box, "&No"));
    EXPECT_TRUE(CaptionBecomes(main, "Dinglet - Tea (30 Minutes Left.)")) << WindowText(main);
    Second({"/cancel"});
    ASSERT_TRUE(CaptionBecomes(main, "Dinglet"));
    EXPECT_TRUE(QuitCleanly(first, main));
}

// While the start-up question is open there is no state to tell yet: /status says so, and a
// script waiting for an idle Dinglets waits on; after the answer it tells the state.
TEST_F(FirstStartE2E, StatusSaysStartingWhileTheQuestionIsOpen)
{
    HWND box = nullptr;
    App first = StartAtTheOffer(box);
    ASSERT_NE(box, nullptr);
    ScriptRun run = Script({"/status"});
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_EQ(run.Lines, std::vector<std::string>{"state=starting"});
    ASSERT_TRUE(ClickButton(box, "&No"));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    run = Script({"/status"});
    EXPECT_EQ(run.ExitCode, 0u);
    EXPECT_EQ(run.Lines, std::vector<std::string>{"state=idle"});
    HWND main = MainWindowOf(first);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(QuitCleanly(first, main));
}

// A quit that ends the program ends the batch: a /start behind it is not carried out (it would
// start a countdown during the close, kept and offered at the next start). A quit answered No
// ends nothing: the switch behind it is carried out.
TEST_F(FirstStartE2E, AQuitEndsTheBatchUnlessItIsAnsweredNo)
{
    {
        HWND box = nullptr;
        App first = StartAtTheOffer(box, {}, {{"/quit"}, {"/start"}});
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(ClickButton(box, "&No"));
        DWORD code = 999;
        EXPECT_TRUE(first.WaitExit(10000, &code)) << "the quit was not carried out";
        EXPECT_EQ(code, 0u);
        EXPECT_FALSE(StoredCountdown()) << "a countdown was started behind the quit";
    }

    HWND box = nullptr;
    App first = StartAtTheOffer(box, {}, {{"/quit"}, {"/cancel"}});
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ClickButton(box, "&Yes"));
    HWND question = WaitMessageBox(first, "Dinglets are Running");
    ASSERT_NE(question, nullptr) << "the quit did not ask during the countdown taken up";
    ASSERT_TRUE(ClickButton(question, "&No"));
    HWND main = MainWindowOf(first);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(CaptionBecomes(main, "Dinglet")) << "the /cancel behind the quit answered No was not carried out";
    EXPECT_TRUE(first.Running());
    EXPECT_TRUE(QuitCleanly(first, main));
}

namespace {

// Where the main window is when a switch arrives: up, in the notification area, or minimised.
enum class Place { Shown, Tray, Minimised };
const char* const PlaceNames[] = {"shown", "in the notification area", "minimised"};

// What the user sees of the program.
struct Sight {
    bool MainVisible = false;
    bool Minimised = false; // the application's window, which carries the taskbar button
    bool Icon = false;
    std::vector<std::string> Taskbar;
    bool operator==(const Sight&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Sight& s)
{
    os << "{main " << (s.MainVisible ? "shown" : "hidden") << (s.Minimised ? ", minimised" : "") << ", icon "
       << (s.Icon ? "up" : "none") << ", taskbar [";
    for (const std::string& t : s.Taskbar)
        os << '"' << t << "\" ";
    return os << "]}";
}

// The window up with the application's taskbar button; in the notification area, with the icon
// and no button (the application's window stays minimised there, for a second start to restore).
const Sight WindowUp{true, false, false, {MainCaption}};
const Sight InTray{false, true, true, {}};

// A first run's window, the Basic timer at 3 minutes with a text and a sound that cannot play,
// "Minimize On Timer Start" on as it is by default.
class SwitchSightE2E : public CommandLineE2E {
protected:
    static Sight Seen(const App& app, HWND main)
    {
        return {IsWindowVisible(main) != FALSE, IsIconic(ApplicationWindowOf(app)) != FALSE,
                TrayIconWindow() != nullptr, TaskbarTitles(app)};
    }
    static HWND ApplicationWindowOf(const App& app)
    {
        for (HWND w : app.Windows(false))
            if (ClassName(w) == ApplicationClass)
                return w;
        return nullptr;
    }
    // Takes the window from where it is up to its place as a user does: the window's minimise box,
    // or "minimise all windows" from outside.
    static void MoveTo(const App& app, HWND main, Place place)
    {
        if (place == Place::Tray)
            PostMessageA(main, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        if (place == Place::Minimised)
            ShowWindow(main, SW_MINIMIZE);
        if (place == Place::Tray) {
            ASSERT_TRUE(WaitFor([&] { return Seen(app, main) == InTray; })) << Seen(app, main);
        } else if (place == Place::Shown) {
            ASSERT_TRUE(WaitFor([&] { return Seen(app, main) == WindowUp; })) << Seen(app, main);
        } else {
            ASSERT_TRUE(WaitFor([&] { return IsIconic(main) != FALSE; })) << Seen(app, main);
        }
    }
};

// Stands for the program the user works in while a script or a hotkey gives the switch: a window
// with a thread of its own that answers its messages, as a program does.
class OtherProgram {
public:
    OtherProgram()
    {
        thread_ = std::thread([this] {
            HWND window = CreateWindowExA(0, "STATIC", "Another program", WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10,
                                          200, 100, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
            window_.store(window);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0)
                DispatchMessageA(&msg);
            DestroyWindow(window);
        });
        WaitFor([&] { return window_.load() != nullptr; });
    }
    ~OtherProgram()
    {
        PostThreadMessageA(GetWindowThreadProcessId(window_.load(), nullptr), WM_QUIT, 0, 0);
        thread_.join();
    }
    HWND Handle() const { return window_.load(); }

private:
    std::atomic<HWND> window_{nullptr};
    std::thread thread_;
};

} // namespace

// A switch from a second start does what the window's own buttons and menus do, wherever the
// window is: a countdown it starts goes into the notification area with its icon and shows its
// alert, the application's button never stands alone, and only /show takes the foreground.
TEST_F(SwitchSightE2E, EachSwitchInEachPlaceLooksAsTheButtonDoes)
{
    enum class Before { Idle, Running, Paused };
    struct Case {
        std::vector<std::string> Args;
        Before Countdown;
        bool Fires;
    };
    const Case cases[] = {
        {{"/start"}, Before::Idle, true},   {{"/start", "basic"}, Before::Idle, true},
        {{"/resume"}, Before::Paused, false}, {{"/cancel"}, Before::Running, false},
        {{"/pause"}, Before::Idle, false}, // refused: it only says why, in the caption
        {{"/show"}, Before::Idle, false},
    };
    for (const Case& c : cases) {
        for (Place place : {Place::Shown, Place::Tray, Place::Minimised}) {
            const std::string name = c.Args.front() + " " + PlaceNames[static_cast<int>(place)];
            SCOPED_TRACE(name);
            // A countdown started before the switch must not end during it, and leaves the window up
            // for the move to its place: a restore's late focus events would blur what the switch did.
            const std::vector<std::pair<std::string, std::string>> keepUp = {{"MinimizeOnTimerStart", "false"}};
            StoreSettings({{"Basic", c.Fires ? "3" : "300", "C:\\none.wav", "Time is up", false, true}},
                          c.Countdown == Before::Idle ? decltype(keepUp){} : keepUp);
            // The case before was ended without a word: its countdown must not be offered.
            reg::DeleteValue(HKEY_CURRENT_USER, SettingsKey, CountdownStateValue);
            App first = Start();
            HWND main = WaitMainWindow(first);
            ASSERT_NE(main, nullptr);
            if (c.Countdown != Before::Idle) {
                DingletWindow w(main);
                Click(w.Start);
                ASSERT_TRUE(StatusEnds(main, "Basic", " Left.)"));
                if (c.Countdown == Before::Paused) {
                    Second({"/pause"});
                    ASSERT_TRUE(StatusEnds(main, "Basic", " Left, paused.)"));
                }
            }
            MoveTo(first, main, place);
            ASSERT_FALSE(HasFatalFailure());

            const OtherProgram other;
            // The system hands the foreground over in its own time (under wine32 it is not yet
            // there when the call returns): ask until it has, as a user clicks until it shows.
            ASSERT_TRUE(WaitFor([&] {
                SetForegroundWindow(other.Handle());
                return GetForegroundWindow() == other.Handle();
            })) << "the other program never came to the front: " << ClassName(GetForegroundWindow());
            const Sight before = Seen(first, main);
            Second(c.Args, c.Args.front() == "/pause" ? 1 : 0);
            const bool show = c.Args.front() == "/show";
            const bool starts = c.Args.front() == "/start";
            if (starts || c.Args.front() == "/resume") {
                EXPECT_TRUE(StatusEnds(main, "Basic", " Left.)"));
            } else if (c.Args.front() == "/cancel") {
                EXPECT_TRUE(CaptionBecomes(main, MainCaption));
            } else if (c.Args.front() == "/pause") {
                EXPECT_TRUE(CaptionBecomes(main, "No countdown is running."));
            }
            // A switch that does not move the window leaves it where it was.
            const Sight expected = show ? WindowUp : starts ? InTray : before;
            EXPECT_TRUE(WaitFor([&] { return Seen(first, main) == expected; }, 3000))
                << "before " << before << ", now " << Seen(first, main) << ", expected " << expected;
            if (show) {
                EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == main && !IsIconic(main); }))
                    << "not brought to the front: " << ClassName(GetForegroundWindow()) << " \""
                    << WindowText(GetForegroundWindow()) << "\"" << (IsIconic(main) ? ", minimised" : "");
            } else if (!c.Fires || AlertLines(first).empty()) {
                const HWND front = GetForegroundWindow();
                EXPECT_EQ(front, other.Handle())
                    << "the switch took the foreground: " << ClassName(front) << " \"" << WindowText(front) << "\"";
            }
            if (c.Fires) {
                EXPECT_TRUE(WaitFor([&] { return AlertLines(first) == std::vector<std::string>{"Time is up"}; },
                                    8 * Minute))
                    << "no alert window in sight";
                EXPECT_EQ(Seen(first, main), InTray) << "after the alarm";
            }
            first.Kill();
            ASSERT_TRUE(WaitFor([] { return !NamedMutexExists(InstanceMutex); }));
        }
    }
}


// Two starts a few milliseconds apart, the second with or without a switch: whichever of them
// takes the instance, one Dinglets is left, up where its switches put it, with the switch carried
// out; the other has left with 0. Tried many times, since the fault lies in the moments between.
TEST_F(SwitchSightE2E, TwoStartsAtOnceLeaveOneDingletsUpWithTheSwitchCarriedOut)
{
    struct Case {
        std::vector<std::string> First, Second;
        bool Counts; // the switch starts the 30-minute countdown, which goes into the notification area
    };
    const Case cases[] = {
        {{}, {}, false},
        {{}, {"/start"}, true},
        {{"/tray"}, {"/start"}, true},
    };
    StoreSettings({{"Basic", "30", "C:\\none.wav", "Time is up", false, true}});
    for (const Case& c : cases) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const std::string name = (c.First.empty() ? "plain" : c.First.front()) + " then " +
                                     (c.Second.empty() ? "plain" : c.Second.front()) + ", try " +
                                     std::to_string(attempt + 1);
            SCOPED_TRACE(name);
            reg::DeleteValue(HKEY_CURRENT_USER, SettingsKey, CountdownStateValue);
            std::vector<App> starts = StartAtOnce({c.First, c.Second});
            int left = -1;
            ASSERT_TRUE(WaitFor([&] {
                left = !starts[0].Running() ? 0 : !starts[1].Running() ? 1 : -1;
                return left >= 0;
            })) << "neither start left";
            DWORD code = 999;
            EXPECT_TRUE(starts[left].WaitExit(0, &code));
            EXPECT_EQ(code, 0u);
            App& kept = starts[1 - left];
            HWND main = MainWindowOf(kept);
            ASSERT_NE(main, nullptr) << "the start left running has no main window";
            // A countdown goes into the notification area; a plain start behind it brings the
            // window back, as a plain second start always does.
            auto up = [&] {
                const Sight seen = Seen(kept, main);
                const std::string caption = WindowText(main);
                if (!c.Counts)
                    return seen == WindowUp && caption == MainCaption;
                return (seen == InTray || seen == WindowUp) && caption.rfind("Dinglet - Basic (", 0) == 0;
            };
            EXPECT_TRUE(WaitFor(up)) << "start " << (1 - left) + 1 << " was left: " << Seen(kept, main) << " \""
                                     << WindowText(main) << "\"";
            // And it stays so: what a start still has to do (the switch, a late restore) is done.
            Sleep(Minute);
            EXPECT_TRUE(up()) << "start " << (1 - left) + 1 << " then went to: " << Seen(kept, main) << " \""
                              << WindowText(main) << "\"";
            EXPECT_TRUE(kept.Running());
            kept.Kill();
            ASSERT_TRUE(WaitFor([] { return !NamedMutexExists(InstanceMutex) && TrayIconWindow() == nullptr; }));
        }
    }
}

// A first start told to count, with "Minimize On Timer Start" on as a first run has it: the
// window goes to the notification area and stays there. The system's own size message for the
// window's first show must not read as a user restoring it after the switch took it away.
TEST_F(SwitchSightE2E, AFirstStartThatCountsStaysInTheNotificationArea)
{
    StoreSettings({{"Basic", "30", "C:\\none.wav", "Time is up", false, true}});
    for (int attempt = 0; attempt < 5; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt + 1));
        reg::DeleteValue(HKEY_CURRENT_USER, SettingsKey, CountdownStateValue);
        App app = Start({"/start"});
        HWND main = MainWindowOf(app);
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(StatusEnds(main, "Basic", " Left.)"));
        EXPECT_TRUE(WaitFor([&] { return Seen(app, main) == InTray; })) << Seen(app, main);
        Sleep(Minute);
        EXPECT_EQ(Seen(app, main), InTray) << "brought back after the start";
        app.Kill();
        ASSERT_TRUE(WaitFor([] { return !NamedMutexExists(InstanceMutex) && TrayIconWindow() == nullptr; }));
    }
}

// Second starts at the same moment each find the running copy, never one another (each has an
// application window of the same class and title): five toggles at once are all taken, and each
// is carried out once, so the countdown they start ends up running, not paused.
TEST_F(CommandLineE2E, SecondStartsAtOnceEachReachTheRunningCopy)
{
    // The first is still starting (its "/?" box open, its main window not made): the second
    // starts wait for it side by side.
    App first = Start({"/?"});
    HWND help = WaitMessageBox(first, "Command Line Parameters");
    ASSERT_NE(help, nullptr);
    std::vector<App> seconds = StartAtOnce(std::vector<std::vector<std::string>>(5, {"/toggle"}));
    Sleep(500);
    ASSERT_TRUE(ClickButton(help, "OK"));
    for (std::size_t n = 0; n < seconds.size(); ++n) {
        DWORD code = 999;
        EXPECT_TRUE(seconds[n].WaitExit(10000, &code)) << "start " << n + 1;
        EXPECT_EQ(code, 0u) << "start " << n + 1;
    }
    HWND main = MainWindowOf(first);
    ASSERT_NE(main, nullptr);
    // Started, paused, resumed, paused, resumed.
    EXPECT_TRUE(StatusEnds(main, "Eggs", " Minutes Left.)")) << WindowText(main);
    const ScriptRun status = Script({"/status"});
    ASSERT_FALSE(status.Lines.empty());
    EXPECT_EQ(status.Lines[0], "state=running");
    first.Kill();
}

// The block an answer's words go to is named by the token the second start sends, and it is the
// other process's: one that is reserved only, read only or too small gets nothing and costs the
// running copy nothing; a block under the sender's process id (the name another process could
// guess) is never written.
TEST_F(CommandLineE2E, TheAnswerGoesOnlyToAUsableBlockUnderTheSentToken)
{
    App first = Start();
    HWND main = WaitMainWindow(first);
    ASSERT_NE(main, nullptr);
    // The window the test's messages come from, as a second start's application window.
    HWND sender = CreateWindowExA(0, "STATIC", "Dinglet", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(sender, nullptr);
    auto status = [&](const std::string& token) {
        const std::string line = "Dinglets.exe /status";
        std::string bytes = line + '\0' + token + '\0';
        COPYDATASTRUCT data{CommandLineId, static_cast<DWORD>(bytes.size()), bytes.data()};
        DWORD_PTR reply = 0;
        return SendMessageTimeoutA(main, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data),
                                   SMTO_ABORTIFHUNG, 5000, &reply) != 0;
    };
    struct Case {
        const char* What;
        std::string Name; // of the block the test makes
        DWORD Protection, Bytes;
        bool Answered;
    };
    const std::string pidName = AnswerBlockPrefix + std::to_string(GetCurrentProcessId());
    const Case cases[] = {
        {"a block under the token", AnswerBlockPrefix + "00112233445566778899aabbccddeeff", PAGE_READWRITE, 4096, true},
        {"reserved only", AnswerBlockPrefix + "0f1e2d3c4b5a69788796a5b4c3d2e1f0", PAGE_READWRITE | SEC_RESERVE, 4096, false},
        {"one byte", AnswerBlockPrefix + "ffeeddccbbaa99887766554433221100", PAGE_READWRITE, 1, false},
        {"read only", AnswerBlockPrefix + "a0a1a2a3a4a5a6a7a8a9aaabacadaeaf", PAGE_READONLY, 4096, false},
        {"under the sender's process id", pidName, PAGE_READWRITE, 4096, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, c.Protection, 0, c.Bytes, c.Name.c_str());
        ASSERT_NE(block, nullptr);
        const std::string token = c.Name == pidName ? "5555aaaa5555aaaa5555aaaa5555aaaa" : c.Name.substr(c.Name.size() - 32);
        EXPECT_TRUE(status(token)) << "the running copy did not answer";
        // What a block the test can read holds: the answer, or nothing at all.
        if (c.Protection == PAGE_READWRITE && c.Bytes == 4096) {
            const char* view = static_cast<const char*>(MapViewOfFile(block, FILE_MAP_READ, 0, 0, 0));
            ASSERT_NE(view, nullptr);
            EXPECT_EQ(std::string(view, strnlen(view, c.Bytes)), c.Answered ? "state=idle\r\n" : "");
            UnmapViewOfFile(view);
        }
        CloseHandle(block);
        EXPECT_TRUE(first.Running()) << "the running copy ended";
        if (!first.Running())
            return;
    }
    DestroyWindow(sender);
    // Still answering a real second start.
    EXPECT_EQ(Script({"/status"}).Lines, std::vector<std::string>{"state=idle"});
    EXPECT_TRUE(QuitCleanly(first, main));
}

// What a start writes to its starter: to a console as wide text, every script as it is, whatever
// the console's code page; to a redirected output as UTF-8. A long answer is cut where a
// character ends.
TEST_F(CommandLineE2E, AnswersReachAConsoleAsTextAndAFileAsUtf8CutWhereACharacterEnds)
{
    App first = Start();
    HWND main = WaitMainWindow(first);
    ASSERT_NE(main, nullptr);
    const std::string name = "Жук 茶";
    for (UINT codePage : {437u, 1252u, 65001u}) {
        SCOPED_TRACE("code page " + std::to_string(codePage));
        const ScriptRun run = RunInConsole(Exe(), {"/start", name},
                                           {{"TEMP", scratch.Path()}, {"TMP", std::nullopt}}, codePage);
        ASSERT_TRUE(run.Ended);
        EXPECT_EQ(run.ExitCode, 1u);
        EXPECT_EQ(run.Lines, std::vector<std::string>{"No timer is named " + name + "."});
    }
    EXPECT_EQ(Script({"/start", name}).Lines, std::vector<std::string>{"No timer is named " + name + "."});

    // Longer than an answer holds, in two-byte characters: cut whole.
    std::string longName;
    for (int n = 0; n < 3000; ++n)
        longName += "Ж";
    const ScriptRun run = Script({"/start", longName});
    EXPECT_EQ(run.ExitCode, 1u);
    ASSERT_EQ(run.Lines.size(), 1u);
    const std::string& line = run.Lines[0];
    const std::string whole = "No timer is named " + longName + ".";
    EXPECT_GT(line.size(), 4000u);
    EXPECT_LT(line.size(), whole.size());
    EXPECT_EQ(whole.compare(0, line.size(), line), 0) << "not the start of the refusal";
    EXPECT_EQ((line.size() - std::string("No timer is named ").size()) % 2, 0u) << "cut inside a character";
    EXPECT_TRUE(QuitCleanly(first, main));
}
