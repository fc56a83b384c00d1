// A countdown carried over the end of the program: its state as text, the text read back with
// everything doubtful refused, and the countdown taken up at the next start.
#include <gtest/gtest.h>

#include <functional>

#include "ClockFixture.h"

namespace {

const std::vector<TimerSetup> Timers = {
    {"5", true, false, "Tea", "", "Tea"}, {"3", true, true, "", "", "r"}, {"60", true, false, "Later"}};

// The state of a countdown started at 14:00 and left at 2:30 (paused there when asked).
engine::CountdownState StateAtTwoAndAHalf(bool paused)
{
    ClockFixture f(Timers);
    f.Start();
    f.RunUntil(150000);
    if (paused)
        f.engine.Countdown().PauseCountdown();
    return *f.engine.Countdown().CurrentCountdownState();
}

// The next start of the program, awayMs after the state was taken: the system's monotonic
// clock began again, the wall clock went on.
struct NextStart : ClockFixture {
    explicit NextStart(std::int64_t awayMs, const std::vector<TimerSetup>& timers = Timers) : ClockFixture(timers)
    {
        clock.monotonicMs = 7000;
        clock.wallMs = FakeClock::StartWallMs + 150000 + awayMs;
        startMs = Now() - 150000 - awayMs; // so that SinceStart reads as in the first run
    }
};

} // namespace

TEST(CountdownState, WrittenAndReadBack)
{
    const engine::CountdownState state = StateAtTwoAndAHalf(false);
    EXPECT_EQ(state.StartedWallMs, FakeClock::StartWallMs);
    EXPECT_EQ(state.SavedWallMs, FakeClock::StartWallMs + 150000);
    EXPECT_EQ(state.MinuteMs, 60000u);
    EXPECT_EQ(state.ElapsedMinutes, 2u);
    EXPECT_EQ(state.PartMs, 30000u);
    EXPECT_FALSE(state.Paused);
    EXPECT_EQ(state.NextDue, (std::vector<std::uint32_t>{5, 3, 60}));
    const std::string text = engine::WriteCountdownState(state);
    EXPECT_EQ(text, "2 1797429600000 1797429750000 60000 2 30000 0 0 5 3 60");
    EXPECT_EQ(engine::ReadCountdownState(text, state.SavedWallMs + 60000), state);
    // As the build before wrote it, in whole seconds: the same state.
    EXPECT_EQ(engine::ReadCountdownState("1 1797429600 1797429750 60000 2 30000 0 5 3 60", state.SavedWallMs + 60000),
              state);

    const engine::CountdownState paused = StateAtTwoAndAHalf(true);
    EXPECT_TRUE(paused.Paused);
    EXPECT_EQ(paused.PartMs, 30000u);
    EXPECT_EQ(engine::ReadCountdownState(engine::WriteCountdownState(paused), paused.SavedWallMs), paused);
}

TEST(CountdownState, NoStateWithoutARunningCountdownOrAClock)
{
    ClockFixture idle(Timers);
    EXPECT_FALSE(idle.engine.Countdown().CurrentCountdownState());
    EngineFixture noClock(Timers);
    noClock.engine.Countdown().StartButtonClick();
    EXPECT_FALSE(noClock.engine.Countdown().CurrentCountdownState());
    ClockFixture ended(Timers);
    ended.Start();
    ended.engine.Countdown().CancelButtonClick();
    EXPECT_FALSE(ended.engine.Countdown().CurrentCountdownState());
}

