// The next time of day through the clock's local time, and the moment a warning comes.
#include <gtest/gtest.h>

#include "FakeClock.h"
#include "engine/DueTime.h"

namespace {

// Checks engine::NextTimeOfDay, WarningMoment and WarningLine against hand-worked values. A
// time-of-day case gives a FakeClock its lead on UTC, passes a UTC wall moment and a minute of the
// local day, and expects the UTC moment, later than the one passed, when that minute next comes.
// The daily test feeds each result back in as the next starting moment. The warning tests need no
// clock: they pass start, due time and warning minutes directly.
constexpr std::int64_t Minute = 60000;
constexpr std::int64_t Hour = 60 * Minute;
// A fixed 24 hours of UTC, not a local day: across a clock change the same local time comes 23 or
// 25 hours later, so expected values there add Day and then shift by an hour.
constexpr std::int64_t Day = 24 * Hour;
// 2026-12-16 00:00 UTC, a Wednesday.
constexpr std::int64_t Midnight = FakeClock::StartWallMs - 14 * Hour;

// Minutes since local midnight, as NextTimeOfDay takes them: At(14, 30) is 14 * 60 + 30 = 870.
constexpr int At(int hour, int minute) { return hour * 60 + minute; }

} // namespace

TEST(NextTimeOfDay, LaterTodayOrTomorrowWhenItHasPassed)
{
    struct Case {
        const char* what;
        std::int64_t leadMs; // the zone's lead on UTC
        std::int64_t afterWallMs;
        int minuteOfDay;
        std::int64_t dueWallMs;
    };
    // The due moment is the local time minus the lead, on the local day. With a lead of two hours,
    // 23:00 UTC is already 01:00 on Thursday, so 01:30 is due at 23:30 UTC. Five hours behind,
    // 02:00 UTC is still 21:00 on Tuesday, so 22:00 is due at 03:00 UTC.
    const Case cases[] = {
        {"before 14:30", 0, Midnight + 14 * Hour, At(14, 30), Midnight + 14 * Hour + 30 * Minute},
        {"a millisecond before", 0, Midnight + 14 * Hour + 30 * Minute - 1, At(14, 30),
         Midnight + 14 * Hour + 30 * Minute},
        {"at 14:30 it has passed", 0, Midnight + 14 * Hour + 30 * Minute, At(14, 30),
         Midnight + Day + 14 * Hour + 30 * Minute},
        {"after 14:30", 0, Midnight + 15 * Hour, At(14, 30), Midnight + Day + 14 * Hour + 30 * Minute},
        {"across midnight", 0, Midnight + 23 * Hour + 50 * Minute, At(0, 10), Midnight + Day + 10 * Minute},
        {"midnight itself, just before", 0, Midnight + 23 * Hour + 59 * Minute, At(0, 0), Midnight + Day},
        {"two hours ahead of UTC", 2 * Hour, Midnight + 10 * Hour, At(14, 30),
         Midnight + 12 * Hour + 30 * Minute},
        {"ahead of UTC, local day already tomorrow", 2 * Hour, Midnight + 23 * Hour, At(1, 30),
         Midnight + Day - 30 * Minute},
        {"behind UTC, local day still yesterday", -5 * Hour, Midnight + 2 * Hour, At(22, 0),
         Midnight + 3 * Hour},
        {"behind UTC, passed", -5 * Hour, Midnight + 4 * Hour, At(22, 0), Midnight + Day + 3 * Hour},
    };
    for (const Case& c : cases) {
        // The clock's own wall reading stays at 14:00 UTC in every case, so a right answer has to
        // come from afterWallMs and the zone, not from the clock's present.
        FakeClock clock;
        clock.SetZone(c.leadMs);
        EXPECT_EQ(engine::NextTimeOfDay(c.afterWallMs, c.minuteOfDay, clock), c.dueWallMs) << c.what;
    }
}

