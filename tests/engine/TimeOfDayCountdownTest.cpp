// Timers due at a time of day and warned ahead, counted by the clock: the next such time at each
// start, daily repeats, the wall clock set and the zone changed during a countdown, a restart
// after the time passed; warnings at due minus their minutes, none when started inside them, one
// per repeat, none while paused.
#include <gtest/gtest.h>

#include "ClockFixture.h"

namespace {

constexpr std::int64_t Hour = 60 * Minute;

// Tea is due at a time of day (the clock starts at 14:00), Eggs after its minutes.
struct AtFixture : ClockFixture {
    explicit AtFixture(const char* at, bool reaccuring = false, const char* warn = nullptr)
        : ClockFixture({TimerSetup("0", true, reaccuring, "Tea", "", "Tea is ready."),
                        TimerSetup("600", false, false, "Eggs", "", "Eggs.")})
    {
        auto& bag = engine.Settings().SavedSettings;
        bag.SetSettingString("At_0", at);
        if (warn)
            bag.SetSettingString("Warn_0", warn);
        engine.Table().LoadTimer(0);
    }
    std::uint32_t Left() const
    {
        const auto& timer = engine.Table().Timer(0);
        return timer.NextDue - engine.Countdown().ElapsedMinutes();
    }
};

} // namespace

TEST(TimeOfDayCountdown, EachStartIsDueAtTheNextSuchTime)
{
    struct Case {
        const char* what;
        std::int64_t wallFromStart; // the wall clock at the start, from 14:00
        const char* at;
        std::uint32_t left;
    };
    const Case cases[] = {
        {"before it", 0, "14:30", 30},
        {"half a minute before the hour's minute", 29 * Minute + 30000, "14:30", 1},
        {"at it, it has passed: tomorrow", 30 * Minute, "14:30", 24 * 60},
        {"after it", Hour, "14:30", 23 * 60 + 30},
        {"across midnight", 10 * Hour - 10 * Minute, "00:05", 15},
        {"the user's form is stored in 24 hours", 0, "2:45 PM", 45},
    };
    for (const Case& c : cases) {
        AtFixture f(c.at);
        f.clock.Pass(c.wallFromStart);
        f.Start();
        EXPECT_EQ(f.Left(), c.left) << c.what;
        EXPECT_TRUE(f.engine.Countdown().Running()) << c.what;
    }
}

TEST(TimeOfDayCountdown, ItFiresAtItsTimeAndARepeatIsTheNextDays)
{
    AtFixture f("14:30", true);
    f.Start();
    EXPECT_EQ(f.view.caption, Left("Tea", 30));
    f.RunUntil(30 * Minute - 1);
    EXPECT_TRUE(f.view.alertLines.empty());
    f.RunUntil(30 * Minute);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"Tea is ready."}));
    EXPECT_EQ(f.Left(), 24u * 60);
    f.RunUntil(30 * Minute + 24 * Hour);
    EXPECT_EQ(f.view.alertLines.size(), 2u) << "once a day";
    EXPECT_EQ(f.Left(), 24u * 60);

    AtFixture once("14:30");
    once.Start();
    once.RunUntil(31 * Minute);
    EXPECT_EQ(once.view.alertLines, (std::vector<std::string>{"Tea is ready."}));
    EXPECT_FALSE(once.engine.Countdown().Running()) << "nothing else is counted";
}

TEST(TimeOfDayCountdown, ItKeepsToTheWallClockWhenTheClockOrTheZoneChanges)
{
    struct Case {
        const char* what;
        std::int64_t setBy;  // the wall clock set by this much ten minutes in
        std::int64_t zoneTo; // the zone's new lead on UTC
        std::uint32_t left;  // 0: fired at the change
    };
    const Case cases[] = {
        {"set forward a little", 5 * Minute, 0, 15},
        {"set back an hour", -Hour, 0, 80},
        {"set forward past it: due now", Hour, 0, 0},
        {"a zone an hour ahead: 14:30 there is sooner", 0, Hour, 0},
        {"a zone an hour behind: 14:30 there is later", 0, -Hour, 80},
    };
    for (const Case& c : cases) {
        AtFixture f("14:30");
        f.Start();
        f.RunUntil(10 * Minute);
        ASSERT_EQ(f.Left(), 20u) << c.what;
        f.clock.SetWallBy(c.setBy);
        f.clock.SetZone(c.zoneTo);
        f.engine.Countdown().WallClockChanged();
        if (c.left == 0) {
            // The clock went past it meanwhile: it fires now, saying when it was due.
            EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"Tea is ready. (due 14:30, missed)"})) << c.what;
            continue;
        }
        EXPECT_TRUE(f.view.alertLines.empty()) << c.what;
        EXPECT_EQ(f.Left(), c.left) << c.what;
        EXPECT_EQ(f.view.caption, Left("Tea", static_cast<std::int32_t>(c.left))) << c.what;
    }
}

