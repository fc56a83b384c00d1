// The system's clocks as the countdown reads them. Run with TZ=America/New_York: Wine takes the
// time zone from it, so local times have known answers, daylight saving included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "components/SystemClock.h"

TEST(SystemClock, LocalTimeFollowsTheZoneRulesOfThatDate)
{
    const char* zone = std::getenv("TZ");
    ASSERT_TRUE(zone && std::string(zone) == "America/New_York") << "the test needs its time zone";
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
        {"before the system's calendar", -11644473601, "--:--"},
    };
    const TSystemClock clock;
    for (const Case& c : cases)
        EXPECT_EQ(clock.LocalHourMinute(c.wallSeconds), c.local) << c.what;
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
