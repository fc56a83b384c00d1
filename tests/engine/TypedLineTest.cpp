// Lengths, times of day and the quick box's line as people type them.
#include <gtest/gtest.h>

#include "engine/TypedLine.h"

using engine::Reading;

namespace {

constexpr std::int64_t Second = 1000;
// Lengths are compared in milliseconds and times of day in minutes since midnight, so this factor
// belongs in the length columns only.
constexpr std::int64_t MinuteMs = 60 * Second;

// The fields are the pattern, then the designator before noon, then the one after it.
const engine::TimeFormat TwentyFourHour{"HH:mm", "AM", "PM"};
const engine::TimeFormat TwelveHour{"h:mm tt", "AM", "PM"};
// The designator stands before the digits here, so a reader that looks for it only after the time
// would miss it. It is spelled as UTF-8 bytes.
const engine::TimeFormat DesignatorFirst{"tt h:mm", "\xEC\x98\xA4\xEC\xA0\x84", "\xEC\x98\xA4\xED\x9B\x84"}; // 오전, 오후
// The dot separates hour from minute and also ends each designator, so in "2.30 ip." only the
// first dot is a separator.
const engine::TimeFormat DotSeparated{"H.mm", "ap.", "ip."};

} // namespace

// A number with no unit counts as minutes when it stands alone, and as the next smaller unit when
// it follows one: "1h30" is 90 minutes, while "3m30" is 3 * 60 + 30 = 210 seconds. Fractions are
// kept down to the millisecond, as "0.0005m" is 0.0005 * 60000 = 30 ms. The 596h row holds the
// limit itself, which is still accepted.
TEST(TypedLength, TheFormsPeopleTypeReadAsTheirMilliseconds)
{
    struct Case {
        const char* text;
        std::int64_t ms;
    };
    const Case cases[] = {
        {"90", 90 * MinuteMs},
        {"90m", 90 * MinuteMs},
        {"90 min", 90 * MinuteMs},
        {"90 Minutes", 90 * MinuteMs},
        {"1h30", 90 * MinuteMs},
        {"1h 30m", 90 * MinuteMs},
        {"1 hour 30 mins", 90 * MinuteMs},
        {"1.5h", 90 * MinuteMs},
        {"1.5 hrs", 90 * MinuteMs},
        {"3m30s", 210 * Second},
        {"3m30", 210 * Second},
        {"3 min 30 sec", 210 * Second},
        {"90s", 90 * Second},
        {"90 seconds", 90 * Second},
        {"1h0m1s", 3601 * Second},
        {"  4  ", 4 * MinuteMs},
        {"0.5", 30 * Second},
        {"0.0005m", 30},
        {"596h", engine::MaxTypedLengthMs},
        {"1s", Second},
    };
    // The checks are EXPECTs, so a wrong row is reported and the rows after it still run. The
    // streamed text tells which row it was.
    for (const Case& c : cases) {
        const engine::TypedLength length = engine::ReadTypedLength(c.text);
        EXPECT_EQ(length.Result, Reading::Read) << c.text;
        EXPECT_EQ(length.Ms, c.ms) << c.text;
        EXPECT_EQ(length.Reason, "") << c.text;
    }
}

