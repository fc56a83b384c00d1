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

// The local time at a wall-clock second, by the rules of the zone at that date (daylight saving
// included), not by today's offset.
bool TSystemClock::LocalTimeAt(std::int64_t wallSeconds, SYSTEMTIME& local) const
{
    ULARGE_INTEGER t{};
    t.QuadPart = static_cast<ULONGLONG>((wallSeconds + kUnixEpochInFileTimeSeconds) * kFileTimePerSecond);
    FILETIME utc{t.LowPart, t.HighPart};
    SYSTEMTIME universal{};
    return wallSeconds >= -kUnixEpochInFileTimeSeconds && FileTimeToSystemTime(&utc, &universal) &&
           SystemTimeToTzSpecificLocalTime(zone_, &universal, &local);
}

std::int64_t TSystemClock::LocalOffsetMs(std::int64_t wallMs) const
{
    const std::int64_t wallSeconds = wallMs / 1000 - (wallMs % 1000 < 0 ? 1 : 0);
    SYSTEMTIME local{};
    FILETIME asFileTime{};
    if (!LocalTimeAt(wallSeconds, local) || !SystemTimeToFileTime(&local, &asFileTime))
        return 0;
    ULARGE_INTEGER t{};
    t.LowPart = asFileTime.dwLowDateTime;
    t.HighPart = asFileTime.dwHighDateTime;
    const std::int64_t localSeconds = static_cast<std::int64_t>(t.QuadPart / kFileTimePerSecond) - kUnixEpochInFileTimeSeconds;
    return (localSeconds - wallSeconds) * 1000;
}

std::string TSystemClock::LocalHourMinute(std::int64_t wallSeconds) const
{
    SYSTEMTIME local{};
    if (!LocalTimeAt(wallSeconds, local))
        return "--:--";
    char text[8];
    std::snprintf(text, sizeof text, "%02u:%02u", static_cast<unsigned>(local.wHour) % 100u,
                  static_cast<unsigned>(local.wMinute) % 100u);
    return text;
}
