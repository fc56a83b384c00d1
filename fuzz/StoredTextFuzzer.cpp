// Feeds arbitrary bytes to the stored-text reader, which meets whatever the registry holds.
// Beyond not crashing, every bag must survive being stored and read again: the bag the reader
// made from the input, and a bag of arbitrary names and values cut from the same input.
#include <cstdint>
#include <cstdlib>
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

// The typed readers meet the same values; an integer they accept must read back from the
// text the integer writer makes of it. Lookups scan the bag, so only the first few names are
// looked up, to keep each run linear.
void ReadEveryValue(engine::SettingsBag& bag)
{
    const std::vector<engine::DynProperty> properties = bag.DynProperties();
    for (std::size_t n = 0; n < properties.size() && n < 16; ++n)
        (void)bag.GetSettingBool(properties[n].PropertyName, false);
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
    ReadEveryValue(decoded);

    FuzzedDataProvider provider(data, size);
    engine::SettingsBag built;
    built.Clear();
    while (provider.remaining_bytes() > 0) {
        std::string name = provider.ConsumeRandomLengthString(64);
        built.Append(std::move(name), provider.ConsumeRandomLengthString(256));
    }
    CheckRoundTrip(built);

    // A comma-text list reads back exactly unless it ends in an empty string after others.
    std::vector<std::string> strings;
    for (const auto& p : built.DynProperties())
        strings.push_back(p.Value);
    if (strings.size() <= 1 || !strings.back().empty())
        Check(engine::DecodeCommaText(engine::EncodeCommaText(strings)) == strings);
    return 0;
}
