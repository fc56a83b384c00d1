// Texts in any script: fixed-size fields cut where a character ends, and names matched without
// regard to case whatever their script.
#include <gtest/gtest.h>

#include <string>

#include "NameCases.h"
#include "engine/Utf8.h"

using engine::CutAtCharacter;
using engine::Utf8CharacterSize;

// Each field's limit with a character of each size placed across it, on it and before it.
TEST(Utf8, ACutNeverEndsInsideACharacter)
{
    const char* const characters[] = {"é", "茶", "🍵"};
    for (const std::size_t limit : {std::size_t{63}, std::size_t{255}, std::size_t{259}}) {
        for (const std::string character : characters) {
            const std::size_t size = character.size();
            for (std::size_t over = 1; over < size; ++over) {
                // The character's last `over` bytes lie past the limit: it goes whole.
                const std::string before(limit - (size - over), 'a');
                EXPECT_EQ(CutAtCharacter(before + character + "z", limit, Utf8CharacterSize), before)
                    << limit << " " << character << " by " << over;
            }
            const std::string exact = std::string(limit - size, 'a') + character;
            EXPECT_EQ(CutAtCharacter(exact + "z", limit, Utf8CharacterSize), exact) << limit << " " << character;
            EXPECT_EQ(CutAtCharacter(exact, limit, Utf8CharacterSize), exact) << "fits whole";
        }
    }
    // A tip of characters that are all three bytes long holds 21 of them in 63 bytes.
    std::string tea;
    for (int n = 0; n < 30; ++n)
        tea += "茶";
    EXPECT_EQ(CutAtCharacter(tea, 63, Utf8CharacterSize).size(), 63u);
    EXPECT_EQ(CutAtCharacter(tea, 62, Utf8CharacterSize).size(), 60u);
}

TEST(Utf8, BytesThatAreNotUtf8CountOneByOne)
{
    struct Case {
        const char* what;
        std::string text;
        std::size_t size;
    };
    const Case cases[] = {
        {"ASCII", "a", 1},
        {"two bytes", "\xC3\xA9", 2},
        {"four bytes", "\xF0\x9F\x8D\xB5", 4},
        {"a Latin-1 byte alone", "\xE9t\xE9", 1},
        {"a continuation byte alone", "\x80", 1},
        {"a sequence cut short", "\xE8\x8C", 1},
        {"an overlong form", "\xC0\xAF", 1},
        {"a surrogate", "\xED\xA0\x80", 1},
        {"past the last character", "\xF4\x90\x80\x80", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8CharacterSize(c.text), c.size) << c.what;
    // A cut through such bytes still ends on one of them, never inside a real character.
    EXPECT_EQ(CutAtCharacter("\xE9\xE9\xC3\xA9", 3, Utf8CharacterSize), "\xE9\xE9");
}

TEST(Utf8, NamesMatchWithoutCaseInEveryScript)
{
    for (const NameCase& c : NameCases) {
        EXPECT_EQ(engine::SameTextIgnoringCase(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(engine::SameTextIgnoringCase(c.b, c.a), c.same) << c.what << ", turned round";
    }
    EXPECT_FALSE(engine::SameTextIgnoringCase("caf\xE9", "CAF\xC9")) << "bytes that are not UTF-8 match only themselves";
    EXPECT_TRUE(engine::SameTextIgnoringCase("caf\xE9", "CAF\xE9"));
}
