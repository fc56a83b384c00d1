// The timer table: refreshing records from the bag, the fields through their rows, and the
// table changes the Advanced sheet and the settings load make.
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/TimerTable.h"

namespace engine {

TimerTable::TimerTable(SettingsStore& store, const DingletServices& services)
    : SavedSettings(store.SavedSettings), services_(services)
{
}

const TimerStructure& TimerTable::Timer(int n) const
{
    if (n < 0 || n >= TimerCount())
        throw std::out_of_range("Timer index out of range (" + std::to_string(n) + ")");
    return timers_[static_cast<std::size_t>(n)];
}

TimerStructure& TimerTable::At(int n)
{
    return const_cast<TimerStructure&>(std::as_const(*this).Timer(n));
}

void TimerTable::LoadTimer(int n)
{
    RefreshTimer(n);
    if (schedule_) {
        schedule_->FindNextTimer();
        schedule_->CountdownEdited();
    }
}

void TimerTable::RefreshTimer(int n)
{
    TimerStructure& timer = At(n);
    const TimerStructure before = timer;

    // A negative length would schedule the timer near the top of the unsigned range, where it
    // never comes due yet keeps a countdown running; it counts as no length at all.
    timer.Minutes = std::max(SavedSettings.GetSettingInt(TimerKey(keys::MinutesStem, n), 0), 0);
    // Read through Find: a timer that never had them must not be given their names.
    timer.AtMinute = -1;
    if (const DynProperty* at = SavedSettings.Find(TimerKey(keys::AtStem, n))) {
        const TypedTimeOfDay time = ReadTimeOfDay(at->Value, TimeFormat{});
        if (time.Result == Reading::Read)
            timer.AtMinute = time.MinuteOfDay;
    }
    timer.Warn = 0;
    if (const DynProperty* warn = SavedSettings.Find(TimerKey(keys::WarnStem, n)); warn && !TextToInt(warn->Value, timer.Warn))
        timer.Warn = 0;
    timer.Warn = std::max(timer.Warn, std::int32_t{0});
    timer.Active = SavedSettings.GetSettingBool(TimerKey(keys::ActiveStem, n), false) && timer.Schedulable();
    if (schedule_)
        schedule_->Reschedule(n, before, timer);
    timer.Reaccuring = SavedSettings.GetSettingBool(TimerKey(keys::ReaccuringStem, n), false);
}

void TimerTable::SetTimerReaccuring(int n, bool reaccuring)
{
    (void)Timer(n);
    TimerFields fields;
    fields.Reaccuring = reaccuring;
    SetTimerField(n, TimerField::Reaccuring, fields);
}

TimerFields DefaultTimerFields(FieldDefault TimerFieldRow::*which)
{
    TimerFields fields;
    for (const TimerFieldRow& row : TimerFieldRows) {
        if (row.Flag)
            fields.*row.Flag = (row.*which).Flag;
        else
            fields.*row.Text = (row.*which).Text;
    }
    return fields;
}

void TimerTable::ListenToTable(std::function<void(const TableChange&)> listener)
{
    tableListeners_.push_back(std::move(listener));
}

void TimerTable::Announce(const TableChange& change)
{
    for (const auto& listener : tableListeners_)
        listener(change);
}

TimerListEntry TimerTable::ListEntry(int n)
{
    TimerListEntry entry;
    entry.Checked = SavedSettings.GetSettingBool(TimerKey(keys::ActiveStem, n), false);
    const std::string nameKey = TimerKey(keys::NameStem, n);
    entry.Name = SavedSettings.GetSettingString(nameKey, nameKey);
    return entry;
}

std::vector<TimerListEntry> TimerTable::Load()
{
    // The Basic sheet always edits timer 0, so a stored count below one still gives one timer.
    // A count beyond MaxLoadedTimers can only come from damaged or hand-edited data; loading it
    // would hold up start-up or exhaust memory. A corrected count goes back into the bag, so
    // that the count stored at the end of the run is the table's.
    const std::int32_t storedCount = SavedSettings.GetSettingInt(keys::Count, 1);
    const int count = std::clamp(storedCount, std::int32_t{1}, std::int32_t{MaxLoadedTimers});
    if (count != storedCount)
        SavedSettings.SetSettingInt(keys::Count, count);
    timers_.assign(static_cast<std::size_t>(count), TimerStructure{});

    std::vector<TimerListEntry> entries;
    entries.reserve(timers_.size());
    // The next timer is chosen once the whole table is filled, not after each record, which
    // would make the load grow with the square of the count.
    for (int n = 0; n < count; ++n) {
        RefreshTimer(n);
        entries.push_back(ListEntry(n));
    }
    if (schedule_)
        schedule_->FindNextTimer();
    Announce({TableChange::Kind::Loaded});
    return entries;
}

void TimerTable::ReadTimerField(const TimerFieldRow& row, int n, const FieldDefault& fallback, TimerFields& fields)
{
    const std::string key = TimerKey(row.Stem, n);
    // The bag's read makes an absent name: a field the timer never had is not asked for.
    if (row.Sparse && !SavedSettings.Find(key)) {
        if (row.Flag)
            fields.*row.Flag = fallback.Flag;
        else
            fields.*row.Text = fallback.Text;
        return;
    }
    if (row.Flag)
        fields.*row.Flag = SavedSettings.GetSettingBool(key, fallback.Flag);
    else
        fields.*row.Text = SavedSettings.GetSettingString(key, row.Id == TimerField::Name ? key : fallback.Text);
    if (row.Id == TimerField::At)
        fields.At = ShownAt(fields.At);
}

std::string TimerTable::StoredAt(const std::string& typed) const
{
    const TypedTimeOfDay time = ReadTimeOfDay(typed, UserTimeFormat());
    return time.Result == Reading::Read ? StoredTimeOfDay(time.MinuteOfDay) : typed;
}

std::string TimerTable::ShownAt(const std::string& stored) const
{
    const TypedTimeOfDay time = ReadTimeOfDay(stored, TimeFormat{});
    return time.Result == Reading::Read ? FormatTimeOfDay(time.MinuteOfDay, UserTimeFormat()) : stored;
}

TimerFields TimerTable::ReadTimerFields(int n)
{
    (void)Timer(n);
    TimerFields fields;
    for (const TimerFieldRow& row : TimerFieldRows)
        ReadTimerField(row, n, row.EngineDefault, fields);
    return fields;
}

TimerFields TimerTable::ReadBasicSheetFields()
{
    TimerFields fields;
    for (const TimerFieldRow& row : TimerFieldRows)
        if (row.Basic != FieldControl::None)
            ReadTimerField(row, 0, row.BasicDefault, fields);
    return fields;
}

void TimerTable::WriteTimerFields(int n, const TimerFields& fields)
{
    for (const TimerFieldRow& row : TimerFieldRows)
        WriteTimerField(SavedSettings, row, n, fields);
}

void TimerTable::SetTimerField(int n, TimerField field, const TimerFields& typed)
{
    // A time of day is stored in one form whatever the user's format, so a change of the
    // regional settings leaves it as it is.
    TimerFields stored;
    const bool isAt = field == TimerField::At;
    if (isAt) {
        stored = typed;
        stored.At = StoredAt(typed.At);
    }
    const TimerFields& fields = isAt ? stored : typed;
    const TimerFieldRow& row = TimerFieldRowOf(field);
    // A field the timer never had, left at its default, is no change at all.
    if (LeftAlone(SavedSettings, row, n, fields))
        return;
    WriteTimerField(SavedSettings, row, n, fields);
    if (n < 0 || n >= TimerCount())
        return;
    switch (row.Change) {
    case FieldChange::Reschedule:
        LoadTimer(n);
        break;
    case FieldChange::Flag:
        At(n).*row.Record = fields.*row.Flag;
        break;
    case FieldChange::Nothing:
        break;
    }
    Announce({TableChange::Kind::Field, n, field});
}

void TimerTable::UpdateTimer(int n, const TimerFields& fields)
{
    (void)Timer(n); // no keys are written for a timer that does not exist
    for (const TimerFieldRow& row : TimerFieldRows)
        SetTimerField(n, row.Id, fields);
}

bool TimerTable::ToggleTimerActive(int n)
{
    (void)Timer(n);
    TimerFields fields;
    fields.Active = !SavedSettings.GetSettingBool(TimerKey(keys::ActiveStem, n), false);
    SetTimerField(n, TimerField::Active, fields);
    return fields.Active;
}

int TimerTable::NewTimer()
{
    const int n = TimerCount();
    if (n >= MaxLoadedTimers)
        return -1;
    timers_.push_back(TimerStructure{});
    // Keys left at this index by an earlier delete are overwritten.
    WriteTimerFields(n, DefaultTimerFields(&TimerFieldRow::NewTimer));
    SavedSettings.SetSettingInt(keys::Count, TimerCount());
    if (schedule_)
        schedule_->CountdownEdited();
    Announce({TableChange::Kind::Added, n});
    return n;
}

TimerDeletion TimerTable::DeleteTimer(int n)
{
    if (n <= 0)
        return TimerDeletion::Ignored;
    // A running countdown holds NextTimer as an index; moving records under it would fire the
    // wrong timer.
    if (schedule_ && schedule_->Running())
        return TimerDeletion::Refused;
    const int last = TimerCount() - 1;
    if (n < last) {
        for (const TimerFieldRow* row : FieldsMovedByDelete)
            MoveTimerSetting(row->Stem, n, last);
        for (const TimerFieldRow& row : TimerFieldRows) {
            if (!row.Sparse)
                continue;
            // Read through Find: the bag's read would give the last timer a name it never had.
            const DynProperty* moved = SavedSettings.Find(TimerKey(row.Stem, last));
            if (moved || SavedSettings.Find(TimerKey(row.Stem, n)))
                SavedSettings.SetSettingString(TimerKey(row.Stem, n), moved ? std::string(moved->Value) : "");
        }
        At(n) = Timer(last);
    } else {
        (void)Timer(n); // throws for an index past the end
    }
    timers_.pop_back();
    SavedSettings.SetSettingInt(keys::Count, TimerCount());
    if (schedule_)
        schedule_->TimerDeleted(n, last);
    Announce({TableChange::Kind::Deleted, n, TimerField::Name, n < last ? last : -1});
    return TimerDeletion::Deleted;
}

void TimerTable::MoveTimerSetting(std::string_view stem, int n, int last)
{
    SavedSettings.SetSettingString(TimerKey(stem, n), SavedSettings.GetSettingString(TimerKey(stem, last), ""));
}

int TimerTable::FindTimerByName(std::string_view name)
{
    const std::string wanted(name);
    for (int n = 0; n < TimerCount(); ++n)
        if (services_.NamesMatch(SavedSettings.GetSettingString(TimerKey(keys::NameStem, n), ""), wanted))
            return n;
    return -1;
}

} // namespace engine
