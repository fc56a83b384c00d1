// The switches that drive the countdown from a shortcut, a script or a second start.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "FakeView.h"
#include "engine/CommandLine.h"

using engine::Command;
using engine::CommandAnswer;
using engine::CommandRequest;

using engine::CommandBatch;

namespace engine {
// Failures print the request as it reads.
void PrintTo(const CommandRequest& request, std::ostream* os)
{
    *os << "{kind " << static_cast<int>(request.Kind) << ", name \"" << request.Name << "\"}";
}
void PrintTo(const CommandBatch& batch, std::ostream* os)
{
    *os << "{";
    for (const CommandRequest& request : batch.Requests)
        PrintTo(request, os), *os << " ";
    *os << "fault \"" << batch.Fault << "\"}";
}
} // namespace engine

namespace {
CommandBatch Batch(std::vector<CommandRequest> requests) { return {std::move(requests), {}}; }
CommandBatch Fault(std::string why) { return {{}, std::move(why)}; }
} // namespace

TEST(CommandLine, SplitsAsTheRunTimeDoes)
{
    struct Case {
        std::string line;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"  a \t b  ", {"a", "b"}},
        {"/start \"Tea time\"", {"/start", "Tea time"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"unclosed quote", {"unclosed quote"}},
        {R"(a\\b \"x\" c\\\"d)", {R"(a\\b)", "\"x\"", "c\\\"d"}},
        {R"("C:\Program Files\\" x)", {R"(C:\Program Files\)", "x"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::SplitCommandLine(c.line), c.args) << c.line;
}

// Every switch of the line, in the order given, compared without case.
TEST(CommandLine, ReadsEverySwitchInOrderWithoutCase)
{
    struct Case {
        std::string line; // the whole line, program first
        CommandBatch batch;
    };
    const std::vector<Case> cases = {
        {"Dinglets.exe", {}},
        {"Dinglets.exe /?", {}},
        {"Dinglets.exe /-AUTOUPDATE", {}},
        {"/start", {}}, // the program's own name is never a switch
        {"Dinglets.exe /start", Batch({{Command::Start, ""}})},
        {"Dinglets.exe /START tea", Batch({{Command::Start, "tea"}})},
        {"Dinglets.exe /start \"Tea  time\"", Batch({{Command::Start, "Tea  time"}})},
        {"Dinglets.exe /start Tea time /tray", Batch({{Command::Start, "Tea time"}, {Command::Tray, ""}})},
        {"Dinglets.exe /-AUTOUPDATE /Cancel", Batch({{Command::Cancel, ""}})},
        {"Dinglets.exe /Resume", Batch({{Command::Resume, ""}})},
        {"Dinglets.exe /show", Batch({{Command::Show, ""}})},
        {"Dinglets.exe /Toggle", Batch({{Command::Toggle, ""}})},
        {"Dinglets.exe /SNOOZE /dismiss", Batch({{Command::Snooze, ""}, {Command::Dismiss, ""}})},
        {"Dinglets.exe /dismiss", Batch({{Command::Dismiss, ""}})},
        {"Dinglets.exe /status", Batch({{Command::Status, ""}})},
        {"Dinglets.exe /status /?", Batch({{Command::Status, ""}})},
        {"Dinglets.exe /QUIT /start", Batch({{Command::Quit, ""}, {Command::Start, ""}})},
        {"\"C:\\Program Files\\Dinglets.exe\" /tray", Batch({{Command::Tray, ""}})},
        {"\"C:\\Program Files\\Dinglets.exe\"/cancel", Batch({{Command::Cancel, ""}})},
        // A log-on shortcut's tea timer, a start put away, a pause then a cancel: each one, in turn.
        {"Dinglets.exe /tray /start Tea", Batch({{Command::Tray, ""}, {Command::Start, "Tea"}})},
        {"Dinglets.exe /start /tray", Batch({{Command::Start, ""}, {Command::Tray, ""}})},
        {"Dinglets.exe /pause /cancel", Batch({{Command::Pause, ""}, {Command::Cancel, ""}})},
        {"Dinglets.exe /start /start Eggs /start", Batch({{Command::Start, ""}, {Command::Start, "Eggs"}, {Command::Start, ""}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ParseCommandLine(c.line), c.batch) << c.line;
}

// A line with a word it does not know is not read at all, whatever else it holds, so that a
// mistyped switch never passes for one that worked.
TEST(CommandLine, AnUnknownSwitchOrAStrayWordMakesTheLineUnreadable)
{
    struct Case {
        std::string line;
        std::string why;
    };
    const std::vector<Case> cases = {
        {"Dinglets.exe /bogus", "Unknown switch: /bogus."},
        {"Dinglets.exe /starter", "Unknown switch: /starter."},
        {"Dinglets.exe /", "Unknown switch: /."},
        {"Dinglets.exe /start Tea /bogus", "Unknown switch: /bogus."},
        {"Dinglets.exe /bogus /start", "Unknown switch: /bogus."},
        {"Dinglets.exe /start \"/odd\" name /x", "Unknown switch: /x."},
        {"Dinglets.exe /start /\"odd\"", "Unknown switch: /odd."}, // the quote begins after the slash
        {"Dinglets.exe -start", "Not a switch: \"-start\"."},
        {"Dinglets.exe start", "Not a switch: \"start\"."},
        {"Dinglets.exe \"/start nosuch\"", "Not a switch: \"/start nosuch\"."}, // one quoted word
        {"Dinglets.exe /pause name", "Not a switch: \"name\"."},
        {"Dinglets.exe /start /? Tea", "Not a switch: \"Tea\"."},
        {"Dinglets.exe /tray \"\"", "Not a switch: \"\"."},
        {"Dinglets.exe /status /start", "/status cannot be given with other switches."},
        {"Dinglets.exe /tray /status", "/status cannot be given with other switches."},
        {"Dinglets.exe /status /status", "/status cannot be given with other switches."},
    };
    for (const Case& c : cases) {
        const CommandBatch batch = engine::ParseCommandLine(c.line);
        EXPECT_EQ(batch, Fault(c.why)) << c.line;
        EXPECT_FALSE(batch.DrivesRunningCopy()) << c.line;
        EXPECT_FALSE(batch.Has(Command::Tray)) << c.line << ": an unreadable line starts nothing, not even hidden";
    }
}

// /tray anywhere on the line starts hidden; on its own it is nothing for a running copy.
TEST(CommandLine, TrayAnywhereMeansHidden)
{
    struct Case {
        std::string line;
        bool hidden;
        bool drivesRunningCopy;
    };
    const std::vector<Case> cases = {
        {"Dinglets.exe", false, false},
        {"Dinglets.exe /?", false, false},
        {"Dinglets.exe /tray", true, false},
        {"Dinglets.exe /TRAY /tray", true, false},
        {"Dinglets.exe /tray /start Tea", true, true},
        {"Dinglets.exe /start Tea /tray", true, true},
        {"Dinglets.exe /pause /tray /cancel", true, true},
        {"Dinglets.exe /start \"/tray\"", false, true},
        {"Dinglets.exe /start", false, true},
        {"Dinglets.exe /status", false, true},
    };
    for (const Case& c : cases) {
        const CommandBatch batch = engine::ParseCommandLine(c.line);
        EXPECT_EQ(batch.Has(Command::Tray), c.hidden) << c.line;
        EXPECT_EQ(batch.DrivesRunningCopy(), c.drivesRunningCopy) << c.line;
        EXPECT_EQ(engine::ReadStartRequest(c.line).StartsHidden(), c.hidden) << c.line;
    }
}

// A start's own line is read once into what start-up, the hand-over and the main window use:
// the line itself, unchanged, to hand on; its switches, as a running copy reads the same line;
// and one help box for each "/?" among its words, quoted or not, whatever else the line holds.
TEST(CommandLine, AStartsLineIsReadOnceForEveryoneWhoUsesIt)
{
    struct Case {
        std::string line;
        int helpBoxes;
    };
    const std::vector<Case> cases = {
        {"Dinglets.exe", 0},
        {"\"C:\\Program Files\\Dinglets.exe\" /?", 1},
        {"Dinglets.exe /? /-AUTOUPDATE /?", 2},
        {"Dinglets.exe /tray /? /start Tea", 1},
        {"Dinglets.exe /start \"/?\"", 1}, // a timer named so
        {"Dinglets.exe /? /bogus", 1},      // counted; start-up refuses the line before any box
        {"\"/?\" /tray", 0},                // the program's own name is never a switch
        {"Dinglets.exe /?x /? ", 1},
    };
    for (const Case& c : cases) {
        const engine::StartRequest request = engine::ReadStartRequest(c.line);
        EXPECT_EQ(request.Line, c.line);
        EXPECT_EQ(request.Batch, engine::ParseCommandLine(c.line)) << c.line;
        EXPECT_EQ(request.HelpBoxes, c.helpBoxes) << c.line;
    }
}

// Who carries each switch out is named in one place, its row: the first start's alone drives no
// running copy and a batch passes it by; the window's go to the batch's caller; the rest to the
// countdown.
TEST(CommandLine, EachSwitchIsCarriedOutByWhoItsRowNames)
{
    struct Case {
        Command kind;
        bool firstStartOnly;
        bool byWindow;
    };
    const std::vector<Case> cases = {
        {Command::Start, false, false},  {Command::Cancel, false, false}, {Command::Pause, false, false},
        {Command::Resume, false, false}, {Command::Show, false, true},    {Command::Quit, false, true},
        {Command::Tray, true, false},    {Command::Toggle, false, false}, {Command::Snooze, false, false},
        {Command::Dismiss, false, false}, {Command::Status, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FirstStartOnly(c.kind), c.firstStartOnly) << static_cast<int>(c.kind);
        EXPECT_EQ(engine::CarriedOutByWindow(c.kind), c.byWindow) << static_cast<int>(c.kind);
        EXPECT_EQ(Batch({{c.kind, ""}}).DrivesRunningCopy(), !c.firstStartOnly) << static_cast<int>(c.kind);
    }
}

TEST(CommandLine, ReceivedDataMustHoldItsOwnTerminator)
{
    const std::string whole("Dinglets.exe /pause", sizeof "Dinglets.exe /pause");
    const CommandBatch pause = Batch({{Command::Pause, ""}});
    EXPECT_EQ(engine::ParseReceivedCommandLine(whole.data(), whole.size()), pause);
    // Bytes after the terminator are not read as part of the line.
    const std::string trailing = whole + "/quit";
    EXPECT_EQ(engine::ParseReceivedCommandLine(trailing.data(), trailing.size()), pause);

    // Cut short before the terminator, without any, empty or absent: nothing.
    EXPECT_EQ(engine::ParseReceivedCommandLine(whole.data(), whole.size() - 1), CommandBatch{});
    EXPECT_EQ(engine::ParseReceivedCommandLine(whole.data(), 15), CommandBatch{});
    EXPECT_EQ(engine::ParseReceivedCommandLine(whole.data(), 0), CommandBatch{});
    EXPECT_EQ(engine::ParseReceivedCommandLine(nullptr, 20), CommandBatch{});
    // Longer than any command line: refused whatever it holds.
    std::string huge = "x /cancel";
    huge.resize(engine::MaxCommandLineBytes + 2, '\0');
    EXPECT_EQ(engine::ParseReceivedCommandLine(huge.data(), huge.size()), CommandBatch{});
    huge.resize(engine::MaxCommandLineBytes + 1);
    EXPECT_EQ(engine::ParseReceivedCommandLine(huge.data(), huge.size()), Batch({{Command::Cancel, ""}}));
}

namespace {
CommandRequest Start(std::string name = "") { return {Command::Start, std::move(name)}; }
} // namespace

TEST(CommandLine, NamedStartRunsThatTimerAlone)
{
    EngineFixture f({TimerSetup("3", true, false, "Eggs"), TimerSetup("2", true, true, "Tea"),
                     TimerSetup("1", false, false, "Off")});
    EXPECT_EQ(f.engine.FindTimerByName("TEA"), 1);
    EXPECT_EQ(f.engine.FindTimerByName("Te"), -1);

    EXPECT_EQ(f.engine.RunCommand(Start("tea")), "");
    EXPECT_TRUE(f.engine.Running());
    EXPECT_EQ(f.view.caption, "Dinglet - Tea (2 Minutes Left.)");
    EXPECT_EQ(f.NextDue(0), 0u);
    // It keeps its own rules: re-occurring, it comes round again and the countdown goes on.
    f.Ticks(4);
    EXPECT_EQ(f.view.caption, "Dinglet - Tea (2 Minutes Left.)");
    EXPECT_TRUE(f.engine.Running());
    EXPECT_EQ(f.engine.LastFiredTimer(), 1);
    // The others are untouched: a later Start counts them all again.
    EXPECT_EQ(f.engine.SavedSettings.GetSettingBool(engine::TimerKey("Active_", 0), false), true);
    f.engine.CancelButtonClick();
    f.engine.StartButtonClick();
    EXPECT_EQ(f.NextDue(0), 3u);
    EXPECT_EQ(f.NextDue(1), 2u);
}

// A name is found in another case in any script, through the window's comparison of names.
TEST(CommandLine, ANamedStartFindsItsTimerInAnyScriptThroughTheWindowsComparison)
{
    EngineFixture f({TimerSetup("3", true, false, "Basic"), TimerSetup("2", true, false, "Чай"),
                     TimerSetup("4", true, false, "Straße")});
    EXPECT_EQ(f.engine.FindTimerByName("ЧАЙ"), 1);
    EXPECT_EQ(f.engine.FindTimerByName("STRASSE"), 2);
    EXPECT_EQ(f.engine.FindTimerByName("Чаи"), -1);
    EXPECT_EQ(f.engine.RunCommand(Start("чай")), "");
    EXPECT_EQ(f.view.caption, "Dinglet - Чай (2 Minutes Left.)");

    struct OwnComparison : FakeView {
        bool NamesMatch(const std::string& a, const std::string& b) const override { return a == b + "!"; }
    };
    EngineFixtureOf<OwnComparison> g({TimerSetup("3", true, false, "Basic"), TimerSetup("2", true, false, "Tea!")});
    EXPECT_EQ(g.engine.FindTimerByName("Tea"), 1) << "the window decides what matches";
    EXPECT_EQ(g.engine.FindTimerByName("tea"), -1);
}

// A start by a line, from the quick box or as /start's words: a timer's whole name wins, a name
// alone starts that timer, and a line that cannot be read says why and starts nothing.
TEST(CommandLine, AStartByALineFindsItsTimerOrSaysWhyItCannotBeRead)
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
        {"coffee 4", "No timer is named coffee.", nullptr},
        {"meeting 25:00", "There is no time 25:00.", nullptr},
    };
    for (const Case& c : cases) {
        EngineFixture f({TimerSetup("3", true, false, "Eggs"), TimerSetup("2", false, false, "Tea"),
                         TimerSetup("5", false, false, "Timer 2")});
        EXPECT_EQ(f.engine.StartFromLine(c.line), c.why) << c.line;
        EXPECT_EQ(f.engine.Running(), c.caption != nullptr) << c.line;
        if (c.caption)
            EXPECT_EQ(f.view.caption, c.caption) << c.line;
        // A second start's /start with the same words is refused with the same reason.
        if (*c.line && !c.caption)
            EXPECT_EQ(f.engine.CommandRefusal(Start(c.line)), c.why) << c.line;
    }
}

TEST(CommandLine, CommandsThatMakeNoSenseSayWhyAndChangeNothing)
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
        f.engine.SetClock(&clock);
        if (c.startFirst)
            f.engine.StartButtonClick();
        if (c.pauseFirst)
            ASSERT_TRUE(f.engine.PauseCountdown());
        EXPECT_EQ(f.engine.RunCommand(c.request), c.why);
        EXPECT_EQ(f.engine.Running(), c.runningAfter);
        EXPECT_EQ(f.engine.Paused(), c.pausedAfter);
    }
}

// The code a second start exits with, for each switch in each state: the outcome of carrying it
// out, so a refusal is never carried out (it changes nothing) and an answer 0 always is.
TEST(CommandLine, EachSwitchAnswersInEachState)
{
    enum State { Idle, Running, Paused, AlertUp, StateCount };
    const char* const stateNames[StateCount] = {"idle", "running", "paused", "alert up"};
    struct Case {
        CommandRequest request;
        std::array<int, StateCount> codes; // idle, running, paused, alert up (and idle)
    };
    const std::vector<Case> cases = {
        {Start(), {0, 1, 1, 0}},
        {Start("eggs"), {0, 1, 1, 0}},
        {Start("Nope"), {1, 1, 1, 1}},
        {Start("Empty"), {1, 1, 1, 1}},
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
            f.engine.SetClock(&clock);
            if (state == Running || state == Paused)
                f.engine.StartButtonClick();
            if (state == Paused)
                ASSERT_TRUE(f.engine.PauseCountdown());
            f.view.alertShown = state == AlertUp;
            int windowCalls = 0;
            const std::string why = f.engine.RunBatch({c.request}, [&](const CommandRequest&) { return ++windowCalls, true; });
            EXPECT_EQ(why.empty() ? 0 : 1, c.codes[static_cast<std::size_t>(state)]) << why;
            if (!why.empty()) {
                EXPECT_EQ(f.engine.Running(), state == Running || state == Paused) << "a refusal changed the countdown";
                EXPECT_EQ(f.engine.Paused(), state == Paused) << "a refusal changed the countdown";
                EXPECT_EQ(f.view.snoozePresses + f.view.closePresses, 0);
            }
            EXPECT_EQ(windowCalls, c.request.Kind == Command::Show || c.request.Kind == Command::Quit ? 1 : 0);
        }
    }
}

