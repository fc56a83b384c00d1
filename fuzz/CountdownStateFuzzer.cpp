// Feeds arbitrary bytes to the reader of a countdown's stored state, which meets whatever the
// registry holds after a crash. Beyond not crashing, a text that reads must be exactly what the
// writer writes for the state it gives, that state must keep to the limits the reader promises,
// and it must make sense: taken up by an engine whose timers fit it, the countdown ends or fires
// a timer within its lengths, and what the engine then keeps reads back again.
//
// An input with a line break is a state and, on the lines after it, the settings stored beside
// it as a table of their own: the minute, then each timer's length, "!" before the length of one
// whose Active box is clear. The engine loads that table and is offered the state, as a start
// is: what it takes up fits the table, what does not fit is refused without a question.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/CountdownState.h"
#include "engine/DingletEngine.h"

namespace {

// The wall clock the fuzzer reads at: the seeds were saved shortly before.
constexpr std::int64_t Now = 1797429800000;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

struct HandClock final : engine::Clock {
    std::uint64_t monotonicMs = 1000;
    std::int64_t wallMs = Now;
    std::uint64_t MonotonicMs() const override { return monotonicMs; }
    std::int64_t WallMs() const override { return wallMs; }
    std::string LocalHourMinute(std::int64_t) const override { return "00:00"; }
    std::int64_t LocalOffsetMs(std::int64_t) const override { return 0; }
    void Pass(std::uint64_t ms)
    {
        monotonicMs += ms;
        wallMs += static_cast<std::int64_t>(ms);
    }
};

// Remembers only what the checks need: the caption and the last delay the timer was set to.
struct QuietView final : engine::DingletView, engine::DingletServices {
    std::string caption;
    unsigned armedMs = 1;
    void SetButtons(bool, bool) override {}
    void SetCountDownTimer(bool) override {}
    void SetCaption(const std::string& text) override { caption = text; }
    void SetTrayHint(const std::string&) override {}
    void StartAnimation(unsigned) override {}
    void StopAnimation() override {}
    bool PlaySoundFile(const std::string&) override { return true; }
    void AddAlertLine(const std::string&) override {}
    void MinimizeToTray() override {}
    int asked = 0;
    bool AskYesNo(const std::string&, const std::string&) override
    {
        ++asked;
        return true;
    }
    bool OptionChecked(engine::Option) const override { return false; }
    void ArmCountDownTimer(unsigned firstDelayMs) override { armedMs = firstDelayMs; }
};

void CheckWrittenStateReads(const engine::DingletEngine& engine, const HandClock& clock)
{
    if (const auto kept = engine.Countdown().CurrentCountdownState())
        Check(engine::ReadCountdownState(engine::WriteCountdownState(*kept), clock.wallMs).has_value());
}

// A running countdown shows no negative time and never sets its timer for no time (which
// would tick for ever without counting).
void CheckRunningSensibly(const engine::DingletEngine& engine, const QuietView& view)
{
    if (!engine.Countdown().Running() || engine.Countdown().Paused())
        return;
    Check(view.armedMs > 0);
    Check(view.caption.find('-', std::string_view("Dinglet -").size()) == std::string::npos);
}

// An engine whose table fits the state as well as it can (every pending timer as long as it
// has left, within the lengths a timer can have; the others a minute), takes it up and must
// come to an end or a fired timer.
void CheckTakenUpStateEnds(const engine::CountdownState& state)
{
    QuietView view;
    HandClock clock;
    engine::DingletEngine engine(view, view);
    engine::SettingsBag& bag = engine.Settings().SavedSettings;
    bag.SetSettingInt(engine::keys::Count, static_cast<std::int32_t>(state.NextDue.size()));
    std::uint32_t furthest = 0;
    for (std::size_t n = 0; n < state.NextDue.size(); ++n) {
        const int i = static_cast<int>(n);
        const std::int64_t left = std::int64_t{state.NextDue[n]} - state.ElapsedMinutes;
        const auto ahead = static_cast<std::uint32_t>(state.NextDue[n] == 0 ? 1 : std::clamp<std::int64_t>(left, 1, 0x7FFFFFFF));
        furthest = std::max(furthest, ahead);
        bag.SetSettingString(engine::TimerKey(engine::keys::MinutesStem, i), std::to_string(ahead));
        bag.SetSettingBool(engine::TimerKey(engine::keys::ActiveStem, i), true);
        bag.SetSettingBool(engine::TimerKey(engine::keys::ReaccuringStem, i), n % 2 == 1);
    }
    engine.AfterLoadingProperties();
    engine.Countdown().SetClock(&clock);
    engine.Countdown().SetMinuteMs(state.MinuteMs);
    if (!engine.Countdown().TakeUpCountdown(state))
        return; // nothing pending in it
    CheckWrittenStateReads(engine, clock);
    if (engine.Countdown().CanResume())
        Check(engine.Countdown().ResumeCountdown());
    CheckRunningSensibly(engine, view);
    // A timer on its own is due within what it had left.
    std::uint64_t furthestMs = std::uint64_t{furthest} * state.MinuteMs;
    for (const engine::KeptLife& life : state.Lives)
        furthestMs = std::max(furthestMs, static_cast<std::uint64_t>(life.LeftMs));
    // Every timer is due within the furthest of them: counting that far fires one or ends it,
    // and counting on keeps it sensible.
    for (int round = 0; round < 2 && engine.Countdown().Running(); ++round) {
        const int firedBefore = engine.Countdown().LastFiredTimer();
        clock.Pass(furthestMs);
        engine.Countdown().CountDownTimerTimer();
        engine.Countdown().LifeTimerTimer();
        Check(!engine.Countdown().Running() || engine.Countdown().LastFiredTimer() != -1 || firedBefore != -1);
        CheckRunningSensibly(engine, view);
        CheckWrittenStateReads(engine, clock);
    }
}

struct StoredTable {
    std::uint32_t minuteMs = 0;
    std::vector<std::pair<std::int32_t, bool>> timers; // length, Active box
};

// The table after the state's line: numbers apart by blanks or line breaks, anything else
// ends it. Nothing is checked here that the engine's load would not take as it is.
std::optional<StoredTable> ReadTable(std::string_view text)
{
    StoredTable table;
    bool haveMinute = false;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at != end) {
        if (*at == ' ' || *at == '\n') {
            ++at;
            continue;
        }
        const bool inactive = *at == '!';
        if (inactive && haveMinute)
            ++at;
        std::uint32_t value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        if (error != std::errc() || (!haveMinute && inactive))
            return std::nullopt;
        at = next;
        if (!haveMinute) {
            table.minuteMs = value;
            haveMinute = true;
        } else if (table.timers.size() < static_cast<std::size_t>(engine::TimerTable::MaxLoadedTimers)) {
            table.timers.emplace_back(static_cast<std::int32_t>(std::min<std::uint32_t>(value, 0x7FFFFFFF)), !inactive);
        }
    }
    if (!haveMinute || table.timers.empty())
        return std::nullopt;
    return table;
}

