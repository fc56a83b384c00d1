// Settings persistence: the bag is read from the registry once after the window is created and
// written when it goes, and in between the stored value follows every change a moment later.
#include <utility>

#include "engine/StoredText.h"
#include "forms/MainDinglet.h"
#include "ui/system/Registry.h"

namespace {

const char* const kAssignationError = "Property assignation error";
const char* const kWriteError = "Property reading value error";

} // namespace

void TDinglet::LoadProperties()
{
    try {
        // Reading takes read access only, so a key the user may read but not write still loads;
        // only a missing key is made, which takes the right to make it. A key that can be
        // neither opened nor made, or no value in it, leaves the built-in settings in place.
        ui::TRegistry registry(KEY_READ);
        const bool opened = registry.OpenKeyReadOnly(PropsSaverKey) || registry.OpenKey(PropsSaverKey, true);
        if (opened && registry.ValueExists(PropsSaverValue)) {
            std::string text;
            try {
                ui::TRegistryValue stored = registry.ReadValue(PropsSaverValue);
                if (!stored.IsText()) {
                    unreadableProperties_ = std::move(stored);
                    throw ui::Exception(kAssignationError);
                }
                text = registry.ReadString(PropsSaverValue);
            } catch (const ui::ERegistryException&) {
                throw ui::Exception(kAssignationError);
            }
            engine::DecodeSettings(text, Engine.Settings().SavedSettings);
            storedProperties_ = std::move(text);
        }
        propertiesLoaded_ = true;
    } catch (const ui::Exception& e) {
        ReportException(e);
    }
    // A value that could not be read leaves the bag as built and the timer table and the list
    // empty; the Options boxes show the built-in states, so that the run's first write stores
    // what a first run would, with whatever the user changes. That write keeps the old value
    // aside before it stores the settings over it. Only a value that could not even be copied
    // is left alone for the whole run.
    propertiesWritable_ = propertiesLoaded_ || unreadableProperties_.has_value();
    if (propertiesLoaded_) {
        PropsSaver1AfterLoadingProperties();
    } else {
        Options.ShowSavedStates(engine::OptionStates{});
    }

    PropsSaveTimer.SetInterval(PropsSaveDelayMs);
    PropsSaveTimer.OnTimer = [this] { PropsSaveTimerTimer(); };
    Engine.Settings().SavedSettings.OnChange = [this] { SavePropertiesSoon(); };
    Options.Bind([this] { OptionBoxClick(); });
}

void TDinglet::PropsSaver1AfterLoadingProperties()
{
    // The Advanced list follows the engine's announcement of the new table.
    Options.ShowSavedStates(Engine.AfterLoadingProperties().Options);
}

void TDinglet::PropsSaver1BeforeSavingProperties() { Engine.Settings().BeforeSavingProperties(Basic.Editor.Read(), Options.SavedStates()); }

bool TDinglet::WriteProperties(std::string text)
{
    try {
        ui::TRegistry registry(KEY_SET_VALUE);
        if (!registry.OpenKey(PropsSaverKey, true))
            return false;
        // Kept aside before it is replaced, so that nothing the user stored is lost for good;
        // when it cannot be kept, it is not replaced either.
        if (unreadableProperties_) {
            registry.WriteValue(PropsBackupValue, *unreadableProperties_);
            unreadableProperties_.reset();
        }
        registry.WriteString(PropsSaverValue, text);
    } catch (const ui::ERegistryException&) {
        return false;
    }
    storedProperties_ = std::move(text);
    return true;
}

void TDinglet::SaveProperties()
{
    PropsSaveTimer.SetEnabled(false);
    Engine.Settings().SavedSettings.OnChange = nullptr;
    bool stored = true;
    if (propertiesWritable_) {
        PropsSaver1BeforeSavingProperties();
        stored = WriteProperties(engine::EncodeSettings(Engine.Settings().SavedSettings));
        if (!stored)
            ReportException(ui::Exception(kWriteError));
    }
    SaveCountdownState(stored);
}

void TDinglet::SavePropertiesSoon()
{
    // A save already pending takes this change with it; nothing runs while nothing changes.
    if (propertiesWritable_)
        PropsSaveTimer.SetEnabled(true);
}

void TDinglet::PropsSaveTimerTimer()
{
    PropsSaveTimer.SetEnabled(false);
    bool stored = true;
    if (propertiesWritable_) {
        // What the save at the end would write now, worked out on a copy: the live bag keeps the
        // values a running countdown reads until the end of the run.
        engine::SettingsBag bag = Engine.Settings().SavedSettings;
        bag.OnChange = nullptr;
        engine::SettingsStore::WriteSavedValues(bag, Basic.Editor.Read(), Options.SavedStates());
        std::string text = engine::EncodeSettings(bag);
        // A value that cannot be written now is tried again at the next change, and the save at
        // the end of the run reports it.
        if (text != storedProperties_)
            stored = WriteProperties(std::move(text));
    }
    SaveCountdownState(stored);
}

void TDinglet::OptionBoxClick()
{
    if (!Initializing())
        SavePropertiesSoon();
}
