// The settings bag: every option and the whole timer list as named text values, in one ordered
// list that is stored and restored as a whole. Reading a name that is not there creates it, so
// the bag only grows; whatever it holds is what gets stored.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/SettingRows.h"

namespace engine {

struct DynProperty {
    std::string PropertyName;
    std::string Value;

    bool operator==(const DynProperty&) const = default;
};

// Names compare with only the ASCII letters folded: the stored text is 8-bit in whatever code
// page the user runs, and folding anything else would make two stored names collide.
bool SameSettingName(std::string_view a, std::string_view b);

// Key of timer n under a stem ("Minutes_" and 3 give "Minutes_3").
std::string TimerKey(std::string_view stem, int n);

namespace keys {
inline constexpr std::string_view Count = "Count";
inline constexpr std::string_view NameStem = "Name_";
inline constexpr std::string_view MinutesStem = "Minutes_";
inline constexpr std::string_view SoundStem = "Sound_";
inline constexpr std::string_view TextStem = "Text_";
inline constexpr std::string_view ActiveStem = "Active_";
inline constexpr std::string_view ReaccuringStem = "Reaccuring_";
inline constexpr std::string_view AtStem = "At_";
inline constexpr std::string_view WarnStem = "Warn_";
} // namespace keys

// The text-to-integer conversion the integer setting uses: leading blanks, an optional sign,
// decimal digits or "$"/"0x" hexadecimal, nothing after the digits, within the signed 32-bit
// range. False on any failure.
bool TextToInt(std::string_view text, std::int32_t& result);

class SettingsBag {
public:
    // A new bag holds what a first run works with: the four options and one timer, "Basic".
    SettingsBag();

    const std::vector<DynProperty>& DynProperties() const { return properties_; }
    std::size_t Size() const { return properties_.size(); }

    // Looks a name up without creating it; null when absent.
    const DynProperty* Find(std::string_view name) const;

    // Raw access: Read creates an absent name with an empty value, Write creates or replaces.
    std::string Read(std::string_view name);
    void Write(std::string_view name, std::string_view value);

    void Clear();
    // Keeps a repeated name as it comes (stored text may hold one); look-ups find the first.
    void Append(std::string name, std::string value);

    // The typed accessors. An empty or absent value gives the caller's default.
    bool GetSettingBool(std::string_view name, bool defaultValue);
    std::int32_t GetSettingInt(std::string_view name, std::int32_t defaultValue);
    std::string GetSettingString(std::string_view name, std::string_view defaultValue);
    void SetSettingBool(std::string_view name, bool value);
    void SetSettingInt(std::string_view name, std::int32_t value);
    void SetSettingString(std::string_view name, std::string_view value);

    // Runs after every change of the contents: a value that changes, a name created, the bag
    // emptied or added to. Lets the owner bring the stored copy up to date.
    std::function<void()> OnChange;

    // Equal contents; the change hook is not part of them.
    bool operator==(const SettingsBag& other) const { return properties_ == other.properties_; }

private:
    // Hash and equality with the ASCII letters folded, taking a name in any string form, so a
    // look-up needs no folded copy of the name.
    struct FoldedHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return SameSettingName(a, b); }
    };

    DynProperty& Lookup(std::string_view name);
    void IndexLast();
    void Changed();

    // The list keeps the order the stored text relies on; the index maps each name to its first
    // position in the list, so that finding a name does not cost a scan of a large bag. The bag
    // never removes a single property, so positions stay valid until Clear.
    std::vector<DynProperty> properties_;
    std::unordered_map<std::string, std::size_t, FoldedHash, FoldedEqual> index_;
};

// A setting as its row describes it: a flag reads as 0 or 1, a number is kept within its range.
// A sparse setting that is absent reads as its default without being created, and is written
// only when it differs from the default or is there already.
std::int32_t ReadSetting(SettingsBag& bag, const SettingRow& row);
void WriteSetting(SettingsBag& bag, const SettingRow& row, std::int32_t value);

} // namespace engine
