// Start-up's load of the stored settings: the stored text read into the bag, then the timer
// table and the Advanced list built from it, for lists of growing length. The work must grow in
// step with the number of timers; a damaged Count must cost no more than the largest list loaded.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/DingletEngine.h"
#include "engine/StoredText.h"

namespace {

class NullView : public engine::DingletView, public engine::DingletServices {
public:
    void SetButtons(bool, bool) override {}
    void SetCountDownTimer(bool) override {}
    void SetCaption(const std::string&) override {}
    void SetTrayHint(const std::string&) override {}
    void StartAnimation(unsigned) override {}
    void StopAnimation() override {}
    bool PlaySoundFile(const std::string&) override { return false; }
    void AddAlertLine(const std::string&) override {}
    void MinimizeToTray() override {}
    bool AskYesNo(const std::string&, const std::string&) override { return false; }
    bool OptionChecked(engine::Option) const override { return false; }
};

// The stored text of a list of `timers` timers, every one with all six keys, as a run that made
// them would have saved it; `count` is the Count stored with them.
std::string StoredText(int timers, const std::string& count)
{
    NullView view;
    engine::DingletEngine maker(view, view);
    auto& bag = maker.Settings().SavedSettings;
    bag.SetSettingString(engine::keys::Count, count);
    for (int n = 0; n < timers; ++n) {
        bag.SetSettingString(engine::TimerKey(engine::keys::NameStem, n), "Timer " + std::to_string(n));
        bag.SetSettingString(engine::TimerKey(engine::keys::MinutesStem, n), std::to_string(5 + n % 90));
        bag.SetSettingString(engine::TimerKey(engine::keys::SoundStem, n), "C:\\Sounds\\chime.wav");
        bag.SetSettingString(engine::TimerKey(engine::keys::TextStem, n), "Stretch your legs");
        bag.SetSettingBool(engine::TimerKey(engine::keys::ActiveStem, n), n % 3 == 0);
        bag.SetSettingBool(engine::TimerKey(engine::keys::ReaccuringStem, n), n % 2 == 0);
    }
    return engine::EncodeSettings(bag);
}

void Load(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        NullView view;
        engine::DingletEngine engine(view, view);
        engine::DecodeSettings(text, engine.Settings().SavedSettings);
        const engine::LoadedSettings loaded = engine.AfterLoadingProperties();
        benchmark::DoNotOptimize(loaded.Entries.data());
        benchmark::DoNotOptimize(engine.Countdown().NextTimer());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

// A stored list of state.range(0) timers.
void BM_LoadTimerList(benchmark::State& state)
{
    const int timers = static_cast<int>(state.range(0));
    Load(state, StoredText(timers, std::to_string(timers)));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadTimerList)->RangeMultiplier(10)->Range(10, 10000)->Arg(5000)->Arg(20000)
    ->Unit(benchmark::kMillisecond)->Complexity();

// One timer stored, with a Count no list reaches: the load stops at the cap, reading (and so
// creating) the keys of every timer up to it.
void BM_LoadDamagedCount(benchmark::State& state)
{
    Load(state, StoredText(1, "2147483647"));
}
BENCHMARK(BM_LoadDamagedCount)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
