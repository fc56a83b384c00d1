#include "engine/SettingsBag.h"

#include <algorithm>

namespace engine {

namespace {

char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

int DigitValue(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    // A non-digit leaves -1, which also passes the comparison and is returned as the failure mark.
    return v < base ? v : -1;
}

} // namespace

bool SameSettingName(std::string_view a, std::string_view b)
{
    // The sizes must match first, since std::equal takes only the start of b and would otherwise
    // read past its end.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y) { return FoldAscii(x) == FoldAscii(y); });
}

std::string TimerKey(std::string_view stem, int n)
{
    std::string key(stem);
    key += std::to_string(n);
    return key;
}

// Leaves result untouched on failure. "$1F" gives 31 and "-0x10" gives -16, as the sign comes
// before the base prefix.
bool TextToInt(std::string_view text, std::int32_t& result)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing is left after the blanks, sign and prefix, so "", "-" and "0x" all fail here.
    if (i == text.size())
        return false;
    // The magnitude may reach 2^31 for the most negative value, so it is collected one past the
    // positive limit and checked against the limit for its sign at every digit.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    std::uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            return false;
        // The magnitude is at most 2^31 before this step, so multiplying by 16 and adding a digit
        // cannot overflow 64 bits.
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        if (magnitude > limit)
            return false;
    }
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    result = static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
    return true;
}

// Must fold exactly as SameSettingName does, or names that compare equal could hash apart and be
// missed.
std::size_t SettingsBag::FoldedHash::operator()(std::string_view name) const
{
    // FNV-1a over the folded bytes.
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(FoldAscii(c));
        hash *= 1099511628211ull;
    }
    return static_cast<std::size_t>(hash);
}

SettingsBag::SettingsBag()
    : properties_{
          {"Count", "1"},
          {"Name_0", "Basic"},
          {"Minutes_0", "0"},
          {"Sound_0", ""},
          {"Text_0", ""},
          {"Active_0", "1"},
          {"Reaccuring_0", "1"},
      }
{
    // The options a first run stores whatever the user does come first, at their defaults.
    std::vector<DynProperty> options;
    for (const SettingRow& row : SettingRows)
        if (!row.Sparse)
            options.push_back({std::string(row.Key), std::to_string(row.Default)});
    properties_.insert(properties_.begin(), options.begin(), options.end());
    for (std::size_t n = 0; n < properties_.size(); ++n)
        index_.emplace(properties_[n].PropertyName, n);
}

// Call right after each push_back, while the new property is still the last one.
void SettingsBag::IndexLast()
{
    // emplace leaves an existing entry alone, so a repeated name keeps pointing at its first.
    index_.emplace(properties_.back().PropertyName, properties_.size() - 1);
}

const DynProperty* SettingsBag::Find(std::string_view name) const
{
    const auto found = index_.find(name);
    return found == index_.end() ? nullptr : &properties_[found->second];
}

// The reference holds only until the list next grows. A created name is not reported here; callers
// notice it by comparing sizes.
DynProperty& SettingsBag::Lookup(std::string_view name)
{
    const auto found = index_.find(name);
    if (found != index_.end())
        return properties_[found->second];
    properties_.push_back({std::string(name), std::string()});
    IndexLast();
    return properties_.back();
}

void SettingsBag::Clear()
{
    properties_.clear();
    index_.clear();
    Changed();
}

void SettingsBag::Changed()
{
    if (OnChange)
        OnChange();
}

std::string SettingsBag::Read(std::string_view name)
{
    const std::size_t before = properties_.size();
    // The value is copied before the hook runs, so a hook that alters the bag cannot disturb what
    // is returned.
    std::string value = Lookup(name).Value;
    if (properties_.size() != before)
        Changed();
    return value;
}

void SettingsBag::Write(std::string_view name, std::string_view value)
{
    const std::size_t before = properties_.size();
    DynProperty& property = Lookup(name);
    // The size check matters when an empty value is written to an absent name: the values already
    // match, yet the bag has grown and the hook must run.
    if (properties_.size() == before && property.Value == value)
        return;
    property.Value = value;
    Changed();
}

void SettingsBag::Append(std::string name, std::string value)
{
    properties_.push_back({std::move(name), std::move(value)});
    IndexLast();
    Changed();
}

// The default covers only empty text. Other unrecognised text, such as "0" or "on", reads as false
// even when the default is true.
bool SettingsBag::GetSettingBool(std::string_view name, bool defaultValue)
{
    const std::string value = Read(name);
    if (value.empty())
        return defaultValue;
    if (value == "1")
        return true;
    // Only the two words matter, and they are plain ASCII, so folding the ASCII letters gives
    // the same answer as the locale's lower-casing in every single-byte code page.
    return SameSettingName(value, "true") || SameSettingName(value, "yes");
}

std::int32_t SettingsBag::GetSettingInt(std::string_view name, std::int32_t defaultValue)
{
    const std::string value = Read(name);
    if (value.empty())
        return defaultValue;
    std::int32_t result = 0;
    if (!TextToInt(value, result))
        return defaultValue;
    // Only the plain text "0" is a stored zero; any other zero ("00", "-0", " 0") reads as the
    // default, as a failed conversion does.
    if (result == 0 && value != "0")
        return defaultValue;
    return result;
}

std::string SettingsBag::GetSettingString(std::string_view name, std::string_view defaultValue)
{
    std::string value = Read(name);
    return value.empty() ? std::string(defaultValue) : value;
}

void SettingsBag::SetSettingBool(std::string_view name, bool value)
{
    // Writing true over a stored "1" counts as a change, because Write compares text, though both
    // read as true.
    Write(name, value ? "true" : "false");
}

void SettingsBag::SetSettingInt(std::string_view name, std::int32_t value)
{
    Write(name, std::to_string(value));
}

void SettingsBag::SetSettingString(std::string_view name, std::string_view value)
{
    Write(name, value);
}

std::int32_t ReadSetting(SettingsBag& bag, const SettingRow& row)
{
    if (row.Sparse && !bag.Find(row.Key))
        return row.Default;
    if (row.Type == SettingType::Flag)
        return bag.GetSettingBool(row.Key, row.Default != 0);
    return std::clamp(bag.GetSettingInt(row.Key, row.Default), row.Least, row.Most);
}

void WriteSetting(SettingsBag& bag, const SettingRow& row, std::int32_t value)
{
    if (row.Type == SettingType::Number)
        value = std::clamp(value, row.Least, row.Most);
    else
        value = value != 0;
    if (row.Sparse && !bag.Find(row.Key) && value == row.Default)
        return;
    if (row.Type == SettingType::Flag)
        bag.SetSettingBool(row.Key, value != 0);
    else
        bag.SetSettingInt(row.Key, value);
}

} // namespace engine