TEST(CountdownState, DoubtfulTextIsRefused)
{
    const std::int64_t now = 1797429750;
    const std::string good = "1 1797429600 1797429750 60000 2 30000 0 5 3 60";
    ASSERT_TRUE(engine::ReadCountdownState(good, now * 1000));
    struct Case {
        const char* what;
        std::string text;
        std::int64_t now;
    };
    const Case cases[] = {
        {"empty", "", now},
        {"another version", "3 1797429600 1797429750 60000 2 30000 0 5 3 60", now},
        {"no timers", "1 1797429600 1797429750 60000 2 30000 0", now},
        {"cut short", "1 1797429600 1797429750 60000", now},
        {"a letter", "1 1797429600 1797429750 60000 2 3000O 0 5 3 60", now},
        {"a leading zero", "1 1797429600 1797429750 60000 02 30000 0 5 3 60", now},
        {"a sign", "1 1797429600 1797429750 60000 2 30000 0 5 -3 60", now},
        {"two blanks", "1 1797429600 1797429750 60000 2  30000 0 5 3 60", now},
        {"a trailing blank", good + " ", now},
        {"a line end", good + "\n", now},
        {"a leading blank", " " + good, now},
        {"paused neither 0 nor 1", "1 1797429600 1797429750 60000 2 30000 2 5 3 60", now},
        {"no minute", "1 1797429600 1797429750 0 2 30000 0 5 3 60", now},
        {"a minute longer than a timer waits", "1 1797429600 1797429750 2147483648 2 30000 0 5 3 60", now},
        {"a due minute past the count's range", "1 1797429600 1797429750 60000 2 30000 0 5 4294967296 60", now},
        {"a number past any range", "1 1797429600 1797429750 60000 2 30000 0 5 3 99999999999999999999999", now},
        {"saved in the future", good, now - 1},
        {"started after it was saved", "1 1797429751 1797429750 60000 2 30000 0 5 3 60", now},
        {"older than a week", good, now + 7 * 24 * 3600 + 1},
        {"more timers than a load builds", "1 1797429600 1797429750 60000 2 30000 0" + [] {
             std::string dues;
             for (int n = 0; n <= engine::TimerTable::MaxLoadedTimers; ++n)
                 dues += " 1";
             return dues;
         }(),
         now},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(engine::ReadCountdownState(c.text, c.now * 1000)) << c.what;
    EXPECT_TRUE(engine::ReadCountdownState(good, (now + 7 * 24 * 3600) * 1000)) << "a week old exactly";
}

TEST(CountdownState, TakenUpWithTheMinutesGoneByTheWallClock)
{
    const engine::CountdownState state = StateAtTwoAndAHalf(false);
    NextStart f(290000); // away until 7:20
    EXPECT_TRUE(f.engine.Countdown().OfferCountdown(state));
    EXPECT_EQ(f.view.questions, std::vector<std::string>{
                                    "Dinglet: A countdown was running when Dinglets ended (started 14:00). Continue it?"});
    EXPECT_TRUE(f.engine.Countdown().Running());
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 7u);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"r (due 14:03, missed)", "Tea (due 14:05, missed)"}));
    EXPECT_EQ(f.NextDue(1), 9u);
    EXPECT_EQ(f.view.caption, Left("T1", 2));
    EXPECT_FALSE(f.view.startEnabled);
    EXPECT_TRUE(f.view.cancelEnabled);
    EXPECT_TRUE(f.view.animated);
    EXPECT_TRUE(f.view.keepAwake);
    EXPECT_EQ(f.view.armedDelays, std::vector<unsigned>{40000}) << "the rest of the eighth minute";
    f.RunUntil(9 * Minute);
    EXPECT_EQ(f.view.alertLines.back(), "r") << "on time by the clock";
}

TEST(CountdownState, TakingUp)
{
    struct Case {
        const char* what;
        bool paused;
        bool countWhileAsleep;
        bool answerYes;
        std::vector<TimerSetup> timers;
        bool asked;
        bool running;
        std::uint32_t elapsed;
    };
    const Case cases[] = {
        {"No discards it", false, true, false, Timers, true, false, 2},
        {"a paused one stays paused", true, true, true, Timers, true, true, 2},
        {"option off: the time away is not counted", false, false, true, Timers, true, true, 2},
        {"another number of timers: refused without a question", false, true, true, {{"5"}, {"3"}}, false, false, 0},
        {"nothing pending any more: refused without a question", false, true, true,
         {{"5", false}, {"3", false}, {"60", false}}, false, false, 0},
    };
    for (const Case& c : cases) {
        const engine::CountdownState state = StateAtTwoAndAHalf(c.paused);
        NextStart f(290000, c.timers);
        f.engine.Settings().SetCountWhileAsleep(c.countWhileAsleep);
        f.view.answerYes = c.answerYes;
        EXPECT_EQ(f.engine.Countdown().OfferCountdown(state), c.running) << c.what;
        EXPECT_EQ(f.view.questions.size(), c.asked ? 1u : 0u) << c.what;
        EXPECT_EQ(f.engine.Countdown().Running(), c.running) << c.what;
        if (!c.running) {
            EXPECT_EQ(f.view.caption, "Dinglet") << c.what;
            EXPECT_TRUE(f.view.startEnabled) << c.what;
            continue;
        }
        EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), c.elapsed) << c.what;
        EXPECT_TRUE(f.view.alertLines.empty()) << c.what;
        EXPECT_EQ(f.engine.Countdown().Paused(), c.paused) << c.what;
        if (c.paused) {
            EXPECT_EQ(f.view.caption, "Dinglet - T1 (1 Minute Left, paused.)") << c.what;
            EXPECT_FALSE(f.view.countDownTimer) << c.what;
            EXPECT_FALSE(f.view.keepAwake) << c.what;
            f.engine.Countdown().ResumeCountdown();
        }
        EXPECT_EQ(f.view.armedDelays, std::vector<unsigned>{30000}) << c.what << ": the rest of the third minute";
    }
}

