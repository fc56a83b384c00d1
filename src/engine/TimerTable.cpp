// The timer table: refreshing records from the bag, choosing the next timer, the time-left
// text, and the table changes the Advanced sheet and the settings load make.
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/DingletEngine.h"

namespace engine {

namespace {

// New schedule of an active timer whose length changed by delta minutes: the time left moves
// by exactly the change, also through values the count has already passed, because the Basic
// sheet reloads the timer at every keystroke and "15" is typed through "1". Whether a timer
// left at or below the count is due is the tick's choice, not the edit's. A finished timer
// comes back only when the shift lands above the count; anything else would fire it for a
// period it has already had.
std::uint32_t ShiftSchedule(std::uint32_t nextDue, std::int64_t delta, std::uint32_t elapsed)
{
    const std::int64_t target = static_cast<std::int64_t>(nextDue) + delta;
    if (nextDue == 0)
        return target > static_cast<std::int64_t>(elapsed) ? static_cast<std::uint32_t>(target) : 0;
    // A pending timer shifted to zero or below is as overdue as one at the count; 0 would
    // finish it instead.
    return target > 0 ? static_cast<std::uint32_t>(target) : 1;
}

} // namespace

DingletEngine::DingletEngine(DingletView& view) : view_(view) {}

const TimerStructure& DingletEngine::Timer(int n) const
{
    if (n < 0 || n >= TimerCount())
        throw std::out_of_range("Timer index out of range (" + std::to_string(n) + ")");
    return timers_[static_cast<std::size_t>(n)];
}

TimerStructure& DingletEngine::At(int n)
{
    return const_cast<TimerStructure&>(std::as_const(*this).Timer(n));
}

void DingletEngine::LoadTimer(int n)
{
    RefreshTimer(n);
    FindNextTimer();
    CountdownEdited();
}

bool DingletEngine::InCountdown(int n, int only) const
{
    const TimerStructure& timer = Timer(n);
    return only < 0 ? timer.Active : n == only && timer.Minutes != 0;
}

void DingletEngine::CountdownEdited()
{
    if (!running_)
        return;
    // A running countdown shows an edit at its next tick; a paused one has no tick to wait for.
    if (paused_) {
        UpdateStatusCaption();
        return;
    }
    UpdateProgress();
    if (OnCountdownChange)
        OnCountdownChange();
}

void DingletEngine::RefreshTimer(int n)
{
    TimerStructure& timer = At(n);
    const std::int32_t oldMinutes = timer.Minutes;
    const bool wasCounted = InCountdown(n);

    // A negative length would schedule the timer near the top of the unsigned range, where it
    // never comes due yet keeps a countdown running; it counts as no length at all.
    timer.Minutes = std::max(SavedSettings.GetSettingInt(TimerKey(keys::MinutesStem, n), 0), 0);
    timer.Active = SavedSettings.GetSettingBool(TimerKey(keys::ActiveStem, n), false) && timer.Minutes != 0;

    const bool counted = InCountdown(n);
    if (counted && wasCounted) {
        if (timer.Minutes != oldMinutes)
            timer.NextDue = ShiftSchedule(timer.NextDue, std::int64_t{timer.Minutes} - oldMinutes, elapsedMinutes_);
    } else if (counted) {
        timer.NextDue = static_cast<std::uint32_t>(timer.Minutes) + elapsedMinutes_;
    } else {
        timer.NextDue = 0;
    }
    timer.Reaccuring = SavedSettings.GetSettingBool(TimerKey(keys::ReaccuringStem, n), false);
}

void DingletEngine::FindNextTimer()
{
    nextTimer_ = -1;
    for (int n = 0; n < TimerCount(); ++n) {
        const TimerStructure& timer = timers_[static_cast<std::size_t>(n)];
        if (timer.NextDue == 0 || !InCountdown(n))
            continue;
        if (nextTimer_ == -1 || timer.NextDue < timers_[static_cast<std::size_t>(nextTimer_)].NextDue)
            nextTimer_ = n;
    }
    if (nextTimer_ == -1 && running_)
        EndCountdown();
}

std::string DingletEngine::FormatTimeLeft(std::int32_t minutesLeft)
{
    const std::int32_t hours = minutesLeft / 60;
    const std::int32_t rest = minutesLeft - hours * 60;
    std::string text;
    if (hours > 0)
        text = std::to_string(hours) + " Hours ";
    text += std::to_string(rest);
    if (rest > 0)
        text += rest == 1 ? " Minute" : " Minutes";
    return text + " Left.";
}

void DingletEngine::SetTimerReaccuring(int n, bool reaccuring)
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

void DingletEngine::ListenToTable(std::function<void(const TableChange&)> listener)
{
    tableListeners_.push_back(std::move(listener));
}

void DingletEngine::Announce(const TableChange& change)
{
    for (const auto& listener : tableListeners_)
        listener(change);
}

TimerListEntry DingletEngine::ListEntry(int n)
{
    TimerListEntry entry;
    entry.Checked = SavedSettings.GetSettingBool(TimerKey(keys::ActiveStem, n), false);
    const std::string nameKey = TimerKey(keys::NameStem, n);
    entry.Name = SavedSettings.GetSettingString(nameKey, nameKey);
    return entry;
}

LoadedSettings DingletEngine::AfterLoadingProperties()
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

    LoadedSettings loaded;
    loaded.Entries.reserve(timers_.size());
    // The next timer is chosen once the whole table is filled, not after each record, which
    // would make the load grow with the square of the count.
    for (int n = 0; n < count; ++n) {
        RefreshTimer(n);
        loaded.Entries.push_back(ListEntry(n));
    }
    FindNextTimer();
    for (const OptionSetting& option : OptionSettings)
        loaded.Options[option.Id] = ReadSetting(SavedSettings, option) != 0;
    Announce({TableChange::Kind::Loaded});
    return loaded;
}

