// Every setting of the Options sheet as one row: its stored key, its type, its default, whether
// the bag holds it only once it differs from the default, and the moment its control reaches the
// bag. The bag's built-in contents, the typed reads and writes, the after-load fill, the
// before-save copy and the sheet's bindings all come from these rows, so a setting is described
// here once.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

// One value per row below, in the same order.
enum class Option {
    MinimizeOnStart,
    AlwaysShowDingletText,
    ShowTextIfMuted,
    TrueAnimatedRevolution,
    CountWhileAsleep,
    KeepAwake,
    ShowNotification,
    RepeatSound,
    SnoozeMinutes,
    QuickTimerKey,
};

enum class SettingType { Flag, Number };

// When the control's state reaches the bag.
enum class SettingMoment {
    // At every change: the bag is what the engine reads.
    Change,
    // Only in the before-save copy: until then the engine asks the control, at the moment it
    // needs the state, so a change takes effect without a save.
    Save,
};

struct SettingRow {
    Option Id{};
    std::string_view Key;
    SettingType Type = SettingType::Flag;
    std::int32_t Default = 0;
    // Stored only once it differs from the default (or is there already): a run that leaves it
    // alone stores the same text as a run before it existed.
    bool Sparse = false;
    SettingMoment Moment = SettingMoment::Change;
    // A number's range; a stored or typed value outside is brought inside.
    std::int32_t Least = 0;
    std::int32_t Most = 0;
};

// In the order the bag holds the settings written at save: that order is the stored text's.
inline constexpr std::array<SettingRow, 10> SettingRows = {{
    {Option::MinimizeOnStart, "MinimizeOnTimerStart", SettingType::Flag, true, false, SettingMoment::Save},
    {Option::AlwaysShowDingletText, "AlwaysShowDingletText", SettingType::Flag, false, false, SettingMoment::Save},
    {Option::ShowTextIfMuted, "ShowTextIfMuted", SettingType::Flag, false, false, SettingMoment::Save},
    {Option::TrueAnimatedRevolution, "TrueAnimatedRevolution", SettingType::Flag, false, false, SettingMoment::Save},
    {Option::CountWhileAsleep, "CountWhileAsleep", SettingType::Flag, true, true, SettingMoment::Change},
    {Option::KeepAwake, "KeepAwake", SettingType::Flag, true, true, SettingMoment::Change},
    {Option::ShowNotification, "ShowNotification", SettingType::Flag, true, true, SettingMoment::Change},
    {Option::RepeatSound, "RepeatSound", SettingType::Flag, false, true, SettingMoment::Change},
    {Option::SnoozeMinutes, "SnoozeMinutes", SettingType::Number, 5, true, SettingMoment::Change, 1, 60},
    // The system-wide key that opens the quick box: the virtual key in the low byte, the
    // hot-key box's modifier flags in the next; 0, no key.
    {Option::QuickTimerKey, "QuickTimerKey", SettingType::Number, 0, true, SettingMoment::Change, 0, 0xFFFF},
}};
inline constexpr std::size_t OptionCount = SettingRows.size();

constexpr const SettingRow& SettingRowOf(Option option) { return SettingRows[static_cast<std::size_t>(option)]; }

namespace detail {
// Whether each row sits at the index its id gives, so that a row is found by its id alone.
template <class Rows>
constexpr bool RowsFollowTheirIds(const Rows& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].Id) != i)
            return false;
    return true;
}
static_assert(RowsFollowTheirIds(SettingRows), "SettingRows is indexed by Option");

constexpr std::size_t SavedAtSaveCount()
{
    std::size_t n = 0;
    for (const SettingRow& row : SettingRows)
        n += row.Moment == SettingMoment::Save;
    return n;
}
} // namespace detail

using OptionSetting = SettingRow;
// The rows whose controls reach the bag only at save, in the rows' order: the before-save copy
// writes them so, after the load they are read so.
inline constexpr auto OptionSettings = [] {
    std::array<SettingRow, detail::SavedAtSaveCount()> rows{};
    std::size_t n = 0;
    for (const SettingRow& row : SettingRows)
        if (row.Moment == SettingMoment::Save)
            rows[n++] = row;
    return rows;
}();

} // namespace engine