// NotOne means the text does not have the form of a length, so a caller may try it as something
// else. Refused means it is a length, but one out of range, and it carries a message for the user.
// The limit holds for the sum: in "596h1s" each part alone would pass. "0.0001s" is a tenth of a
// millisecond and counts as nothing, and the 23-digit number is more than 64 bits can hold, yet
// must still end as too long.
TEST(TypedLength, WhatIsNoLengthIsToldFromALengthThatCannotBeTaken)
{
    struct Case {
        const char* text;
        Reading result;
        // Expected message on Refused rows only. On NotOne rows it is a note on why the text is no
        // length.
        const char* reason;
    };
    const Case cases[] = {
        {"", Reading::NotOne, ""},
        {"tea", Reading::NotOne, ""},
        {"4x", Reading::NotOne, ""},
        {"-4", Reading::NotOne, ""},
        {"30m1h", Reading::NotOne, "the smaller unit first"},
        {"1h2h", Reading::NotOne, "a unit twice"},
        {"3s30", Reading::NotOne, "nothing smaller than seconds"},
        {"4 5", Reading::NotOne, "two bare numbers"},
        {"1h30 5s", Reading::NotOne, "a bare number before another"},
        {"1.", Reading::NotOne, ""},
        {"14:30", Reading::NotOne, "a time of day"},
        {"0", Reading::Refused, "A length must be longer than nothing."},
        {"0m0s", Reading::Refused, "A length must be longer than nothing."},
        {"0.0001s", Reading::Refused, "A length must be longer than nothing."},
        {"597h", Reading::Refused, "A length can be at most 596 hours."},
        {"596h1s", Reading::Refused, "A length can be at most 596 hours."},
        {"99999999999999999999999", Reading::Refused, "A length can be at most 596 hours."},
    };
    for (const Case& c : cases) {
        const engine::TypedLength length = engine::ReadTypedLength(c.text);
        EXPECT_EQ(length.Result, c.result) << c.text;
        // The notes on NotOne rows are swapped for an empty text here, because such a result has
        // to come without a reason.
        EXPECT_EQ(length.Reason, c.result == Reading::Refused ? c.reason : "") << c.text;
    }
}

// The colon form in 24 hours is read under every format in the table, and am or pm even under a
// 24-hour one. Twelve is the special hour: "12 am" is minute 0, "12:30 AM" is minute 30 and "12
// pm" is minute 720.
TEST(TimeOfDay, TheTwentyFourHourFormAndTheUsersOwnReadAsTheMinuteOfTheDay)
{
    struct Case {
        const char* text;
        // Rows point at formats declared earlier, which have to outlive the table.
        const engine::TimeFormat* format;
        int minuteOfDay;
    };
    const Case cases[] = {
        {"14:30", &TwentyFourHour, 14 * 60 + 30},
        {"0:00", &TwentyFourHour, 0},
        {"00:05", &TwentyFourHour, 5},
        {"23:59", &TwentyFourHour, 23 * 60 + 59},
        {"9:05", &TwentyFourHour, 9 * 60 + 5},
        {"2 pm", &TwentyFourHour, 14 * 60},
        {"2pm", &TwentyFourHour, 14 * 60},
        {"2 PM", &TwentyFourHour, 14 * 60},
        {"2 a.m.", &TwentyFourHour, 2 * 60},
        {"12 am", &TwentyFourHour, 0},
        {"12 pm", &TwentyFourHour, 12 * 60},
        {"12:30 AM", &TwentyFourHour, 30},
        {"2:30 PM", &TwelveHour, 14 * 60 + 30},
        {"2:30pm", &TwelveHour, 14 * 60 + 30},
        {"11:59 PM", &TwelveHour, 23 * 60 + 59},
        {"14:30", &TwelveHour, 14 * 60 + 30},
        {"\xEC\x98\xA4\xED\x9B\x84 2:30", &DesignatorFirst, 14 * 60 + 30},
        {"\xEC\x98\xA4\xEC\xA0\x84 9:15", &DesignatorFirst, 9 * 60 + 15},
        {"14.30", &DotSeparated, 14 * 60 + 30},
        {"2.30 ip.", &DotSeparated, 14 * 60 + 30},
        {"14:30", &DotSeparated, 14 * 60 + 30},
    };
    for (const Case& c : cases) {
        const engine::TypedTimeOfDay time = engine::ReadTimeOfDay(c.text, *c.format);
        EXPECT_EQ(time.Result, Reading::Read) << c.text;
        EXPECT_EQ(time.MinuteOfDay, c.minuteOfDay) << c.text;
    }
}

