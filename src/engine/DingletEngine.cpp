// Making the engine's units and wiring them: the countdown schedules the table's records and
// hears the options that take effect at once.
#include "engine/DingletEngine.h"

namespace engine {

DingletEngine::DingletEngine(DingletView& view, DingletServices& services)
    : table_(store_, services), countdown_(table_, store_, view, services), commands_(countdown_, table_, store_, view)
{
    table_.SetSchedule(&countdown_);
    store_.OnOptionSet = [this](Option option, std::int32_t value) { countdown_.OptionSet(option, value); };
}

LoadedSettings DingletEngine::AfterLoadingProperties()
{
    LoadedSettings loaded;
    loaded.Entries = table_.Load();
    loaded.Options = store_.LoadedOptions();
    return loaded;
}

} // namespace engine