TEST(NextTimeOfDay, ADayLightSavingChangeKeepsTheTimeOfDay)
{
    // The zone one hour ahead of UTC until the change at 01:00 UTC tomorrow, then two hours
    // ahead (forward: local 02:00 becomes 03:00), or the other way round (back: local 03:00
    // becomes 02:00, and 02:00 to 03:00 comes twice).
    const std::int64_t change = Midnight + Day + Hour;
    struct Case {
        const char* what;
        std::int64_t leadBefore;
        std::int64_t leadAfter;
        std::int64_t afterWallMs;
        int minuteOfDay;
        std::int64_t dueWallMs;
    };
    // The skipped 02:30 is worked out with the lead before the jump: 02:30 less one hour is 01:30
    // UTC, when the clock reads 03:30. The doubled 02:30 falls at 00:30 and 01:30 UTC; the first
    // counts, and starting from it leads to the next day, not to the second reading.
    const Case cases[] = {
        {"forward: 14:30 tomorrow is an hour sooner in UTC", Hour, 2 * Hour, Midnight + 15 * Hour, At(14, 30),
         Midnight + Day + 12 * Hour + 30 * Minute},
        {"forward: before the jump", Hour, 2 * Hour, Midnight + 15 * Hour, At(1, 30),
         Midnight + Day + 30 * Minute},
        {"forward: a time the clock skips is where the jump lands", Hour, 2 * Hour, Midnight + 15 * Hour,
         At(2, 30), Midnight + Day + Hour + 30 * Minute},
        {"forward: after it", Hour, 2 * Hour, Midnight + 15 * Hour, At(3, 30), Midnight + Day + Hour + 30 * Minute},
        {"back: 14:30 tomorrow is an hour later in UTC", 2 * Hour, Hour, Midnight + 15 * Hour, At(14, 30),
         Midnight + Day + 13 * Hour + 30 * Minute},
        {"back: a time read twice is the first", 2 * Hour, Hour, Midnight + 15 * Hour, At(2, 30),
         Midnight + Day + 30 * Minute},
        {"back: after the first the day's is past", 2 * Hour, Hour, Midnight + Day + 30 * Minute, At(2, 30),
         Midnight + 2 * Day + Hour + 30 * Minute},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        clock.SetZone(c.leadBefore);
        // Must follow SetZone, which sets the lead on both sides of the change and would overwrite
        // leadAfter.
        clock.ChangeZoneAt(change, c.leadAfter);
        EXPECT_EQ(engine::NextTimeOfDay(c.afterWallMs, c.minuteOfDay, clock), c.dueWallMs) << c.what;
    }
}

TEST(NextTimeOfDay, EachDayAfterTheLastAtTheSameLocalTime)
{
    // Daily repeats: each due time is the next after the one before, through a change forward.
    FakeClock clock;
    clock.SetZone(Hour);
    clock.ChangeZoneAt(Midnight + 2 * Day + Hour, 2 * Hour);
    std::int64_t due = Midnight;
    const std::int64_t expected[] = {
        Midnight + 13 * Hour + 30 * Minute,
        Midnight + Day + 13 * Hour + 30 * Minute,
        Midnight + 2 * Day + 12 * Hour + 30 * Minute,
        Midnight + 3 * Day + 12 * Hour + 30 * Minute,
    };
    for (const std::int64_t next : expected) {
        // Passing the last due time itself works only because the result is strictly later; a
        // result equal to its start would repeat the first day forever. The step over the change
        // is 23 hours, from 13:30 to 12:30 UTC.
        due = engine::NextTimeOfDay(due, At(14, 30), clock);
        EXPECT_EQ(due, next);
        EXPECT_EQ(clock.LocalHourMinute(due / 1000), "14:30");
    }
}

TEST(Warning, ComesItsMinutesBeforeTheTimerIsDueAndNotWhenStartedInsideThem)
{
    struct Case {
        const char* what;
        std::int64_t startMs;
        std::int64_t dueMs;
        std::int32_t warnMinutes;
        std::optional<std::int64_t> moment;
    };
    // The moment is due minus the warning, and counts only when it is later than the start: 15 - 3
    // = 12 minutes is after 5, while 2 - 2 = 0 equals the start and gives none. A negative warning
    // would otherwise land after the due time, at 10 + 2 = 12 minutes.
    const Case cases[] = {
        {"no warning asked for", 0, 10 * Minute, 0, std::nullopt},
        {"a stored negative is none", 0, 10 * Minute, -2, std::nullopt},
        {"two minutes before", 0, 10 * Minute, 2, 8 * Minute},
        {"started with exactly that left", 0, 2 * Minute, 2, std::nullopt},
        {"a minute more than that", 0, 3 * Minute, 2, Minute},
        {"started inside it", 0, 2 * Minute - 1, 2, std::nullopt},
        {"a later start", 5 * Minute, 15 * Minute, 3, 12 * Minute},
        {"a warning longer than the timer", 0, 10 * Minute, 20, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::WarningMoment(c.startMs, c.dueMs, c.warnMinutes), c.moment) << c.what;
}

TEST(Warning, ItsLineNamesTheTimerAndTheMinutesLeft)
{
    EXPECT_EQ(engine::WarningLine("Tea", 2), "Tea: 2 minutes left.");
    EXPECT_EQ(engine::WarningLine("Tea", 1), "Tea: 1 minute left.");
}
