#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "engine/SettingsBag.h"

using engine::DynProperty;
using engine::SettingsBag;

namespace {

// A bag holding just one property, so a read shows the conversion and nothing else.
SettingsBag BagWith(const std::string& name, const std::string& value)
{
    SettingsBag bag;
    bag.Clear();
    bag.Append(name, value);
    return bag;
}

} // namespace

TEST(SettingsBag, StartsWithTheFirstRunContentsInOrder)
{
    const std::vector<DynProperty> expected = {
        {"MinimizeOnTimerStart", "1"}, {"AlwaysShowDingletText", "0"}, {"ShowTextIfMuted", "0"},
        {"TrueAnimatedRevolution", "0"}, {"Count", "1"}, {"Name_0", "Basic"}, {"Minutes_0", "0"},
        {"Sound_0", ""}, {"Text_0", ""}, {"Active_0", "1"}, {"Reaccuring_0", "1"},
    };
    EXPECT_EQ(SettingsBag().DynProperties(), expected);
}

TEST(SettingsBag, NamesMatchWithOnlyAsciiLettersFolded)
{
    SettingsBag bag;
    bag.SetSettingInt("count", 4);
    EXPECT_EQ(bag.Find("COUNT")->Value, "4");
    EXPECT_EQ(bag.Size(), 11u) << "\"count\" and \"Count\" are one property";

    bag.SetSettingString("Caf\xE9", "a");  // é
    bag.SetSettingString("CAF\xC9", "b");  // É is another name: only a-z fold
    EXPECT_EQ(bag.GetSettingString("caf\xE9", ""), "a");
    EXPECT_EQ(bag.GetSettingString("CAF\xC9", ""), "b");
    EXPECT_FALSE(engine::SameSettingName("Name_0", "Name_0 "));
}

TEST(SettingsBag, RepeatedNamesFindTheFirstInListOrder)
{
    // Stored text may hold a name twice, in any case; the first keeps answering, and the bag
    // keeps both in their places.
    SettingsBag bag = BagWith("Name_1", "first");
    bag.Append("NAME_1", "second");
    bag.Append("name_1", "third");
    bag.Append("Name_2", "two");
    EXPECT_EQ(bag.GetSettingString("name_1", ""), "first");
    EXPECT_EQ(bag.Find("Name_2")->Value, "two");
    bag.SetSettingString("NAME_1", "changed");
    const std::vector<DynProperty> expected = {
        {"Name_1", "changed"}, {"NAME_1", "second"}, {"name_1", "third"}, {"Name_2", "two"}};
    EXPECT_EQ(bag.DynProperties(), expected);
}

TEST(SettingsBag, ClearForgetsEveryNameAndCopiesLookUpTheirOwnProperties)
{
    SettingsBag bag;
    bag.Clear();
    EXPECT_EQ(bag.Find("Count"), nullptr);
    EXPECT_EQ(bag.GetSettingInt("Count", 7), 7);
    EXPECT_EQ(bag.DynProperties(), (std::vector<DynProperty>{{"Count", ""}})) << "read again after Clear";

    bag.SetSettingInt("Count", 3);
    SettingsBag copy = bag;
    copy.SetSettingInt("count", 4);
    EXPECT_EQ(bag.GetSettingInt("Count", 0), 3);
    EXPECT_EQ(copy.GetSettingInt("Count", 0), 4);
    EXPECT_EQ(copy.Find("COUNT"), &copy.DynProperties()[0]);
}

TEST(SettingsBag, ReadingOrWritingAnAbsentNameAppendsIt)
{
    SettingsBag bag;
    EXPECT_EQ(bag.GetSettingString("Name_2", "Name_2"), "Name_2");
    ASSERT_EQ(bag.Size(), 12u);
    EXPECT_EQ(bag.DynProperties().back(), (DynProperty{"Name_2", ""}));

    bag.SetSettingBool("Active_2", true);
    ASSERT_EQ(bag.Size(), 13u);
    EXPECT_EQ(bag.DynProperties().back(), (DynProperty{"Active_2", "true"}));

    bag.SetSettingString("Name_2", "Tea");
    EXPECT_EQ(bag.Size(), 13u);
    EXPECT_EQ(bag.DynProperties()[11].Value, "Tea");
}

TEST(SettingsBag, BooleanReadings)
{
    struct Case {
        const char* stored;
        bool expected; // with default false
    };
    const Case cases[] = {
        {"1", true},     {"true", true},   {"TRUE", true},   {"True", true},  {"yes", true},
        {"Yes", true},   {"yEs", true},    {"0", false},     {"false", false}, {"no", false},
        {"on", false},   {"y", false},     {"2", false},     {" 1", false},   {"1 ", false},
        {"true ", false}, {"01", false},   {"-1", false},    {"\xFF", false},
    };
    for (const Case& c : cases) {
        SettingsBag bag = BagWith("B", c.stored);
        EXPECT_EQ(bag.GetSettingBool("B", false), c.expected) << '"' << c.stored << '"';
        EXPECT_EQ(bag.GetSettingBool("B", true), c.expected) << '"' << c.stored << "\" is no default";
    }
    SettingsBag bag = BagWith("B", "");
    EXPECT_TRUE(bag.GetSettingBool("B", true));
    EXPECT_FALSE(bag.GetSettingBool("B", false));
    EXPECT_TRUE(bag.GetSettingBool("Absent", true));
}