// Offers the state to an engine that loaded the stored table. Refused, it was never asked about
// and nothing runs; asked about, it fits that table (one due minute per timer, the same minute,
// each counted timer due within its length and one at least pending), and taken up (it may
// also end at once, its timers all due while the program was away) it keeps a state that
// reads back.
void CheckOfferAgainstTable(const engine::CountdownState& state, const StoredTable& table)
{
    QuietView view;
    HandClock clock;
    engine::DingletEngine engine(view, view);
    engine::SettingsBag& bag = engine.Settings().SavedSettings;
    bag.SetSettingInt(engine::keys::Count, static_cast<std::int32_t>(table.timers.size()));
    for (std::size_t n = 0; n < table.timers.size(); ++n) {
        const int i = static_cast<int>(n);
        bag.SetSettingString(engine::TimerKey(engine::keys::MinutesStem, i), std::to_string(table.timers[n].first));
        bag.SetSettingBool(engine::TimerKey(engine::keys::ActiveStem, i), table.timers[n].second);
    }
    engine.AfterLoadingProperties();
    engine.Countdown().SetClock(&clock);
    engine.Countdown().SetMinuteMs(table.minuteMs);
    const bool taken = engine.Countdown().OfferCountdown(state);
    Check(taken == engine.Countdown().Running());
    Check(view.asked <= 1);
    if (view.asked == 0) {
        Check(!taken);
        return;
    }
    Check(state.MinuteMs == (table.minuteMs == 0 ? engine::MinuteMs : table.minuteMs));
    Check(state.NextDue.size() == static_cast<std::size_t>(engine.Table().TimerCount()));
    Check(state.OnlyTimer < engine.Table().TimerCount());
    bool pending = false;
    for (int n = 0; n < engine.Table().TimerCount(); ++n) {
        const std::uint32_t due = state.NextDue[static_cast<std::size_t>(n)];
        const engine::TimerStructure& timer = engine.Table().Timer(n);
        const bool counted = state.OnlyTimer < 0 ? timer.Active : n == state.OnlyTimer && timer.Minutes != 0;
        if (due == 0 || !counted)
            continue;
        Check(due - state.ElapsedMinutes <= static_cast<std::uint32_t>(timer.Minutes));
        pending = true;
    }
    Check(pending || !state.Lives.empty());
    if (!taken)
        return;
    CheckWrittenStateReads(engine, clock);
    if (engine.Countdown().Paused())
        Check(engine.Countdown().ResumeCountdown());
    CheckRunningSensibly(engine, view);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t lineEnd = input.find('\n');
    const std::string_view text = input.substr(0, lineEnd);
    const std::optional<engine::CountdownState> state = engine::ReadCountdownState(text, Now);
    if (!state)
        return 0;
    if (lineEnd != std::string_view::npos) {
        if (const std::optional<StoredTable> table = ReadTable(input.substr(lineEnd + 1)))
            CheckOfferAgainstTable(*state, *table);
        return 0;
    }
    // The build before wrote whole seconds, read as milliseconds: its text is not written again.
    if (text.substr(0, 2) != "1 ")
        Check(engine::WriteCountdownState(*state) == text);
    Check(state->StartedWallMs <= state->SavedWallMs && state->SavedWallMs <= Now);
    Check(Now - state->SavedWallMs <= engine::CountdownStateMaxAgeMs);
    Check(state->MinuteMs != 0 && state->PartMs < state->MinuteMs);
    Check(state->ElapsedMinutes <= engine::CountdownStateMostElapsed);
    Check(!state->NextDue.empty() &&
          state->NextDue.size() <= static_cast<std::size_t>(engine::TimerTable::MaxLoadedTimers));
    // A timer on its own is one of the table, out of the shared count, with no more left than
    // its length.
    for (const engine::KeptLife& life : state->Lives) {
        Check(life.Timer >= 0 && static_cast<std::size_t>(life.Timer) < state->NextDue.size());
        Check(state->NextDue[static_cast<std::size_t>(life.Timer)] == 0);
        Check(life.LengthMs > 0 && life.LeftMs >= 0 && life.LeftMs <= life.LengthMs);
    }
    CheckTakenUpStateEnds(*state);
    return 0;
}