TEST(TimeOfDayCountdown, AfterARestartPastItsTimeItFiresOnceMarkedMissed)
{
    AtFixture f("14:30", true);
    f.Start();
    f.RunUntil(10 * Minute);
    const auto kept = f.engine.Countdown().CurrentCountdownState();
    ASSERT_TRUE(kept);
    // The program ends and starts again an hour later.
    AtFixture again("14:30", true);
    again.clock = f.clock;
    again.clock.Pass(Hour);
    ASSERT_TRUE(again.engine.Countdown().TakeUpCountdown(*kept));
    EXPECT_EQ(again.view.alertLines, (std::vector<std::string>{"Tea is ready. (due 14:30, missed)"}));
    EXPECT_TRUE(again.engine.Countdown().Running());
    // The next is tomorrow's, by the wall clock.
    EXPECT_EQ(again.Left(), 24u * 60 - 40);
}

TEST(Warning, ComesItsMinutesAheadInTheAlertWindowWithTheSystemsSound)
{
    AtFixture f("14:30", false, "2");
    f.Start();
    f.RunUntil(28 * Minute - 1);
    EXPECT_TRUE(f.view.alertLines.empty());
    EXPECT_EQ(f.view.notificationSounds, 0);
    f.RunUntil(28 * Minute);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"Tea: 2 minutes left."}));
    EXPECT_EQ(f.view.notifications, (std::vector<std::string>{"Tea: Tea: 2 minutes left."}));
    EXPECT_EQ(f.view.notificationSounds, 1);
    EXPECT_TRUE(f.view.played.empty()) << "not the timer's own sound";
    f.RunUntil(30 * Minute);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"Tea: 2 minutes left.", "Tea is ready."}));
    EXPECT_EQ(f.view.notificationSounds, 1);
}

TEST(Warning, NoneWhenStartedInsideItOnePerRepeatAndNoneWhilePaused)
{
    struct Case {
        const char* what;
        const char* minutes;
        bool reaccuring;
        const char* warn;
        std::int64_t until;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"started inside it", "3", false, "5", 3 * Minute, {"Tea is ready."}},
        {"started with exactly that left", "5", false, "5", 5 * Minute, {"Tea is ready."}},
        {"no warning", "5", false, "0", 5 * Minute, {"Tea is ready."}},
        {"a warning of one minute", "5", false, "1", 5 * Minute, {"Tea: 1 minute left.", "Tea is ready."}},
        {"one per repeat", "5", true, "2", 10 * Minute,
         {"Tea: 2 minutes left.", "Tea is ready.", "Tea: 2 minutes left.", "Tea is ready."}},
    };
    for (const Case& c : cases) {
        ClockFixture f({TimerSetup(c.minutes, true, c.reaccuring, "Tea", "", "Tea is ready.")});
        f.engine.Settings().SavedSettings.SetSettingString("Warn_0", c.warn);
        f.engine.Table().LoadTimer(0);
        f.Start();
        f.RunUntil(c.until);
        EXPECT_EQ(f.view.alertLines, c.lines) << c.what;
    }

    // Paused before the warning's minute: it comes when the count reaches it after the resume.
    ClockFixture f({TimerSetup("10", true, false, "Tea", "", "Tea is ready.")});
    f.engine.Settings().SavedSettings.SetSettingString("Warn_0", "2");
    f.engine.Table().LoadTimer(0);
    f.Start();
    f.RunUntil(7 * Minute + 30000);
    ASSERT_TRUE(f.engine.Countdown().PauseCountdown());
    f.clock.Pass(5 * Minute);
    f.engine.Countdown().CountDownTimerTimer();
    EXPECT_TRUE(f.view.alertLines.empty()) << "a warning while paused";
    ASSERT_TRUE(f.engine.Countdown().ResumeCountdown());
    const std::int64_t resumedAt = f.SinceStart();
    f.RunUntil(resumedAt + 30000 - 1);
    EXPECT_TRUE(f.view.alertLines.empty());
    f.RunUntil(resumedAt + 30000);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"Tea: 2 minutes left."}));
}

