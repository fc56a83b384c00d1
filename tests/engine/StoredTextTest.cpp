#include <gtest/gtest.h>

#include "engine/StoredText.h"

using engine::DecodeCommaText;
using engine::DecodeElement;
using engine::DecodeSettings;
using engine::DynProperty;
using engine::EncodeCommaText;
using engine::EncodeElement;
using engine::EncodeSettings;
using engine::SettingsBag;
using Strings = std::vector<std::string>;

namespace {

SettingsBag BagOf(const std::vector<DynProperty>& properties)
{
    SettingsBag bag;
    bag.Clear();
    for (const auto& p : properties)
        bag.Append(p.PropertyName, p.Value);
    return bag;
}

} // namespace

TEST(CommaText, Writing)
{
    const std::pair<Strings, std::string> cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a"}, "a"},
        {{"a", "b"}, "a,b"},
        {{"a b"}, "\"a b\""},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"\""}, "\"\"\"\""},
        {{"x=y", "<a>"}, "x=y,<a>"},
        {{"tab\there"}, "\"tab\there\""},
        {{"\x01"}, "\"\x01\""},
        {{"\x1F"}, "\"\x1F\""},
        {{"\x7F"}, "\x7F"},
        {{"\xE9t\xE9", "\xFF"}, "\xE9t\xE9,\xFF"},
        {{"a", ""}, "a,"},
        {{"", "a"}, ",a"},
        {{"", ""}, ","},
        {{"a", "", "b"}, "a,,b"},
    };
    for (const auto& [strings, text] : cases)
        EXPECT_EQ(EncodeCommaText(strings), text) << testing::PrintToString(strings);
}

TEST(CommaText, Reading)
{
    const std::pair<std::string, Strings> cases[] = {
        {"", {}},
        {"   ", {}},
        {"\"\"", {""}},
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a,", {"a"}},              // a trailing comma adds nothing
        {"a,,b", {"a", "", "b"}},   // two commas add an empty string
        {",a", {"", "a"}},
        {",", {""}},
        {"  a ,  b  ", {"a", "b"}},
        {"a b", {"a", "b"}},        // a blank ends an unquoted string
        {"a\x01 b\x1F,c", {"a", "b", "c"}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"x\"\"y\"", {"x\"y"}},
        {"\"\"\"\"", {"\""}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"\"unclosed", {"unclosed"}},
        {"\"unclosed\"\"", {"unclosed\""}},
        {"\xE9,\xFF", {"\xE9", "\xFF"}},
        {"x=y,<a>", {"x=y", "<a>"}},
        {std::string("a\0b,c", 5), {std::string("a\0b", 3), "c"}},
    };
    for (const auto& [text, strings] : cases)
        EXPECT_EQ(DecodeCommaText(text), strings) << '"' << text << '"';
}

TEST(CommaText, WrittenListsReadBackExactly)
{
    // Every list except those ending in an empty string after another string round-trips.
    const Strings lists[] = {
        {""}, {"a b", "c,d", "\"q\"", "=", "<", ">", "\x01\x1F ", "\x80\xFF"}, {"", "x"}, {"", "", "x"},
        {" lead", "trail ", "\"", "\"\""},
    };
    for (const Strings& list : lists)
        EXPECT_EQ(DecodeCommaText(EncodeCommaText(list)), list) << testing::PrintToString(list);
}

TEST(StoredText, WorkedExamplesByteForByte)
{
    const DynProperty name1{"Name_1", "New Timer"};
    EXPECT_EQ(EncodeElement(name1), "<PropertyName=Name_1,\"Value=New Timer\">");
    EXPECT_EQ(EncodeCommaText({EncodeElement(name1)}), "\"<PropertyName=Name_1,\"\"Value=New Timer\"\">\"");

    const SettingsBag bag = BagOf({{"Count", "1"}, {"Sound_0", ""}});
    const std::string stored = R"("<PropertyName=Count,Value=1>","<PropertyName=Sound_0,Value=>")";
    EXPECT_EQ(EncodeSettings(bag), stored);

    SettingsBag read;
    DecodeSettings(stored, read);
    EXPECT_EQ(read, bag);
}

