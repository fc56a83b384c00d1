// What a user types to start a timer without opening the window: a length as people write it
// ("90", "1h30", "1.5h", "90s"), a time of day ("14:30", "2 pm", or the user's own short time
// format), and the quick box's one line made of a timer's name and either of them. Portable, so
// that every form is tested natively; the name is matched against the table by the caller, with
// the comparison the window uses for names.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The longest length a line may give: its milliseconds fit a signed 32-bit count.
inline constexpr std::int64_t MaxTypedLengthMs = 596LL * 60 * 60 * 1000;

enum class Reading {
    Read,       // the text is one, and its value is good
    NotOne,     // the text is not one at all (so it may be something else: a name, a time)
    Refused,    // the text is one, but its value cannot be taken; the reason says why
};

struct TypedLength {
    Reading Result = Reading::NotOne;
    std::int64_t Ms = 0;
    std::string Reason;
};
// A bare number counts minutes; units (h, hr, hour(s), m, min(s), minute(s), s, sec(s),
// second(s)) may follow each number, largest first, each at most once, with or without a blank;
// a number after hours without a unit counts minutes, after minutes seconds ("1h30", "3m30").
// Numbers may have a decimal part ("1.5h"), and the whole is rounded to the millisecond.
TypedLength ReadTypedLength(std::string_view text);

// The user's short time format as the system gives it: a pattern of H, HH (24-hour), h, hh
// (12-hour), m, mm, t, tt (the designator), with literal text between, and its designators.
struct TimeFormat {
    std::string Pattern = "HH:mm";
    std::string Am = "AM";
    std::string Pm = "PM";
};

inline constexpr int MinutesPerDay = 24 * 60;

struct TypedTimeOfDay {
    Reading Result = Reading::NotOne;
    int MinuteOfDay = 0; // 0 (00:00) to 1439 (23:59)
    std::string Reason;
};
// "14:30" (hours and two-digit minutes, with a colon or the format's own separator), the
// format's 12-hour form ("2:30 PM", the designator where the pattern puts it or at either end),
// "am"/"pm" in any case whatever the format, and an hour alone with a designator ("2 pm"). A
// number alone is not a time: it is a length.
TypedTimeOfDay ReadTimeOfDay(std::string_view text, const TimeFormat& format);

// A time of day as stored: "HH:MM", 24-hour, whatever the user's format.
std::string StoredTimeOfDay(int minuteOfDay);
// A time of day in the user's format, as the editor shows it.
std::string FormatTimeOfDay(int minuteOfDay, const TimeFormat& format);

// The quick box's line: a name alone (the timer's own length), a length or a time alone (a
// one-off timer, not added to the list), or a name followed by a length or a time.
struct QuickLine {
    std::string Name; // empty: a one-off timer
    bool HasLength = false;
    std::int64_t LengthMs = 0;
    bool HasTime = false;
    int MinuteOfDay = 0;
    std::string Reason; // not empty: the line cannot be read, and this says why

    bool Read() const { return Reason.empty(); }
};
// The longest end of the line that reads as a length or a time is taken as one; what is before
// it is the name. A line that is only blanks, or whose length or time cannot be taken, gives
// the reason instead.
QuickLine ReadQuickLine(std::string_view line, const TimeFormat& format);

// The reason a quick line gives when its name matches no timer.
std::string NoTimerNamed(std::string_view name);

} // namespace engine