TEST(CountdownState, ADifferentMinuteIsRefused)
{
    const engine::CountdownState state = StateAtTwoAndAHalf(false);
    NextStart f(1000);
    f.engine.Countdown().SetMinuteMs(1000);
    EXPECT_FALSE(f.engine.Countdown().OfferCountdown(state));
    EXPECT_TRUE(f.view.questions.empty());
    EXPECT_FALSE(f.engine.Countdown().TakeUpCountdown(state));
}

// The owner hears of each move of the countdown, and the state it then reads is the one to keep
// (none once the countdown has ended).
TEST(CountdownState, EachMoveIsReported)
{
    ClockFixture f({{"2", true, false, "", "", "last"}, {"3"}});
    std::vector<std::string> stored;
    f.engine.Countdown().OnCountdownChange = [&] {
        const auto state = f.engine.Countdown().CurrentCountdownState();
        stored.push_back(state ? engine::WriteCountdownState(*state) : "(none)");
    };
    f.Start();
    f.TickAt(30000); // too early to count: nothing moved
    f.TickAt(60000);
    f.MoveTo(90000);
    f.engine.Countdown().PauseCountdown();
    f.clock.Pass(Minute);
    f.engine.Countdown().ResumeCountdown();
    f.engine.Countdown().CancelButtonClick();
    EXPECT_EQ(stored, (std::vector<std::string>{
                          "2 1797429600000 1797429600000 60000 0 0 0 0 2 3",
                          "2 1797429600000 1797429660000 60000 1 0 0 0 2 3",
                          "2 1797429600000 1797429690000 60000 1 30000 1 0 2 3",
                          "2 1797429600000 1797429750000 60000 1 30000 0 0 2 3",
                          "(none)",
                      }));
}

// Every change a countdown's state depends on is reported, running or paused, so that the owner
// keeps a state that matches the settings it stores: a New missed here leaves a state of one
// timer fewer than the settings, which the next start drops.
TEST(CountdownState, EachEditDuringACountdownIsReported)
{
    struct Case {
        const char* what;
        std::function<void(ClockFixture&)> edit;
    };
    const Case cases[] = {
        {"New", [](ClockFixture& f) { f.engine.Table().NewTimer(); }},
        {"a length", [](ClockFixture& f) { f.SetMinutes(1, "7"); }},
        {"an Active flag", [](ClockFixture& f) { f.SetActive(2, false); }},
        {"an Active flag toggled", [](ClockFixture& f) { f.engine.Table().ToggleTimerActive(2); }},
        {"the editor's fields", [](ClockFixture& f) {
             engine::TimerFields fields = f.engine.Table().ReadTimerFields(1);
             fields.Minutes = "9";
             f.engine.Table().UpdateTimer(1, fields);
         }},
    };
    for (const bool paused : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (paused ? ", paused" : ", running"));
            ClockFixture f(Timers);
            f.Start();
            f.RunUntil(90000);
            if (paused)
                ASSERT_TRUE(f.engine.Countdown().PauseCountdown());
            std::vector<std::string> kept;
            f.engine.Countdown().OnCountdownChange = [&] {
                kept.push_back(engine::WriteCountdownState(*f.engine.Countdown().CurrentCountdownState()));
            };
            c.edit(f);
            ASSERT_FALSE(kept.empty());
            const auto read = engine::ReadCountdownState(kept.back(), f.clock.WallMs());
            ASSERT_TRUE(read);
            EXPECT_EQ(read->NextDue.size(), static_cast<std::size_t>(f.engine.Table().TimerCount()));
        }
    }
    // Idle, an edit is the settings' business alone.
    ClockFixture idle(Timers);
    int reports = 0;
    idle.engine.Countdown().OnCountdownChange = [&] { ++reports; };
    idle.engine.Table().NewTimer();
    idle.SetMinutes(1, "7");
    EXPECT_EQ(reports, 0);
}

