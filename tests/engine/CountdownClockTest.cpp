// The countdown kept by the clock: catching up after a sleep, a stall or a long sound, timer
// jitter, wall-clock changes, pause and resume, keeping the computer awake, and the settings
// that are stored only once changed.
#include <gtest/gtest.h>

#include <functional>

#include "ClockFixture.h"
#include "engine/StoredText.h"


// Drives the countdown on a fake clock and checks what a user would notice: minutes counted,
// caption, alert lines, due minutes and timer requests. A test starts the countdown, moves the
// clock with or without delivering ticks, and then reads the engine and the recording view. Time
// can reach the countdown by a timer tick, a system-resume notice or a pause, and the tests hold
// these paths to the same count. Settings that choose how minutes are counted are set before
// Start, and the moments given to the fixture are milliseconds after Start.
TEST(ClockCountdown, TimerJitterCountsExactlyOneMinutePerTick)
{
    struct Case {
        const char* what;
        std::int64_t minuteMs;
        std::vector<std::int64_t> tickAt; // ms after Start
        // One expected count per entry of tickAt, since the whole vectors are compared.
        std::vector<std::uint32_t> counts;
    };
    // A tick may come up to an eighth of a minute early and still count. For 60000 ms that is
    // 7500, so 52500 counts and 52499 does not; for a 1000 ms minute it is 125, so 875 counts
    // while 2874, one short of 2875, leaves the count at 2. The limit is measured from the grid
    // laid at Start, not from the previous tick, so early ticks do not add up.
    const Case cases[] = {
        {"on time", Minute, {60000, 120000, 180000}, {1, 2, 3}},
        {"a little early", Minute, {59985, 119000, 172600}, {1, 2, 3}},
        {"a little late", Minute, {60016, 125000, 190000}, {1, 2, 3}},
        {"early and late in turn", Minute, {58000, 122000, 178000, 242000}, {1, 2, 3, 4}},
        {"late by most of a minute", Minute, {110000, 170000}, {1, 2}},
        {"an eighth of a minute early at most", Minute, {52500}, {1}},
        {"earlier than that counts nothing yet", Minute, {52499, 60000}, {0, 1}},
        {"stalled for two minutes: caught up", Minute, {185000, 240000}, {3, 4}},
        {"a short minute scales the same way", 1000, {875, 2100, 2874, 4000}, {1, 2, 2, 4}},
    };
    for (const Case& c : cases) {
        // A length of 1000 minutes keeps the timer from firing in any case, so the caption is
        // simply 1000 less the minutes counted.
        ClockFixture f({{"1000"}}, c.minuteMs);
        f.Start();
        std::vector<std::uint32_t> counts;
        for (std::int64_t at : c.tickAt) {
            f.TickAt(at);
            counts.push_back(f.engine.Countdown().ElapsedMinutes());
        }
        EXPECT_EQ(counts, c.counts) << c.what;
        EXPECT_EQ(f.view.caption, Left("T0", 1000 - static_cast<std::int32_t>(counts.back()))) << c.what;
    }
}

// At 50000 the tick is 10000 ms short of the minute, more than the 7500 allowed, so nothing is
// counted and a single delay of 60000 - 50000 = 10000 is asked for. Without it the next regular
// tick would come at 110000 and the first minute would show far too late.
TEST(ClockCountdown, ATickTooEarlyToCountSetsTheTimerForTheEndOfTheMinute)
{
    ClockFixture f({{"1000"}});
    f.Start();
    f.TickAt(50000);
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 0u);
    EXPECT_EQ(f.view.armedDelays, std::vector<unsigned>{10000});
    f.TickAt(60000);
    // The list still holds one entry, which proves that the punctual tick did not set the timer
    // again.
    EXPECT_EQ(f.view.armedDelays, std::vector<unsigned>{10000}) << "on the grid again: left alone";
}

