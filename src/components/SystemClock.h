// The system's clocks behind the countdown: the tick count for counting (it goes on while the
// computer sleeps and no clock change moves it) and the wall clock for saying when.
#pragma once
#include "engine/Clock.h"

class TSystemClock final : public engine::Clock {
public:
    std::uint64_t MonotonicMs() const override;
    std::int64_t WallMs() const override;
    std::string LocalHourMinute(std::int64_t wallSeconds) const override;
};