TEST(SettingsBag, IntegerReadings)
{
    const std::int32_t def = 42;
    struct Case {
        const char* stored;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"15", 15},
        {"-5", -5},
        {" 7", 7},
        {"   +7", 7},
        {"007", 7},
        {"0", 0},
        {"$1F", 31},
        {"0x1f", 31},
        {"0X10", 16},
        {"-$10", -16},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"0x7FFFFFFF", INT_MAX},
        {"-0x80000000", INT_MIN},
        // everything below fails and gives the default
        {"2147483648", def},
        {"-2147483649", def},
        {"0x80000000", def},
        {"$FFFFFFFF", def},
        {"99999999999999999999", def},
        {"7 ", def},
        {"1,000", def},
        {"abc", def},
        {"12abc", def},
        {"\t7", def},
        {"- 7", def},
        {"+-7", def},
        {"$", def},
        {"0x", def},
        {"-", def},
        {" ", def},
        {"1e3", def},
        {"$G", def},
        {"0xg", def},
        // zero written any other way than "0" is not a stored zero
        {"00", def},
        {"-0", def},
        {" 0", def},
        {"+0", def},
        {"0x0", def},
        {"$0", def},
        {"", def},
    };
    for (const Case& c : cases) {
        SettingsBag bag = BagWith("I", c.stored);
        EXPECT_EQ(bag.GetSettingInt("I", def), c.expected) << '"' << c.stored << '"';
    }
}

TEST(SettingsBag, StringReadingsKeepTheTextAndEmptyGivesTheDefault)
{
    SettingsBag bag = BagWith("S", "  padded  ");
    EXPECT_EQ(bag.GetSettingString("S", "d"), "  padded  ");
    bag.SetSettingString("S", "");
    EXPECT_EQ(bag.GetSettingString("S", "d"), "d");
    EXPECT_EQ(bag.Find("S")->Value, "") << "an empty text is stored, not removed";
}

TEST(SettingsBag, WritersStoreTheirFixedForms)
{
    SettingsBag bag;
    bag.SetSettingBool("Active_0", true);
    EXPECT_EQ(bag.Find("Active_0")->Value, "true");
    bag.SetSettingBool("Active_0", false);
    EXPECT_EQ(bag.Find("Active_0")->Value, "false");
    EXPECT_FALSE(bag.GetSettingBool("Active_0", true));

    const std::pair<std::int32_t, const char*> ints[] = {
        {0, "0"}, {15, "15"}, {-5, "-5"}, {1000000, "1000000"}, {INT_MIN, "-2147483648"}, {INT_MAX, "2147483647"}};
    for (const auto& [value, text] : ints) {
        bag.SetSettingInt("Count", value);
        EXPECT_EQ(bag.Find("Count")->Value, text);
        EXPECT_EQ(bag.GetSettingInt("Count", 99), value) << "reads back";
    }
}

TEST(SettingsBag, FirstRunValuesReadAsTheirMeaning)
{
    SettingsBag bag;
    EXPECT_TRUE(bag.GetSettingBool("Active_0", false)) << "the design-time \"1\"";
    EXPECT_FALSE(bag.GetSettingBool("AlwaysShowDingletText", true)) << "the design-time \"0\"";
    EXPECT_EQ(bag.GetSettingInt("Minutes_0", 7), 0);

    // An emptied minutes edit is stored empty and reads as each reader's default.
    bag.SetSettingString("Minutes_0", "");
    EXPECT_EQ(bag.GetSettingInt("Minutes_0", 0), 0);
    EXPECT_EQ(bag.GetSettingString("Minutes_0", "0"), "0");
}

TEST(SettingsBag, ChangeHookRunsOnceForEachChangeOfTheContents)
{
    struct Case {
        const char* what;
        void (*act)(SettingsBag&);
        int changes;
    };
    const Case cases[] = {
        {"new value", [](SettingsBag& b) { b.Write("Minutes_0", "5"); }, 1},
        {"same value", [](SettingsBag& b) { b.Write("Minutes_0", "0"); }, 0},
        {"same value, other case of the name", [](SettingsBag& b) { b.Write("MINUTES_0", "0"); }, 0},
        {"new name", [](SettingsBag& b) { b.Write("Name_1", "Tea"); }, 1},
        {"new name, empty value", [](SettingsBag& b) { b.Write("Name_1", ""); }, 1},
        {"reading a stored name", [](SettingsBag& b) { (void)b.Read("Count"); }, 0},
        {"reading an absent name creates it", [](SettingsBag& b) { (void)b.Read("Name_7"); }, 1},
        {"typed getter on an absent name", [](SettingsBag& b) { (void)b.GetSettingBool("Active_3", false); }, 1},
        {"boolean setter, 1 becomes true", [](SettingsBag& b) { b.SetSettingBool("Active_0", true); }, 1},
        {"boolean setter twice", [](SettingsBag& b) { b.SetSettingBool("Active_0", false); b.SetSettingBool("Active_0", false); }, 1},
        {"integer setter, same text", [](SettingsBag& b) { b.SetSettingInt("Count", 1); }, 0},
        {"emptied", [](SettingsBag& b) { b.Clear(); }, 1},
        {"appended", [](SettingsBag& b) { b.Append("x", "y"); }, 1},
    };
    for (const Case& c : cases) {
        SettingsBag bag;
        SettingsBag before = bag;
        int changes = 0;
        bag.OnChange = [&] {
            ++changes;
            // The hook sees the bag as the change leaves it.
            EXPECT_NE(bag, before) << c.what;
        };
        c.act(bag);
        EXPECT_EQ(changes, c.changes) << c.what;
    }
}

TEST(SettingsBag, ChangeHookIsNotPartOfTheContents)
{
    SettingsBag watched;
    watched.OnChange = [] {};
    EXPECT_EQ(watched, SettingsBag());
}