// Asleep, or frozen, across due times: at the wake every whole minute gone is counted, what came
// due fires once in order of due minute (lowest index on ties), a missed one says when it was
// due, the caption shows the true time left, and the next tick comes at the end of the minute.
TEST(ClockCountdown, ASleepIsCaughtUpAtTheWake)
{
    struct Case {
        const char* what;
        std::int64_t minuteMs;
        // By their use here the values are length in minutes, active, re-occurring, name, sound
        // file and alert text. A timer without a name shows in the caption as T and its index.
        std::vector<TimerSetup> timers;
        std::int64_t sleepAt; // ms after Start
        std::int64_t sleepMs;
        // Whole minutes from Start to the wake, (sleepAt + sleepMs) / minuteMs rounded down:
        // 150000 + 290000 = 440000 gives 7.
        std::uint32_t elapsed;
        std::vector<std::string> lines;
        std::string caption;
        // By timer index, in minutes since Start; 0 stands for a timer that has fired and is no
        // longer pending.
        std::vector<std::uint32_t> nextDue;
    };
    // The re-occurring timers show how the next due minute is found: whole periods are added until
    // it lies past the wake. With period 4 and a wake at minute 10, minutes 4 and 8 are gone, so
    // it fires once, named by the first of them, and is next due at 12. With period 10 and a wake
    // at 125 the next is 130. A timer is missed only if its due minute is before the current one,
    // so 5 at a wake in minute 5 is on time.
    const Case cases[] = {
        {"across one due time",
         Minute,
         {{"5", true, false, "Tea", "", "Tea"}, {"60", true, false, "Later"}},
         150000,
         290000,
         7,
         {"Tea (due 14:05, missed)"},
         Left("Later", 53),
         {0, 60}},
        {"across several: by due minute, not by index; a re-occurring one once",
         Minute,
         {{"3", true, false, "", "", "a"}, {"5", true, false, "", "", "b"}, {"4", true, true, "c", "", "c"}, {"100"}},
         60000,
         570000,
         10,
         {"a (due 14:03, missed)", "c (due 14:04, missed)", "b (due 14:05, missed)"},
         Left("c", 2),
         {0, 0, 12, 100}},
        {"two timers due in the same missed minute: lowest index first",
         Minute,
         {{"100"}, {"4", true, false, "", "", "one"}, {"4", true, false, "", "", "two"}},
         60000,
         300000,
         6,
         {"one (due 14:04, missed)", "two (due 14:04, missed)"},
         Left("T0", 94),
         {100, 0, 0}},
        {"due in the minute of the wake: on time, not missed",
         Minute,
         {{"5", true, false, "", "", "Tea"}, {"60"}},
         120000,
         185000,
         5,
         {"Tea"},
         Left("T1", 55),
         {0, 60}},
        {"a re-occurring timer in a two-hour gap fires once and keeps its period",
         Minute,
         {{"10", true, true, "", "", "r"}},
         30000,
         7500000,
         125,
         {"r (due 14:10, missed)"},
         Left("T0", 5),
         {130}},
        {"shorter than the rest of the minute: nothing new",
         Minute,
         {{"5", true, false, "", "", "Tea"}},
         61000,
         30000,
         1,
         {},
         Left("T0", 4),
         {5}},
        {"the last timer missed ends the countdown",
         Minute,
         {{"2", true, false, "", "", "last"}},
         30000,
         300000,
         5,
         {"last (due 14:02, missed)"},
         "Dinglet",
         {0}},
        {"a short minute scales the catch-up",
         1000,
         {{"5", true, false, "", "", "Tea"}, {"9"}},
         1500,
         5000,
         6,
         {"Tea (due 14:00, missed)"},
         Left("T1", 3),
         {0, 9}},
    };
    // The resume notice and the late tick can arrive in either order, or the notice not at all.
    // The expected values are the same for each, so whichever comes first does the catching up and
    // the other must not count or fire anything again.
    for (Wake wake : {Wake::ResumeThenTick, Wake::TickThenResume, Wake::TickOnly}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + ", wake " + std::to_string(static_cast<int>(wake));
            ClockFixture f(c.timers, c.minuteMs);
            f.Start();
            f.RunUntil(c.sleepAt);
            WakeUp(f, c.sleepMs, wake);
            EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), c.elapsed) << what;
            EXPECT_EQ(f.view.alertLines, c.lines) << what;
            EXPECT_EQ(f.view.caption, c.caption) << what;
            for (int n = 0; n < f.engine.Table().TimerCount(); ++n)
                EXPECT_EQ(f.NextDue(n), c.nextDue[static_cast<std::size_t>(n)]) << what << ", timer " << n;
            // A countdown that ended at the wake has no next tick to look at.
            if (!f.engine.Countdown().Running())
                continue;
            // The delay after a wake is the rest of the current minute, not a full one. In the
            // first case the wake is at 440000 and minute 8 ends at 480000, so the tick is due 40
            // seconds later.
            EXPECT_EQ(f.view.nextTickMs - f.startMs, static_cast<std::int64_t>(c.elapsed + 1) * c.minuteMs)
                << what << ": the next tick ends the current minute";
            f.RunUntil(static_cast<std::int64_t>(c.elapsed + 1) * c.minuteMs);
            EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), c.elapsed + 1) << what;
        }
    }
}

