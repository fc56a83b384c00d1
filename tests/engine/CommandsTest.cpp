// The countdown driven by the switches of a shortcut, a script or a second start: what each
// command does in each state, why one is refused, a batch, and the status a second start writes.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "ClockFixture.h"
#include "FakeView.h"
#include "engine/CommandLine.h"

using engine::Command;
using engine::CommandRequest;

namespace {
CommandRequest Start(std::string name = "") { return {Command::Start, std::move(name)}; }
} // namespace

TEST(Commands, NamedStartRunsThatTimerAlone)
{
    EngineFixture f({TimerSetup("3", true, false, "Eggs"), TimerSetup("2", true, true, "Tea"),
                     TimerSetup("1", false, false, "Off")});
    EXPECT_EQ(f.engine.Table().FindTimerByName("TEA"), 1);
    EXPECT_EQ(f.engine.Table().FindTimerByName("Te"), -1);

    EXPECT_EQ(f.engine.Commands().RunCommand(Start("tea")), "");
    EXPECT_TRUE(f.engine.Countdown().Running());
    EXPECT_EQ(f.view.caption, "Dinglet - Tea (2 Minutes Left.)");
    EXPECT_EQ(f.NextDue(0), 0u);
    // It keeps its own rules: re-occurring, it comes round again and the countdown goes on.
    f.Ticks(4);
    EXPECT_EQ(f.view.caption, "Dinglet - Tea (2 Minutes Left.)");
    EXPECT_TRUE(f.engine.Countdown().Running());
    EXPECT_EQ(f.engine.Countdown().LastFiredTimer(), 1);
    // The others are untouched: a later Start counts them all again.
    EXPECT_EQ(f.engine.Settings().SavedSettings.GetSettingBool(engine::TimerKey("Active_", 0), false), true);
    f.engine.Countdown().CancelButtonClick();
    f.engine.Countdown().StartButtonClick();
    EXPECT_EQ(f.NextDue(0), 3u);
    EXPECT_EQ(f.NextDue(1), 2u);
}

// A name is found in another case in any script, through the window's comparison of names.
TEST(Commands, ANamedStartFindsItsTimerInAnyScriptThroughTheWindowsComparison)
{
    EngineFixture f({TimerSetup("3", true, false, "Basic"), TimerSetup("2", true, false, "Чай"),
                     TimerSetup("4", true, false, "Straße")});
    EXPECT_EQ(f.engine.Table().FindTimerByName("ЧАЙ"), 1);
    EXPECT_EQ(f.engine.Table().FindTimerByName("STRASSE"), 2);
    EXPECT_EQ(f.engine.Table().FindTimerByName("Чаи"), -1);
    EXPECT_EQ(f.engine.Commands().RunCommand(Start("чай")), "");
    EXPECT_EQ(f.view.caption, "Dinglet - Чай (2 Minutes Left.)");

    struct OwnComparison : FakeView {
        bool NamesMatch(const std::string& a, const std::string& b) const override { return a == b + "!"; }
    };
    EngineFixtureOf<OwnComparison> g({TimerSetup("3", true, false, "Basic"), TimerSetup("2", true, false, "Tea!")});
    EXPECT_EQ(g.engine.Table().FindTimerByName("Tea"), 1) << "the window decides what matches";
    EXPECT_EQ(g.engine.Table().FindTimerByName("tea"), -1);
}

