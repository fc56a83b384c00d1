// Time kept across a frozen process, a kill and the session's end: the real Dinglets.exe with a
// short minute. Wine runs the program as a Unix process, which a stop signal freezes while the
// system's clocks go on, as a sleep does; the execution state it asks for is read from inside it
// through awake_probe.dll.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "Dinglets.h"
#include "engine/DingletEngine.h"

using namespace e2e;

namespace {

// Long enough that the wall clock's whole seconds, in which a kept countdown is dated, are a
// small part of a minute.
const char* const TickMs = "3000";
const DWORD Minute = 3000;

// Read to the end, as the files of /proc tell no size.
std::string ReadAll(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// The Unix process that runs this tree's program: Wine names it by the program's Windows path,
// which no other tree's program shares (the Windows environment is not the Unix one, so a mark
// there would not show).
std::string UnixProcessOfProgram()
{
    char full[MAX_PATH] = {};
    if (!GetFullPathNameA(Exe().c_str(), MAX_PATH, full, nullptr))
        return {};
    WIN32_FIND_DATAA entry{};
    HANDLE find = FindFirstFileA("Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    std::string found;
    do {
        const std::string pid = entry.cFileName;
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string command = ReadAll("Z:\\proc\\" + pid + "\\cmdline");
        if (lstrcmpiA(command.c_str(), full) == 0) {   // its first word, up to the first NUL
            found = pid;
            break;
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return found;
}

// The state letter of a Unix process: 'T' while it is stopped.
char UnixState(const std::string& pid)
{
    const std::string stat = ReadAll("Z:\\proc\\" + pid + "\\stat");
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : '?';
}

// Wine starts a Unix program given by its path as the Unix system does.
bool Signal(const std::string& pid, const char* signal)
{
    std::string command = std::string("/bin/kill -") + signal + " " + pid;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA("Z:\\bin\\kill", command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return false;
    if (info.hProcess)
        CloseHandle(info.hProcess);
    if (info.hThread)
        CloseHandle(info.hThread);
    const bool stopping = std::string(signal) == "STOP";
    return WaitFor([&] { return (UnixState(pid) == 'T') == stopping; }, 10000);
}

std::string Wineboot()
{
    char dir[MAX_PATH] = {};
    GetSystemDirectoryA(dir, MAX_PATH);
    return std::string(dir) + "\\wineboot.exe";
}

std::optional<std::string> StoredCountdown()
{
    return reg::ReadString(HKEY_CURRENT_USER, SettingsKey, CountdownStateValue);
}

// Every value of the settings key by name, with its type and bytes.
std::vector<std::string> SettingsKeyValues()
{
    std::vector<std::string> values;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return values;
    for (DWORD i = 0;; ++i) {
        char name[256] = {};
        DWORD nameSize = sizeof name, type = 0, size = 0;
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        std::string data(size, '\0');
        nameSize = sizeof name;
        RegEnumValueA(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
        values.push_back(std::string(name) + "/" + std::to_string(type) + "/" + data);
    }
    RegCloseKey(key);
    return values;
}

const char* const OfferCaption = "Dinglet";
const std::regex OfferText(R"(A countdown was running when Dinglets ended \(started \d\d:\d\d\)\. Continue it\?)");

class SleepE2E : public FirstRunTest {
protected:
    // Timers stored as an earlier run would store them; their texts show when they fire, and
    // the window stays up at Start.
    static void StoreTimers(const std::vector<std::pair<std::string, std::string>>& minutesAndNames,
                            std::vector<std::pair<std::string, std::string>> options = {})
    {
        std::vector<Timer> timers;
        for (const auto& [minutes, name] : minutesAndNames)
            timers.push_back({name, minutes, "", name, false, true});
        options.emplace_back("AlwaysShowDingletText", "true");
        options.emplace_back("MinimizeOnTimerStart", "false");
        StoreSettings(timers, options);
    }

    App Start()
    {
        return App::Start(Exe(), {}, {{"DINGLETS_TICK_MS", TickMs}, {"DL_AWAKE_RECORD", awakeRecord_}});
    }

    // A run whose countdown of the stored timers runs and is kept beside the settings.
    App RunAKeptCountdown()
    {
        App app = Start();
        DingletWindow w(WaitMainWindow(app));
        EXPECT_TRUE(w.Complete());
        Click(w.Start);
        EXPECT_TRUE(WaitFor([] { return StoredCountdown().has_value(); }, 5000)) << "the countdown was not kept";
        return app;
    }

    // The execution state the program holds, read from inside it.
    EXECUTION_STATE AwakeState(HWND main)
    {
        HMODULE probe = LoadLibraryA(BesideThisTest("awake_probe.dll").c_str());
        EXPECT_NE(probe, nullptr);
        if (!probe)
            return 0;
        auto hook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(probe, "AwakeProbeHook")));
        HHOOK installed = SetWindowsHookExA(WH_CALLWNDPROC, hook, probe, GetWindowThreadProcessId(main, nullptr));
        EXPECT_NE(installed, nullptr);
        DeleteFileA(awakeRecord_.c_str());
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(main, RegisterWindowMessageA("Dinglets.AwakeProbe"), 0, 0, SMTO_ABORTIFHUNG, 5000,
                            &answer);
        if (installed)
            UnhookWindowsHookEx(installed);
        FreeLibrary(probe);
        const std::string text = ReadAll(awakeRecord_);
        EXPECT_FALSE(text.empty()) << "the probe did not answer";
        return static_cast<EXECUTION_STATE>(std::stoul(text.empty() ? "0" : text));
    }

    // The countdown's minutes gone by the test's own watch, from Start: a count the program shows
    // must lie between them taken before and after it was read, give or take the second in which
    // a kept countdown is dated.
    DWORD MinutesSince(ULONGLONG started, LONGLONG slackMs) const
    {
        const LONGLONG gone = static_cast<LONGLONG>(GetTickCount64() - started) + slackMs;
        return gone < 0 ? 0 : static_cast<DWORD>(gone / Minute);
    }

    ScratchDir scratch{"sleep"};
    const std::string awakeRecord_ = scratch / "awake.txt";
};

// A frozen program catches up at once when it goes on: with the option on, the timers due in the
// frozen minutes fire marked as missed and the caption shows the true time left; with it off,
// it counts the one tick it is given, as before the option existed.
TEST_F(SleepE2E, AFrozenProgramCatchesUpWhenItGoesOnUnlessTheOptionIsOff)
{
    struct Case {
        bool countWhileAsleep;
        std::vector<std::string> alerts; // as patterns
        std::string caption;
    };
    const Case cases[] = {
        {true, {R"(Tea \(due \d\d:\d\d, missed\))", R"(Soup \(due \d\d:\d\d, missed\))"},
         "Dinglet - Basic (3 Minutes Left.)"},
        {false, {}, "Dinglet - Tea (1 Minute Left.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countWhileAsleep ? "counting while asleep" : "counting ticks");
        std::vector<std::pair<std::string, std::string>> options;
        if (!c.countWhileAsleep)
            options.emplace_back("CountWhileAsleep", "false");
        StoreTimers({{"8", "Basic"}, {"2", "Tea"}, {"3", "Soup"}}, options);
        App app = Start();
        DingletWindow w(WaitMainWindow(app));
        ASSERT_TRUE(w.Complete());
        OpenEverySheet(w.Window);
        EXPECT_EQ(IsChecked(w.Options.Box("Keep counting while the computer sleeps")), c.countWhileAsleep);
        const std::string pid = UnixProcessOfProgram();
        ASSERT_FALSE(pid.empty()) << "the program's Unix process was not found";

        Click(w.Start);
        ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Tea (2 Minutes Left.)"; }, Minute / 2));
        ASSERT_TRUE(Signal(pid, "STOP"));
        Sleep(Minute * 53 / 10);
        ASSERT_TRUE(Signal(pid, "CONT"));

        EXPECT_TRUE(WaitFor([&] { return w.Caption() == c.caption; }, Minute / 2)) << w.Caption();
        const std::vector<std::string> lines = AlertLines(app);
        ASSERT_EQ(lines.size(), c.alerts.size());
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_TRUE(std::regex_match(lines[i], std::regex(c.alerts[i]))) << lines[i];
        Click(w.Cancel);
        ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet"; }, 2000));
        EXPECT_TRUE(QuitCleanly(app, w.Window));
        EXPECT_FALSE(StoredCountdown()) << "a cancelled countdown is not offered";
    }
}

// The request to stay awake is the system's only, never the display's, held from Start to
// Cancel; with the option off it is never made.
TEST_F(SleepE2E, TheComputerIsKeptAwakeFromStartToCancelUnlessTheOptionIsOff)
{
    StoreTimers({{"30", "Basic"}});
    App app = Start();
    DingletWindow w(WaitMainWindow(app));
    ASSERT_TRUE(w.Complete());
    Click(w.Start);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (30 Minutes Left.)"; }, 2000));
    EXPECT_EQ(AwakeState(w.Window), static_cast<EXECUTION_STATE>(ES_SYSTEM_REQUIRED | ES_CONTINUOUS));
    Click(w.Cancel);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet"; }, 2000));
    EXPECT_EQ(AwakeState(w.Window), static_cast<EXECUTION_STATE>(ES_CONTINUOUS)) << "released";

    // Off: the box writes the option, and the next countdown asks for nothing.
    OpenEverySheet(w.Window);
    HWND box = w.Options.Box("Keep the computer awake during a countdown");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(IsChecked(box));
    w.SetOption("Keep the computer awake during a countdown", false);
    ASSERT_TRUE(WaitFor([] { return StoredHas("KeepAwake", "false"); }, 5000)) << Stored();
    Click(w.Start);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (30 Minutes Left.)"; }, 2000));
    EXPECT_EQ(AwakeState(w.Window), static_cast<EXECUTION_STATE>(ES_CONTINUOUS));
    Click(w.Cancel);
    EXPECT_TRUE(QuitCleanly(app, w.Window));
}

// A killed program's countdown is offered at the next start and, taken up, has counted the
// minutes it was away by the clock; once it is over nothing is offered again.
TEST_F(SleepE2E, AKilledCountdownIsOfferedAndGoesOnByTheClock)
{
    StoreTimers({{"10", "Tea"}});
    ULONGLONG started = 0;
    {
        App app = Start();
        DingletWindow w(WaitMainWindow(app));
        ASSERT_TRUE(w.Complete());
        started = GetTickCount64();
        Click(w.Start);
        ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Tea (9 Minutes Left.)"; }, 2 * Minute));
        ASSERT_TRUE(WaitFor([] { return StoredCountdown().has_value(); }, 5000)) << "the countdown was not kept";
        app.Kill();
        ASSERT_TRUE(app.WaitExit(10000));
    }
    Sleep(2 * Minute);

    App app = Start();
    HWND main = WaitMainWindow(app);
    ASSERT_NE(main, nullptr);
    HWND box = WaitMessageBox(app, OfferCaption);
    ASSERT_NE(box, nullptr) << "nothing was offered";
    const MessageBoxInfo info = ReadMessageBox(box);
    EXPECT_TRUE(std::regex_match(info.Text, OfferText)) << info.Text;
    EXPECT_EQ(info.Buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_EQ(GetWindow(box, GW_OWNER), main);
    const DWORD before = MinutesSince(started, -1000);
    ASSERT_TRUE(ClickButton(box, "&Yes"));
    DingletWindow w(main);
    std::string caption;
    ASSERT_TRUE(WaitFor([&] { return (caption = w.Caption()).rfind("Dinglet - Tea (", 0) == 0; }, 2000)) << w.Caption();
    const DWORD after = MinutesSince(started, 1000);
    ASSERT_LT(after, 10u) << "the machine was too slow for this test to tell anything";
    bool fits = false;
    for (DWORD gone = before; gone <= after; ++gone)
        fits = fits || caption == "Dinglet - Tea (" + engine::Countdown::FormatTimeLeft(static_cast<std::int32_t>(10 - gone)) + ")";
    EXPECT_TRUE(fits) << caption << " after " << before << " to " << after << " minutes";
    EXPECT_FALSE(IsWindowEnabled(w.Start));
    EXPECT_TRUE(IsWindowEnabled(w.Cancel));

    ASSERT_TRUE(WaitFor([&] { return AlertLines(app) == std::vector<std::string>{"Tea"}; }, 11 * Minute));
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet"; }, 2000));
    EXPECT_TRUE(WaitFor([] { return !StoredCountdown(); }, 5000)) << "an ended countdown is not offered";
    EXPECT_TRUE(QuitCleanly(app, w.Window));
}

// A change made during a countdown is kept with it within about a second, not at the next
// counted minute: killed right after a New, the next start still offers the countdown (a kept
// state of one timer fewer than the settings would be dropped without a question).
TEST_F(SleepE2E, ANewTimerDuringACountdownIsKeptWithIt)
{
    StoreTimers({{"30", "Tea"}});
    // A real minute: no counted minute rewrites the kept state while the test looks.
    const EnvChanges realMinute{{"DINGLETS_TICK_MS", "60000"}};
    {
        App app = App::Start(Exe(), {}, realMinute);
        DingletWindow w(WaitMainWindow(app));
        ASSERT_TRUE(w.Complete());
        OpenEverySheet(w.Window);
        Click(w.Start);
        ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Tea (30 Minutes Left.)"; }, 2000));
        ASSERT_TRUE(WaitFor([] { return StoredCountdown().has_value(); }, 5000)) << "the countdown was not kept";
        w.ShowSheet(w.Advanced.Sheet);
        Click(w.Advanced.New);
        ASSERT_TRUE(WaitFor([] { return StoredHas("Count", "2"); }, 5000)) << Stored();
        Sleep(2000);
        app.Kill();
        ASSERT_TRUE(app.WaitExit(10000));
    }

    App app = App::Start(Exe(), {}, realMinute);
    HWND main = WaitMainWindow(app);
    ASSERT_NE(main, nullptr);
    HWND box = WaitMessageBox(app, OfferCaption);
    ASSERT_NE(box, nullptr) << "nothing was offered: " << StoredCountdown().value_or("<none>");
    ASSERT_TRUE(ClickButton(box, "&Yes"));
    DingletWindow w(main);
    EXPECT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Tea (30 Minutes Left.)"; }, 2000)) << w.Caption();
    EXPECT_EQ(w.Entries(), (std::vector<std::string>{"Tea", "New Timer"}));
    Click(w.Cancel);
    EXPECT_TRUE(QuitCleanly(app, w.Window));
}

// The settings and the kept countdown are stored by one save: a change that makes the kept state
// of before impossible (a New, a length cut below the time left), made while a save is already
// on its way for another change, is stored with the state that fits it, so a kill right after
// the settings are written still leaves a countdown the next start offers, with the new settings.
TEST_F(SleepE2E, AKillRightAfterTheSettingsAreWrittenStillOffersTheCountdownWithThem)
{
    struct Case {
        const char* what;
        std::function<void(const DingletWindow&)> edit;
        const char* storedName;
        const char* storedValue;
        const char* caption; // after Yes
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {"a New", [](const DingletWindow& w) { Click(w.Advanced.New); },
         "Count", "2", "Dinglet - Tea (30 Minutes Left.)", {"Tea", "New Timer"}},
        {"a length cut from 30 to 10", [](const DingletWindow& w) { Type(w.Basic.Minutes, "10"); },
         "Minutes_0", "10", "Dinglet - Tea (10 Minutes Left.)", {"Tea"}},
    };
    // A real minute: no counted minute rewrites the kept state while the test looks.
    const EnvChanges realMinute{{"DINGLETS_TICK_MS", "60000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreTimers({{"30", "Tea"}});
        reg::DeleteValue(HKEY_CURRENT_USER, SettingsKey, CountdownStateValue);
        {
            App app = App::Start(Exe(), {}, realMinute);
            DingletWindow w(WaitMainWindow(app));
            ASSERT_TRUE(w.Complete());
            // The Basic sheet's fields take what is typed while another sheet is shown, so
            // nothing but the edits themselves takes time between them.
            OpenEverySheet(w.Window);
            w.ShowSheet(w.Advanced.Sheet);
            Click(w.Start);
            ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Tea (30 Minutes Left.)"; }, 2000));
            ASSERT_TRUE(WaitFor([] { return StoredCountdown().has_value(); }, 5000)) << "the countdown was not kept";
            Sleep(1500); // what Start set on its way is stored
            // A text typed first sets a save on its way; the edit comes half way to it.
            Type(w.Basic.Text, "Brewed");
            Sleep(500);
            c.edit(w);
            ASSERT_TRUE(WaitFor([&] { return StoredHas(c.storedName, c.storedValue); }, 5000, 5)) << Stored();
            app.Kill();
            ASSERT_TRUE(app.WaitExit(10000));
        }
        ASSERT_TRUE(StoredHas("Text_0", "Brewed")) << Stored();

        App app = App::Start(Exe(), {}, realMinute);
        HWND main = WaitMainWindow(app);
        ASSERT_NE(main, nullptr);
        HWND box = WaitMessageBox(app, OfferCaption);
        ASSERT_NE(box, nullptr) << "nothing was offered: " << StoredCountdown().value_or("<none>") << " beside "
                                << Stored();
        ASSERT_TRUE(ClickButton(box, "&Yes"));
        DingletWindow w(main);
        EXPECT_TRUE(WaitFor([&] { return w.Caption() == c.caption; }, 2000)) << w.Caption();
        EXPECT_EQ(w.Entries(), c.entries);
        Click(w.Cancel);
        EXPECT_TRUE(QuitCleanly(app, w.Window));
    }
}

// The session's end never waits on the program, even during a countdown, and keeps the
// countdown for the next start; declined there, it is gone.
TEST_F(SleepE2E, TheSessionsEndKeepsTheCountdownWithoutAskingAndNoDropsIt)
{
    StoreTimers({{"30", "Tea"}});
    {
        App app = Start();
        DingletWindow w(WaitMainWindow(app));
        ASSERT_TRUE(w.Complete());
        Click(w.Start);
        ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Tea (30 Minutes Left.)"; }, 2000));
        App session = App::Start(Wineboot(), {"--end-session"});
        DWORD sessionCode = 999;
        ASSERT_TRUE(session.WaitExit(60000, &sessionCode)) << "the session's end was held up";
        EXPECT_EQ(sessionCode, 0u) << "the session's end was refused";
        EXPECT_TRUE(app.WaitExit(10000)) << "the program outlived the session";
    }
    ASSERT_TRUE(StoredCountdown()) << "the countdown was not kept";

    App app = Start();
    HWND main = WaitMainWindow(app);
    ASSERT_NE(main, nullptr);
    HWND box = WaitMessageBox(app, OfferCaption);
    ASSERT_NE(box, nullptr) << "nothing was offered";
    EXPECT_TRUE(std::regex_match(ReadMessageBox(box).Text, OfferText)) << ReadMessageBox(box).Text;
    ASSERT_TRUE(ClickButton(box, "&No"));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, 2000));
    DingletWindow w(main);
    EXPECT_EQ(w.Caption(), "Dinglet");
    EXPECT_TRUE(IsWindowEnabled(w.Start));
    EXPECT_FALSE(StoredCountdown()) << "a declined countdown is not offered again";
    EXPECT_TRUE(QuitCleanly(app, w.Window));
}

// The session ending while the question is still open leaves the kept countdown as it was: the
// user never ended it, and the next start offers it again.
TEST_F(SleepE2E, TheSessionsEndDuringTheQuestionKeepsTheCountdown)
{
    StoreTimers({{"30", "Tea"}});
    {
        App app = RunAKeptCountdown();
        app.Kill();
        ASSERT_TRUE(app.WaitExit(10000));
    }
    const std::optional<std::string> kept = StoredCountdown();
    ASSERT_TRUE(kept);
    {
        App app = Start();
        ASSERT_NE(WaitMessageBox(app, OfferCaption), nullptr) << "nothing was offered";
        App session = App::Start(Wineboot(), {"--end-session"});
        DWORD sessionCode = 999;
        ASSERT_TRUE(session.WaitExit(60000, &sessionCode)) << "the session's end was held up";
        EXPECT_EQ(sessionCode, 0u) << "the session's end was refused";
        EXPECT_TRUE(app.WaitExit(10000)) << "the program outlived the session";
    }
    EXPECT_EQ(StoredCountdown(), kept) << "the countdown the question was about is gone";

    App app = Start();
    HWND box = WaitMessageBox(app, OfferCaption);
    ASSERT_NE(box, nullptr) << "nothing was offered after the session's end";
    ASSERT_TRUE(ClickButton(box, "&No"));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, 2000));
    EXPECT_TRUE(QuitCleanly(app, WaitMainWindow(app)));
}

// Quit answered Yes ends the countdown for good: nothing is kept to offer.
TEST_F(SleepE2E, QuitAnsweredYesLeavesNothingToOffer)
{
    StoreTimers({{"30", "Tea"}});
    App app = Start();
    DingletWindow w(WaitMainWindow(app));
    ASSERT_TRUE(w.Complete());
    Click(w.Start);
    ASSERT_TRUE(WaitFor([] { return StoredCountdown().has_value(); }, 5000)) << "the countdown was not kept";
    PostMessageA(w.Window, WM_CLOSE, 0, 0);
    HWND box = WaitMessageBox(app, "Dinglets are Running");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ClickButton(box, "&Yes"));
    DWORD code = 999;
    ASSERT_TRUE(app.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(StoredCountdown());
}

// A run that starts no countdown and changes nothing leaves the key exactly as the run before
// left it: the two boxes store nothing while they stay on, and no countdown is kept.
TEST_F(SleepE2E, AnUntouchedRunLeavesTheStoredValuesAsTheyWere)
{
    StoreTimers({{"7", "Tea"}, {"3", "Soup"}});
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the run that writes the settings its own way" : "the untouched run");
        const std::vector<std::string> before = SettingsKeyValues();
        App app = Start();
        DingletWindow w(WaitMainWindow(app));
        ASSERT_TRUE(w.Complete());
        OpenEverySheet(w.Window);
        EXPECT_TRUE(IsChecked(w.Options.Box("Keep counting while the computer sleeps")));
        EXPECT_TRUE(IsChecked(w.Options.Box("Keep the computer awake during a countdown")));
        EXPECT_TRUE(QuitCleanly(app, w.Window));
        if (run == 1) {
            EXPECT_EQ(SettingsKeyValues(), before);
        }
    }
    EXPECT_EQ(Stored().find("CountWhileAsleep"), std::string::npos) << Stored();
    EXPECT_EQ(Stored().find("KeepAwake"), std::string::npos) << Stored();
}

} // namespace
