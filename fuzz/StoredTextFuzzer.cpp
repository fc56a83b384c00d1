// Feeds arbitrary bytes to the stored-text reader, which meets whatever the registry holds.
// Beyond not crashing, every bag must survive being stored and read again: the bag the reader
// made from the input, and a bag of arbitrary names and values cut from the same input.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/StoredText.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckRoundTrip(const engine::SettingsBag& bag)
{
    engine::SettingsBag again;
    engine::DecodeSettings(engine::EncodeSettings(bag), again);
    Check(again == bag);
}

std::string Folded(std::string_view name)
{
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return folded;
}

// Every name must lead to the first property of that name in list order, however the names
// repeat or differ in case; the oracle is a plain map of folded names built alongside.
void CheckLookups(const engine::SettingsBag& bag)
{
    const std::vector<engine::DynProperty>& properties = bag.DynProperties();
    std::map<std::string, std::size_t> first;
    for (std::size_t n = 0; n < properties.size(); ++n)
        first.emplace(Folded(properties[n].PropertyName), n);
    for (const auto& p : properties) {
        const engine::DynProperty* found = bag.Find(p.PropertyName);
        Check(found == &properties[first.at(Folded(p.PropertyName))]);
        const engine::DynProperty* lower = bag.Find(Folded(p.PropertyName));
        Check(lower == found);
    }
}

// The typed readers meet the same values; an integer they accept must read back from the
// text the integer writer makes of it. Reading a present name must not grow the bag.
void ReadEveryValue(engine::SettingsBag& bag)
{
    const std::vector<engine::DynProperty> properties = bag.DynProperties();
    for (const auto& p : properties)
        (void)bag.GetSettingBool(p.PropertyName, false);
    Check(bag.Size() == properties.size());
    for (const auto& p : properties) {
        std::int32_t value = 0;
        if (engine::TextToInt(p.Value, value)) {
            std::int32_t again = 1;
            Check(engine::TextToInt(std::to_string(value), again) && again == value);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    engine::SettingsBag decoded;
    engine::DecodeSettings(text, decoded);
    CheckRoundTrip(decoded);
    CheckLookups(decoded);
    ReadEveryValue(decoded);

    FuzzedDataProvider provider(data, size);
    engine::SettingsBag built;
    built.Clear();
    while (provider.remaining_bytes() > 0) {
        std::string name = provider.ConsumeRandomLengthString(64);
        built.Append(std::move(name), provider.ConsumeRandomLengthString(256));
    }
    CheckRoundTrip(built);
    CheckLookups(built);

    // A comma-text list reads back exactly unless it ends in an empty string after others.
    std::vector<std::string> strings;
    for (const auto& p : built.DynProperties())
        strings.push_back(p.Value);
    if (strings.size() <= 1 || !strings.back().empty())
        Check(engine::DecodeCommaText(engine::EncodeCommaText(strings)) == strings);
    return 0;
}
