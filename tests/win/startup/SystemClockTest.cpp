// The system's clocks as the countdown reads them. Local times are read in a zone given to the
// clock, with the rules of New York, so they have known answers, daylight saving included,
// whatever zone the machine runs in.
#include <windows.h>

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "components/SystemClock.h"

namespace {

// Five hours behind UTC; an hour less from the second Sunday of March to the first Sunday of
// November, each at 02:00.
TIME_ZONE_INFORMATION NewYork()
{
    TIME_ZONE_INFORMATION newYork{};
    newYork.Bias = 300;
    newYork.StandardDate.wMonth = 11;
    newYork.StandardDate.wDay = 1;
    newYork.StandardDate.wHour = 2;
    newYork.DaylightDate.wMonth = 3;
    newYork.DaylightDate.wDay = 2;
    newYork.DaylightDate.wHour = 2;
    newYork.DaylightBias = -60;
    return newYork;
}

} // namespace

TEST(SystemClock, LocalTimeFollowsTheZoneRulesOfThatDate)
{
    const TIME_ZONE_INFORMATION newYork = NewYork();
    struct Case {
        const char* what;
        std::int64_t wallSeconds;
        const char* local;
    };
    const Case cases[] = {
        {"2026-01-15 12:00:00 UTC, standard time", 1768478400, "07:00"},
        {"2026-07-15 12:34:56 UTC, daylight saving", 1784118896, "08:34"},
        {"the second before a minute", 1768478459, "07:00"},
        {"1970-01-01 00:00:00 UTC", 0, "19:00"},
        {"2026-03-08 06:59:00 UTC, the minute before the clocks go forward", 1772953140, "01:59"},
        {"2026-03-08 07:00:00 UTC, the clocks gone forward", 1772953200, "03:00"},
        {"before the system's calendar", -11644473601, "--:--"},
    };
    const TSystemClock clock(&newYork);
    for (const Case& c : cases)
        EXPECT_EQ(clock.LocalHourMinute(c.wallSeconds), c.local) << c.what;
}

TEST(SystemClock, LocalTimesLeadOnUtcFollowsTheZoneRulesOfThatDate)
{
    const TIME_ZONE_INFORMATION newYork = NewYork();
    struct Case {
        const char* what;
        std::int64_t wallMs;
        std::int64_t leadMs;
    };
    constexpr std::int64_t Hour = 3600000;
    const Case cases[] = {
        {"2026-01-15 12:00:00 UTC, standard time", 1768478400000, -5 * Hour},
        {"2026-07-15 12:34:56 UTC, daylight saving", 1784118896000, -4 * Hour},
        {"the last millisecond before the clocks go forward", 1772953199999, -5 * Hour},
        {"the clocks gone forward", 1772953200000, -4 * Hour},
        {"2026-11-01 05:59:59 UTC, the second before they go back", 1793512799000, -4 * Hour},
        {"2026-11-01 06:00:00 UTC, gone back", 1793512800000, -5 * Hour},
    };
    const TSystemClock clock(&newYork);
    for (const Case& c : cases)
        EXPECT_EQ(clock.LocalOffsetMs(c.wallMs), c.leadMs) << c.what;
}

TEST(SystemClock, TheWallClockIsInMillisecondsSince1970)
{
    const TSystemClock clock;
    const std::int64_t before = static_cast<std::int64_t>(std::time(nullptr));
    const std::int64_t ms = clock.WallMs();
    const std::int64_t after = static_cast<std::int64_t>(std::time(nullptr));
    EXPECT_GE(ms, before * 1000);
    EXPECT_LT(ms, (after + 1) * 1000);
}
