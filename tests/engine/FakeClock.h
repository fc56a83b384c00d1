// A clock the tests move by hand: time passing (awake or asleep) moves both readings, setting
// the wall clock moves only the wall reading. Local time is UTC here unless the test gives the
// zone an offset, and a change of it at a wall moment (a day-light-saving jump, a new zone).
#pragma once
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "engine/Clock.h"

struct FakeClock : engine::Clock {
    // 2026-12-16 14:00:00 UTC, so that due times read as plain minutes past 14:00.
    static constexpr std::int64_t StartWallMs = 1797429600000;

    std::uint64_t monotonicMs = 123456789;
    std::int64_t wallMs = StartWallMs;

    std::int64_t offsetMs = 0;      // local time's lead on UTC
    std::int64_t changeAtWallMs = std::numeric_limits<std::int64_t>::max();
    std::int64_t offsetAfterMs = 0; // the lead from changeAtWallMs on

    std::uint64_t MonotonicMs() const override { return monotonicMs; }
    std::int64_t WallMs() const override { return wallMs; }
    std::int64_t LocalOffsetMs(std::int64_t atWallMs) const override
    {
        return atWallMs >= changeAtWallMs ? offsetAfterMs : offsetMs;
    }
    std::string LocalHourMinute(std::int64_t wallSeconds) const override
    {
        const std::int64_t local = wallSeconds + LocalOffsetMs(wallSeconds * 1000) / 1000;
        const std::int64_t minuteOfDay = ((local % 86400 + 86400) % 86400) / 60;
        char text[8];
        std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(minuteOfDay / 60),
                      static_cast<int>(minuteOfDay % 60));
        return text;
    }

    void Pass(std::int64_t ms)
    {
        monotonicMs += static_cast<std::uint64_t>(ms);
        wallMs += ms;
    }
    void SetWallBy(std::int64_t ms) { wallMs += ms; }
    // The zone's lead on UTC from now on (a new zone chosen), or from a moment on (a jump).
    void SetZone(std::int64_t leadMs) { offsetMs = offsetAfterMs = leadMs; }
    void ChangeZoneAt(std::int64_t atWallMs, std::int64_t leadAfterMs)
    {
        changeAtWallMs = atWallMs;
        offsetAfterMs = leadAfterMs;
    }
};
