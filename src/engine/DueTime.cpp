#include "engine/DueTime.h"

namespace engine {

namespace {

constexpr std::int64_t DayMs = 86400000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

} // namespace

std::int64_t WallOfLocalTime(std::int64_t localMs, const Clock& clock)
{
    // No zone changes its offset twice within two days, so the offsets a day before and a day
    // after are the only ones that can hold at localMs.
    const std::int64_t before = clock.LocalOffsetMs(localMs - DayMs);
    const std::int64_t after = clock.LocalOffsetMs(localMs + DayMs);
    const std::int64_t first = localMs - before;
    const std::int64_t second = localMs - after;
    const bool firstHolds = clock.LocalOffsetMs(first) == before;
    const bool secondHolds = clock.LocalOffsetMs(second) == after;
    if (firstHolds && secondHolds)
        return first < second ? first : second;
    if (secondHolds)
        return second;
    // Held by neither: the clock jumped over it, and reading it with the offset before the jump
    // lands as far past the jump as the time was past its start.
    return first;
}

std::int64_t NextTimeOfDay(std::int64_t afterWallMs, int minuteOfDay, const Clock& clock)
{
    const std::int64_t today = FloorDiv(afterWallMs + clock.LocalOffsetMs(afterWallMs), DayMs);
    for (std::int64_t day = today;; ++day) {
        const std::int64_t wall = WallOfLocalTime(day * DayMs + std::int64_t{minuteOfDay} * 60000, clock);
        if (wall > afterWallMs)
            return wall;
    }
}

std::optional<std::int64_t> WarningMoment(std::int64_t startMs, std::int64_t dueMs, std::int32_t warnMinutes)
{
    if (warnMinutes <= 0)
        return std::nullopt;
    const std::int64_t ahead = std::int64_t{warnMinutes} * 60000;
    if (dueMs - startMs <= ahead)
        return std::nullopt;
    return dueMs - ahead;
}

std::string WarningLine(std::string_view name, std::int32_t minutes)
{
    return std::string(name) + ": " + std::to_string(minutes) + (minutes == 1 ? " minute left." : " minutes left.");
}

} // namespace engine
