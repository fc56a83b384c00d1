// The countdown's state as one line of text, and taking a countdown up again from it.
#include "engine/CountdownState.h"

#include <algorithm>
#include <limits>

#include "engine/Countdown.h"

namespace engine {

namespace {

// Bumped whenever the fields change, so that a state written by another version is refused
// rather than misread. Version 1 kept its times in whole seconds and knew no named start.
constexpr std::string_view StateVersion = "2";
constexpr std::string_view SecondsStateVersion = "1";
// Version 2 and, after the timers' next due minutes, one "L" group for each timer on its own:
// written only when there is one, so a countdown without any keeps version 2's text, and the
// build before, which knows no version 3, refuses it whole rather than misread it.
constexpr std::string_view LivesStateVersion = "3";
constexpr std::string_view LifeMark = "L";
constexpr std::size_t LifeFields = 5; // the mark, the timer, its length, what is left, paused
// The longest life kept, over 4000 years: far beyond any timer, and far enough below the clock's
// range that adding it to a reading cannot overflow.
constexpr std::uint64_t LongestLifeMs = std::uint64_t{1} << 47;

// The longest a timer waits, and so the furthest ahead a pending one is due.
constexpr std::uint32_t LongestLength = 0x7FFFFFFF;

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
    std::string text(state.Lives.empty() ? StateVersion : LivesStateVersion);
    for (std::uint64_t value : {static_cast<std::uint64_t>(state.StartedWallMs),
                                static_cast<std::uint64_t>(state.SavedWallMs), std::uint64_t{state.MinuteMs},
                                std::uint64_t{state.ElapsedMinutes}, std::uint64_t{state.PartMs},
                                std::uint64_t{state.Paused}, static_cast<std::uint64_t>(state.OnlyTimer + 1)})
        text += ' ' + std::to_string(value);
    for (std::uint32_t due : state.NextDue)
        text += ' ' + std::to_string(due);
    for (const KeptLife& life : state.Lives)
        text += ' ' + std::string(LifeMark) + ' ' + std::to_string(life.Timer) + ' ' + std::to_string(life.LengthMs) +
                ' ' + std::to_string(life.LeftMs) + ' ' + (life.Paused ? '1' : '0');
    return text;
}

std::optional<CountdownState> ReadCountdownState(std::string_view text, std::int64_t wallNowMs)
{
    constexpr std::uint64_t Count = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::string_view> fields = Fields(text);
    // The lives come last: read apart, the rest is version 2's text.
    std::vector<KeptLife> lives;
    if (!fields.empty() && fields[0] == LivesStateVersion) {
        const auto mark = std::find(fields.begin(), fields.end(), LifeMark);
        const std::vector<std::string_view> tail(mark, fields.end());
        fields.erase(mark, fields.end());
        fields[0] = StateVersion;
        if (tail.empty() || tail.size() % LifeFields != 0)
            return std::nullopt;
        for (std::size_t i = 0; i < tail.size(); i += LifeFields) {
            std::uint64_t timer = 0, length = 0, left = 0, paused = 0;
            if (tail[i] != LifeMark || !ReadNumber(tail[i + 1], TimerTable::MaxLoadedTimers, timer) ||
                !ReadNumber(tail[i + 2], LongestLifeMs, length) || length == 0 ||
                !ReadNumber(tail[i + 3], length, left) || !ReadNumber(tail[i + 4], 1, paused))
                return std::nullopt;
            lives.push_back({static_cast<int>(timer), static_cast<std::int64_t>(length), static_cast<std::int64_t>(left),
                             paused == 1});
        }
    }
    const bool inSeconds = !fields.empty() && fields[0] == SecondsStateVersion;
    const std::uint64_t unit = inSeconds ? 1000 : 1;
    const std::uint64_t Wall = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) / unit;
    if (fields.empty() || (fields[0] != StateVersion && !inSeconds))
        return std::nullopt;
    const std::size_t head = inSeconds ? 7 : 8;
    if (fields.size() <= head || fields.size() > head + TimerTable::MaxLoadedTimers)
        return std::nullopt;
    std::uint64_t started = 0, saved = 0, minute = 0, elapsed = 0, part = 0, paused = 0, only = 0;
    if (!ReadNumber(fields[1], Wall, started) || !ReadNumber(fields[2], Wall, saved) ||
        !ReadNumber(fields[3], 0x7FFFFFFF, minute) || minute == 0 || !ReadNumber(fields[4], Count, elapsed) ||
        !ReadNumber(fields[5], Count, part) || !ReadNumber(fields[6], 1, paused) ||
        (!inSeconds && !ReadNumber(fields[7], fields.size() - head, only)))
        return std::nullopt;
    CountdownState state;
    state.StartedWallMs = static_cast<std::int64_t>(started * unit);
    state.SavedWallMs = static_cast<std::int64_t>(saved * unit);
    state.MinuteMs = static_cast<std::uint32_t>(minute);
    state.ElapsedMinutes = static_cast<std::uint32_t>(elapsed);
    state.PartMs = static_cast<std::uint32_t>(part);
    state.Paused = paused == 1;
    state.OnlyTimer = static_cast<int>(only) - 1;
    for (std::size_t n = head; n < fields.size(); ++n) {
        std::uint64_t due = 0;
        if (!ReadNumber(fields[n], Count, due))
            return std::nullopt;
        // Pending is due after the count and at most a length ahead of it; a named start
        // counts its timer alone.
        const bool other = state.OnlyTimer >= 0 && n - head != static_cast<std::size_t>(state.OnlyTimer);
        if (due != 0 && (due <= elapsed || due - elapsed > LongestLength || other))
            return std::nullopt;
        state.NextDue.push_back(static_cast<std::uint32_t>(due));
    }
    // A state from the future is one whose clock cannot be trusted; one older than a week is
    // a countdown nobody is waiting for. Whole seconds cut the time from Start short by up
    // to a second.
    const std::int64_t ranMs = state.SavedWallMs - state.StartedWallMs + (inSeconds ? 1000 : 0);
    if (state.StartedWallMs > state.SavedWallMs || state.SavedWallMs > wallNowMs ||
        wallNowMs - state.SavedWallMs > CountdownStateMaxAgeMs)
        return std::nullopt;
    if (state.PartMs >= state.MinuteMs || state.PartMs > ranMs || state.ElapsedMinutes > CountdownStateMostElapsed)
        return std::nullopt;
    // A life belongs to a timer of the table, once, and that timer is out of the shared count.
    for (std::size_t i = 0; i < lives.size(); ++i) {
        const auto n = static_cast<std::size_t>(lives[i].Timer);
        if (n >= state.NextDue.size() || state.NextDue[n] != 0)
            return std::nullopt;
        for (std::size_t j = 0; j < i; ++j)
            if (lives[j].Timer == lives[i].Timer)
                return std::nullopt;
    }
    state.Lives = std::move(lives);
    return state;
}