TEST(ClockCountdown, ALongSoundIsCaughtUpByTheTickThatWaitedForIt)
{
    // Timer b falls due while the sound of a is still playing, and the 100-minute timer keeps the
    // countdown going afterwards.
    ClockFixture f({{"1", true, false, "", "long.wav", "a"}, {"2", true, false, "", "", "b"}, {"100"}});
    f.view.soundMs = 150000;
    f.Start();
    // The sound holds up the tick handler, so the clock reads 60000 + 150000 = 210000 when it
    // returns. The count stays at 1 because the handler had counted before the sound began.
    f.RunUntil(60000); // a fires; its sound runs until 3:30
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 1u);
    EXPECT_EQ(f.view.nextTickMs, f.Now()) << "the minutes gone meanwhile are due at once";
    // Runs to the present moment: no time passes, but the tick already due is delivered. It counts
    // minutes 2 and 3 together, and b, due at 2, is therefore a missed one.
    f.RunUntil(f.SinceStart());
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 3u);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"a", "b (due 14:02, missed)"}));
    EXPECT_EQ(f.view.caption, Left("T2", 97));
    f.RunUntil(240000);
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 4u) << "back on the minutes' grid";
}

TEST(ClockCountdown, SettingTheWallClockMovesNothing)
{
    struct Case {
        const char* what;
        std::int64_t shiftAwakeMs; // at minute 2, while awake
        std::int64_t shiftAsleepMs; // during a sleep from 3:30 to 7:30
        std::string line;
    };
    // Each line is 14:05, the due time for a start at 14:00, moved by the shift: -3600000 ms gives
    // 13:05, 10800000 gives 17:05 and 1800000 gives 14:35. Only this text may follow the wall
    // clock; the minutes counted and the time left are the same in all four cases.
    const Case cases[] = {
        {"set back an hour while awake", -3600000, 0, "Tea (due 13:05, missed)"},
        {"set forward three hours while awake", 10800000, 0, "Tea (due 17:05, missed)"},
        {"set back during the sleep", 0, -3600000, "Tea (due 13:05, missed)"},
        {"time zone moved forward during the sleep", 0, 1800000, "Tea (due 14:35, missed)"},
    };
    for (const Case& c : cases) {
        ClockFixture f({{"5", true, false, "", "", "Tea"}, {"100"}});
        f.Start();
        f.RunUntil(120000);
        f.clock.SetWallBy(c.shiftAwakeMs);
        f.RunUntil(210000);
        EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 3u) << c.what;
        // The sleep goes from 210000 to 450000, so seven whole minutes have gone at the wake. The
        // wall clock is shifted before the resume notice because the missed line is written while
        // that notice is handled.
        f.clock.Pass(240000);
        f.clock.SetWallBy(c.shiftAsleepMs);
        f.engine.Countdown().SystemResumed();
        EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 7u) << c.what;
        EXPECT_EQ(f.view.alertLines, std::vector<std::string>{c.line}) << c.what << ": the due time as the clock reads now";
        EXPECT_EQ(f.view.caption, Left("T1", 93)) << c.what;
    }
}

// Ticks that come on time give the same countdown whether minutes are counted by the clock, by
// delivered ticks with the clock there (option off), or with no clock at all.
TEST(ClockCountdown, OnTimeTicksGiveTheSameCountdownEveryWay)
{
    struct Run {
        std::vector<std::string> captions;
        std::vector<std::string> lines;
        std::vector<std::uint32_t> nextDues;
    };
    const std::vector<TimerSetup> timers = {
        {"2", true, true, "", "", "a"}, {"3", true, false, "", "", "b"}, {"10", true, true, "", "", "c"}, {"100"}};
    // Generic, so one script runs on fixtures of different types; the caller's tick decides how a
    // minute passes.
    const auto script = [](auto& f, auto tick) {
        Run run;
        f.view.showTextIfMuted = true;
        f.engine.Countdown().StartButtonClick();
        for (int minute = 1; minute <= 9; ++minute) {
            // Four minutes are counted at this point, so a length of 3 is already past. The
            // expected lines fit c firing at 5, then at 6 and 9: it stays on multiples of its new
            // period instead of counting from the late firing.
            if (minute == 5)
                f.SetMinutes(2, "3"); // left overdue: fires at the next tick, in index order
            tick(minute);
            run.captions.push_back(f.view.caption);
        }
        run.lines = f.view.alertLines;
        for (int n = 0; n < f.engine.Table().TimerCount(); ++n)
            run.nextDues.push_back(f.NextDue(n));
        return run;
    };
    EngineFixture plain(timers);
    const Run today = script(plain, [&](int) { plain.engine.Countdown().CountDownTimerTimer(); });
    // Pins the run without a clock to a written-out list; otherwise the comparisons below could
    // agree on a wrong order.
    EXPECT_EQ(today.lines, (std::vector<std::string>{"a", "b", "a", "c", "a", "c", "a", "c"}));

    for (bool byClock : {true, false}) {
        ClockFixture f(timers);
        f.engine.Settings().SetCountWhileAsleep(byClock);
        // The script presses the start button itself instead of calling the fixture's Start, so
        // the origin that RunUntil measures from has to be set by hand.
        f.startMs = f.Now();
        const Run run = script(f, [&](int minute) { f.RunUntil(minute * Minute); });
        EXPECT_EQ(run.captions, today.captions) << byClock;
        EXPECT_EQ(run.lines, today.lines) << byClock;
        EXPECT_EQ(run.nextDues, today.nextDues) << byClock;
        EXPECT_TRUE(f.view.armedDelays.empty()) << "a timer on the grid is left alone";
    }
}

