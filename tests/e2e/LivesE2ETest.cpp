// Timers that each run on their own in the real Dinglets.exe: one started from the tray's Start
// submenu or a second start while another counts, paused, stopped and told apart by /status, and
// kept across a kill.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Dinglets.h"

using namespace e2e;

namespace {

const char* const TickMs = "1000";
const DWORD Minute = 1000;
const std::regex Due("due=[0-2][0-9]:[0-5][0-9]");

class LivesE2E : public FirstRunTest {
protected:
    // Basic is the one Start runs; Tea is started on its own. Their sounds cannot be played, so
    // their texts show when they fire. The window goes into the tray at Start.
    void StoreTimers(const std::string& basicMinutes, const std::string& teaMinutes)
    {
        StoreSettings({{"Basic", basicMinutes, "C:\\none.wav", "Basic is done", false, true},
                       {"Tea", teaMinutes, "C:\\none.wav", "Tea is ready", false, false}});
    }
    EnvChanges Environment() const
    {
        return {{"DINGLETS_TICK_MS", TickMs}, {"TEMP", scratch.Path()}, {"TMP", std::nullopt}, {"DL_MENU_RECORD", menuRecord}};
    }
    App Start(const std::vector<std::string>& args = {}) { return App::Start(Exe(), args, Environment()); }
    // A second start with the switches: its answer, once it has left.
    DWORD Second(const std::vector<std::string>& args)
    {
        App second = Start(args);
        DWORD code = 999;
        EXPECT_TRUE(second.WaitExit(10000, &code)) << args.front();
        return code;
    }
    ScriptRun Script(const std::vector<std::string>& args)
    {
        return RunAsScript(Exe(), args, {{"DINGLETS_TICK_MS", TickMs}, {"TEMP", scratch.Path()}, {"TMP", std::nullopt}},
                           scratch / "answer.txt");
    }
    static bool CaptionStarts(HWND main, const std::string& start, DWORD ms = 5000)
    {
        return WaitFor([&] { return WindowText(main).rfind(start, 0) == 0; }, ms);
    }
    // The menus the program has shown since the last call, each as its items.
    std::vector<std::vector<std::string>> MenusShown()
    {
        std::vector<std::vector<std::string>> menus(1);
        for (const std::string& line : ReadLines(menuRecord)) {
            if (line.empty())
                menus.emplace_back();
            else
                menus.back().push_back(line);
        }
        menus.pop_back();
        DeleteFileA(menuRecord.c_str());
        return menus;
    }
    HWND OpenMenu(const App& app) const
    {
        for (HWND w : app.Windows())
            if (ClassName(w) == MenuClass)
                return w;
        return nullptr;
    }
    // Right-clicks the icon in the notification area and walks its menu with the keys as a user
    // does: down to an item, right into its submenu, and so on; Enter chooses. The probe writes
    // down each menu as it is shown, which the keys wait for.
    void ChooseFromTrayMenu(const App& app, HWND main, const std::vector<WPARAM>& keys)
    {
        HWND icon = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (icon = TrayIconWindow()) != nullptr; })) << "no icon in the notification area";
        DeleteFileA(menuRecord.c_str());
        HHOOK installed = HookIntoProgram(main, WH_CALLWNDPROC, "menu_probe.dll", "MenuProbeHook");
        ASSERT_NE(installed, nullptr);
        RightClickTrayIcon(icon);
        HWND menu = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (menu = OpenMenu(app)) != nullptr && !ReadLines(menuRecord).empty(); }))
            << "no menu opened";
        std::size_t shown = ReadLines(menuRecord).size();
        for (WPARAM key : keys) {
            PostKey(menu, key);
            if (key == VK_RIGHT) {
                // The submenu is up once the probe has written it.
                EXPECT_TRUE(WaitFor([&] { return ReadLines(menuRecord).size() > shown; })) << "no submenu opened";
                shown = ReadLines(menuRecord).size();
            }
            Sleep(100);
        }
        EXPECT_TRUE(WaitFor([&] { return OpenMenu(app) == nullptr; })) << "the menu stayed open";
        UnhookWindowsHookEx(installed);
    }

    ScratchDir scratch{"lives"};
    const std::string menuRecord = scratch / "menus.txt";
};

} // namespace

