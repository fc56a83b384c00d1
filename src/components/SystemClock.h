// The system's clocks behind the countdown: the tick count for counting (it goes on while the
// computer sleeps and no clock change moves it) and the wall clock for saying when.
#pragma once
#include "engine/Clock.h"

struct _TIME_ZONE_INFORMATION;
struct _SYSTEMTIME;

class TSystemClock final : public engine::Clock {
public:
    // Local times in the system's time zone, or in the one given (which must outlive the clock):
    // a test reads them against known rules without changing the machine's zone.
    explicit TSystemClock(const _TIME_ZONE_INFORMATION* zone = nullptr) : zone_(zone) {}

    std::uint64_t MonotonicMs() const override;
    std::int64_t WallMs() const override;
    std::string LocalHourMinute(std::int64_t wallSeconds) const override;
    std::int64_t LocalOffsetMs(std::int64_t wallMs) const override;

private:
    bool LocalTimeAt(std::int64_t wallSeconds, _SYSTEMTIME& local) const;

    const _TIME_ZONE_INFORMATION* zone_;
};
