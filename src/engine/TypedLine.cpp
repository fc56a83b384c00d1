/*
 * Turns typed text into a length in milliseconds or a minute of the day, and writes such a minute
 * back as text. ReadQuickLine sits on top: it cuts its line into words and offers ever shorter
 * ends of it to ReadTypedLength and ReadTimeOfDay. Both readers tell "not one at all" from "one
 * that cannot be taken", and that difference decides whether the search goes on or stops with a
 * reason. Nothing is kept between calls; the helpers pass views into the caller's text, or move a
 * position through it.
 */
#include "engine/TypedLine.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

// These tests compare plain ASCII ranges, so no locale changes them and a byte of a multi-byte
// character is neither blank, digit nor letter.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The result is a view into the same characters, so it is good only as long as the text it was cut
// from.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// ASCII letters without case; any other byte (a designator in another script) as it is.
bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

void SkipBlanks(std::string_view text, std::size_t& at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
}

// Digits with an optional decimal part; false when there is no digit at all.
bool ReadNumber(std::string_view text, std::size_t& at, double& value)
{
    const std::size_t start = at;
    // Gathered in a double, so a very long row of digits grows large instead of overflowing, and
    // the caller's upper limit then refuses it.
    double whole = 0;
    bool digits = false;
    while (at < text.size() && IsDigit(text[at])) {
        whole = whole * 10 + (text[at++] - '0');
        digits = true;
    }
    // A dot is taken only when a digit follows. ".5" reads as 0.5, while in "5." the dot stays
    // unread and makes the caller turn the text down.
    if (at < text.size() && text[at] == '.' && at + 1 < text.size() && IsDigit(text[at + 1])) {
        ++at;
        double scale = 0.1;
        while (at < text.size() && IsDigit(text[at])) {
            whole += (text[at++] - '0') * scale;
            scale /= 10;
        }
        digits = true;
    }
    if (!digits)
        at = start;
    value = whole;
    return digits;
}

// The order carries meaning: Hours to Seconds index UnitMs, and a larger value is a smaller unit,
// which is how ReadTypedLength checks "largest first". NoUnit and UnknownUnit have no entry in
// UnitMs and must be replaced or turned down before the lookup.
enum Unit { Hours = 0, Minutes = 1, Seconds = 2, NoUnit = 3, UnknownUnit = 4 };
constexpr double UnitMs[] = {3600000.0, 60000.0, 1000.0};

Unit UnitOf(std::string_view word)
{
    struct Name {
        std::string_view Text;
        Unit Of;
    };
    static constexpr Name names[] = {
        {"h", Hours},   {"hr", Hours},       {"hrs", Hours},      {"hour", Hours},     {"hours", Hours},
        {"m", Minutes}, {"min", Minutes},    {"mins", Minutes},   {"minute", Minutes}, {"minutes", Minutes},
        {"s", Seconds}, {"sec", Seconds},    {"secs", Seconds},   {"second", Seconds}, {"seconds", Seconds},
    };
    // No word at all is kept apart from a word that is no unit: the first lets the position decide
    // the unit, the second makes the text no length.
    if (word.empty())
        return NoUnit;
    for (const Name& name : names)
        if (SameText(word, name.Text))
            return name.Of;
    return UnknownUnit;
}

struct Designator {
    bool Found = false;
    bool Pm = false;
};

// Takes a designator off either end of the text, the user's own before the English ones.
Designator TakeDesignator(std::string_view& text, const TimeFormat& format)
{
    const std::string_view candidates[] = {format.Am, format.Pm, "a.m.", "p.m.", "am", "pm"};
    // Runs parallel to candidates: entry i says whether candidate i means afternoon, so both lists
    // must change together.
    const bool pm[] = {false, true, false, true, false, true};
    for (std::size_t i = 0; i < std::size(candidates); ++i) {
        const std::string_view d = candidates[i];
        // An empty designator would match the end of every text and count as found. One as long as
        // the text is passed over too, since no hour would be left beside it.
        if (d.empty() || d.size() >= text.size())
            continue;
        if (SameText(text.substr(text.size() - d.size()), d)) {
            text = Trimmed(text.substr(0, text.size() - d.size()));
            return {true, pm[i]};
        }
        if (SameText(text.substr(0, d.size()), d)) {
            text = Trimmed(text.substr(d.size()));
            return {true, pm[i]};
        }
    }
    return {};
}

