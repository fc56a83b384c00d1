// Feeds arbitrary bytes to the reader of a countdown's stored state, which meets whatever the
// registry holds after a crash. Beyond not crashing, a text that reads must be exactly what the
// writer writes for the state it gives, that state must keep to the limits the reader promises,
// and it must make sense: taken up by an engine whose timers fit it, the countdown ends or fires
// a timer within its lengths, and what the engine then keeps reads back again.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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
    void Pass(std::uint64_t ms)
    {
        monotonicMs += ms;
        wallMs += static_cast<std::int64_t>(ms);
    }
};

// Remembers only what the checks need: the caption and the last delay the timer was set to.
struct QuietView final : engine::DingletView {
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
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    bool OptionChecked(engine::Option) const override { return false; }
    void ArmCountDownTimer(unsigned firstDelayMs) override { armedMs = firstDelayMs; }
};

void CheckWrittenStateReads(const engine::DingletEngine& engine, const HandClock& clock)
{
    if (const auto kept = engine.CurrentCountdownState())
        Check(engine::ReadCountdownState(engine::WriteCountdownState(*kept), clock.wallMs).has_value());
}

// A running countdown shows no negative time and never sets its timer for no time (which
// would tick for ever without counting).
void CheckRunningSensibly(const engine::DingletEngine& engine, const QuietView& view)
{
    if (!engine.Running() || engine.Paused())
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
    engine::DingletEngine engine(view);
    engine::SettingsBag& bag = engine.SavedSettings;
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
    engine.SetClock(&clock);
    engine.SetMinuteMs(state.MinuteMs);
    if (!engine.TakeUpCountdown(state))
        return; // nothing pending in it
    CheckWrittenStateReads(engine, clock);
    if (engine.Paused())
        Check(engine.ResumeCountdown());
    CheckRunningSensibly(engine, view);
    // Every timer is due within the furthest of them: counting that far fires one or ends it,
    // and counting on keeps it sensible.
    for (int round = 0; round < 2 && engine.Running(); ++round) {
        const int firedBefore = engine.LastFiredTimer();
        clock.Pass(std::uint64_t{furthest} * state.MinuteMs);
        engine.CountDownTimerTimer();
        Check(!engine.Running() || engine.LastFiredTimer() != -1 || firedBefore != -1);
        CheckRunningSensibly(engine, view);
        CheckWrittenStateReads(engine, clock);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::CountdownState> state = engine::ReadCountdownState(text, Now);
    if (!state)
        return 0;
    // The build before wrote whole seconds, read as milliseconds: its text is not written again.
    if (text.substr(0, 2) != "1 ")
        Check(engine::WriteCountdownState(*state) == text);
    Check(state->StartedWallMs <= state->SavedWallMs && state->SavedWallMs <= Now);
    Check(Now - state->SavedWallMs <= engine::CountdownStateMaxAgeMs);
    Check(state->MinuteMs != 0 && state->PartMs < state->MinuteMs);
    Check(state->ElapsedMinutes <= engine::CountdownStateMostElapsed);
    Check(!state->NextDue.empty() &&
          state->NextDue.size() <= static_cast<std::size_t>(engine::DingletEngine::MaxLoadedTimers));
    CheckTakenUpStateEnds(*state);
    return 0;
}