// A start by a line, from the quick box or as /start's words: a timer's whole name wins, a name
// alone starts that timer, and a line that cannot be read says why and starts nothing.
TEST(Commands, AStartByALineFindsItsTimerOrSaysWhyItCannotBeRead)
{
    struct Case {
        const char* line;
        const char* why;
        const char* caption; // after it, when it started
    };
    const Case cases[] = {
        {"tea", "", "Dinglet - Tea (2 Minutes Left.)"},
        {"  TEA  ", "", "Dinglet - Tea (2 Minutes Left.)"},
        {"timer 2", "", "Dinglet - Timer 2 (5 Minutes Left.)"},
        {"", "Type a timer's name, a length such as 4 or 90s, or a time such as 14:30.", nullptr},
        {"coffee", "No timer is named coffee.", nullptr},
        {"tea 0", "A length must be longer than nothing.", nullptr},
        {"meeting 25:00", "There is no time 25:00.", nullptr},
    };
    for (const Case& c : cases) {
        EngineFixture f({TimerSetup("3", true, false, "Eggs"), TimerSetup("2", false, false, "Tea"),
                         TimerSetup("5", false, false, "Timer 2")});
        EXPECT_EQ(f.engine.Commands().StartFromLine(c.line), c.why) << c.line;
        EXPECT_EQ(f.engine.Countdown().Running(), c.caption != nullptr) << c.line;
        if (c.caption)
            EXPECT_EQ(f.view.caption, c.caption) << c.line;
        // A second start's /start with the same words is refused with the same reason.
        if (*c.line && !c.caption)
            EXPECT_EQ(f.engine.Commands().CommandRefusal(Start(c.line)), c.why) << c.line;
    }
}

TEST(Commands, CommandsThatMakeNoSenseSayWhyAndChangeNothing)
{
    struct Case {
        const char* what;
        bool startFirst;
        bool pauseFirst;
        CommandRequest request;
        std::string why;
        bool runningAfter;
        bool pausedAfter;
    };
    const std::vector<Case> cases = {
        {"start", false, false, Start(), "", true, false},
        {"start while running", true, false, Start(), "A countdown is already running.", true, false},
        {"start unknown name", false, false, Start("Nope"), "No timer is named Nope.", false, false},
        {"start inactive timer", false, false, Start("off"), "", true, false},
        {"cancel", true, false, {Command::Cancel, ""}, "", false, false},
        {"cancel while paused", true, true, {Command::Cancel, ""}, "", false, false},
        {"cancel idle", false, false, {Command::Cancel, ""}, "No countdown is running.", false, false},
        {"pause", true, false, {Command::Pause, ""}, "", true, true},
        {"pause idle", false, false, {Command::Pause, ""}, "No countdown is running.", false, false},
        {"pause paused", true, true, {Command::Pause, ""}, "The countdown is already paused.", true, true},
        {"resume", true, true, {Command::Resume, ""}, "", true, false},
        {"resume running", true, false, {Command::Resume, ""}, "No countdown is paused.", true, false},
        {"resume idle", false, false, {Command::Resume, ""}, "No countdown is paused.", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        EngineFixture f({TimerSetup("3", true, false, "Eggs"), TimerSetup("1", false, false, "Off")});
        f.engine.Countdown().SetClock(&clock);
        if (c.startFirst)
            f.engine.Countdown().StartButtonClick();
        if (c.pauseFirst)
            ASSERT_TRUE(f.engine.Countdown().PauseCountdown());
        EXPECT_EQ(f.engine.Commands().RunCommand(c.request), c.why);
        EXPECT_EQ(f.engine.Countdown().Running(), c.runningAfter);
        EXPECT_EQ(f.engine.Countdown().Paused(), c.pausedAfter);
    }
}

// The code a second start exits with, for each switch in each state: the outcome of carrying it
// out, so a refusal is never carried out (it changes nothing) and an answer 0 always is.
TEST(Commands, EachSwitchAnswersInEachState)
{
    enum State { Idle, Running, Paused, AlertUp, StateCount };
    const char* const stateNames[StateCount] = {"idle", "running", "paused", "alert up"};
    struct Case {
        CommandRequest request;
        std::array<int, StateCount> codes; // idle, running, paused, alert up (and idle)
    };
    const std::vector<Case> cases = {
        {Start(), {0, 1, 1, 0}},
        // A named start runs its timer on its own beside whatever runs, paused or not.
        {Start("eggs"), {0, 0, 0, 0}},
        {Start("Nope"), {1, 1, 1, 1}},
        {Start("Empty"), {1, 1, 1, 1}},
        {{Command::Pause, "eggs"}, {1, 0, 1, 1}},
        {{Command::Resume, "eggs"}, {1, 1, 0, 1}},
        {{Command::Stop, "EGGS"}, {1, 0, 0, 1}},
        {{Command::Pause, "Nope"}, {1, 1, 1, 1}},
        {{Command::Resume, "Nope"}, {1, 1, 1, 1}},
        {{Command::Stop, "Nope"}, {1, 1, 1, 1}},
        {{Command::Stop, "Empty"}, {1, 1, 1, 1}},
        {{Command::Toggle, ""}, {0, 0, 0, 0}},
        {{Command::Cancel, ""}, {1, 0, 0, 1}},
        {{Command::Pause, ""}, {1, 0, 1, 1}},
        {{Command::Resume, ""}, {1, 1, 0, 1}},
        {{Command::Snooze, ""}, {1, 1, 1, 0}},
        {{Command::Dismiss, ""}, {1, 1, 1, 0}},
        {{Command::Show, ""}, {0, 0, 0, 0}},
        {{Command::Quit, ""}, {0, 0, 0, 0}},
        {{Command::Status, ""}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (int state = Idle; state < StateCount; ++state) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.request.Kind)) + " " + c.request.Name + ", " +
                         stateNames[state]);
            FakeClock clock;
            EngineFixture f({TimerSetup("3", true, false, "Eggs"), TimerSetup("0", false, false, "Empty")});
            f.engine.Countdown().SetClock(&clock);
            if (state == Running || state == Paused)
                f.engine.Countdown().StartButtonClick();
            if (state == Paused)
                ASSERT_TRUE(f.engine.Countdown().PauseCountdown());
            f.view.alertShown = state == AlertUp;
            int windowCalls = 0;
            const std::string why = f.engine.Commands().RunBatch({c.request}, [&](const CommandRequest&) { return ++windowCalls, true; });
            EXPECT_EQ(why.empty() ? 0 : 1, c.codes[static_cast<std::size_t>(state)]) << why;
            if (!why.empty()) {
                EXPECT_EQ(f.engine.Countdown().Running(), state == Running || state == Paused) << "a refusal changed the countdown";
                EXPECT_EQ(f.engine.Countdown().Paused(), state == Paused) << "a refusal changed the countdown";
                EXPECT_EQ(f.view.snoozePresses + f.view.closePresses, 0);
            }
            EXPECT_EQ(windowCalls, c.request.Kind == Command::Show || c.request.Kind == Command::Quit ? 1 : 0);
        }
    }
}