// What the pattern puts between the hours and the minutes, quotes and blanks left out: "." in
// "H.mm", "h" in "HH 'h' mm".
std::string SeparatorOf(std::string_view pattern)
{
    // The walk starts at the first run of hour letters and stops at the first 'm'. A pattern
    // without an hour, or with nothing but blanks and quotes between, falls back to ":".
    std::size_t at = pattern.find_first_of("Hh");
    if (at == std::string_view::npos)
        return ":";
    while (at < pattern.size() && (pattern[at] == 'H' || pattern[at] == 'h'))
        ++at;
    std::string separator;
    for (; at < pattern.size() && pattern[at] != 'm'; ++at)
        if (pattern[at] != '\'' && !IsBlank(pattern[at]))
            separator += pattern[at];
    return separator.empty() ? ":" : separator;
}

std::string Padded(int value, int width)
{
    // Room for seven characters; callers pass hours and minutes with width 1 or 2. Width 2 turns 5
    // into "05", width 1 leaves it "5".
    char text[8];
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

std::vector<std::string_view> WordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    for (;;) {
        SkipBlanks(line, at);
        if (at >= line.size())
            return words;
        const std::size_t start = at;
        while (at < line.size() && !IsBlank(line[at]))
            ++at;
        words.push_back(line.substr(start, at - start));
    }
}

std::string Joined(const std::vector<std::string_view>& words, std::size_t from, std::size_t to)
{
    // Words are joined by one space each, whatever blanks stood between them in the line. An empty
    // range gives an empty text.
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        if (i > from)
            text += ' ';
        text += words[i];
    }
    return text;
}

} // namespace

TypedLength ReadTypedLength(std::string_view text)
{
    text = Trimmed(text);
    std::size_t at = 0;
    double ms = 0;
    int last = -1; // the unit of the number before, to give the next bare number its unit
    bool bareSeen = false;
    if (text.empty())
        return {};
    while (at < text.size()) {
        if (bareSeen)
            return {}; // a bare number ends the length
        double value = 0;
        if (!ReadNumber(text, at, value))
            return {};
        SkipBlanks(text, at);
        const std::size_t wordStart = at;
        while (at < text.size() && IsLetter(text[at]))
            ++at;
        Unit unit = UnitOf(text.substr(wordStart, at - wordStart));
        if (unit == UnknownUnit)
            return {};
        if (unit == NoUnit) {
            bareSeen = true;
            // A bare number takes the unit below the one before it, or minutes when it comes
            // first. "1h30" is 3600000 + 30 * 60000 = 5400000 ms; "3m30" is 210000 ms. After
            // seconds no smaller unit is left, so "30s5" is no length.
            unit = last == -1 ? Minutes : last == Hours ? Minutes : last == Minutes ? Seconds : UnknownUnit;
            if (unit == UnknownUnit)
                return {};
        }
        if (unit <= last)
            return {}; // each unit once, the largest first
        last = unit;
        ms += value * UnitMs[unit];
        SkipBlanks(text, at);
    }
    // The range is checked on the rounded double, before the cast: converting a double too large
    // for the integer type is undefined.
    const double rounded = std::round(ms);
    if (rounded > static_cast<double>(MaxTypedLengthMs))
        return {Reading::Refused, 0, "A length can be at most 596 hours."};
    if (rounded < 1)
        return {Reading::Refused, 0, "A length must be longer than nothing."};
    return {Reading::Read, static_cast<std::int64_t>(rounded), ""};
}

TypedTimeOfDay ReadTimeOfDay(std::string_view text, const TimeFormat& format)
{
    text = Trimmed(text);
    // Copied before the designator is cut off, so that a refusal quotes the text as it was typed.
    const std::string whole(text);
    const Designator designator = TakeDesignator(text, format);
    std::size_t at = 0;
    int hour = 0;
    int hourDigits = 0;
    // Up to three digits are read, just enough to see that there are more than two; hour therefore
    // stays below 1000.
    while (at < text.size() && IsDigit(text[at]) && hourDigits < 3) {
        hour = hour * 10 + (text[at++] - '0');
        ++hourDigits;
    }
    if (hourDigits == 0 || hourDigits > 2)
        return {};
    int minute = 0;
    if (at < text.size()) {
        const std::string separator = SeparatorOf(format.Pattern);
        std::size_t next = at;
        SkipBlanks(text, next);
        if (next >= text.size())
            return {};
        if (text.compare(next, separator.size(), separator) == 0)
            next += separator.size();
        else if (text[next] == ':')
            ++next;
        else
            return {};
        SkipBlanks(text, next);
        // Exactly two digits must end the text: "14:5" and "14:300" are not times, rather than
        // refused ones.
        if (next + 2 != text.size() || !IsDigit(text[next]) || !IsDigit(text[next + 1]))
            return {};
        minute = (text[next] - '0') * 10 + (text[next + 1] - '0');
    } else if (!designator.Found) {
        return {}; // a number alone is a length
    }
    const std::string refused = "There is no time " + whole + ".";
    if (minute > 59)
        return {Reading::Refused, 0, refused};
    if (designator.Found) {
        if (hour < 1 || hour > 12)
            return {Reading::Refused, 0, refused};
        // The remainder makes 12 the zero of its half day: 12 am gives 0, 12 pm gives 12, 2 pm
        // gives 14.
        hour = hour % 12 + (designator.Pm ? 12 : 0);
    } else if (hour > 23) {
        return {Reading::Refused, 0, refused};
    }
    return {Reading::Read, hour * 60 + minute, ""};
}