TEST(ClockCountdown, OptionOffCountsDeliveredTicksAsBefore)
{
    ClockFixture f({{"5", true, false, "", "", "Tea"}, {"60"}});
    f.engine.Settings().SetCountWhileAsleep(false);
    f.Start();
    f.RunUntil(150000);
    // Two ticks have come by 150000. The sleep lasts nearly five minutes, but with the option off
    // the one tick after it adds one, which leaves Tea two minutes to go.
    WakeUp(f, 290000, Wake::ResumeThenTick);
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 3u) << "one tick for the whole sleep";
    EXPECT_TRUE(f.view.alertLines.empty());
    EXPECT_TRUE(f.view.armedDelays.empty());
    EXPECT_EQ(f.view.caption, Left("T0", 2));
    // With the option off a resume notice must not count anything by itself.
    f.engine.Countdown().SystemResumed();
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 3u);
}

// Pause keeps the part of the current minute already gone; Resume goes on with the rest of it.
TEST(ClockCountdown, PauseKeepsThePartOfTheMinuteGone)
{
    struct Case {
        const char* what;
        bool byClock;
        std::vector<std::int64_t> tickAt;
        std::int64_t pauseAt;
        std::uint32_t elapsed; // at the pause
        // By the clock this is the distance to the next line of the minute grid: a pause at 250000
        // has counted 4 and leaves 300000 - 250000 = 50000. By ticks it is a minute from the last
        // tick, but not below 0.
        unsigned leftMs;       // of the minute, when the countdown resumes
    };
    // The rest can exceed a minute. A tick at 59000 already counts minute 1, and minute 2 still
    // ends at 120000, so a pause at 59500 leaves 60500. By ticks the grid starts afresh at each
    // tick: one at 70000 puts the next end at 130000, so a pause at 100000 leaves 30000.
    const Case cases[] = {
        {"within a minute", true, {60000, 120000}, 140000, 2, 40000},
        {"right after a tick", true, {60000, 120000, 180000}, 180000, 3, 60000},
        {"a millisecond before the minute ends", true, {60000}, 119999, 1, 1},
        {"right after Start", true, {}, 0, 0, 60000},
        {"a stalled tick: the minutes gone count first", true, {60000}, 250000, 4, 50000},
        {"after a tick that came early", true, {59000}, 59500, 1, 60500},
        {"by ticks, within a minute", false, {60000, 120000}, 140000, 2, 40000},
        {"by ticks, a late tick's minute starts at the tick", false, {70000}, 100000, 1, 30000},
        {"by ticks, a stalled tick comes at once after Resume", false, {60000}, 250000, 1, 0},
    };
    for (const Case& c : cases) {
        ClockFixture f({{"100"}});
        f.engine.Settings().SetCountWhileAsleep(c.byClock);
        f.Start();
        for (std::int64_t at : c.tickAt)
            f.TickAt(at);
        // Moves the clock without delivering a tick, so the pause itself has to deal with minutes
        // that no tick has counted yet.
        f.MoveTo(c.pauseAt);
        ASSERT_TRUE(f.engine.Countdown().CanPause()) << c.what;
        EXPECT_TRUE(f.engine.Countdown().PauseCountdown()) << c.what;
        EXPECT_TRUE(f.engine.Countdown().Paused()) << c.what;
        EXPECT_FALSE(f.engine.Countdown().CanPause()) << c.what;
        EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), c.elapsed) << c.what;
        const std::int32_t left = 100 - static_cast<std::int32_t>(c.elapsed);
        const std::string status = Left("T0", left);
        // Cuts the closing ".)" off the running caption and puts ", paused.)" in its place, so
        // "(98 Minutes Left.)" becomes "(98 Minutes Left, paused.)".
        const std::string paused = status.substr(0, status.size() - 2) + ", paused.)";
        EXPECT_EQ(f.view.caption, paused) << c.what;
        EXPECT_EQ(f.view.trayHint, paused) << c.what;
        EXPECT_FALSE(f.view.countDownTimer) << c.what;
        EXPECT_FALSE(f.view.animated) << c.what << ": the still picture";
        EXPECT_FALSE(f.view.startEnabled) << c.what;
        EXPECT_TRUE(f.view.cancelEnabled) << c.what;
        // Paused is a state within Running, not its opposite; code that asks Running alone also
        // gets true during a pause.
        EXPECT_TRUE(f.engine.Countdown().Running()) << c.what;

        // Half an hour paused, asleep part of it: nothing moves.
        const int callsPaused = f.view.calls;
        f.clock.Pass(30 * Minute);
        f.engine.Countdown().CountDownTimerTimer(); // a tick already on its way
        f.engine.Countdown().SystemResumed();
        EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), c.elapsed) << c.what;
        // The view's call count must not move, so a stray tick or a resume notice during a pause
        // may not even redraw the same caption.
        EXPECT_EQ(f.view.calls, callsPaused) << c.what;
        EXPECT_FALSE(f.engine.Countdown().PauseCountdown()) << c.what;

        // After a pause the minutes' grid is laid anew from the moment of Resume, so the checks
        // below measure from here and not from Start.
        const std::int64_t resumedAt = f.SinceStart();
        EXPECT_TRUE(f.engine.Countdown().ResumeCountdown()) << c.what;
        EXPECT_FALSE(f.engine.Countdown().Paused()) << c.what;
        EXPECT_FALSE(f.engine.Countdown().ResumeCountdown()) << c.what;
        ASSERT_FALSE(f.view.armedDelays.empty()) << c.what;
        EXPECT_EQ(f.view.armedDelays.back(), c.leftMs) << c.what;
        EXPECT_EQ(f.view.caption, status) << c.what;
        EXPECT_TRUE(f.view.animated) << c.what;
        EXPECT_EQ(f.view.animationInterval, 150u) << c.what << ": the interval chosen at Start";
        f.RunUntil(resumedAt + c.leftMs);
        EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), c.elapsed + 1) << c.what << ": the minute ends when its rest has gone";
        f.RunUntil(resumedAt + c.leftMs + Minute);
        EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), c.elapsed + 2) << c.what;
    }
}

