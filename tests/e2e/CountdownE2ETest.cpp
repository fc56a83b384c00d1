// The countdown as a user meets it: the real Dinglets.exe with a short minute, driven only
// through its windows (the Basic sheet, Start and Cancel, the Options sheet, the close
// question), its caption, tip and alert window read from outside.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Dinglets.h"

using namespace e2e;

namespace {

// One countdown minute in the tests: long enough to read every state in between.
const char* const TickMs = "700";
const DWORD Minute = 700;

class CountdownE2E : public FirstRunTest {
protected:
    App Start(EnvChanges env = {})
    {
        env["DINGLETS_TICK_MS"] = TickMs;
        env["TEMP"] = scratch.Path();
        env["TMP"] = std::nullopt;
        return App::Start(Exe(), {}, env);
    }
    static HWND MainOf(const App& app) { return WaitMainWindow(app); }
    // A timer 0 that shows its text when it fires: its sound cannot be played.
    void SetUpTimer(const DingletWindow& w, const std::string& minutes, bool reaccuring, const std::string& text)
    {
        Type(w.Basic.Minutes, minutes);
        Type(w.Basic.Sound, scratch / "missing.wav");
        Type(w.Basic.Text, text);
        if (IsChecked(w.Basic.Reaccuring) != reaccuring)
            SendMessageA(w.Basic.Reaccuring, BM_CLICK, 0, 0);
    }
    // Timers stored as an earlier run would have stored them: no sound, not re-occurring, active.
    static Timer StoredTimer(const std::string& minutes, const std::string& name, const std::string& text)
    {
        return {name, minutes, "", text, false, true};
    }
    static void Quit(App& app, HWND main)
    {
        DWORD code = 999;
        EXPECT_TRUE(app.CloseAndWait(main, 10000, &code));
        EXPECT_EQ(code, 0u);
    }

    ScratchDir scratch{"countdown"};
};

TEST_F(CountdownE2E, AOneMinuteTimerFiresOnceThenTheProgramIsIdleAgain)
{
    App app = Start();
    DingletWindow w(MainOf(app));
    ASSERT_TRUE(w.Complete());
    SetUpTimer(w, "1", false, "Tea is ready");
    Click(w.Start);
    EXPECT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (1 Minute Left.)"; }, Minute / 2));
    // Minimize On Timer Start is on in a first run: the window went to the notification area.
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(w.Window); }, 2000));

    ASSERT_TRUE(WaitFor([&] { return !AlertLines(app).empty(); }, 10 * Minute));
    EXPECT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet"; }, 2000));
    EXPECT_TRUE(IsWindowEnabled(w.Start));
    EXPECT_FALSE(IsWindowEnabled(w.Cancel));
    Sleep(3 * Minute);
    EXPECT_EQ(AlertLines(app), std::vector<std::string>{"Tea is ready"});
    Quit(app, w.Window);
}

TEST_F(CountdownE2E, AReoccurringTwoMinuteTimerFiresEverySecondMinuteUntilCancel)
{
    App app = Start();
    DingletWindow w(MainOf(app));
    ASSERT_TRUE(w.Complete());
    SetUpTimer(w, "2", true, "Blink");
    Click(w.Start);

    // What the caption says at each step, with the alert lines counted at that moment.
    std::vector<std::string> seen;
    std::string last;
    WaitFor([&] {
        const std::string caption = w.Caption();
        if (caption != last) {
            last = caption;
            seen.push_back(caption + " / " + std::to_string(AlertLines(app).size()));
        }
        return AlertLines(app).size() >= 3;
    }, 20 * Minute, 10);
    Click(w.Cancel);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet"; }, 2000));
    Sleep(3 * Minute);
    EXPECT_EQ(AlertLines(app).size(), 3u);

    const std::string two = "Dinglet - Basic (2 Minutes Left.) / ", one = "Dinglet - Basic (1 Minute Left.) / ";
    const std::vector<std::string> expected = {two + "0", one + "0", two + "1", one + "1", two + "2", one + "2"};
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 6), expected);
    Quit(app, w.Window);
}

TEST_F(CountdownE2E, UntickingActiveStopsTheCountdownAndStartBeginsAgainFromTheFullLength)
{
    App app = Start();
    DingletWindow w(MainOf(app));
    ASSERT_TRUE(w.Complete());
    SetUpTimer(w, "5", true, "x");
    Click(w.Start);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (3 Minutes Left.)"; }, 10 * Minute));
    SendMessageA(w.Basic.Active, BM_CLICK, 0, 0);
    EXPECT_EQ(w.Caption(), "Dinglet");
    EXPECT_TRUE(IsWindowEnabled(w.Start));

    SendMessageA(w.Basic.Active, BM_CLICK, 0, 0);
    Click(w.Start);
    EXPECT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (5 Minutes Left.)"; }, Minute / 2));
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (4 Minutes Left.)"; }, 4 * Minute));
    Click(w.Cancel);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet"; }, 2000));
    Click(w.Start);
    EXPECT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (5 Minutes Left.)"; }, Minute / 2));
    EXPECT_TRUE(AlertLines(app).empty());
    Click(w.Cancel);
    Quit(app, w.Window);
}