// A lone number has to stay NotOne, since it reads as a length in minutes. The minute needs
// exactly two digits, so "14:3" is no time, while "14:60" has the right form and is refused for
// its value. "14.30" is no time here because this format separates with a colon; under
// DotSeparated it is one.
TEST(TimeOfDay, ANumberAloneIsNoTimeAndAnHourOutsideTheDayIsRefused)
{
    struct Case {
        const char* text;
        Reading result;
        const char* reason;
    };
    const Case cases[] = {
        {"14", Reading::NotOne, ""},
        {"4", Reading::NotOne, ""},
        {"14:3", Reading::NotOne, ""},
        {"14:300", Reading::NotOne, ""},
        {"14.30", Reading::NotOne, ""},
        {"123:00", Reading::NotOne, ""},
        {"pm", Reading::NotOne, ""},
        {"tea", Reading::NotOne, ""},
        {"90s", Reading::NotOne, ""},
        {"24:00", Reading::Refused, "There is no time 24:00."},
        {"14:60", Reading::Refused, "There is no time 14:60."},
        {"13 pm", Reading::Refused, "There is no time 13 pm."},
        {"0 am", Reading::Refused, "There is no time 0 am."},
    };
    for (const Case& c : cases) {
        const engine::TypedTimeOfDay time = engine::ReadTimeOfDay(c.text, TwentyFourHour);
        EXPECT_EQ(time.Result, c.result) << c.text;
        // Unlike the length table, this one has no notes, so the column is compared as it stands
        // and NotOne rows expect an empty reason.
        EXPECT_EQ(time.Reason, c.reason) << c.text;
    }
}

// Seconds in a pattern are dropped together with the separator before them, so "h:mm:ss tt" gives
// "4:30 PM" with the space before the designator kept.
TEST(TimeOfDay, ATimeIsStoredInTwentyFourHoursAndShownInTheUsersFormat)
{
    struct Case {
        int minuteOfDay;
        const engine::TimeFormat* format;
        const char* shown;
    };
    const engine::TimeFormat withSeconds{"HH:mm:ss", "AM", "PM"};
    const engine::TimeFormat twelveWithSeconds{"h:mm:ss tt", "AM", "PM"};
    // The quoted h is literal text and not an hour field, so 9:05 shows as "09 h 05".
    const engine::TimeFormat quoted{"HH 'h' mm", "", ""};
    const Case cases[] = {
        {14 * 60 + 30, &TwentyFourHour, "14:30"},
        {5, &TwentyFourHour, "00:05"},
        {14 * 60 + 30, &TwelveHour, "2:30 PM"},
        {0, &TwelveHour, "12:00 AM"},
        {12 * 60 + 1, &TwelveHour, "12:01 PM"},
        {14 * 60 + 30, &DesignatorFirst, "\xEC\x98\xA4\xED\x9B\x84 2:30"},
        {9 * 60 + 5, &DotSeparated, "9.05"},
        {9 * 60 + 5, &withSeconds, "09:05"},
        {16 * 60 + 30, &twelveWithSeconds, "4:30 PM"},
        {9 * 60 + 5, &quoted, "09 h 05"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::FormatTimeOfDay(c.minuteOfDay, *c.format), c.shown) << c.shown;
        // What is shown must read back under the same format to the same minute, so a time put
        // into an edit box survives unchanged.
        const engine::TypedTimeOfDay back = engine::ReadTimeOfDay(c.shown, *c.format);
        EXPECT_EQ(back.Result, Reading::Read) << c.shown;
        EXPECT_EQ(back.MinuteOfDay, c.minuteOfDay) << c.shown;
    }
    // The stored form takes no format and pads the hour to two digits, so it stays the same when
    // the user's format changes.
    EXPECT_EQ(engine::StoredTimeOfDay(14 * 60 + 30), "14:30");
    EXPECT_EQ(engine::StoredTimeOfDay(5), "00:05");
}