// Tea started from the tray's Start submenu while Basic counts fires at its own length, and
// Basic goes on to fire at its own.
TEST_F(LivesE2E, ATimerStartedFromTheTraySubmenuFiresAtItsOwnLengthWhileTheOtherRuns)
{
    StoreTimers("8", "2");
    App app = Start();
    HWND main = WaitMainWindow(app);
    ASSERT_NE(main, nullptr);
    DingletWindow w(main);
    ASSERT_TRUE(w.Complete());
    Click(w.Start);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main); })) << "Start did not go to the tray";
    ASSERT_TRUE(CaptionStarts(main, "Dinglet - Basic ("));

    // About, Start: into its submenu (Basic, which runs, opens its own), down to Tea, Enter.
    ChooseFromTrayMenu(app, main, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN});
    const auto menus = MenusShown();
    ASSERT_GE(menus.size(), 2u);
    EXPECT_EQ(menus[0], (std::vector<std::string>{"&About", "-", "&Start", "-", "&Pause", "-", "&Restore", "-", "&Quit"}));
    EXPECT_EQ(menus[1], (std::vector<std::string>{"Basic (8 min)", "Tea (2 min)"}));

    ASSERT_TRUE(CaptionStarts(main, "Dinglet - Tea (")) << WindowText(main);
    EXPECT_TRUE(WaitFor([&] { return AlertLines(app) == std::vector<std::string>{"Tea is ready"}; }, 6 * Minute))
        << "Tea did not fire";
    EXPECT_TRUE(CaptionStarts(main, "Dinglet - Basic (")) << "Basic went on: " << WindowText(main);
    EXPECT_TRUE(WaitFor([&] { return AlertLines(app) == std::vector<std::string>{"Tea is ready", "Basic is done"}; },
                        12 * Minute));
    EXPECT_TRUE(WaitFor([&] { return WindowText(main) == "Dinglet"; }));
    app.Kill();
}