std::optional<CountdownState> Countdown::CurrentCountdownState() const
{
    if (!running_ || !clock_)
        return std::nullopt;
    CountdownState state;
    // Start is dated back from now by the time counted since, so a wall clock set back or
    // forward meanwhile never puts it after the save.
    state.SavedWallMs = clock_->WallMs();
    const std::int64_t ranMs = std::max<std::int64_t>(NowMs() - startMs_, 0);
    state.StartedWallMs = std::max<std::int64_t>(state.SavedWallMs - ranMs, 0);
    state.MinuteMs = minuteMs_;
    state.ElapsedMinutes = elapsedMinutes_;
    // A tick on its way (late, or a minute counted early) leaves the part outside one minute
    // for a moment; what is kept is the nearest the reader takes.
    const std::int64_t part = paused_ ? std::int64_t{minuteMs_} - pausedLeftMs_ : NowMs() - minuteStartMs_;
    state.PartMs = static_cast<std::uint32_t>(
        std::clamp<std::int64_t>(part, 0, std::min<std::int64_t>(minuteMs_ - 1, state.SavedWallMs - state.StartedWallMs)));
    state.Paused = paused_;
    state.OnlyTimer = onlyTimer_;
    // Begun with a one-off, which is not kept: a listed timer on its own stands for the shared
    // count that counts no timer (it is not in that count either), and with none there is
    // nothing left to keep.
    if (onlyTimer_ == NoSharedTimer) {
        const auto listed = std::find_if(lives_.All().begin(), lives_.All().end(),
                                         [](const TimerLife& life) { return life.Timer >= 0; });
        if (listed == lives_.All().end())
            return std::nullopt;
        state.OnlyTimer = listed->Timer;
    }
    // An edit may leave a timer due at or below the count until the next tick fires it, as due
    // in the next minute counted: kept as due then, which the reader takes.
    for (const TimerStructure& timer : table_.Timers())
        state.NextDue.push_back(timer.NextDue == 0 ? 0 : std::max(timer.NextDue, elapsedMinutes_ + 1));
    // A one-off is this run's alone: it has no row of the table to be kept beside.
    const std::int64_t now = NowMs();
    for (const TimerLife& life : lives_.All())
        if (life.Timer >= 0)
            state.Lives.push_back({life.Timer, life.LengthMs, std::min(TimerLives::LeftMs(life, now), life.LengthMs),
                                   life.Paused});
    return state;
}

bool Countdown::CountdownFits(const CountdownState& state) const
{
    if (!clock_ || running_ || state.MinuteMs != minuteMs_ || state.NextDue.size() != table_.Timers().size() ||
        state.OnlyTimer >= table_.TimerCount())
        return false;
    // The lengths are the settings', stored beside the state: a timer due further ahead than
    // its own length was not written by this countdown.
    bool pending = !state.Lives.empty();
    for (std::size_t n = 0; n < table_.Timers().size(); ++n) {
        const TimerStructure& timer = table_.Timers()[n];
        const std::uint32_t due = state.NextDue[n];
        if (due == 0 || !InCountdown(static_cast<int>(n), state.OnlyTimer))
            continue;
        // A time of day is at most a day ahead, and an hour more across a change of the clocks.
        const std::uint32_t most = timer.AtMinute >= 0 ? 25 * 60 : static_cast<std::uint32_t>(timer.Minutes);
        if (due - state.ElapsedMinutes > most)
            return false;
        pending = true;
    }
    return pending;
}

bool Countdown::OfferCountdown(const CountdownState& state)
{
    if (!CountdownFits(state))
        return false;
    const std::string question = "A countdown was running when Dinglets ended (started " +
                                 clock_->LocalHourMinute(Clock::FloorSeconds(state.StartedWallMs)) +
                                 "). Continue it?";
    return view_.AskYesNo(question, IdleCaption) && TakeUpCountdown(state);
}

} // namespace engine