std::string StoredTimeOfDay(int minuteOfDay)
{
    // The hour wraps at 24, so 1440 is written "00:00"; 870 is written "14:30".
    return Padded(minuteOfDay / 60 % 24, 2) + ":" + Padded(minuteOfDay % 60, 2);
}

std::string FormatTimeOfDay(int minuteOfDay, const TimeFormat& format)
{
    const int hour = minuteOfDay / 60 % 24;
    const int minute = minuteOfDay % 60;
    const std::string_view pattern = format.Pattern;
    std::string text;
    // Works through the pattern one run of equal letters at a time, the run's length choosing the
    // width. With "h:mm tt" and the default designators, 870 becomes "2:30 PM" and 0 becomes
    // "12:00 AM".
    for (std::size_t at = 0; at < pattern.size();) {
        const char c = pattern[at];
        std::size_t run = 1;
        while (at + run < pattern.size() && pattern[at + run] == c)
            ++run;
        if (c == '\'') {
            // Quoted text is copied without being read as pattern letters; a quote that is never
            // closed runs to the end of the pattern.
            const std::size_t end = pattern.find('\'', at + 1);
            text += pattern.substr(at + 1, (end == std::string_view::npos ? pattern.size() : end) - at - 1);
            at = end == std::string_view::npos ? pattern.size() : end + 1;
            continue;
        }
        const int width = run >= 2 ? 2 : 1;
        if (c == 'H')
            text += Padded(hour, width);
        else if (c == 'h')
            text += Padded(hour % 12 == 0 ? 12 : hour % 12, width);
        else if (c == 'm')
            text += Padded(minute, width);
        else if (c == 't')
            text += run >= 2 ? (hour < 12 ? format.Am : format.Pm)
                             : (hour < 12 ? format.Am : format.Pm).substr(0, 1);
        else if (c == 's') {
            // A time of day has no seconds: they go with the separator before them.
            while (!text.empty() && !IsBlank(text.back()) && !IsDigit(text.back()) && !IsLetter(text.back()))
                text.pop_back();
        } else {
            text.append(run, c);
        }
        at += run;
    }
    // An empty designator, or seconds left out, can leave a blank at the end.
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return text;
}

QuickLine ReadQuickLine(std::string_view line, const TimeFormat& format)
{
    QuickLine quick;
    const std::vector<std::string_view> words = WordsOf(line);
    if (words.empty()) {
        quick.Reason = "Type a timer's name, a length such as 4 or 90s, or a time such as 14:30.";
        return quick;
    }
    // Going from the whole line towards its last word finds the longest end first. "Tea 1h 30"
    // fails as a whole, then "1h 30" reads as 5400000 ms and "Tea" is the name; starting from the
    // back would have taken "30" alone.
    for (std::size_t from = 0; from < words.size(); ++from) {
        const std::string end = Joined(words, from, words.size());
        const TypedLength length = ReadTypedLength(end);
        const TypedTimeOfDay time = ReadTimeOfDay(end, format);
        // Only an end that is neither moves the search on. A refused one stops it, so "Tea 25:00"
        // reports the impossible time instead of becoming a name.
        if (length.Result == Reading::NotOne && time.Result == Reading::NotOne)
            continue;
        quick.Name = Joined(words, 0, from);
        // The length comes first, so an end that reads both ways counts as a length; a refused
        // length still gives way to a time that reads.
        if (length.Result == Reading::Read) {
            quick.HasLength = true;
            quick.LengthMs = length.Ms;
        } else if (time.Result == Reading::Read) {
            quick.HasTime = true;
            quick.MinuteOfDay = time.MinuteOfDay;
        } else {
            quick.Reason = length.Result == Reading::Refused ? length.Reason : time.Reason;
        }
        return quick;
    }
    // No end was a length or a time, so the whole line is the name: "4 eggs" lands here, because
    // "eggs" is no unit.
    quick.Name = Joined(words, 0, words.size());
    return quick;
}

std::string NoTimerNamed(std::string_view name) { return "No timer is named " + std::string(name) + "."; }

} // namespace engine
