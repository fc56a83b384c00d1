#include "engine/VersionText.h"

#include <gtest/gtest.h>

namespace {

struct SplitCase {
    const char* version;
    const char* major;
    const char* minor; // MinorVersion is the second dot token, not what follows Major
    const char* release;
    const char* build;
};

class VersionSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(VersionSplit, GivesTheFourParts)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(engine::VersionMajor(c.version), c.major);
    EXPECT_EQ(engine::VersionToken(c.version, 1), c.minor);
    EXPECT_EQ(engine::VersionToken(c.version, 2), c.release);
    EXPECT_EQ(engine::VersionToken(c.version, 3), c.build);
}

INSTANTIATE_TEST_SUITE_P(Cases, VersionSplit,
                         ::testing::Values(SplitCase{"1.0.0.3", "1", "0", "0", "3"},
                                           SplitCase{"2.5", "2", "5", "", ""},
                                           SplitCase{"7", "", "", "", ""},
                                           // a leading dot: no Major, and the tokens shift
                                           SplitCase{".5.6", "", "6", "", ""},
                                           SplitCase{"1..2", "1", "2", "", ""},
                                           SplitCase{"1.2.3.4.5", "1", "2", "3", "4"},
                                           SplitCase{"3.", "3", "", "", ""},
                                           SplitCase{"", "", "", "", ""}));

TEST(VersionText, LeadingDotsMakeNoToken)
{
    EXPECT_EQ(engine::VersionToken(".5.6", 0), "5");
    EXPECT_EQ(engine::VersionToken("..", 0), "");
}

TEST(VersionText, TrimRemovesControlCharactersAndBlanksAtBothEndsOnly)
{
    EXPECT_EQ(engine::TrimControlAndBlank("  \t1.0 beta\r\n"), "1.0 beta");
    EXPECT_EQ(engine::TrimControlAndBlank(std::string("\x01 x \x1f", 5)), "x");
    EXPECT_EQ(engine::TrimControlAndBlank(" \t "), "");
    // 8-bit characters above 127 are text, not blanks
    EXPECT_EQ(engine::TrimControlAndBlank("\xe9t\xe9 "), "\xe9t\xe9");
}

} // namespace
