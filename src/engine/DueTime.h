// When a timer due at a time of day is due, and when a timer warns ahead of its firing. Local
// time comes from the clock's seam, so a day-light-saving change or a new time zone is the
// clock's rule, never this code's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace engine {

// The first wall moment after afterWallMs at which local time reads minuteOfDay (on the minute):
// later the same local day, or on the next day it exists. On a day the clock goes back and reads
// that time twice, the first counts and the day's time is then past; on a day the clock jumps
// over it, it is the moment the jump lands on (02:30 is 03:30 after a jump from 02:00 to 03:00).
std::int64_t NextTimeOfDay(std::int64_t afterWallMs, int minuteOfDay, const Clock& clock);

// The wall moment at which the local clock reads localMs (local milliseconds since 1970), by the
// zone's rules as the clock has them now: the earlier of two where the clock goes back, where a
// jump lands where the clock skips it.
std::int64_t WallOfLocalTime(std::int64_t localMs, const Clock& clock);

// When a timer started at startMs and due at dueMs warns warnMinutes ahead of it: never with no
// warning asked for, or when it was started with no more than that left (a warning at the start
// would tell nothing the start did not).
std::optional<std::int64_t> WarningMoment(std::int64_t startMs, std::int64_t dueMs, std::int32_t warnMinutes);

// The alert window's line for a warning: "Tea: 2 minutes left."
std::string WarningLine(std::string_view name, std::int32_t minutes);

} // namespace engine