// One line's switches as one batch: each carried out in turn on what the one before left, up to
// the first refused, which answers for the batch; nothing behind it is carried out.
TEST(Commands, ABatchRunsInOrderAndStopsAtItsFirstRefusal)
{
    struct Case {
        const char* what;
        bool startFirst;
        std::vector<CommandRequest> batch;
        bool windowGoesOn; // what the window's /show or /quit answers: false when the program ends
        std::string why;
        bool runningAfter;
        bool pausedAfter;
        std::vector<Command> windowCalls;
    };
    const CommandRequest pause{Command::Pause, ""}, cancel{Command::Cancel, ""}, resume{Command::Resume, ""},
        tray{Command::Tray, ""}, show{Command::Show, ""}, quit{Command::Quit, ""};
    const std::vector<Case> cases = {
        {"start then pause", false, {Start(), pause}, true, "", true, true, {}},
        {"pause then cancel", true, {pause, cancel}, true, "", false, false, {}},
        {"cancel then start", true, {cancel, Start("Eggs")}, true, "", true, false, {}},
        {"a refusal first: the start behind it waits", false, {resume, Start()}, true, "No countdown is paused.", false, false, {}},
        {"a refusal second: the cancel behind it waits", false, {Start(), Start(), cancel}, true,
         "A countdown is already running.", true, false, {}},
        {"a refusal after a pause keeps the pause", true, {pause, pause, cancel}, true,
         "The countdown is already paused.", true, true, {}},
        {"an unknown name", false, {Start("Nope"), Start()}, true, "No timer is named Nope.", false, false, {}},
        {"tray anywhere is passed over", false, {tray, Start("Eggs"), tray}, true, "", true, false, {}},
        {"show, then start", false, {show, Start()}, true, "", true, false, {Command::Show}},
        {"a quit that ends the program ends the batch", false, {quit, Start()}, false, "", false, false, {Command::Quit}},
        {"a quit answered No goes on", true, {quit, cancel}, true, "", false, false, {Command::Quit}},
        {"a refusal before the window's switch", false, {cancel, show}, true, "No countdown is running.", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        EngineFixture f({TimerSetup("3", true, false, "Eggs")});
        f.engine.Countdown().SetClock(&clock);
        if (c.startFirst)
            f.engine.Countdown().StartButtonClick();
        std::vector<Command> windowCalls;
        const std::string why = f.engine.Commands().RunBatch(c.batch, [&](const CommandRequest& r) {
            windowCalls.push_back(r.Kind);
            return c.windowGoesOn;
        });
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(f.engine.Countdown().Running(), c.runningAfter);
        EXPECT_EQ(f.engine.Countdown().Paused(), c.pausedAfter);
        EXPECT_EQ(windowCalls, c.windowCalls);
    }
}

TEST(Commands, ToggleStartsPausesAndResumesInTurn)
{
    FakeClock clock;
    EngineFixture f({TimerSetup("3", true, false, "Eggs")});
    f.engine.Countdown().SetClock(&clock);
    const CommandRequest toggle{Command::Toggle, ""};
    EXPECT_EQ(f.engine.Commands().RunCommand(toggle), "");
    EXPECT_TRUE(f.engine.Countdown().Running());
    EXPECT_EQ(f.engine.Commands().RunCommand(toggle), "");
    EXPECT_TRUE(f.engine.Countdown().Paused());
    EXPECT_EQ(f.engine.Commands().RunCommand(toggle), "");
    EXPECT_TRUE(f.engine.Countdown().Running());
    EXPECT_FALSE(f.engine.Countdown().Paused());
    // With nothing to start it says why, as Start does.
    EngineFixture none({TimerSetup("3", false)});
    EXPECT_EQ(none.engine.Commands().RunCommand(toggle), "No active timer to start.");
}

TEST(Commands, SnoozeAndDismissPressTheAlertWindowsButtonsOnlyWhileItIsUp)
{
    EngineFixture f({TimerSetup("3")});
    EXPECT_EQ(f.engine.Commands().RunCommand({Command::Snooze, ""}), "The alert window is not shown.");
    EXPECT_EQ(f.engine.Commands().RunCommand({Command::Dismiss, ""}), "The alert window is not shown.");
    EXPECT_EQ(f.view.snoozePresses + f.view.closePresses, 0);
    f.view.alertShown = true;
    EXPECT_EQ(f.engine.Commands().RunCommand({Command::Snooze, ""}), "");
    EXPECT_EQ(f.view.snoozePresses, 1);
    f.view.alertShown = true;
    EXPECT_EQ(f.engine.Commands().RunCommand({Command::Dismiss, ""}), "");
    EXPECT_EQ(f.view.closePresses, 1);
}

// The clock starts at 14:00; one minute is 60 s here.
TEST(Commands, StatusLinesTellTheStateTheNextTimerAndWhenItIsDue)
{
    FakeClock clock;
    EngineFixture f({TimerSetup("5", true, false, "Tea"), TimerSetup("3", true, false, "Eggs time")});
    f.engine.Countdown().SetClock(&clock);
    EXPECT_EQ(f.engine.Commands().StatusLines(), (std::vector<std::string>{"state=idle"}));
    f.engine.Countdown().StartButtonClick();
    EXPECT_EQ(f.engine.Commands().StatusLines(),
              (std::vector<std::string>{"state=running", "next=Eggs time", "left=3", "due=14:03"}));
    // Half a minute on: the caption still counts 3 minutes, the due time stays.
    clock.Pass(30000);
    EXPECT_EQ(f.engine.Commands().StatusLines(),
              (std::vector<std::string>{"state=running", "next=Eggs time", "left=3", "due=14:03"}));
    // Paused with half a minute left of it: due when resumed, so the time moves on with the wall.
    ASSERT_TRUE(f.engine.Countdown().PauseCountdown());
    clock.Pass(10 * 60000);
    EXPECT_EQ(f.engine.Commands().StatusLines(),
              (std::vector<std::string>{"state=paused", "next=Eggs time", "left=3", "due=14:13"}));
    f.engine.Countdown().CancelButtonClick();
    EXPECT_EQ(f.engine.Commands().StatusLines(), (std::vector<std::string>{"state=idle"}));
}

TEST(Commands, NoActiveTimerToStart)
{
    EngineFixture f({TimerSetup("3", false)});
    EXPECT_EQ(f.engine.Commands().RunCommand(Start()), "No active timer to start.");
    EXPECT_FALSE(f.engine.Countdown().Running());
}

TEST(Commands, ShowStatusPutsBackWhatTheCountdownShows)
{
    FakeClock clock;
    EngineFixture f({TimerSetup("3", true, false, "Eggs")});
    f.engine.Countdown().SetClock(&clock);
    f.view.caption = f.view.trayHint = "message";
    f.engine.Countdown().ShowStatus();
    EXPECT_EQ(f.view.caption, "Dinglet");
    EXPECT_EQ(f.view.trayHint, "Dinglet - Stopped");
    f.engine.Countdown().StartButtonClick();
    f.engine.Countdown().PauseCountdown();
    f.view.caption = f.view.trayHint = "message";
    f.engine.Countdown().ShowStatus();
    EXPECT_EQ(f.view.caption, "Dinglet - Eggs (3 Minutes Left, paused.)");
    EXPECT_EQ(f.view.trayHint, f.view.caption);
}

TEST(Commands, SnoozeReplaysTheLastFiredTimerByTheSameRules)
{
    struct Case {
        const char* what;
        bool playable;
        bool alwaysShowText;
        std::vector<std::string> linesAfterReplay;
    };
    const std::vector<Case> cases = {
        {"played, text not asked for", true, false, {}},
        {"played, text always shown", true, true, {"second"}},
        {"not played: the text instead", false, false, {"second"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EngineFixture f({TimerSetup("1", true, false, "", "a.wav", "first"),
                         TimerSetup("2", true, false, "", "b.wav", "second"), TimerSetup("5")});
        if (c.playable)
            f.view.playableSounds = {"a.wav", "b.wav"};
        f.view.alwaysShowDingletText = c.alwaysShowText;
        f.engine.Countdown().ReplayLastFired(); // nothing fired yet: nothing to replay
        EXPECT_TRUE(f.view.played.empty());
        f.engine.Countdown().StartButtonClick();
        f.Ticks(2);
        ASSERT_EQ(f.view.played, (std::vector<std::string>{"a.wav", "b.wav"}));
        f.view.alertLines.clear();
        f.view.played.clear();
        f.engine.Countdown().ReplayLastFired();
        EXPECT_EQ(f.view.played, std::vector<std::string>{"b.wav"});
        if (c.linesAfterReplay.empty())
            EXPECT_TRUE(f.view.alertLines.empty());
        else
            EXPECT_EQ(f.view.alertLines, c.linesAfterReplay);
    }
}

TEST(Commands, SnoozeFollowsTheFiredTimerThroughADeletion)
{
    struct Case {
        const char* what;
        int fired;   // the one-minute timer that fires
        int deleted;
        std::vector<std::string> replayed;
    };
    const std::vector<Case> cases = {
        {"another one deleted", 1, 2, {"b.wav"}},
        {"the last one moved into the freed place", 3, 1, {"d.wav"}},
        {"the fired one deleted", 1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TimerSetup> timers;
        for (int n = 0; n < 4; ++n)
            timers.emplace_back(n == c.fired ? "1" : "0", n == c.fired, false, "", std::string(1, char('a' + n)) + ".wav");
        EngineFixture f(timers);
        f.engine.Countdown().StartButtonClick();
        f.Ticks(1);
        ASSERT_FALSE(f.engine.Countdown().Running());
        ASSERT_EQ(f.engine.Table().DeleteTimer(c.deleted), engine::TimerDeletion::Deleted);
        f.view.played.clear();
        f.engine.Countdown().ReplayLastFired();
        EXPECT_EQ(f.view.played, c.replayed);
    }
}

// A named start counts its timer alone, whatever the table says of it or becomes: a timer left
// out stays out through every kind of edit, the named one runs even with its Active box clear,
// and only the end of the countdown or a full Start brings the others back.
TEST(Commands, ANamedStartCountsItsTimerAloneThroughEveryEdit)
{
    struct Case {
        const char* what;
        std::function<void(EngineFixture&)> edit; // on timer 0 (Basic) or a new one, at minute 2
    };
    auto fieldsOf = [](EngineFixture& f, int n) { return f.engine.Table().ReadTimerFields(n); };
    const std::vector<Case> cases = {
        {"Basic retyped 20 to 25", [](EngineFixture& f) { f.SetMinutes(0, "25"); }},
        {"Basic cleared then retyped", [](EngineFixture& f) { f.SetMinutes(0, ""); f.SetMinutes(0, "3"); }},
        {"Basic unticked then ticked", [](EngineFixture& f) { f.SetActive(0, false); f.SetActive(0, true); }},
        {"Basic toggled twice", [](EngineFixture& f) { f.engine.Table().ToggleTimerActive(0); f.engine.Table().ToggleTimerActive(0); }},
        {"Basic through the Advanced editor",
         [&](EngineFixture& f) {
             engine::TimerFields fields = fieldsOf(f, 0);
             fields.Minutes = "3";
             f.engine.Table().UpdateTimer(0, fields);
         }},
        {"Basic's length as a field", [&](EngineFixture& f) {
             engine::TimerFields fields = fieldsOf(f, 0);
             fields.Minutes = "4";
             f.engine.Table().SetTimerField(0, engine::TimerField::Minutes, fields);
         }},
        {"a new timer given a length and ticked", [](EngineFixture& f) {
             const int n = f.engine.Table().NewTimer();
             f.SetMinutes(n, "1");
             f.SetActive(n, true);
         }},
        {"Basic made re-occurring", [](EngineFixture& f) { f.engine.Table().SetTimerReaccuring(0, true); }},
    };
    for (const bool teaTicked : {true, false}) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (teaTicked ? ", Tea ticked" : ", Tea not ticked"));
        EngineFixture f({TimerSetup("20", true, false, "Basic"), TimerSetup("2", teaTicked, true, "Tea")});
        ASSERT_EQ(f.engine.Commands().RunCommand(Start("Tea")), "");
        EXPECT_EQ(f.engine.Settings().SavedSettings.GetSettingBool(engine::TimerKey("Active_", 1), !teaTicked), teaTicked)
            << "the named timer's own box is left as it was";
        f.Ticks(1);
        c.edit(f);
        std::vector<std::string> captions;
        for (int minute = 2; minute <= 30; ++minute) {
            f.Ticks(1);
            captions.push_back(f.view.caption);
        }
        EXPECT_TRUE(f.engine.Countdown().Running());
        for (const std::string& caption : captions)
            EXPECT_EQ(caption.rfind("Dinglet - Tea (", 0), 0u) << caption;
        EXPECT_EQ(f.NextDue(0), 0u);
        // A full Start counts every active timer again.
        f.engine.Countdown().CancelButtonClick();
        f.engine.Countdown().StartButtonClick();
        EXPECT_NE(f.NextDue(0), 0u);
        EXPECT_EQ(f.NextDue(1) != 0, teaTicked) << "a full Start counts the ticked timers";
    }
    }
}

TEST(Commands, ANamedStartNeedsALengthNotATick)
{
    EngineFixture f({TimerSetup("3", true, false, "Eggs"), TimerSetup("0", true, false, "Empty"),
                     TimerSetup("2", false, false, "Off")});
    EXPECT_EQ(f.engine.Commands().RunCommand(Start("empty")), "Timer empty has no length.");
    EXPECT_FALSE(f.engine.Countdown().Running());
    EXPECT_FALSE(f.engine.Countdown().StartTimer(1));
    EXPECT_TRUE(f.engine.Countdown().StartTimer(2));
    EXPECT_EQ(f.view.caption, "Dinglet - Off (2 Minutes Left.)");
}

// With a clock, a line's length or time is this start's alone: the timer named lives on its own
// for it, and its stored length stays.
TEST(Commands, ALinesLengthOrTimeStartsTheTimerOnItsOwnThisOnce)
{
    struct Case {
        const char* line;
        std::int64_t leftMs;
    };
    const Case cases[] = {
        {"tea 4", 4 * Minute},
        {"tea 90s", 90000},
        {"tea 1h30", 90 * Minute},
        {"meeting 14:30", 30 * Minute}, // the clock reads 14:00
        {"meeting 2:45 pm", 45 * Minute},
    };
    for (const Case& c : cases) {
        ClockFixture f({TimerSetup("2", false, false, "Tea"), TimerSetup("10", false, false, "Meeting")});
        EXPECT_EQ(f.engine.Commands().StartFromLine(c.line), "") << c.line;
        const auto running = f.engine.Countdown().RunningTimers();
        ASSERT_EQ(running.size(), 1u) << c.line;
        EXPECT_EQ(running[0].LeftMs, c.leftMs) << c.line;
        EXPECT_EQ(f.engine.Settings().SavedSettings.GetSettingString("Minutes_0", ""), "2") << c.line;
    }
}

// A length or a time without a timer of the list (no name, or a name the list does not hold)
// is a one-off: it runs on its own under that name, or "Timer", fires its name once and is
// added to no list.
TEST(Commands, ALineWithoutATimerOfTheListStartsAOneOff)
{
    struct Case {
        const char* line;
        const char* name;
        std::int64_t leftMs;
    };
    const Case cases[] = {
        {"4", "Timer", 4 * Minute},
        {"90s", "Timer", 90000},
        {"coffee 4", "coffee", 4 * Minute},
        {"lunch 14:30", "lunch", 30 * Minute}, // the clock reads 14:00
    };
    for (const Case& c : cases) {
        ClockFixture f({TimerSetup("2", false, false, "Tea")});
        f.startMs = f.Now();
        EXPECT_EQ(f.engine.Commands().StartFromLine(c.line), "") << c.line;
        const auto running = f.engine.Countdown().RunningTimers();
        ASSERT_EQ(running.size(), 1u) << c.line;
        EXPECT_EQ(running[0].Timer, -1) << c.line;
        EXPECT_EQ(running[0].Name, c.name) << c.line;
        EXPECT_EQ(running[0].LeftMs, c.leftMs) << c.line;
        EXPECT_EQ(f.engine.Table().TimerCount(), 1) << c.line;
        f.RunUntil(c.leftMs - 1000);
        EXPECT_TRUE(f.view.alertLines.empty()) << c.line;
        f.RunUntil(c.leftMs + 1000);
        EXPECT_EQ(f.view.alertLines, std::vector<std::string>{c.name}) << c.line;
        EXPECT_FALSE(f.engine.Countdown().Running()) << c.line << ": nothing else ran";
        EXPECT_EQ(f.engine.Countdown().CurrentCountdownState(), std::nullopt) << c.line;
    }
    // Beside a running countdown, a one-off leaves it counting and is not kept with it.
    ClockFixture f({TimerSetup("5", true, false, "Basic"), TimerSetup("2", false, false, "Tea")});
    f.Start();
    EXPECT_EQ(f.engine.Commands().StartFromLine("90s"), "");
    EXPECT_EQ(f.engine.Countdown().RunningTimers().size(), 2u);
    const auto state = f.engine.Countdown().CurrentCountdownState();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->Lives.empty());
    f.RunUntil(91000);
    EXPECT_EQ(f.view.alertLines, std::vector<std::string>{"Timer"});
    EXPECT_TRUE(f.engine.Countdown().Running()) << "Basic goes on";
}
