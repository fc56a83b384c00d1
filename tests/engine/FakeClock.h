// A clock the tests move by hand: time passing (awake or asleep) moves both readings, setting
// the wall clock moves only the wall reading. Local time is UTC here.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/Clock.h"

struct FakeClock : engine::Clock {
    // 2026-12-16 14:00:00 UTC, so that due times read as plain minutes past 14:00.
    static constexpr std::int64_t StartWallMs = 1797429600000;

    std::uint64_t monotonicMs = 123456789;
    std::int64_t wallMs = StartWallMs;

    std::uint64_t MonotonicMs() const override { return monotonicMs; }
    std::int64_t WallMs() const override { return wallMs; }
    std::string LocalHourMinute(std::int64_t wallSeconds) const override
    {
        const std::int64_t minuteOfDay = (wallSeconds % 86400) / 60;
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
};