// One line's switches as one batch: each carried out in turn on what the one before left, up to
// the first refused, which answers for the batch; nothing behind it is carried out.
TEST(CommandLine, ABatchRunsInOrderAndStopsAtItsFirstRefusal)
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
        f.engine.SetClock(&clock);
        if (c.startFirst)
            f.engine.StartButtonClick();
        std::vector<Command> windowCalls;
        const std::string why = f.engine.RunBatch(c.batch, [&](const CommandRequest& r) {
            windowCalls.push_back(r.Kind);
            return c.windowGoesOn;
        });
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(f.engine.Running(), c.runningAfter);
        EXPECT_EQ(f.engine.Paused(), c.pausedAfter);
        EXPECT_EQ(windowCalls, c.windowCalls);
    }
}

TEST(CommandLine, ToggleStartsPausesAndResumesInTurn)
{
    FakeClock clock;
    EngineFixture f({TimerSetup("3", true, false, "Eggs")});
    f.engine.SetClock(&clock);
    const CommandRequest toggle{Command::Toggle, ""};
    EXPECT_EQ(f.engine.RunCommand(toggle), "");
    EXPECT_TRUE(f.engine.Running());
    EXPECT_EQ(f.engine.RunCommand(toggle), "");
    EXPECT_TRUE(f.engine.Paused());
    EXPECT_EQ(f.engine.RunCommand(toggle), "");
    EXPECT_TRUE(f.engine.Running());
    EXPECT_FALSE(f.engine.Paused());
    // With nothing to start it says why, as Start does.
    EngineFixture none({TimerSetup("3", false)});
    EXPECT_EQ(none.engine.RunCommand(toggle), "No active timer to start.");
}

