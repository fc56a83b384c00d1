#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClockFixture.h"

using engine::Command;
using engine::CommandRequest;
using Run = engine::Countdown::TimerRun;

namespace {

// Basic is the one Start runs; Tea and Eggs are started on their own. Each shows its name when
// it fires (no sound, the text shown as the fixture's options say).
const std::vector<TimerSetup> Timers = {
    {"5", true, false, "Basic", "", "basic"},
    {"3", false, false, "Tea", "", "tea"},
    {"4", false, true, "Eggs", "", "eggs"},
};

// Every alert line with the time since Start it came at, in seconds and tenths.
std::string Fired(const ClockFixture& f)
{
    std::string text;
    for (std::size_t i = 0; i < f.view.alertLines.size(); ++i) {
        const std::int64_t at = f.view.alertAtMs[i] - f.startMs;
        if (!text.empty())
            text += ' ';
        text += f.view.alertLines[i] + "@" + std::to_string(at / 1000) + "." + std::to_string(at % 1000 / 100);
    }
    return text;
}

std::string Send(ClockFixture& f, engine::Command kind, const char* name)
{
    return f.engine.Commands().RunCommand(CommandRequest{kind, name});
}

struct Step {
    std::int64_t atMs; // after Start
    std::function<void(ClockFixture&)> act;
};

} // namespace