// The length or time is taken from the end of the line and the words before it are the name, with
// runs of blanks made one. "tea 1h 30m" gives up both last words, but "timer 2 5" only the 5,
// because two bare numbers are no length. An ending that is neither, as in "tea 4x", stays part of
// the name.
TEST(QuickLine, ANameALengthOrATimeOrANameWithEither)
{
    struct Case {
        const char* line;
        const engine::TimeFormat* format;
        const char* name;
        // Zero can stand for none because a length of zero is refused.
        std::int64_t lengthMs; // 0: none
        // Zero would not do for none here, as it is midnight.
        int minuteOfDay;       // -1: none
    };
    const Case cases[] = {
        {"tea 4", &TwentyFourHour, "tea", 4 * MinuteMs, -1},
        {"tea", &TwentyFourHour, "tea", 0, -1},
        {"4", &TwentyFourHour, "", 4 * MinuteMs, -1},
        {"90s", &TwentyFourHour, "", 90 * Second, -1},
        {"meeting 14:30", &TwentyFourHour, "meeting", 0, 14 * 60 + 30},
        {"meeting 2 pm", &TwentyFourHour, "meeting", 0, 14 * 60},
        {"meeting 2:30 PM", &TwelveHour, "meeting", 0, 14 * 60 + 30},
        {"14:30", &TwentyFourHour, "", 0, 14 * 60 + 30},
        {"tea 1h 30m", &TwentyFourHour, "tea", 90 * MinuteMs, -1},
        {"  green   tea   90 min ", &TwentyFourHour, "green tea", 90 * MinuteMs, -1},
        {"timer 2 5", &TwentyFourHour, "timer 2", 5 * MinuteMs, -1},
        {"tea 4x", &TwentyFourHour, "tea 4x", 0, -1},
        {"Tee \xC3\xBC 3m30s", &TwentyFourHour, "Tee \xC3\xBC", 210 * Second, -1},
    };
    for (const Case& c : cases) {
        const engine::QuickLine quick = engine::ReadQuickLine(c.line, *c.format);
        EXPECT_TRUE(quick.Read()) << c.line << ": " << quick.Reason;
        EXPECT_EQ(quick.Name, c.name) << c.line;
        EXPECT_EQ(quick.HasLength, c.lengthMs != 0) << c.line;
        EXPECT_EQ(quick.LengthMs, c.lengthMs) << c.line;
        EXPECT_EQ(quick.HasTime, c.minuteOfDay >= 0) << c.line;
        // The minute is compared only when a time is expected; a line without one makes no promise
        // about its value. LengthMs, in contrast, has to be 0 when there is no length.
        if (c.minuteOfDay >= 0)
            EXPECT_EQ(quick.MinuteOfDay, c.minuteOfDay) << c.line;
    }
}

// A refused ending fails the whole line instead of falling back to a name: "tea 0" must not become
// a timer called "tea 0". A line of blanks counts as empty and gets the hint on what to type.
TEST(QuickLine, ALineThatCannotBeReadSaysWhy)
{
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"", "Type a timer's name, a length such as 4 or 90s, or a time such as 14:30."},
        {"   ", "Type a timer's name, a length such as 4 or 90s, or a time such as 14:30."},
        {"tea 0", "A length must be longer than nothing."},
        {"0", "A length must be longer than nothing."},
        {"tea 999h", "A length can be at most 596 hours."},
        {"meeting 25:00", "There is no time 25:00."},
        {"meeting 13 pm", "There is no time 13 pm."},
    };
    for (const Case& c : cases) {
        const engine::QuickLine quick = engine::ReadQuickLine(c.line, TwentyFourHour);
        EXPECT_FALSE(quick.Read()) << c.line;
        EXPECT_EQ(quick.Reason, c.reason) << c.line;
    }
    EXPECT_EQ(engine::NoTimerNamed("tea"), "No timer is named tea.");
}