TEST(CommandLine, SnoozeAndDismissPressTheAlertWindowsButtonsOnlyWhileItIsUp)
{
    EngineFixture f({TimerSetup("3")});
    EXPECT_EQ(f.engine.RunCommand({Command::Snooze, ""}), "The alert window is not shown.");
    EXPECT_EQ(f.engine.RunCommand({Command::Dismiss, ""}), "The alert window is not shown.");
    EXPECT_EQ(f.view.snoozePresses + f.view.closePresses, 0);
    f.view.alertShown = true;
    EXPECT_EQ(f.engine.RunCommand({Command::Snooze, ""}), "");
    EXPECT_EQ(f.view.snoozePresses, 1);
    f.view.alertShown = true;
    EXPECT_EQ(f.engine.RunCommand({Command::Dismiss, ""}), "");
    EXPECT_EQ(f.view.closePresses, 1);
}

// The clock starts at 14:00; one minute is 60 s here.
TEST(CommandLine, StatusLinesTellTheStateTheNextTimerAndWhenItIsDue)
{
    FakeClock clock;
    EngineFixture f({TimerSetup("5", true, false, "Tea"), TimerSetup("3", true, false, "Eggs time")});
    f.engine.SetClock(&clock);
    EXPECT_EQ(f.engine.StatusLines(), (std::vector<std::string>{"state=idle"}));
    f.engine.StartButtonClick();
    EXPECT_EQ(f.engine.StatusLines(),
              (std::vector<std::string>{"state=running", "next=Eggs time", "left=3", "due=14:03"}));
    // Half a minute on: the caption still counts 3 minutes, the due time stays.
    clock.Pass(30000);
    EXPECT_EQ(f.engine.StatusLines(),
              (std::vector<std::string>{"state=running", "next=Eggs time", "left=3", "due=14:03"}));
    // Paused with half a minute left of it: due when resumed, so the time moves on with the wall.
    ASSERT_TRUE(f.engine.PauseCountdown());
    clock.Pass(10 * 60000);
    EXPECT_EQ(f.engine.StatusLines(),
              (std::vector<std::string>{"state=paused", "next=Eggs time", "left=3", "due=14:13"}));
    f.engine.CancelButtonClick();
    EXPECT_EQ(f.engine.StatusLines(), (std::vector<std::string>{"state=idle"}));
}