TEST(ClockCountdown, APausedTimerFiresOnTimeAfterResume)
{
    ClockFixture f({{"3", true, false, "", "", "Tea"}, {"100"}});
    f.Start();
    f.RunUntil(90000);
    f.engine.Countdown().PauseCountdown();
    f.clock.Pass(10 * Minute);
    f.engine.Countdown().ResumeCountdown();
    // Half of the three minutes had run at the pause, which leaves 180000 - 90000 = 90000 after
    // Resume. One millisecond before that nothing may have fired.
    f.RunUntil(90000 + 10 * Minute + 89999);
    EXPECT_TRUE(f.view.alertLines.empty());
    f.RunUntil(90000 + 10 * Minute + 90000);
    EXPECT_EQ(f.view.alertLines, std::vector<std::string>{"Tea"}) << "three minutes of running, not missed";
}

TEST(ClockCountdown, PauseNeedsAClockAndARunningCountdown)
{
    // A countdown that runs without a clock cannot tell how much of a minute has gone, so the
    // pause is refused and the view is not called.
    EngineFixture noClock({{"5"}});
    noClock.engine.Countdown().StartButtonClick();
    const int calls = noClock.view.calls;
    EXPECT_FALSE(noClock.engine.Countdown().CanPause());
    EXPECT_FALSE(noClock.engine.Countdown().PauseCountdown());
    EXPECT_FALSE(noClock.engine.Countdown().Paused());
    EXPECT_EQ(noClock.view.calls, calls);

    // The other refusal: a clock is there, but nothing was started.
    ClockFixture idle({{"5"}});
    EXPECT_FALSE(idle.engine.Countdown().CanPause());
    EXPECT_FALSE(idle.engine.Countdown().PauseCountdown());
    EXPECT_FALSE(idle.engine.Countdown().ResumeCountdown());
    EXPECT_EQ(idle.view.calls, 0);
}

TEST(ClockCountdown, PauseThatCatchesUpTheLastTimerEndsTheCountdownInstead)
{
    ClockFixture f({{"2", true, false, "", "", "last"}});
    f.Start();
    f.TickAt(60000);
    // Pausing counts the outstanding minutes first. At 130000 that is minute 2, the last timer
    // fires and nothing is left to pause, so the call returns false and the countdown has ended in
    // the usual way.
    f.MoveTo(130000); // the second tick is late
    EXPECT_FALSE(f.engine.Countdown().PauseCountdown());
    EXPECT_EQ(f.view.alertLines, std::vector<std::string>{"last"});
    EXPECT_FALSE(f.engine.Countdown().Running());
    EXPECT_FALSE(f.engine.Countdown().Paused());
    EXPECT_EQ(f.view.caption, "Dinglet");
}