TEST(TimeOfDayCountdown, ASleepTheCountLeavesOutStillKeepsItToTheWallClock)
{
    for (const bool counted : {true, false}) {
        AtFixture f("14:30");
        f.engine.Settings().SetCountWhileAsleep(counted);
        f.Start();
        f.RunUntil(10 * Minute);
        // Asleep from 14:10 to 15:10: it was due meanwhile, and says so once awake.
        WakeUp(f, Hour, Wake::ResumeThenTick);
        EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"Tea is ready. (due 14:30, missed)"})) << counted;
        EXPECT_FALSE(f.engine.Countdown().Running()) << counted;
    }
}

// Start counts whole minutes from its own moment, which is seldom on the minute of the clock: a
// time of day still fires at its second, not at the end of the counted minute it falls in, and
// its warning likewise.
TEST(TimeOfDayCountdown, StartedOffTheMinuteItFiresAtItsTimeToTheSecond)
{
    constexpr std::int64_t Due = 29 * Minute + 20000; // 14:30:00 from a start at 14:00:40
    constexpr std::int64_t Second = 1000;
    const auto near = [](std::int64_t at, std::int64_t want) { return at >= want - Second && at <= want + Second; };
    for (const bool daily : {false, true}) {
        AtFixture f("14:30", daily);
        f.clock.Pass(40000);
        f.Start();
        EXPECT_EQ(f.view.caption, Left("Tea", 30)) << daily;
        f.RunUntil(10 * Minute);
        EXPECT_EQ(f.view.caption, Left("Tea", 20)) << "the caption counts the minutes as before; " << daily;
        f.RunUntil(Due - 2 * Second);
        EXPECT_TRUE(f.view.alertLines.empty()) << daily;
        f.RunUntil(Due + 2 * Second);
        ASSERT_EQ(f.view.alertLines, (std::vector<std::string>{"Tea is ready."})) << daily;
        EXPECT_TRUE(near(f.view.alertAtMs[0] - f.startMs, Due)) << "fired " << f.view.alertAtMs[0] - f.startMs
                                                                  << " ms after the start; " << daily;
        // The tick that ends the counted minute (14:30:40) does not fire it again.
        f.RunUntil(31 * Minute);
        EXPECT_EQ(f.view.alertLines.size(), 1u) << daily;
        EXPECT_EQ(f.engine.Countdown().Running(), daily) << daily;
        if (!daily)
            continue;
        f.RunUntil(Due + 24 * Hour + 2 * Second);
        ASSERT_EQ(f.view.alertLines.size(), 2u) << "the next day's";
        EXPECT_TRUE(near(f.view.alertAtMs[1] - f.startMs, Due + 24 * Hour))
            << "fired " << f.view.alertAtMs[1] - f.startMs << " ms after the start";
        f.RunUntil(24 * Hour + 31 * Minute);
        EXPECT_EQ(f.view.alertLines.size(), 2u) << "once a day";
    }

    // Its warning comes at 14:28:00 and says the two minutes it has, not at 14:28:40.
    AtFixture w("14:30", false, "2");
    w.clock.Pass(40000);
    w.Start();
    w.RunUntil(Due - 2 * Minute + 2 * Second);
    ASSERT_EQ(w.view.alertLines, (std::vector<std::string>{"Tea: 2 minutes left."}));
    EXPECT_TRUE(near(w.view.alertAtMs[0] - w.startMs, Due - 2 * Minute))
        << "warned " << w.view.alertAtMs[0] - w.startMs << " ms after the start";
    w.RunUntil(Due + 2 * Second);
    EXPECT_EQ(w.view.alertLines, (std::vector<std::string>{"Tea: 2 minutes left.", "Tea is ready."}));
    w.RunUntil(31 * Minute);
    EXPECT_EQ(w.view.alertLines.size(), 2u) << "neither comes again at the counted minute";
}