TEST(CommandLine, RepliesKeepTheHandOversTrueAndFalse)
{
    // A command taken is TRUE and data without one FALSE, as a copy that gives no codes answers.
    EXPECT_EQ(engine::CommandReply(CommandAnswer::Done), 1u);
    EXPECT_EQ(engine::CommandReply(CommandAnswer::Unreadable), 0u);
    for (CommandAnswer a : {CommandAnswer::Done, CommandAnswer::Refused, CommandAnswer::Unreadable})
        EXPECT_EQ(engine::AnswerOfReply(engine::CommandReply(a)), a);
    EXPECT_EQ(engine::AnswerOfReply(7), CommandAnswer::Unreadable);
}

TEST(CommandLine, NoActiveTimerToStart)
{
    EngineFixture f({TimerSetup("3", false)});
    EXPECT_EQ(f.engine.RunCommand(Start()), "No active timer to start.");
    EXPECT_FALSE(f.engine.Running());
}

TEST(CommandLine, ShowStatusPutsBackWhatTheCountdownShows)
{
    FakeClock clock;
    EngineFixture f({TimerSetup("3", true, false, "Eggs")});
    f.engine.SetClock(&clock);
    f.view.caption = f.view.trayHint = "message";
    f.engine.ShowStatus();
    EXPECT_EQ(f.view.caption, "Dinglet");
    EXPECT_EQ(f.view.trayHint, "Dinglet - Stopped");
    f.engine.StartButtonClick();
    f.engine.PauseCountdown();
    f.view.caption = f.view.trayHint = "message";
    f.engine.ShowStatus();
    EXPECT_EQ(f.view.caption, "Dinglet - Eggs (3 Minutes Left, paused.)");
    EXPECT_EQ(f.view.trayHint, f.view.caption);
}

