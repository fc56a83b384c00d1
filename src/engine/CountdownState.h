// What is needed to take a countdown up again after the program ended without ending it: kept
// as one line of text beside the settings while a countdown runs, and read back at the next
// start. The text is untrusted: whatever does not read exactly as written is refused.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CountdownState {
    std::int64_t StartedWallSeconds = 0; // when Start was pressed, by the wall clock
    std::int64_t SavedWallSeconds = 0;   // when the state was taken, by the wall clock
    std::uint32_t MinuteMs = 0;          // the countdown's minute then
    std::uint32_t ElapsedMinutes = 0;
    std::uint32_t PartMs = 0; // of the minute not yet counted, gone by SavedWallSeconds
    bool Paused = false;
    std::vector<std::uint32_t> NextDue; // one per timer, in index order

    bool operator==(const CountdownState&) const = default;
};

// The longest a state is offered again: a countdown left for longer is not worth taking up.
inline constexpr std::int64_t CountdownStateMaxAgeSeconds = 7 * 24 * 60 * 60;

std::string WriteCountdownState(const CountdownState& state);
// The state the text holds, or nothing when it does not parse, was saved after wallNowSeconds
// or started after it was saved (a clock set back since, or a damaged text), or is older than
// CountdownStateMaxAgeSeconds.
std::optional<CountdownState> ReadCountdownState(std::string_view text, std::int64_t wallNowSeconds);

} // namespace engine
