#include "engine/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace engine {

namespace {

struct CaseRun {
    std::uint32_t First;
    std::uint32_t Last;
    std::int32_t Distance;
    std::uint32_t Step;
};
constexpr CaseRun CaseRuns[] = {
#define DL_CASE_RUNS
#include "engine/CaseTable.inc"
#undef DL_CASE_RUNS
};
struct CaseExpansion {
    std::uint32_t Character;
    std::uint32_t Folded[3];
};
constexpr CaseExpansion CaseExpansions[] = {
#include "engine/CaseTable.inc"
};

// A byte outside every well-formed sequence becomes a value no character has, so that it matches
// only the same byte.
constexpr std::uint32_t StrayByte = 0x110000;

// Appends the case folding of `c` to `out`.
void Fold(std::uint32_t c, std::u32string& out)
{
    const CaseExpansion* expansion =
        std::lower_bound(std::begin(CaseExpansions), std::end(CaseExpansions), c,
                         [](const CaseExpansion& e, std::uint32_t value) { return e.Character < value; });
    if (expansion != std::end(CaseExpansions) && expansion->Character == c) {
        for (std::uint32_t f : expansion->Folded)
            if (f != 0)
                out.push_back(f);
        return;
    }
    const CaseRun* run = std::upper_bound(std::begin(CaseRuns), std::end(CaseRuns), c,
                                          [](std::uint32_t value, const CaseRun& r) { return value < r.First; });
    if (run != std::begin(CaseRuns)) {
        --run;
        if (c <= run->Last && (c - run->First) % run->Step == 0) {
            out.push_back(static_cast<std::uint32_t>(static_cast<std::int64_t>(c) + run->Distance));
            return;
        }
    }
    out.push_back(c);
}

// The character at the start of `rest` and its size in bytes.
std::uint32_t Decode(std::string_view rest, std::size_t& size)
{
    size = Utf8CharacterSize(rest);
    const auto lead = static_cast<unsigned char>(rest[0]);
    if (size == 1)
        return lead < 0x80 ? lead : StrayByte + lead;
    std::uint32_t c = lead & (0x7Fu >> size);
    for (std::size_t i = 1; i < size; ++i)
        c = (c << 6) | (static_cast<unsigned char>(rest[i]) & 0x3Fu);
    return c;
}

} // namespace

std::size_t Utf8CharacterSize(std::string_view rest)
{
    if (rest.empty())
        return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    const unsigned char lead = byte(0);
    std::size_t size;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 1;
    }
    if (rest.size() < size || byte(1) < low || byte(1) > high)
        return 1;
    for (std::size_t i = 2; i < size; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 1;
    return size;
}

std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes, CharacterSize size)
{
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t step = std::max<std::size_t>(size(text.substr(end)), 1);
        if (step > maxBytes - end)
            break;
        end += step;
    }
    return text.substr(0, end);
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    const auto folded = [](std::string_view text) {
        std::u32string out;
        while (!text.empty()) {
            std::size_t size;
            Fold(Decode(text, size), out);
            text.remove_prefix(size);
        }
        return out;
    };
    return folded(a) == folded(b);
}

} // namespace engine
