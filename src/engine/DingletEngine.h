// The engine behind the main window: the settings store, the timer table, the countdown and the
// commands, made and wired together here. The main window owns one engine, implements
// DingletView for what the countdown shows and DingletServices for what it does for it, and
// forwards its button, tick and close events to the unit they concern.
#pragma once
#include <vector>

#include "engine/Commands.h"
#include "engine/Countdown.h"
#include "engine/DingletServices.h"
#include "engine/DingletView.h"
#include "engine/SettingsStore.h"
#include "engine/TimerTable.h"

namespace engine {

struct LoadedSettings {
    std::vector<TimerListEntry> Entries;
    OptionStates Options;
};

class DingletEngine {
public:
    DingletEngine(DingletView& view, DingletServices& services);
    DingletEngine(const DingletEngine&) = delete;
    DingletEngine& operator=(const DingletEngine&) = delete;

    SettingsStore& Settings() { return store_; }
    const SettingsStore& Settings() const { return store_; }
    TimerTable& Table() { return table_; }
    const TimerTable& Table() const { return table_; }
    engine::Countdown& Countdown() { return countdown_; }
    const engine::Countdown& Countdown() const { return countdown_; }
    engine::Commands& Commands() { return commands_; }

    // After the stored bag has been read: builds the table (TimerTable::Load) and returns the
    // Advanced list and the Options states.
    LoadedSettings AfterLoadingProperties();

private:
    SettingsStore store_;
    TimerTable table_;
    engine::Countdown countdown_;
    engine::Commands commands_;
};

} // namespace engine
