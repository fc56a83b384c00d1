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

// A timer that lived on its own when the state was taken.
struct KeptLife {
    int Timer = 0;            // its index in the table
    std::int64_t LengthMs = 0; // its full length, > 0
    std::int64_t LeftMs = 0;   // what it had left at SavedWallMs, at most its length
    bool Paused = false;

    bool operator==(const KeptLife&) const = default;
};

struct CountdownState {
    // When the state was taken, by the wall clock, and as long before it as the countdown had
    // run by the clock that counts (so a wall clock set back since Start moves both alike).
    std::int64_t StartedWallMs = 0;
    std::int64_t SavedWallMs = 0;
    std::uint32_t MinuteMs = 0; // the countdown's minute then
    std::uint32_t ElapsedMinutes = 0;
    std::uint32_t PartMs = 0; // of the minute not yet counted, gone by SavedWallMs
    bool Paused = false;
    int OnlyTimer = -1; // the timer a named start counts alone; -1 for every active one
    std::vector<std::uint32_t> NextDue; // one per timer, in index order
    // The timers that lived on its own, in the order they were started; a state without any is
    // written exactly as before they existed, one with them in a form the build before refuses.
    std::vector<KeptLife> Lives;

    bool operator==(const CountdownState&) const = default;
};

// The longest a state is offered again: a countdown left for longer is not worth taking up.
inline constexpr std::int64_t CountdownStateMaxAgeMs = std::int64_t{7} * 24 * 60 * 60 * 1000;
// The most minutes a countdown counts (over 4000 years of real minutes), and so the highest
// count a state may hold: any timer's next due minute (at most a length ahead, and lengths fit
// in 31 bits) still fits the count's range, so the count can reach it. A countdown that gets
// there ends.
inline constexpr std::uint32_t CountdownStateMostElapsed = 0x80000000;

std::string WriteCountdownState(const CountdownState& state);
// The state the text holds, or nothing when it does not parse, was saved after wallNowMs, is
// older than CountdownStateMaxAgeMs, or holds what no countdown can have written: started after
// it was saved, a part of a minute not less than a minute or longer than the countdown had run,
// a count above CountdownStateMostElapsed, a pending timer due at a minute already counted or
// further ahead than any length, a named start with other timers pending, or a life of a timer
// that is not in the table, is there twice, is pending in the shared count too, or has more left
// than its length. The texts of the builds before (in whole seconds, and without lives) are read
// too.
std::optional<CountdownState> ReadCountdownState(std::string_view text, std::int64_t wallNowMs);

} // namespace engine