// A named countdown kept and taken up is still a named one: an edit after the restart does not
// bring the timers it left out into it.
TEST(CountdownState, ANamedCountdownIsTakenUpAsOne)
{
    const std::vector<TimerSetup> timers = {{"20", true, false, "Basic"}, {"2", false, true, "Tea"}};
    ClockFixture first(timers);
    ASSERT_EQ(first.engine.Commands().RunCommand({engine::Command::Start, "Tea"}), "");
    first.RunUntil(90000);
    const std::string text = engine::WriteCountdownState(*first.engine.Countdown().CurrentCountdownState());

    NextStart f(30000, timers);
    const auto state = engine::ReadCountdownState(text, f.clock.WallMs());
    ASSERT_TRUE(state);
    ASSERT_TRUE(f.engine.Countdown().OfferCountdown(*state));
    EXPECT_EQ(f.view.caption, "Dinglet - Tea (1 Minute Left.)") << "fired at minute 2 while away";
    f.SetMinutes(0, "25");
    EXPECT_EQ(f.NextDue(0), 0u);
    f.RunUntil(10 * Minute);
    EXPECT_EQ(f.view.caption.rfind("Dinglet - Tea (", 0), 0u) << f.view.caption;
}

// A state that reads but cannot have been written by a countdown is dropped without a question
// like a damaged one; taken up, it would show a time left it can never reach or never end.
TEST(CountdownState, AStateThatMakesNoSenseIsDroppedWithoutAQuestion)
{
    const std::int64_t now = 1797429750000;
    struct Case {
        const char* what;
        std::string text;
        bool offered;
    };
    // One 20-minute timer and one of 5; a minute of 1000 ms.
    const Case cases[] = {
        {"as written", "2 1797429600000 1797429750000 1000 3 500 0 0 20 5", true},
        {"as the build before wrote it", "1 1797429600 1797429750 1000 3 500 0 20 5", true},
        {"a finished timer", "2 1797429600000 1797429750000 1000 3 500 0 0 20 0", true},
        {"due at the last minute of its length", "2 1797429600000 1797429750000 1000 3 500 0 0 23 8", true},
        {"a named start", "2 1797429600000 1797429750000 1000 3 500 0 2 0 5", true},
        {"further ahead than its length", "2 1797429600000 1797429750000 1000 3 500 0 0 4294967295 5", false},
        {"further ahead than its length, before", "1 1797429600 1797429750 1000 3 500 0 4294967295 5", false},
        {"one further ahead than its length", "2 1797429600000 1797429750000 1000 3 500 0 0 24 5", false},
        {"due at a minute already counted", "2 1797429600000 1797429750000 1000 3 500 0 0 2 5", false},
        {"due at the minute just counted", "2 1797429600000 1797429750000 1000 3 500 0 0 20 3", false},
        {"a count near the top of its range", "2 1797429600000 1797429750000 1000 4294967290 500 0 0 4294967294 0",
         false},
        {"a part of a minute as long as a minute", "2 1797429600000 1797429750000 1000 3 1000 0 0 20 5", false},
        {"a part longer than the time since Start", "2 1797429749000 1797429750000 60000 0 1001 0 0 20 5", false},
        {"a named start with another timer pending", "2 1797429600000 1797429750000 1000 3 500 0 2 20 5", false},
        {"a named start of no timer", "2 1797429600000 1797429750000 1000 3 500 0 3 20 5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeClock clock;
        clock.wallMs = now;
        EngineFixture f({{"20", true, false, "Basic"}, {"5", true, false, "Eggs"}});
        f.engine.Countdown().SetClock(&clock);
        f.engine.Countdown().SetMinuteMs(std::string(c.text).find(" 60000 ") != std::string::npos ? 60000 : 1000);
        const auto state = engine::ReadCountdownState(c.text, now);
        const bool offered = state && f.engine.Countdown().OfferCountdown(*state);
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(f.view.questions.size(), c.offered ? 1u : 0u);
    }
}

// Whatever the engine writes, right after an edit that left a timer at or below the count too,
// reads back and is taken up.
TEST(CountdownState, WhatIsWrittenIsTakenUp)
{
    ClockFixture f(Timers);
    f.Start();
    f.RunUntil(150000);
    f.SetMinutes(1, "1"); // due at or below the count until the next tick fires it
    const std::string text = engine::WriteCountdownState(*f.engine.Countdown().CurrentCountdownState());
    NextStart next(1000);
    const auto state = engine::ReadCountdownState(text, next.clock.WallMs());
    ASSERT_TRUE(state) << text;
    next.SetMinutes(1, "1");
    EXPECT_TRUE(next.engine.Countdown().OfferCountdown(*state)) << text;
}

// The wall clock set back after Start: the kept state still reads, and taken up, the countdown
// goes on with every minute the program was seen to count.
TEST(CountdownState, AWallClockSetBackLosesNothing)
{
    ClockFixture f(Timers);
    f.Start();
    f.RunUntil(90000);
    f.clock.SetWallBy(-3600000);
    f.RunUntil(150000);
    const std::string text = engine::WriteCountdownState(*f.engine.Countdown().CurrentCountdownState());
    const auto state = engine::ReadCountdownState(text, f.clock.WallMs() + 10000);
    ASSERT_TRUE(state) << text;
    NextStart next(10000);
    next.clock.wallMs = f.clock.wallMs + 10000;
    ASSERT_TRUE(next.engine.Countdown().OfferCountdown(*state));
    EXPECT_EQ(next.engine.Countdown().ElapsedMinutes(), 2u);
    EXPECT_EQ(next.view.armedDelays, std::vector<unsigned>{20000}) << "the rest of the third minute";
}

// Kept to the millisecond: with a minute of a second and Start at :00.5, a state taken at
// :02.999 and read 2 ms later is still in its third minute.
TEST(CountdownState, TimesAreKeptToTheMillisecond)
{
    ClockFixture f(Timers, 1000);
    f.clock.wallMs += 500;
    f.Start();
    f.RunUntil(2499);
    const std::string text = engine::WriteCountdownState(*f.engine.Countdown().CurrentCountdownState());
    ClockFixture next(Timers, 1000);
    next.clock.monotonicMs = 7000;
    next.clock.wallMs = f.clock.wallMs + 2;
    const auto state = engine::ReadCountdownState(text, next.clock.WallMs());
    ASSERT_TRUE(state) << text;
    ASSERT_TRUE(next.engine.Countdown().OfferCountdown(*state));
    EXPECT_EQ(next.engine.Countdown().ElapsedMinutes(), 2u);
    EXPECT_EQ(next.view.armedDelays, std::vector<unsigned>{499u}) << "the rest of the third minute";
}

// The count ends where a kept state's count must end, so that a countdown never keeps what the
// next start refuses: there a re-occurring timer's countdown is over.
TEST(CountdownState, ACountdownEndsAtTheMostAStateHolds)
{
    constexpr std::uint32_t Top = engine::CountdownStateMostElapsed;
    ClockFixture f({{"1", true, true, "Tick"}}, 1000);
    engine::CountdownState state;
    state.StartedWallMs = f.clock.wallMs - 1000;
    state.SavedWallMs = f.clock.wallMs;
    state.MinuteMs = 1000;
    state.ElapsedMinutes = Top - 2;
    state.NextDue = {Top - 1};
    ASSERT_TRUE(f.engine.Countdown().TakeUpCountdown(state));
    std::vector<std::string> kept;
    f.engine.Countdown().OnCountdownChange = [&] {
        if (const auto now = f.engine.Countdown().CurrentCountdownState())
            kept.push_back(engine::WriteCountdownState(*now));
    };
    f.clock.Pass(1000);
    f.engine.Countdown().CountDownTimerTimer();
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), Top - 1);
    EXPECT_TRUE(f.engine.Countdown().Running());
    f.clock.Pass(5000);
    f.engine.Countdown().CountDownTimerTimer();
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), Top);
    EXPECT_FALSE(f.engine.Countdown().Running());
    EXPECT_EQ(f.view.caption, "Dinglet");
    for (const std::string& text : kept)
        EXPECT_TRUE(engine::ReadCountdownState(text, f.clock.wallMs)) << text;
}