TEST(ClockCountdown, CancelWhilePausedEndsAsUsual)
{
    ClockFixture f({{"5", true, true}});
    f.Start();
    f.RunUntil(90000);
    f.engine.Countdown().PauseCountdown();
    f.engine.Countdown().CancelButtonClick();
    EXPECT_FALSE(f.engine.Countdown().Running());
    EXPECT_FALSE(f.engine.Countdown().Paused());
    EXPECT_TRUE(f.view.startEnabled);
    EXPECT_FALSE(f.view.cancelEnabled);
    EXPECT_FALSE(f.view.countDownTimer);
    EXPECT_FALSE(f.view.animated);
    EXPECT_EQ(f.view.caption, "Dinglet");
    EXPECT_EQ(f.view.trayHint, "Dinglet - Stopped");
    EXPECT_FALSE(f.view.keepAwake);
    // Cancel has to drop the kept part of the minute too, or this would bring back a dead
    // countdown.
    EXPECT_FALSE(f.engine.Countdown().ResumeCountdown());

    // A new Start takes nothing over from the pause: the full five minutes show, and the first
    // minute lasts a whole one although 30 seconds were left when the old countdown was paused.
    f.Start();
    EXPECT_FALSE(f.engine.Countdown().Paused());
    EXPECT_EQ(f.view.caption, Left("T0", 5));
    f.RunUntil(Minute);
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 1u);
}

// Edits while paused do what they do while running; nothing fires before Resume.
TEST(ClockCountdown, EditsWhilePaused)
{
    {
        ClockFixture f({{"10", true, false, "", "", "cut"}, {"20"}});
        f.Start();
        f.RunUntil(6 * Minute + 30000);
        f.engine.Countdown().PauseCountdown();
        f.SetMinutes(0, "3"); // cut below the minutes gone
        f.clock.Pass(5 * Minute);
        EXPECT_TRUE(f.view.alertLines.empty()) << "nothing fires while paused";
        f.engine.Countdown().ResumeCountdown();
        EXPECT_TRUE(f.view.alertLines.empty());
        // The pause came at 6:30 and lasted five minutes, so the 30 seconds left of minute 7 end
        // here. The cut timer was overdue from the edit on, but it waits for this tick and is then
        // told as on time.
        f.RunUntil(6 * Minute + 30000 + 5 * Minute + 30000);
        EXPECT_EQ(f.view.alertLines, std::vector<std::string>{"cut"}) << "at the end of the paused minute";
        EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 7u);
    }
    {
        ClockFixture f({{"10"}});
        f.Start();
        f.RunUntil(4 * Minute);
        f.engine.Countdown().PauseCountdown();
        f.SetMinutes(0, "15");
        // A changed length counts from the start of the countdown, not from the edit: due at 15
        // with 4 gone leaves 11.
        EXPECT_EQ(f.NextDue(0), 15u);
        f.engine.Countdown().ResumeCountdown();
        EXPECT_EQ(f.view.caption, Left("T0", 11));
    }
    {
        ClockFixture f({{"10"}, {"20"}});
        f.Start();
        f.RunUntil(4 * Minute);
        f.engine.Countdown().PauseCountdown();
        f.SetActive(0, false);
        // The second timer is still pending, so switching off the first does not end the pause.
        EXPECT_TRUE(f.engine.Countdown().Paused());
        f.SetActive(1, false); // nothing left pending: the countdown ends
        EXPECT_FALSE(f.engine.Countdown().Running());
        EXPECT_FALSE(f.engine.Countdown().Paused());
        EXPECT_EQ(f.view.caption, "Dinglet");
        EXPECT_FALSE(f.view.keepAwake);
    }
}