// From a script: /pause Tea leaves Basic counting, /stop Basic leaves Tea, /status tells both,
// and each refusal exits 1 with its reason.
TEST_F(LivesE2E, EachTimerIsPausedStoppedAndToldApartFromAScript)
{
    StoreTimers("40", "30");
    App app = Start();
    HWND main = WaitMainWindow(app);
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(Second({"/start"}), 0u);
    ASSERT_TRUE(CaptionStarts(main, "Dinglet - Basic ("));
    ASSERT_EQ(Second({"/start", "Tea"}), 0u);
    ASSERT_TRUE(CaptionStarts(main, "Dinglet - Tea (30 Minutes Left.)")) << WindowText(main);
    ASSERT_EQ(Second({"/pause", "Tea"}), 0u);
    ASSERT_TRUE(CaptionStarts(main, "Dinglet - Basic (")) << "the next that runs: " << WindowText(main);

    ScriptRun run = Script({"/status"});
    EXPECT_EQ(run.ExitCode, 0u);
    ASSERT_EQ(run.Lines.size(), 12u) << ::testing::PrintToString(run.Lines);
    EXPECT_EQ(run.Lines[0], "state=running");
    EXPECT_EQ(run.Lines[1], "next=Basic");
    EXPECT_EQ(run.Lines[4], "timer=Basic");
    EXPECT_EQ(run.Lines[5], "state=running");
    EXPECT_EQ(run.Lines[8], "timer=Tea");
    EXPECT_EQ(run.Lines[9], "state=paused");
    EXPECT_EQ(run.Lines[10], "left=30");
    for (std::size_t i : {3u, 7u, 11u})
        EXPECT_TRUE(std::regex_match(run.Lines[i], Due)) << run.Lines[i];
    const std::string pausedAt = run.Lines[10];

    for (const auto& [args, why] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"/pause", "Tea"}, "Timer Tea is already paused."},
             {{"/resume", "Basic"}, "Timer Basic is not paused."},
             {{"/stop", "Nobody"}, "No timer is named Nobody."}}) {
        SCOPED_TRACE(args.front());
        run = Script(args);
        EXPECT_EQ(run.ExitCode, 1u);
        EXPECT_EQ(run.Lines, std::vector<std::string>{why});
    }

    ASSERT_EQ(Second({"/stop", "Basic"}), 0u);
    ASSERT_TRUE(WaitFor([&] { return WindowText(main) == "Dinglet - Tea (30 Minutes Left, paused.)"; }))
        << "Tea stays, paused: " << WindowText(main);
    EXPECT_EQ(Second({"/stop", "Basic"}), 1u);
    run = Script({"/status"});
    ASSERT_EQ(run.Lines.size(), 8u) << ::testing::PrintToString(run.Lines);
    EXPECT_EQ(run.Lines[0], "state=paused");
    EXPECT_EQ(run.Lines[4], "timer=Tea");
    EXPECT_EQ(run.Lines[6], pausedAt) << "a paused timer keeps what it has left";

    ASSERT_EQ(Second({"/stop", "Tea"}), 0u);
    EXPECT_TRUE(WaitFor([&] { return WindowText(main) == "Dinglet"; })) << "the last stop ends the countdown";
    EXPECT_TRUE(AlertLines(app).empty());
    EXPECT_TRUE(QuitCleanly(app, main));
}

// Killed with two timers on their own lives, the next start offers them once and both go on.
TEST_F(LivesE2E, BothTimersAreOfferedAfterAKillAndGoOn)
{
    StoreTimers("40", "30");
    {
        App app = Start();
        HWND main = WaitMainWindow(app);
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(Second({"/start"}), 0u);
        ASSERT_EQ(Second({"/start", "Tea"}), 0u);
        ASSERT_EQ(Second({"/pause", "Tea"}), 0u);
        ASSERT_TRUE(WaitFor([] {
            const auto kept = reg::ReadString(HKEY_CURRENT_USER, SettingsKey, CountdownStateValue);
            return kept && kept->rfind("3 ", 0) == 0 && kept->find(" L 1 ") != std::string::npos;
        })) << "the timers' lives were not kept";
        app.Kill();
        ASSERT_TRUE(app.WaitExit(10000));
    }
    App app = Start();
    HWND main = WaitMainWindow(app);
    ASSERT_NE(main, nullptr);
    HWND box = WaitMessageBox(app, "Dinglet");
    ASSERT_NE(box, nullptr) << "nothing was offered";
    ASSERT_TRUE(ClickButton(box, "&Yes"));
    ASSERT_TRUE(CaptionStarts(main, "Dinglet - Basic (")) << WindowText(main);
    EXPECT_EQ(WaitMessageBox(app, "Dinglet", 1000), nullptr) << "a second question";
    const ScriptRun run = Script({"/status"});
    ASSERT_EQ(run.Lines.size(), 12u) << ::testing::PrintToString(run.Lines);
    EXPECT_EQ(run.Lines[4], "timer=Basic");
    EXPECT_EQ(run.Lines[5], "state=running");
    EXPECT_EQ(run.Lines[8], "timer=Tea");
    EXPECT_EQ(run.Lines[9], "state=paused");
    EXPECT_EQ(run.Lines[10], "left=30");
    ASSERT_EQ(Second({"/resume", "Tea"}), 0u);
    EXPECT_TRUE(CaptionStarts(main, "Dinglet - Tea (30 Minutes Left.)")) << WindowText(main);
    app.Kill();
}
