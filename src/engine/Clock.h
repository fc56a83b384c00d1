// Where the countdown learns the time. The main window gives the engine the system's clocks;
// the tests give it one they move by hand (a sleep, a stalled tick, a changed wall clock).
#pragma once
#include <cstdint>
#include <string>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since a fixed moment. It never goes back and goes on while the computer
    // sleeps, so a sleep is counted like any other time, and setting the wall clock or changing
    // the time zone moves nothing.
    virtual std::uint64_t MonotonicMs() const = 0;
    // The wall clock: milliseconds since 1970-01-01 00:00 UTC. Used to say when something was
    // due and to measure the time the program was not running, never to count while it runs.
    virtual std::int64_t WallMs() const = 0;
    // Whole seconds, rounded down, of a wall-clock time in milliseconds.
    static std::int64_t FloorSeconds(std::int64_t ms) { return ms / 1000 - (ms % 1000 < 0 ? 1 : 0); }
    // A wall-clock time as the user reads it: local "HH:MM".
    virtual std::string LocalHourMinute(std::int64_t wallSeconds) const = 0;
    // How far local time is ahead of UTC at a wall-clock moment, in milliseconds: the zone's
    // rules at that date, daylight saving included, so a time of day is found across a change.
    virtual std::int64_t LocalOffsetMs(std::int64_t wallMs) const = 0;
};

} // namespace engine