// Paused there is no tick to show an edit at: the caption and the tip tell the new time left at
// once, and the kept state follows.
TEST(ClockCountdown, AnEditWhilePausedShowsAtOnce)
{
    struct Case {
        const char* what;
        std::function<void(ClockFixture&)> edit;
        const char* shown;
    };
    // Three minutes are gone at the pause, so 40 leaves 37, 20 leaves 17, and 2 is already past
    // and shows 0. The timer switched on counts from that moment and gets its full 5 minutes,
    // which makes it the next due.
    const Case cases[] = {
        {"the length made longer", [](ClockFixture& f) { f.SetMinutes(0, "40"); },
         "Dinglet - T0 (37 Minutes Left, paused.)"},
        {"the length made shorter", [](ClockFixture& f) { f.SetMinutes(0, "20"); },
         "Dinglet - T0 (17 Minutes Left, paused.)"},
        {"a shorter timer switched on", [](ClockFixture& f) { f.SetActive(1, true); },
         "Dinglet - T1 (5 Minutes Left, paused.)"},
        {"the length cut below the minutes gone", [](ClockFixture& f) { f.SetMinutes(0, "2"); },
         "Dinglet - T0 (0 Left, paused.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClockFixture f({{"30"}, {"5", false}});
        f.Start();
        f.RunUntil(3 * Minute + 20000);
        ASSERT_TRUE(f.engine.Countdown().PauseCountdown());
        ASSERT_EQ(f.view.caption, "Dinglet - T0 (27 Minutes Left, paused.)");
        int kept = 0;
        // Hooked up after the pause so that only the edit is counted. At least one call is asked
        // for, not exactly one.
        f.engine.Countdown().OnCountdownChange = [&] { ++kept; };
        c.edit(f);
        EXPECT_EQ(f.view.caption, c.shown);
        EXPECT_EQ(f.view.trayHint, c.shown);
        EXPECT_GE(kept, 1) << "the kept state was not written again";
        EXPECT_TRUE(f.engine.Countdown().Paused());
    }
}

TEST(ClockCountdown, CloseQuestionWhilePaused)
{
    ClockFixture f({{"5"}});
    f.Start();
    f.engine.Countdown().PauseCountdown();
    f.view.answerYes = false;
    // The close question is asked during a pause as well, and a no must leave the pause as it was.
    EXPECT_FALSE(f.engine.Countdown().FormCloseQuery());
    EXPECT_EQ(f.view.questions.size(), 1u);
    EXPECT_TRUE(f.engine.Countdown().Paused());
    f.view.answerYes = true;
    EXPECT_TRUE(f.engine.Countdown().FormCloseQuery());
    f.engine.Countdown().FormClose();
    EXPECT_FALSE(f.engine.Countdown().Running());
    EXPECT_FALSE(f.engine.Countdown().Paused());
    EXPECT_EQ(f.view.caption, "Dinglet");
}

// The computer is asked to stay awake from Start until the countdown ends, is cancelled or
// paused, and released then; each change is asked for once.
TEST(ClockCountdown, KeepAwakeFollowsTheCountdown)
{
    enum Step { Start, Pause, Resume, Cancel, TickTwice, OptionOff, OptionOn, Close };
    struct Case {
        const char* what;
        std::vector<TimerSetup> timers;
        std::vector<Step> steps;
        // The full sequence of requests, not just the last state, so asking twice for the same
        // thing fails the test.
        std::vector<bool> requests;
    };
    // A request is expected only when the wish really changes. Cancelling after a pause adds
    // nothing, as the pause has already released the computer, and switching the option on during
    // a pause waits for Resume.
    const Case cases[] = {
        {"start then cancel", {{"5"}}, {Start, Cancel}, {true, false}},
        {"start with nothing pending asks nothing", {{"0"}}, {Start, Cancel}, {}},
        {"pause and resume", {{"5"}}, {Start, Pause, Resume, Pause, Cancel}, {true, false, true, false}},
        {"cancel while paused asks nothing more", {{"5"}}, {Start, Pause, Cancel}, {true, false}},
        {"the last timer fires", {{"2"}}, {Start, TickTwice}, {true, false}},
        {"a re-occurring timer keeps it", {{"1", true, true}}, {Start, TickTwice}, {true}},
        {"option off: never asked", {{"5"}}, {OptionOff, Start, Pause, Resume, Cancel}, {}},
        {"option off during a countdown releases, on again asks", {{"5"}}, {Start, OptionOff, OptionOn, Cancel},
         {true, false, true, false}},
        {"option on again while paused waits for Resume", {{"5"}}, {OptionOff, Start, Pause, OptionOn, Resume},
         {true}},
        {"closing during a countdown", {{"5"}}, {Start, Close}, {true, false}},
        {"a second Start while running asks nothing more", {{"5"}, {"7"}}, {Start, Start}, {true}},
    };
    for (const Case& c : cases) {
        ClockFixture f(c.timers);
        for (Step step : c.steps) {
            switch (step) {
            case Start: f.Start(); break;
            case Pause: f.engine.Countdown().PauseCountdown(); break;
            case Resume: f.engine.Countdown().ResumeCountdown(); break;
            case Cancel: f.engine.Countdown().CancelButtonClick(); break;
            // Measured from the present moment, so the step also works later in a sequence.
            case TickTwice: f.RunUntil(f.SinceStart() + 2 * Minute); break;
            case OptionOff: f.engine.Settings().SetKeepAwake(false); break;
            case OptionOn: f.engine.Settings().SetKeepAwake(true); break;
            case Close: f.engine.Countdown().FormClose(); break;
            }
        }
        EXPECT_EQ(f.view.keepAwakeRequests, c.requests) << c.what;
    }
}

TEST(ClockCountdown, SnoozeLengthScalesWithTheMinute)
{
    EngineFixture f({{"5"}});
    EXPECT_EQ(f.engine.Countdown().SnoozeDelayMs(), 300000u);
    f.engine.Countdown().SetMinuteMs(1000);
    f.engine.Settings().SetSnoozeMinutes(7);
    EXPECT_EQ(f.engine.Countdown().SnoozeDelayMs(), 7000u);
    // Seven minutes of this length come to 15032385529 ms, which does not fit into 32 bits, so the
    // product must be limited before it is narrowed; a wrapped value would make a far too short
    // snooze.
    f.engine.Countdown().SetMinuteMs(0x7FFFFFFF);
    EXPECT_EQ(f.engine.Countdown().SnoozeDelayMs(), 0x7FFFFFFFu) << "no longer than a system timer waits";
}

TEST(ClockCountdown, AWholeRunWithDefaultsStoresTheSameText)
{
    ClockFixture f({{"3", true, true, "", "", "a"}, {"5"}});
    // Taken before Start, so anything that the run, the pause, the wake or the closing writes into
    // the settings shows up as a difference.
    const std::string before = engine::EncodeSettings(f.engine.Settings().SavedSettings);
    f.Start();
    f.RunUntil(90000);
    f.engine.Countdown().PauseCountdown();
    f.clock.Pass(Minute);
    f.engine.Countdown().ResumeCountdown();
    WakeUp(f, 10 * Minute, Wake::ResumeThenTick);
    f.engine.Countdown().FormCloseQuery();
    f.engine.Countdown().FormClose();
    // Makes sure that timers really fired; comparing the text after an idle run would prove
    // little.
    EXPECT_FALSE(f.view.alertLines.empty());
    EXPECT_EQ(engine::EncodeSettings(f.engine.Settings().SavedSettings), before);
}

// A missed timer's due time is told to the millisecond: a 5-minute timer started at 14:00:59.9
// was due at 14:05:59.9, whatever second the wake-up falls on.
TEST(ClockCountdown, AMissedDueTimeIsItsOwnMinute)
{
    ClockFixture f({{"5", true, false, "Tea", "", "Tea"}, {"60"}});
    f.clock.wallMs += 59900;
    f.Start();
    f.RunUntil(150000);
    // Seven minutes are counted at the wake and the timer was due at 5. Taking two whole minutes
    // off 14:08:00.050 would give 14:06, which is wrong; the exact distance of 420150 - 300000 =
    // 120150 ms leads back to 14:05:59.9.
    WakeUp(f, 420150 - 150000, Wake::ResumeThenTick); // to 14:08:00.050
    EXPECT_EQ(f.view.alertLines, std::vector<std::string>{"Tea (due 14:05, missed)"});
}

// A tick's timers sound and write their lines before the caption tells the next period, so
// whoever reads the caption finds the lines of what has fired. After a catch-up the caption
// tells the true time left before the missed timers' sounds play, so a long sound never plays
// under a caption that is minutes behind.
TEST(ClockCountdown, TheCaptionFollowsATicksSoundsAndPrecedesACatchUps)
{
    // Writes captions and sounds into one list before passing them on, as separate records could
    // not show which came first.
    struct OrderView : ClockedView {
        std::vector<std::string> order;
        void SetCaption(const std::string& text) override
        {
            order.push_back("caption " + text);
            ClockedView::SetCaption(text);
        }
        bool PlaySoundFile(const std::string& path) override
        {
            order.push_back("sound " + path);
            return ClockedView::PlaySoundFile(path);
        }
    };
    struct OrderFixture : EngineFixtureOf<OrderView> {
        FakeClock clock;
        OrderFixture() : EngineFixtureOf<OrderView>({{"2", true, false, "A", "a.wav"}, {"3", true, false, "B", "b.wav"},
                                                     {"10", true, false, "C", "c.wav"}})
        {
            // The view and the countdown share one clock, so both see the same time.
            view.clock = &clock;
            view.playableSounds = {"a.wav", "b.wav"};
            engine.Countdown().SetClock(&clock);
        }
    };
    {
        OrderFixture f;
        f.engine.Countdown().StartButtonClick();
        f.clock.Pass(Minute);
        f.engine.Countdown().CountDownTimerTimer();
        f.clock.Pass(Minute);
        // Drops what Start and the first tick recorded, leaving only the tick that fires A.
        f.view.order.clear();
        f.engine.Countdown().CountDownTimerTimer();
        EXPECT_EQ(f.view.order, (std::vector<std::string>{"sound a.wav", "caption Dinglet - B (1 Minute Left.)"}))
            << "a tick";
    }
    {
        OrderFixture f;
        f.engine.Countdown().StartButtonClick();
        // Four minutes and a second pass without a tick, so A and B are both missed at the wake
        // and C has 10 - 4 = 6 minutes left. The caption must already say so when the first sound
        // begins.
        f.clock.Pass(4 * Minute + 1000);
        f.view.order.clear();
        f.engine.Countdown().SystemResumed();
        EXPECT_EQ(f.view.order,
                  (std::vector<std::string>{"caption Dinglet - C (6 Minutes Left.)", "sound a.wav", "sound b.wav"}))
            << "a catch-up";
    }
}