TEST(StoredText, FirstRunBagIsStoredAsAFixedText)
{
    const std::string expected =
        R"("<PropertyName=MinimizeOnTimerStart,Value=1>","<PropertyName=AlwaysShowDingletText,Value=0>",)"
        R"("<PropertyName=ShowTextIfMuted,Value=0>","<PropertyName=TrueAnimatedRevolution,Value=0>",)"
        R"("<PropertyName=Count,Value=1>","<PropertyName=Name_0,Value=Basic>","<PropertyName=Minutes_0,Value=0>",)"
        R"("<PropertyName=Sound_0,Value=>","<PropertyName=Text_0,Value=>","<PropertyName=Active_0,Value=1>",)"
        R"("<PropertyName=Reaccuring_0,Value=1>")";
    EXPECT_EQ(EncodeSettings(SettingsBag()), expected);
}

TEST(StoredText, AwkwardNamesAndValuesComeBackExactly)
{
    const SettingsBag bag = BagOf({
        {"Text_0", "Tea, \"now\" = <ready>"},
        {"Name_1", " two  spaces "},
        {"Sound_1", "C:\\Program Files\\a,b.wav"},
        {"Text_1", ""},
        {"odd=name<>", "=>"},
        {"", ""},
        {"Ctl", "line1\r\nline2\ttab\x01"},
        {"8bit \xE9\xFF", "\x80\xA0"},
        {"quote\"", "\"\""},
        {"Name_1", "a duplicate keeps its place"},
    });
    SettingsBag read;
    DecodeSettings(EncodeSettings(bag), read);
    EXPECT_EQ(read, bag);
}

TEST(StoredText, ReadingReplacesTheBagAndEmptyTextEmptiesIt)
{
    SettingsBag bag;
    DecodeSettings(R"("<PropertyName=Count,Value=3>")", bag);
    ASSERT_EQ(bag.Size(), 1u);
    EXPECT_EQ(bag.GetSettingInt("Count", 1), 3);

    DecodeSettings("", bag);
    EXPECT_EQ(bag.Size(), 0u);
    EXPECT_EQ(EncodeSettings(bag), "");
    EXPECT_TRUE(bag.GetSettingBool("MinimizeOnTimerStart", true)) << "every setting reads its default";
    EXPECT_EQ(bag.GetSettingInt("Count", 1), 1);
}

TEST(StoredText, ElementsAreReadMechanically)
{
    const std::pair<std::string, DynProperty> cases[] = {
        {"<PropertyName=a,Value=b>", {"a", "b"}},
        {"<propertyname=a,VALUE=b>", {"a", "b"}},            // pair names ignore case
        {"<Value=b,PropertyName=a>", {"a", "b"}},            // in any order
        {"[PropertyName=a,Value=b]", {"a", "b"}},            // the frame is not looked at
        {"<PropertyName=a>", {"a", ""}},                     // a missing pair leaves its part empty
        {"<Value=b>", {"", "b"}},
        {"<PropertyName=a,Value=x=y>", {"a", "x=y"}},        // only the first "=" splits
        {"<PropertyName=a,junk,Other=1,Value=b>", {"a", "b"}},
        {"<PropertyName=a,PropertyName=z,Value=b,Value=c>", {"a", "b"}}, // the first pair counts
        {"< PropertyName=a , Value=b >", {"a", "b"}},
        {"<=x,Value=b>", {"", "b"}},
        {"<", {"", ""}},
        {"", {"", ""}},
        {"<>", {"", ""}},
    };
    for (const auto& [element, property] : cases)
        EXPECT_EQ(DecodeElement(element), property) << element;
}

TEST(StoredText, EveryElementOfDamagedTextBecomesAProperty)
{
    SettingsBag bag;
    DecodeSettings("garbage,\"<PropertyName=Count,Value=2>\",,\"<unclosed", bag);
    const std::vector<DynProperty> expected = {{"", ""}, {"Count", "2"}, {"", ""}, {"", ""}};
    EXPECT_EQ(bag.DynProperties(), expected);
    EXPECT_EQ(bag.GetSettingInt("Count", 1), 2);
}
