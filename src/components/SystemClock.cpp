#include "components/SystemClock.h"

#include <windows.h>

#include <cstdio>

namespace {
// FILETIME counts 100-nanosecond steps from 1601-01-01; the engine counts from 1970.
constexpr std::int64_t kFileTimePerSecond = 10000000;
constexpr std::int64_t kFileTimePerMs = 10000;
constexpr std::int64_t kUnixEpochInFileTimeSeconds = 11644473600;
} // namespace

std::uint64_t TSystemClock::MonotonicMs() const { return static_cast<std::uint64_t>(GetTickCount64()); }

std::int64_t TSystemClock::WallMs() const
{
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    return static_cast<std::int64_t>(t.QuadPart / kFileTimePerMs) - kUnixEpochInFileTimeSeconds * 1000;
}

std::string TSystemClock::LocalHourMinute(std::int64_t wallSeconds) const
{
    ULARGE_INTEGER t{};
    t.QuadPart = static_cast<ULONGLONG>((wallSeconds + kUnixEpochInFileTimeSeconds) * kFileTimePerSecond);
    FILETIME utc{t.LowPart, t.HighPart};
    SYSTEMTIME universal{}, local{};
    // The rules of the zone at that date, daylight saving included, not today's offset.
    if (wallSeconds < -kUnixEpochInFileTimeSeconds || !FileTimeToSystemTime(&utc, &universal) ||
        !SystemTimeToTzSpecificLocalTime(zone_, &universal, &local))
        return "--:--";
    char text[8];
    std::snprintf(text, sizeof text, "%02u:%02u", static_cast<unsigned>(local.wHour) % 100u,
                  static_cast<unsigned>(local.wMinute) % 100u);
    return text;
}