// Each timer fires its own length after the moment it was started, to the tenth of a second,
// whatever else runs; pausing or stopping one leaves the others as they were.
TEST(CountdownLives, EachTimerStartedPausedOrStoppedOnItsOwnLeavesTheOthers)
{
    const auto start = [](const char* name) {
        return [=](ClockFixture& f) { ASSERT_EQ(Send(f, Command::Start, name), "") << name; };
    };
    const auto pause = [](const char* name) {
        return [=](ClockFixture& f) { ASSERT_EQ(Send(f, Command::Pause, name), "") << name; };
    };
    const auto resume = [](const char* name) {
        return [=](ClockFixture& f) { ASSERT_EQ(Send(f, Command::Resume, name), "") << name; };
    };
    const auto stop = [](const char* name) {
        return [=](ClockFixture& f) { ASSERT_EQ(Send(f, Command::Stop, name), "") << name; };
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::int64_t untilMs;
        std::string fired;
        bool runningAfter;
    };
    const std::vector<Case> cases = {
        {"Start alone", {}, 6 * Minute, "basic@300.0", false},
        {"a 3-minute timer started 50 s into a minute fires 3 minutes later",
         {{50000, start("Tea")}}, 6 * Minute, "tea@230.0 basic@300.0", false},
        {"started on its own between two shared minutes, due before Basic",
         {{10500, start("Tea")}}, 200000, "tea@190.5", true},
        {"a running timer started again runs its full length from then",
         {{10000, start("Tea")}, {100000, start("Tea")}}, 6 * Minute, "tea@280.0 basic@300.0", false},
        {"Basic paused: Tea goes on, Basic fires what it had left after its resume",
         {{10000, start("Tea")}, {90000, pause("Basic")}, {400000, resume("Basic")}}, 12 * Minute,
         "tea@190.0 basic@610.0", false},
        {"Tea paused: Basic goes on", {{10000, start("Tea")}, {70000, pause("Tea")}, {6 * Minute, resume("Tea")}},
         8 * Minute, "basic@300.0 tea@480.0", false},
        {"Basic stopped: Tea goes on alone", {{10000, start("Tea")}, {20000, stop("Basic")}}, 6 * Minute, "tea@190.0",
         false},
        {"Tea stopped: Basic goes on", {{10000, start("Tea")}, {20000, stop("Tea")}}, 6 * Minute, "basic@300.0", false},
        {"a re-occurring one goes on with its own period",
         {{30000, start("Eggs")}, {30000, stop("Basic")}}, 10 * Minute, "eggs@270.0 eggs@510.0", true},
        {"the whole countdown's pause holds every timer",
         {{10000, start("Tea")}, {60000, [](ClockFixture& f) { ASSERT_TRUE(f.engine.Countdown().PauseCountdown()); }},
          {120000, [](ClockFixture& f) { ASSERT_TRUE(f.engine.Countdown().ResumeCountdown()); }}},
         7 * Minute, "tea@250.0 basic@360.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockFixture f(Timers);
        f.Start();
        for (const Step& step : c.steps) {
            f.RunUntil(step.atMs);
            step.act(f);
        }
        f.RunUntil(c.untilMs);
        EXPECT_EQ(Fired(f), c.fired);
        EXPECT_EQ(f.engine.Countdown().Running(), c.runningAfter);
    }
}

// A timer started on its own with no countdown running begins the countdown with it alone; the
// last one stopped ends the countdown as Cancel does.
TEST(CountdownLives, ACountdownBeginsWithOneTimerAndEndsWithTheLastStopped)
{
    ClockFixture f(Timers);
    f.startMs = f.Now();
    ASSERT_EQ(Send(f, Command::Start, "tea"), "");
    EXPECT_TRUE(f.engine.Countdown().Running());
    EXPECT_EQ(f.view.caption, Left("Tea", 3));
    EXPECT_FALSE(f.view.startEnabled);
    EXPECT_EQ(f.engine.Countdown().TimerState(0), Run::Stopped) << "Basic is not started by a named start";
    EXPECT_EQ(f.engine.Countdown().TimerState(1), Run::Running);

    f.RunUntil(30000);
    ASSERT_EQ(Send(f, Command::Start, "Eggs"), "");
    EXPECT_EQ(f.view.caption, Left("Tea", 3)) << "2:30 left of Tea is still 3 minutes begun";
    ASSERT_EQ(Send(f, Command::Pause, "Tea"), "");
    EXPECT_EQ(f.view.caption, Left("Eggs", 4)) << "the next due that runs";
    EXPECT_TRUE(f.view.animated) << "Eggs still runs";
    ASSERT_EQ(Send(f, Command::Pause, "Eggs"), "");
    EXPECT_TRUE(f.engine.Countdown().Paused()) << "every running timer paused";
    EXPECT_EQ(f.view.caption, "Dinglet - Tea (3 Minutes Left, paused.)");
    EXPECT_EQ(f.view.trayHint, "Dinglet - Tea (3 Minutes Left, paused.)\nTea 3 min paused\nEggs 4 min paused");
    EXPECT_EQ(Send(f, Command::Pause, "Tea"), "Timer Tea is already paused.");
    EXPECT_EQ(Send(f, Command::Pause, "Basic"), "Timer Basic is not running.");
    EXPECT_EQ(Send(f, Command::Pause, ""), "The countdown is already paused.");
    EXPECT_EQ(Send(f, Command::Stop, "Basic"), "Timer Basic is not running.");
    EXPECT_EQ(Send(f, Command::Resume, "Basic"), "Timer Basic is not paused.");
    EXPECT_EQ(Send(f, Command::Stop, "Nope"), "No timer is named Nope.");

    ASSERT_EQ(Send(f, Command::Stop, "Tea"), "");
    EXPECT_TRUE(f.engine.Countdown().Running());
    ASSERT_EQ(Send(f, Command::Stop, "Eggs"), "");
    EXPECT_FALSE(f.engine.Countdown().Running());
    EXPECT_EQ(f.view.caption, "Dinglet");
    EXPECT_EQ(f.view.trayHint, "Dinglet - Stopped");
    EXPECT_TRUE(f.view.startEnabled);
    EXPECT_EQ(f.view.lifeDueMs, -1) << "no one-shot left armed";
    EXPECT_TRUE(f.view.alertLines.empty());
}

// Start keeps its meaning: every active timer afresh, no timer left on its own.
TEST(CountdownLives, StartAfterACancelCountsEveryActiveTimerAfresh)
{
    ClockFixture f(Timers);
    f.Start();
    ASSERT_EQ(Send(f, Command::Start, "Tea"), "");
    EXPECT_EQ(Send(f, Command::Start, ""), "A countdown is already running.");
    f.engine.Countdown().CancelButtonClick();
    EXPECT_TRUE(f.engine.Countdown().Lives().Empty());
    f.Start();
    EXPECT_EQ(f.engine.Countdown().TimerState(1), Run::Stopped);
    f.RunUntil(6 * Minute);
    EXPECT_EQ(Fired(f), "basic@300.0");
}

// The caption, the tip, /status and the list all tell each running timer by what it has left.
TEST(CountdownLives, StatusTellsEachTimerWithItsStateAndWhenItIsDue)
{
    ClockFixture f(Timers);
    f.Start();
    f.RunUntil(50000);
    ASSERT_EQ(Send(f, Command::Start, "Tea"), "");
    f.RunUntil(70000);
    ASSERT_EQ(Send(f, Command::Pause, "Basic"), "");
    // Basic had 3:50 left at 70 s; Tea is due at 230 s, 14:03:50.
    EXPECT_EQ(f.engine.Commands().StatusLines(),
              (std::vector<std::string>{"state=running", "next=Tea", "left=3", "due=14:03", "timer=Tea",
                                        "state=running", "left=3", "due=14:03", "timer=Basic", "state=paused",
                                        "left=4", "due=14:05"}));
    EXPECT_EQ(f.view.caption, Left("Tea", 3));
    EXPECT_EQ(f.view.trayHint, Left("Tea", 3) + "\nTea 3 min\nBasic 4 min paused");
    const auto timers = f.engine.Countdown().RunningTimers();
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].LeftMs, 160000);
    EXPECT_EQ(timers[1].LeftMs, 230000);
    EXPECT_EQ(f.view.progress.back(), (engine::CountdownProgress{engine::ProgressState::Normal, 0, 3}))
        << "toward Tea, the next due";
    // The caption moves on when Tea's minute does, not at Basic's grid.
    f.RunUntil(110001);
    EXPECT_EQ(f.view.caption, Left("Tea", 2));
}

