// The timer table: a record per timer refreshed from the stored settings, the fields read and
// written through their rows, new and deleted timers, and the changes the sheets follow. The
// countdown that counts the records hears of the table through TimerSchedule.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DingletServices.h"
#include "engine/SettingsStore.h"
#include "engine/TimerFields.h"

namespace engine {

// One line of the Advanced list as the stored settings describe it.
struct TimerListEntry {
    std::string Name;
    bool Checked = false;

    bool operator==(const TimerListEntry&) const = default;
};

// A change of the timer table as the sheets that show it hear it: each sheet follows the table
// through these, so no sheet changes another's controls.
struct TableChange {
    enum class Kind {
        Loaded,  // the table was built from the stored settings
        Field,   // one field of Timer was stored
        Added,   // Timer was appended
        Deleted, // Timer was removed: the old last timer (Moved) now fills it, or it was the last (Moved -1)
    };
    Kind What = Kind::Loaded;
    int Timer = -1;
    TimerField Field = TimerField::Name;
    int Moved = -1;

    bool operator==(const TableChange&) const = default;
};

enum class TimerDeletion {
    Ignored, // no entry, or timer 0, which cannot be deleted
    Refused, // a countdown is running
    Deleted, // the last timer now fills the freed index (unless it was the one deleted)
};

// What the table tells the countdown that schedules its records. A table without one keeps
// records no countdown counts: their due minutes stay as they are.
class TimerSchedule {
public:
    virtual ~TimerSchedule() = default;
    // Record n's length and Active flag were read again (before holds them as they were): its
    // due minute follows.
    virtual void Reschedule(int n, const TimerStructure& before, TimerStructure& timer) = 0;
    // The due minutes changed (a load, a reloaded timer): the next timer is chosen again.
    virtual void FindNextTimer() = 0;
    // A change of the table during a countdown (New, a length, an Active flag).
    virtual void CountdownEdited() = 0;
    // Whether a countdown holds records by index, so that none may move.
    virtual bool Running() const = 0;
    // Timer n was removed and the last timer moved into its index (last == n: nothing moved).
    virtual void TimerDeleted(int n, int last) = 0;
};

class TimerTable {
public:
    TimerTable(SettingsStore& store, const DingletServices& services);
    TimerTable(const TimerTable&) = delete;
    TimerTable& operator=(const TimerTable&) = delete;

    // The countdown that schedules the records; null for none.
    void SetSchedule(TimerSchedule* schedule) { schedule_ = schedule; }

    const std::vector<TimerStructure>& Timers() const { return timers_; }
    // Checked access: an index outside the table throws std::out_of_range.
    const TimerStructure& Timer(int n) const;
    // The same record for the countdown to schedule.
    TimerStructure& At(int n);
    int TimerCount() const { return static_cast<int>(timers_.size()); }

    // Refreshes record n from the bag, reschedules it, and chooses the next timer.
    void LoadTimer(int n);
    // Stores the re-occurring flag of timer n; its place in the countdown stays.
    void SetTimerReaccuring(int n, bool reaccuring);

    // The most timers a load builds, and so the most New adds up to; no real list comes near it.
    static constexpr int MaxLoadedTimers = 10000;

    // After the stored bag has been read: builds the table from Count (at least one timer, at
    // most MaxLoadedTimers; a count outside is corrected in the bag) and returns the Advanced
    // list.
    std::vector<TimerListEntry> Load();

    // The editor's view of timer n: an unnamed timer shows its key text, a missing length "0".
    TimerFields ReadTimerFields(int n);
    // Timer 0 as the Basic sheet shows it, with that sheet's defaults; it has no name field.
    // Read from the bag alone, so it serves also when a failed load left no table.
    TimerFields ReadBasicSheetFields();
    // Stores one field of timer n as fields holds it (texts unchanged) and does what its row
    // says to the record. Without a record (a load that failed) the bag alone changes.
    void SetTimerField(int n, TimerField field, const TimerFields& fields);
    // Stores every field of timer n as given (texts unchanged) and refreshes its record.
    void UpdateTimer(int n, const TimerFields& fields);
    // Flips the stored Active flag of timer n (not the one a list shows) and refreshes the
    // record; returns the new state.
    bool ToggleTimerActive(int n);

    // Appends an inactive "New Timer" with its keys and the new Count; returns its index, or -1
    // and changes nothing when the table already holds MaxLoadedTimers (a timer past them would
    // be gone at the next start).
    int NewTimer();
    // Removes timer n by moving the last timer into its index, keys and record alike.
    TimerDeletion DeleteTimer(int n);
    void MoveTimerSetting(std::string_view stem, int n, int last);
    // An entry of the Advanced list as the bag describes timer n.
    TimerListEntry ListEntry(int n);
    // Hears every change of the table from here on, in the order the listeners came.
    void ListenToTable(std::function<void(const TableChange&)> listener);

    // The first timer whose name is name, compared without case; -1 when there is none.
    int FindTimerByName(std::string_view name);
    // The user's short time format, as the window gives it.
    TimeFormat UserTimeFormat() const { return services_.ShortTimeFormat(); }
    // A typed time of day as it is stored ("14:30"), and a stored one in the user's format; a
    // text that is no time stays as it is.
    std::string StoredAt(const std::string& typed) const;
    std::string ShownAt(const std::string& stored) const;

private:
    // LoadTimer without choosing the next timer.
    void RefreshTimer(int n);
    void WriteTimerFields(int n, const TimerFields& fields);
    void ReadTimerField(const TimerFieldRow& row, int n, const FieldDefault& fallback, TimerFields& fields);
    void Announce(const TableChange& change);

    SettingsBag& SavedSettings; // the store's
    const DingletServices& services_;
    TimerSchedule* schedule_ = nullptr;
    std::vector<TimerStructure> timers_;
    std::vector<std::function<void(const TableChange&)>> tableListeners_;
};

} // namespace engine