void DingletEngine::BeforeSavingProperties(const TimerFields& basic, const OptionStates& options)
{
    WriteSavedValues(SavedSettings, basic, options);
}

void DingletEngine::WriteSavedValues(SettingsBag& bag, const TimerFields& basic, const OptionStates& options)
{
    for (const TimerFieldRow* row : FieldsSavedFromBasic)
        WriteTimerField(bag, *row, 0, basic);
    for (const OptionSetting& option : OptionSettings)
        WriteSetting(bag, option, options[option.Id]);
}

void DingletEngine::ReadTimerField(const TimerFieldRow& row, int n, const FieldDefault& fallback, TimerFields& fields)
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

bool DingletEngine::LeftAlone(const SettingsBag& bag, const TimerFieldRow& row, int n, const TimerFields& fields)
{
    return row.Sparse && !bag.Find(TimerKey(row.Stem, n)) &&
           (row.Flag ? fields.*row.Flag == row.EngineDefault.Flag
                     : fields.*row.Text == row.EngineDefault.Text || (fields.*row.Text).empty());
}

void DingletEngine::WriteTimerField(SettingsBag& bag, const TimerFieldRow& row, int n, const TimerFields& fields)
{
    const std::string key = TimerKey(row.Stem, n);
    if (LeftAlone(bag, row, n, fields))
        return;
    if (row.Flag)
        bag.SetSettingBool(key, fields.*row.Flag);
    else
        bag.SetSettingString(key, fields.*row.Text);
}

TimerFields DingletEngine::ReadTimerFields(int n)
{
    (void)Timer(n);
    TimerFields fields;
    for (const TimerFieldRow& row : TimerFieldRows)
        ReadTimerField(row, n, row.EngineDefault, fields);
    return fields;
}

TimerFields DingletEngine::ReadBasicSheetFields()
{
    TimerFields fields;
    for (const TimerFieldRow& row : TimerFieldRows)
        if (row.Basic != FieldControl::None)
            ReadTimerField(row, 0, row.BasicDefault, fields);
    return fields;
}

void DingletEngine::WriteTimerFields(int n, const TimerFields& fields)
{
    for (const TimerFieldRow& row : TimerFieldRows)
        WriteTimerField(SavedSettings, row, n, fields);
}

std::string DingletEngine::StoredAt(const std::string& typed) const
{
    const TypedTimeOfDay time = ReadTimeOfDay(typed, timeFormat_);
    return time.Result == Reading::Read ? StoredTimeOfDay(time.MinuteOfDay) : typed;
}

std::string DingletEngine::ShownAt(const std::string& stored) const
{
    const TypedTimeOfDay time = ReadTimeOfDay(stored, TimeFormat{});
    return time.Result == Reading::Read ? FormatTimeOfDay(time.MinuteOfDay, timeFormat_) : stored;
}

std::string DingletEngine::TimeLeftUntil(const std::string& at) const
{
    const TypedTimeOfDay time = ReadTimeOfDay(at, timeFormat_);
    if (time.Result != Reading::Read || !clock_)
        return "";
    const std::int64_t now = clock_->WallMs();
    const std::int64_t left = NextTimeOfDay(now, time.MinuteOfDay, *clock_) - now;
    // Rounded up, as the caption counts: a time a second away is a minute away.
    return FormatTimeLeft(static_cast<std::int32_t>((left + 59999) / 60000));
}

void DingletEngine::SetTimerField(int n, TimerField field, const TimerFields& typed)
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

void DingletEngine::UpdateTimer(int n, const TimerFields& fields)
{
    (void)Timer(n); // no keys are written for a timer that does not exist
    for (const TimerFieldRow& row : TimerFieldRows)
        SetTimerField(n, row.Id, fields);
}

bool DingletEngine::ToggleTimerActive(int n)
{
    (void)Timer(n);
    TimerFields fields;
    fields.Active = !SavedSettings.GetSettingBool(TimerKey(keys::ActiveStem, n), false);
    SetTimerField(n, TimerField::Active, fields);
    return fields.Active;
}

int DingletEngine::NewTimer()
{
    const int n = TimerCount();
    if (n >= MaxLoadedTimers)
        return -1;
    timers_.push_back(TimerStructure{});
    // Keys left at this index by an earlier delete are overwritten.
    WriteTimerFields(n, DefaultTimerFields(&TimerFieldRow::NewTimer));
    SavedSettings.SetSettingInt(keys::Count, TimerCount());
    CountdownEdited();
    Announce({TableChange::Kind::Added, n});
    return n;
}

TimerDeletion DingletEngine::DeleteTimer(int n)
{
    if (n <= 0)
        return TimerDeletion::Ignored;
    // A running countdown holds NextTimer as an index; moving records under it would fire the
    // wrong timer.
    if (running_)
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
    // A snooze replays the timer that fired, wherever the move put it, and nothing once it is gone.
    if (lastFired_ == n)
        lastFired_ = -1;
    else if (lastFired_ == last)
        lastFired_ = n;
    SavedSettings.SetSettingInt(keys::Count, TimerCount());
    // Keeps NextTimer a valid index; with no countdown running this changes nothing else.
    FindNextTimer();
    Announce({TableChange::Kind::Deleted, n, TimerField::Name, n < last ? last : -1});
    return TimerDeletion::Deleted;
}

void DingletEngine::MoveTimerSetting(std::string_view stem, int n, int last)
{
    SavedSettings.SetSettingString(TimerKey(stem, n), SavedSettings.GetSettingString(TimerKey(stem, last), ""));
}

} // namespace engine