TEST_F(CountdownE2E, QuitDuringACountdownFromTheTrayAsksAndNoKeepsItRunning)
{
    App app = Start();
    DingletWindow w(MainOf(app));
    ASSERT_TRUE(w.Complete());
    SetUpTimer(w, "30", false, "x");
    Click(w.Start);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(w.Window); }, 2000));   // in the tray

    PostMessageA(w.Window, WM_CLOSE, 0, 0);
    HWND box = WaitMessageBox(app, "Dinglets are Running");
    ASSERT_NE(box, nullptr);
    const MessageBoxInfo info = ReadMessageBox(box);
    EXPECT_EQ(info.Text, "You are currently running a dinglet, do you really wish to exit?");
    EXPECT_EQ(info.Buttons, (std::vector<std::string>{"&Yes", "&No"}));
    EXPECT_FALSE(info.HasIcon);
    ASSERT_TRUE(ClickButton(box, "&No"));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }, 2000));
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (28 Minutes Left.)"; }, 4 * Minute));
    EXPECT_FALSE(IsWindowVisible(w.Window));
    EXPECT_TRUE(app.Running());

    PostMessageA(w.Window, WM_CLOSE, 0, 0);
    box = WaitMessageBox(app, "Dinglets are Running");
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(ClickButton(box, "&Yes"));
    DWORD code = 999;
    EXPECT_TRUE(app.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
}

TEST_F(CountdownE2E, APlayableSoundIsPlayedAndItsTextShownOnlyWhenAskedFor)
{
    // The test's HOME (set by the build) sends Wine's sound output into this file.
    const SoundSink soundSink;
    const char* const sink = soundSink.Path();
    ASSERT_TRUE(*sink) << "no sound sink: run it through ctest";
    const std::string wave = scratch / "gong.wav";
    WriteWave(wave, 300);

    App app = Start();
    DingletWindow w(MainOf(app));
    ASSERT_TRUE(w.Complete());
    SetUpTimer(w, "1", true, "Played, not shown");
    Type(w.Basic.Sound, wave);
    Click(w.Start);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (1 Minute Left.)"; }, Minute / 2));
    // Twice round: each firing plays the whole sound before the tick goes on.
    ASSERT_TRUE(WaitFor([&] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return GetFileAttributesExA(sink, GetFileExInfoStandard, &data) && data.nFileSizeLow >= 2000;
    }, 15 * Minute)) << "nothing reached the sound output";
    EXPECT_TRUE(AlertLines(app).empty()) << "the text of a timer whose sound played is not shown by default";

    // With "Always Show Dinglet Text" the text comes as well.
    ASSERT_NE(w.Options.AlwaysShowText, nullptr);
    SendMessageA(w.Options.AlwaysShowText, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return AlertLines(app) == std::vector<std::string>{"Played, not shown"}; }, 4 * Minute));
    Click(w.Cancel);
    Quit(app, w.Window);
}

TEST_F(CountdownE2E, TimersDueInTheSameMinuteFireInOneTickInIndexOrder)
{
    // Timers 1 and 3 both come due at minute 2; timer 2 a minute later. No sounds: the texts
    // show because "Show Dinglet Text if Sound Muted" is stored on.
    StoreSettings({StoredTimer("0", "Basic", ""), StoredTimer("2", "First", "one"), StoredTimer("3", "Later", "two"),
                   StoredTimer("2", "Third", "three")},
                  {{"ShowTextIfMuted", "true"}, {"MinimizeOnTimerStart", "false"}});
    App app = Start();
    DingletWindow w(MainOf(app));
    ASSERT_TRUE(w.Complete());
    Click(w.Start);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - First (2 Minutes Left.)"; }, Minute / 2));
    ASSERT_TRUE(WaitFor([&] { return AlertLines(app).size() >= 2; }, 6 * Minute));
    EXPECT_EQ(AlertLines(app), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(w.Caption(), "Dinglet - Later (1 Minute Left.)");
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet"; }, 4 * Minute));
    EXPECT_EQ(AlertLines(app), (std::vector<std::string>{"one", "three", "two"}));
    Quit(app, w.Window);
}

TEST_F(CountdownE2E, WithoutASoundTheTextShowsOnlyWhenAnOptionAsksForIt)
{
    struct Case {
        const char* option;
        const char* value;
        bool shown;
    };
    for (const Case& c : {Case{"ShowTextIfMuted", "false", false}, Case{"ShowTextIfMuted", "true", true},
                          Case{"AlwaysShowDingletText", "true", true}}) {
        SCOPED_TRACE(std::string(c.option) + "=" + c.value);
        StoreSettings({StoredTimer("1", "Basic", "Quiet reminder")}, {{c.option, c.value}, {"MinimizeOnTimerStart", "false"}});
        App app = Start();
        DingletWindow w(MainOf(app));
        ASSERT_TRUE(w.Complete());
        Click(w.Start);
        ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Basic (1 Minute Left.)"; }, Minute / 2));
        ASSERT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet"; }, 6 * Minute));   // it fired
        Sleep(300);
        EXPECT_EQ(AlertLines(app), c.shown ? std::vector<std::string>{"Quiet reminder"} : std::vector<std::string>{});
        Quit(app, w.Window);
    }
}

TEST_F(CountdownE2E, AStatusLongerThanTheTipIsWholeInTheCaption)
{
    const std::string name = "Take the bread out of the oven and switch the oven off";
    StoreSettings({StoredTimer("90", name, "")}, {{"MinimizeOnTimerStart", "false"}});
    App app = Start();
    DingletWindow w(MainOf(app));
    ASSERT_TRUE(w.Complete());
    Click(w.Start);
    const std::string status = "Dinglet - " + name + " (1 Hours 30 Minutes Left.)";
    ASSERT_GT(status.size(), 63u);
    EXPECT_TRUE(WaitFor([&] { return w.Caption() == status; }, Minute / 2)) << w.Caption();
    Click(w.Cancel);
    Quit(app, w.Window);
}

} // namespace
