// Every timer field as one row: its key stem, where it lives in TimerFields, its defaults, what
// storing it does to the timer's record, the control each sheet shows it in, and its place in the
// two writes whose order the stored text keeps (the before-save copy of timer 0 and a delete's
// moves). The editors, the load, New, Update, Delete and the save all come from the rows.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/SettingsBag.h"

namespace engine {

struct TimerStructure {
    std::int32_t Minutes = 0;
    std::uint32_t NextDue = 0; // tick at which the timer fires next; 0: not pending
    bool Active = false;       // never true while it has neither minutes nor a time of day
    bool Reaccuring = false;
    int AtMinute = -1;          // due at this minute of the day; -1: after its minutes
    std::int32_t Warn = 0;      // minutes of warning ahead of each firing; 0: none
    std::uint32_t WarnDue = 0;  // tick at which the warning comes; 0: none pending
    std::int64_t DueWallMs = 0;  // when a timer due at a time of day is due, by the wall clock
    std::int64_t DueLocalMs = 0; // the same as the local clock read it then

    // Whether a countdown can count it: it has a length or a time of day.
    bool Schedulable() const { return Minutes != 0 || AtMinute >= 0; }

    bool operator==(const TimerStructure&) const = default;
};

// A timer's stored values as the sheets' editors show them.
struct TimerFields {
    std::string Name;
    std::string Minutes;
    std::string Sound;
    std::string Text;
    bool Reaccuring = false;
    bool Active = false;
    std::string At = "";     // a time of day, "HH:MM"; empty: due after its minutes
    std::string Warn = "0";  // minutes of warning ahead of the firing; 0: none

    bool operator==(const TimerFields&) const = default;
};

// One value per row below, in the same order.
enum class TimerField { Name, Minutes, Sound, Text, Reaccuring, Active, At, Warn };

// What storing a field does to the timer's record.
enum class FieldChange {
    Reschedule, // the record is refreshed from the bag and the next timer chosen again
    Flag,       // only what happens after the timer fires changes; its place in the countdown stays
    Nothing,    // the bag alone holds it, read when the timer fires or is listed
};

// What a field reads as when nothing is stored: a text field its text, a flag its flag.
struct FieldDefault {
    std::string_view Text;
    bool Flag = false;
};

// The control a sheet shows a field in.
enum class FieldControl {
    None,     // the sheet does not show the field
    Edit,     // a line of text
    Number,   // a line of text with arrows that step the number it reads as
    FileName, // a line of text with a button that browses for a file
    Check,    // a check box
};

struct TimerFieldRow {
    TimerField Id;
    std::string_view Stem;
    std::string TimerFields::*Text; // null for a flag
    bool TimerFields::*Flag;        // null for a text
    FieldDefault EngineDefault;     // also the cleared editor; an unnamed timer reads as its key text instead
    FieldDefault BasicDefault;      // timer 0 as the Basic sheet reads it
    FieldDefault NewTimer;          // what New stores
    FieldChange Change;
    bool TimerStructure::*Record; // the record's copy that a Flag change sets
    FieldControl Basic;           // the Basic sheet's control (timer 0, stored at each change)
    FieldControl Advanced;        // the Advanced editor's control (stored by Update)
    int SaveRank;                 // place in the before-save copy of timer 0 (0: not copied)
    int MoveRank;                 // place among a delete's moves
    // Stored only once it differs from its engine default (or is there already), so a run that
    // leaves it alone stores the same text as a run before it existed.
    bool Sparse = false;
};

// In the order the fields are read, shown, and committed by Update and New.
inline constexpr std::array<TimerFieldRow, 8> TimerFieldRows = {{
    {TimerField::Name, keys::NameStem, &TimerFields::Name, nullptr, {}, {}, {"New Timer"}, FieldChange::Nothing,
     nullptr, FieldControl::None, FieldControl::Edit, 0, 1},
    {TimerField::Minutes, keys::MinutesStem, &TimerFields::Minutes, nullptr, {"0"}, {"0"}, {"0"},
     FieldChange::Reschedule, nullptr, FieldControl::Number, FieldControl::Edit, 1, 2},
    {TimerField::Sound, keys::SoundStem, &TimerFields::Sound, nullptr, {""}, {""}, {""}, FieldChange::Nothing,
     nullptr, FieldControl::FileName, FieldControl::FileName, 2, 4},
    {TimerField::Text, keys::TextStem, &TimerFields::Text, nullptr, {""}, {""}, {""}, FieldChange::Nothing, nullptr,
     FieldControl::Edit, FieldControl::Edit, 3, 3},
    {TimerField::Reaccuring, keys::ReaccuringStem, nullptr, &TimerFields::Reaccuring, {"", false}, {"", true},
     {"", false}, FieldChange::Flag, &TimerStructure::Reaccuring, FieldControl::Check, FieldControl::Check, 5, 5},
    {TimerField::Active, keys::ActiveStem, nullptr, &TimerFields::Active, {"", false}, {"", true}, {"", false},
     FieldChange::Reschedule, nullptr, FieldControl::Check, FieldControl::Check, 4, 6},
    // The Basic sheet stores them at each change, so the before-save copy has nothing to add; a
    // delete moves them after the others, and only where one of the two timers has them.
    {TimerField::At, keys::AtStem, &TimerFields::At, nullptr, {""}, {""}, {""}, FieldChange::Reschedule, nullptr,
     FieldControl::Edit, FieldControl::Edit, 0, 0, true},
    {TimerField::Warn, keys::WarnStem, &TimerFields::Warn, nullptr, {"0"}, {"0"}, {"0"}, FieldChange::Reschedule,
     nullptr, FieldControl::Edit, FieldControl::Edit, 0, 0, true},
}};

constexpr const TimerFieldRow& TimerFieldRowOf(TimerField field)
{
    return TimerFieldRows[static_cast<std::size_t>(field)];
}

namespace detail {
static_assert(RowsFollowTheirIds(TimerFieldRows), "TimerFieldRows is indexed by TimerField");

// The rows with a rank, in the order of that rank.
template <int TimerFieldRow::*Rank>
constexpr auto RowsByRank()
{
    constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (const TimerFieldRow& row : TimerFieldRows)
            n += row.*Rank != 0;
        return n;
    }();
    std::array<const TimerFieldRow*, count> rows{};
    std::size_t n = 0;
    for (int rank = 1; n < count; ++rank)
        for (const TimerFieldRow& row : TimerFieldRows)
            if (row.*Rank == rank)
                rows[n++] = &row;
    return rows;
}
} // namespace detail

// The order of the before-save copy of timer 0 and of a delete's moves.
inline constexpr auto FieldsSavedFromBasic = detail::RowsByRank<&TimerFieldRow::SaveRank>();
inline constexpr auto FieldsMovedByDelete = detail::RowsByRank<&TimerFieldRow::MoveRank>();

// The fields as one of a row's defaults gives them.
TimerFields DefaultTimerFields(FieldDefault TimerFieldRow::*which);

} // namespace engine