TEST(CommandLine, SnoozeReplaysTheLastFiredTimerByTheSameRules)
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
        f.engine.ReplayLastFired(); // nothing fired yet: nothing to replay
        EXPECT_TRUE(f.view.played.empty());
        f.engine.StartButtonClick();
        f.Ticks(2);
        ASSERT_EQ(f.view.played, (std::vector<std::string>{"a.wav", "b.wav"}));
        f.view.alertLines.clear();
        f.view.played.clear();
        f.engine.ReplayLastFired();
        EXPECT_EQ(f.view.played, std::vector<std::string>{"b.wav"});
        if (c.linesAfterReplay.empty())
            EXPECT_TRUE(f.view.alertLines.empty());
        else
            EXPECT_EQ(f.view.alertLines, c.linesAfterReplay);
    }
}

TEST(CommandLine, SnoozeFollowsTheFiredTimerThroughADeletion)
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
        f.engine.StartButtonClick();
        f.Ticks(1);
        ASSERT_FALSE(f.engine.Running());
        ASSERT_EQ(f.engine.DeleteTimer(c.deleted), engine::TimerDeletion::Deleted);
        f.view.played.clear();
        f.engine.ReplayLastFired();
        EXPECT_EQ(f.view.played, c.replayed);
    }
}

// A named start counts its timer alone, whatever the table says of it or becomes: a timer left
// out stays out through every kind of edit, the named one runs even with its Active box clear,
// and only the end of the countdown or a full Start brings the others back.
TEST(CommandLine, ANamedStartCountsItsTimerAloneThroughEveryEdit)
{
    struct Case {
        const char* what;
        std::function<void(EngineFixture&)> edit; // on timer 0 (Basic) or a new one, at minute 2
    };
    auto fieldsOf = [](EngineFixture& f, int n) { return f.engine.ReadTimerFields(n); };
    const std::vector<Case> cases = {
        {"Basic retyped 20 to 25", [](EngineFixture& f) { f.SetMinutes(0, "25"); }},
        {"Basic cleared then retyped", [](EngineFixture& f) { f.SetMinutes(0, ""); f.SetMinutes(0, "3"); }},
        {"Basic unticked then ticked", [](EngineFixture& f) { f.SetActive(0, false); f.SetActive(0, true); }},
        {"Basic toggled twice", [](EngineFixture& f) { f.engine.ToggleTimerActive(0); f.engine.ToggleTimerActive(0); }},
        {"Basic through the Advanced editor",
         [&](EngineFixture& f) {
             engine::TimerFields fields = fieldsOf(f, 0);
             fields.Minutes = "3";
             f.engine.UpdateTimer(0, fields);
         }},
        {"Basic's length as a field", [&](EngineFixture& f) {
             engine::TimerFields fields = fieldsOf(f, 0);
             fields.Minutes = "4";
             f.engine.SetTimerField(0, engine::TimerField::Minutes, fields);
         }},
        {"a new timer given a length and ticked", [](EngineFixture& f) {
             const int n = f.engine.NewTimer();
             f.SetMinutes(n, "1");
             f.SetActive(n, true);
         }},
        {"Basic made re-occurring", [](EngineFixture& f) { f.engine.SetTimerReaccuring(0, true); }},
    };
    for (const bool teaTicked : {true, false}) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + (teaTicked ? ", Tea ticked" : ", Tea not ticked"));
        EngineFixture f({TimerSetup("20", true, false, "Basic"), TimerSetup("2", teaTicked, true, "Tea")});
        ASSERT_EQ(f.engine.RunCommand(Start("Tea")), "");
        EXPECT_EQ(f.engine.SavedSettings.GetSettingBool(engine::TimerKey("Active_", 1), !teaTicked), teaTicked)
            << "the named timer's own box is left as it was";
        f.Ticks(1);
        c.edit(f);
        std::vector<std::string> captions;
        for (int minute = 2; minute <= 30; ++minute) {
            f.Ticks(1);
            captions.push_back(f.view.caption);
        }
        EXPECT_TRUE(f.engine.Running());
        for (const std::string& caption : captions)
            EXPECT_EQ(caption.rfind("Dinglet - Tea (", 0), 0u) << caption;
        EXPECT_EQ(f.NextDue(0), 0u);
        // A full Start counts every active timer again.
        f.engine.CancelButtonClick();
        f.engine.StartButtonClick();
        EXPECT_NE(f.NextDue(0), 0u);
        EXPECT_EQ(f.NextDue(1) != 0, teaTicked) << "a full Start counts the ticked timers";
    }
    }
}

