// The countdown's state as one line of text, and taking a countdown up again from it.
#include "engine/CountdownState.h"

#include <algorithm>
#include <limits>

#include "engine/DingletEngine.h"

namespace engine {

namespace {

// Bumped whenever the fields change, so that a state written by another version is refused
// rather than misread.
constexpr std::string_view StateVersion = "1";

// A decimal number as the writer writes it (no sign, no blank, no leading zero) and no greater
// than most; anything else fails, so that a text reads only as what was written.
bool ReadNumber(std::string_view text, std::uint64_t most, std::uint64_t& value)
{
    if (text.empty() || text.size() > 20 || (text.size() > 1 && text[0] == '0'))
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (digit > most || value > (most - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t blank = text.find(' ', from);
        fields.push_back(text.substr(from, blank == std::string_view::npos ? std::string_view::npos : blank - from));
        if (blank == std::string_view::npos)
            return fields;
        from = blank + 1;
    }
}

} // namespace

std::string WriteCountdownState(const CountdownState& state)
{
    std::string text(StateVersion);
    for (std::uint64_t value : {static_cast<std::uint64_t>(state.StartedWallSeconds),
                                static_cast<std::uint64_t>(state.SavedWallSeconds), std::uint64_t{state.MinuteMs},
                                std::uint64_t{state.ElapsedMinutes}, std::uint64_t{state.PartMs},
                                std::uint64_t{state.Paused}})
        text += ' ' + std::to_string(value);
    for (std::uint32_t due : state.NextDue)
        text += ' ' + std::to_string(due);
    return text;
}

std::optional<CountdownState> ReadCountdownState(std::string_view text, std::int64_t wallNowSeconds)
{
    constexpr std::uint64_t Wall = std::numeric_limits<std::int64_t>::max();
    constexpr std::uint64_t Count = std::numeric_limits<std::uint32_t>::max();
    constexpr std::size_t Head = 7;
    const std::vector<std::string_view> fields = Fields(text);
    if (fields.size() <= Head || fields.size() > Head + DingletEngine::MaxLoadedTimers || fields[0] != StateVersion)
        return std::nullopt;
    std::uint64_t started = 0, saved = 0, minute = 0, elapsed = 0, part = 0, paused = 0;
    if (!ReadNumber(fields[1], Wall, started) || !ReadNumber(fields[2], Wall, saved) ||
        !ReadNumber(fields[3], 0x7FFFFFFF, minute) || minute == 0 || !ReadNumber(fields[4], Count, elapsed) ||
        !ReadNumber(fields[5], Count, part) || !ReadNumber(fields[6], 1, paused))
        return std::nullopt;
    CountdownState state;
    state.StartedWallSeconds = static_cast<std::int64_t>(started);
    state.SavedWallSeconds = static_cast<std::int64_t>(saved);
    state.MinuteMs = static_cast<std::uint32_t>(minute);
    state.ElapsedMinutes = static_cast<std::uint32_t>(elapsed);
    state.PartMs = static_cast<std::uint32_t>(part);
    state.Paused = paused == 1;
    for (std::size_t n = Head; n < fields.size(); ++n) {
        std::uint64_t due = 0;
        if (!ReadNumber(fields[n], Count, due))
            return std::nullopt;
        state.NextDue.push_back(static_cast<std::uint32_t>(due));
    }
    // A state from the future is one whose clock cannot be trusted; one older than a week is
    // a countdown nobody is waiting for.
    if (state.StartedWallSeconds > state.SavedWallSeconds || state.SavedWallSeconds > wallNowSeconds ||
        wallNowSeconds - state.SavedWallSeconds > CountdownStateMaxAgeSeconds)
        return std::nullopt;
    return state;
}

std::optional<CountdownState> DingletEngine::CurrentCountdownState() const
{
    if (!running_ || !clock_)
        return std::nullopt;
    CountdownState state;
    state.StartedWallSeconds = startWallSeconds_;
    state.SavedWallSeconds = clock_->WallSeconds();
    state.MinuteMs = minuteMs_;
    state.ElapsedMinutes = elapsedMinutes_;
    const std::int64_t part = paused_ ? std::int64_t{minuteMs_} - pausedLeftMs_ : NowMs() - minuteStartMs_;
    state.PartMs = static_cast<std::uint32_t>(std::clamp<std::int64_t>(part, 0, std::numeric_limits<std::uint32_t>::max()));
    state.Paused = paused_;
    for (const TimerStructure& timer : timers_)
        state.NextDue.push_back(timer.NextDue);
    return state;
}

bool DingletEngine::CountdownFits(const CountdownState& state) const
{
    if (!clock_ || running_ || state.MinuteMs != minuteMs_ || state.NextDue.size() != timers_.size())
        return false;
    for (std::size_t n = 0; n < timers_.size(); ++n)
        if (timers_[n].Active && state.NextDue[n] != 0)
            return true;
    return false;
}

bool DingletEngine::OfferCountdown(const CountdownState& state)
{
    if (!CountdownFits(state))
        return false;
    const std::string question = "A countdown was running when Dinglets ended (started " +
                                 clock_->LocalHourMinute(state.StartedWallSeconds) + "). Continue it?";
    return view_.AskYesNo(question, IdleCaption) && TakeUpCountdown(state);
}

} // namespace engine