// A countdown with timers on their own is kept and taken up as it was: each goes on with the
// time gone meanwhile counted, a paused one as it was, one due while away fires once, missed.
TEST(CountdownLives, KeptWithThreeTimersOnePausedAndTakenUpAfterAGap)
{
    ClockFixture first(Timers);
    first.Start();
    first.RunUntil(20000);
    ASSERT_EQ(Send(first, Command::Start, "Tea"), "");  // due at 200 s
    ASSERT_EQ(Send(first, Command::Start, "Eggs"), ""); // due at 260 s
    first.RunUntil(30000);
    ASSERT_EQ(Send(first, Command::Pause, "Eggs"), ""); // 230 s left
    first.RunUntil(150000);
    const auto state = first.engine.Countdown().CurrentCountdownState();
    ASSERT_TRUE(state);
    const std::string text = engine::WriteCountdownState(*state);
    EXPECT_EQ(text, "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 1 180000 50000 0 L 2 240000 230000 1")
        << "Basic in the shared count; Tea with 50 s left, Eggs paused with 230 s";
    EXPECT_EQ(engine::ReadCountdownState(text, state->SavedWallMs), state);

    // Away 200 s: Tea came due 50 s into the gap, Basic in the last minute the shared count
    // counts of it (so, as always, not marked).
    ClockFixture next(Timers);
    next.clock.wallMs = state->SavedWallMs + 200000;
    const auto read = engine::ReadCountdownState(text, next.clock.WallMs());
    ASSERT_TRUE(read);
    next.startMs = next.Now();
    ASSERT_TRUE(next.engine.Countdown().OfferCountdown(*read));
    EXPECT_EQ(next.view.questions.size(), 1u) << "one question for every timer";
    EXPECT_EQ(next.view.alertLines,
              (std::vector<std::string>{"tea (due 14:03, missed)", "basic"}));
    EXPECT_EQ(next.engine.Countdown().TimerState(2), Run::Paused);
    EXPECT_EQ(next.engine.Countdown().TimerState(0), Run::Stopped);
    EXPECT_TRUE(next.engine.Countdown().Running()) << "Eggs, paused, keeps the countdown";
    ASSERT_EQ(Send(next, Command::Resume, "Eggs"), "");
    next.RunUntil(230000);
    EXPECT_EQ(next.view.alertLines.back(), "eggs") << "Eggs fired its 230 s left after its resume";
}

// A state without a timer on its own reads as before; one with lives that cannot have been
// written is refused whole, as the build before refuses every one with lives.
TEST(CountdownLives, AKeptStateWithLivesReadsOnlyAsWritten)
{
    const std::int64_t now = 1797429750000;
    struct Case {
        const char* what;
        std::string text;
        bool reads;
    };
    const std::vector<Case> cases = {
        {"two lives", "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 1 180000 50000 0 L 2 240000 0 1", true},
        {"version 3 without a life", "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0", false},
        {"version 2 with a life", "2 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 1 180000 50000 0", false},
        {"a life cut short", "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 1 180000 50000", false},
        {"a life of no timer", "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 3 180000 50000 0", false},
        {"a life pending in the shared count too", "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 0 180000 50000 0",
         false},
        {"twice the same timer", "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 1 180000 50000 0 L 1 180000 5 0",
         false},
        {"more left than its length", "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 1 180000 180001 0", false},
        {"no length", "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 1 0 0 0", false},
        {"paused neither 0 nor 1", "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 1 180000 5 2", false},
        {"a stray word", "3 1797429600000 1797429750000 60000 2 30000 0 0 5 0 0 L 1 180000 5 0 x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::ReadCountdownState(c.text, now).has_value(), c.reads) << c.what;
}

// Without a clock (the forms' ticks-only countdown) a named start is what it always was.
TEST(CountdownLives, WithoutAClockANamedStartRunsThatTimerAlone)
{
    EngineFixture f(Timers);
    ASSERT_EQ(f.engine.Commands().RunCommand({Command::Start, "Tea"}), "");
    EXPECT_EQ(f.engine.Commands().RunCommand({Command::Start, "Eggs"}), "A countdown is already running.");
    EXPECT_EQ(f.engine.Commands().RunCommand({Command::Pause, "Tea"}), "The countdown cannot be paused.");
    EXPECT_TRUE(f.engine.Countdown().Lives().Empty());
    f.Ticks(3);
    EXPECT_EQ(f.view.caption, "Dinglet");
}