TEST(CommandLine, ANamedStartNeedsALengthNotATick)
{
    EngineFixture f({TimerSetup("3", true, false, "Eggs"), TimerSetup("0", true, false, "Empty"),
                     TimerSetup("2", false, false, "Off")});
    EXPECT_EQ(f.engine.RunCommand(Start("empty")), "Timer empty has no length.");
    EXPECT_FALSE(f.engine.Running());
    EXPECT_FALSE(f.engine.StartTimer(1));
    EXPECT_TRUE(f.engine.StartTimer(2));
    EXPECT_EQ(f.view.caption, "Dinglet - Off (2 Minutes Left.)");
}

// The switches after "/start" end its name; a name that begins with "/" is quoted.
TEST(CommandLine, SwitchesAfterStartAreNoName)
{
    struct Case {
        std::string line;
        CommandBatch batch;
    };
    const std::vector<Case> cases = {
        {"Dinglets.exe /start /-AUTOUPDATE", Batch({{Command::Start, ""}})},
        {"Dinglets.exe /start Tea /-AUTOUPDATE", Batch({{Command::Start, "Tea"}})},
        {"Dinglets.exe /start /?", Batch({{Command::Start, ""}})},
        {"Dinglets.exe /start \"/odd\"", Batch({{Command::Start, "/odd"}})},
        {"Dinglets.exe /start \"/odd\" name /tray", Batch({{Command::Start, "/odd name"}, {Command::Tray, ""}})},
        {"Dinglets.exe /start \"/tray\"", Batch({{Command::Start, "/tray"}})},
        {"Dinglets.exe /start a/b", Batch({{Command::Start, "a/b"}})},
        {"Dinglets.exe /start -x", Batch({{Command::Start, "-x"}})},
        {"Dinglets.exe /start Tea /cancel", Batch({{Command::Start, "Tea"}, {Command::Cancel, ""}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ParseCommandLine(c.line), c.batch) << c.line;
}

// What follows the command line's terminator names the block for the answer: a token of its
// exact length in hexadecimal digits, ending the data with its own terminator; anything else
// names none, and the command line is read as before.
TEST(CommandLine, TheAnswersTokenFollowsTheLinesTerminator)
{
    const std::string line("Dinglets.exe /status", sizeof "Dinglets.exe /status");
    const std::string token = "0123456789abcdefABCDEF0123456789";
    ASSERT_EQ(token.size(), engine::AnswerTokenChars);
    struct Case {
        const char* what;
        std::string data;
        std::string token;
    };
    // The longest line a second start sends with a token, its terminator included.
    const std::string longest = std::string(engine::MaxCommandLineBytes - engine::AnswerTokenChars - 1, 'x') + '\0';
    const std::vector<Case> cases = {
        {"a token", line + token + '\0', token},
        {"the line alone", line, ""},
        {"no terminator after it", line + token, ""},
        {"one digit short", line + token.substr(1) + '\0', ""},
        {"one digit more", line + token + "0" + '\0', ""},
        {"bytes after its terminator", line + token + '\0' + "x", ""},
        {"a character that is no digit", line + token.substr(1) + "g" + '\0', ""},
        {"a path in its place", line + "..\\..\\..\\..\\..\\..\\..\\Global\\x" + '\0', ""},
        {"the longest line that leaves it room", longest + token + '\0', token},
        {"one byte more than a hand-over holds", "x" + longest + token + '\0', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::ReceivedAnswerToken(c.data.data(), c.data.size()), c.token) << c.what;
        EXPECT_EQ(engine::ParseReceivedCommandLine(c.data.data(), c.data.size()).Has(Command::Status),
                  c.data == line || c.data.compare(0, line.size(), line) == 0)
            << c.what;
    }
    EXPECT_EQ(engine::ReceivedAnswerToken(nullptr, 40), "");
    EXPECT_EQ(engine::AnswerTextName(token), "DingletsAnswer." + token);
}

// An answer's words cut to fit the block: at the end of the last line that fits, or, when not
// even the first does, where a character ends; never inside one.
TEST(CommandLine, AnAnswerIsCutAtALinesEndNeverInsideACharacter)
{
    struct Case {
        std::string text;
        std::size_t maxBytes;
        std::string cut;
    };
    const std::vector<Case> cases = {
        {"state=idle\r\n", 100, "state=idle\r\n"},
        {"state=idle\r\n", 12, "state=idle\r\n"},
        {"state=running\r\nnext=Чай\r\nleft=5\r\n", 30, "state=running\r\nnext=Чай\r\n"},
        {"state=running\r\nnext=Чай\r\nleft=5\r\n", 28, "state=running\r\nnext=Чай\r\n"},
        {"state=running\r\nnext=Чай\r\nleft=5\r\n", 27, "state=running\r\n"},
        // Not even the first line fits: whole characters of it.
        {"No timer is named Жук.\r\n", 20, "No timer is named Ж"},
        {"No timer is named Жук.\r\n", 19, "No timer is named "},
        {"No timer is named 茶.\r\n", 20, "No timer is named "},
        {"No timer is named 茶.\r\n", 21, "No timer is named 茶"},
        {"🫖🫖\r\n", 7, "🫖"},
        {"🫖🫖\r\n", 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::CutAnswerText(c.text, c.maxBytes), c.cut) << c.text << " in " << c.maxBytes;
}
