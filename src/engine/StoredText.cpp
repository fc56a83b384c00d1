#include "engine/StoredText.h"

namespace engine {

namespace {

constexpr std::string_view PropertyNamePair = "PropertyName";
constexpr std::string_view ValuePair = "Value";

// Blanks and control characters separate strings; the NUL byte is not one of them, so a
// value holding it survives a round trip inside the program.
bool IsSeparatorBlank(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x01 && u <= 0x20;
}

bool NeedsQuotes(std::string_view s)
{
    for (char c : s)
        if (IsSeparatorBlank(c) || c == '"' || c == ',')
            return true;
    return false;
}

void AppendQuoted(std::string& out, std::string_view s)
{
    out += '"';
    for (char c : s) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

void SkipBlanks(std::string_view text, std::size_t& i)
{
    while (i < text.size() && IsSeparatorBlank(text[i]))
        ++i;
}

// Reads from the opening quote at text[i] to its closing quote, undoubling doubled quotes. A
// quote that is never closed takes the rest of the text.
std::string ReadQuoted(std::string_view text, std::size_t& i)
{
    std::string s;
    ++i;
    while (i < text.size()) {
        if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
                s += '"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        s += text[i++];
    }
    return s;
}

std::string ReadPlain(std::string_view text, std::size_t& i)
{
    const std::size_t start = i;
    while (i < text.size() && text[i] != ',' && !IsSeparatorBlank(text[i]))
        ++i;
    return std::string(text.substr(start, i - start));
}

} // namespace

std::string EncodeCommaText(const std::vector<std::string>& strings)
{
    // A lone empty string must still read back as one string, so it is written as a quoted pair.
    if (strings.size() == 1 && strings.front().empty())
        return "\"\"";
    std::string out;
    for (std::size_t n = 0; n < strings.size(); ++n) {
        if (n > 0)
            out += ',';
        if (NeedsQuotes(strings[n]))
            AppendQuoted(out, strings[n]);
        else
            out += strings[n];
    }
    return out;
}

std::vector<std::string> DecodeCommaText(std::string_view text)
{
    std::vector<std::string> strings;
    std::size_t i = 0;
    SkipBlanks(text, i);
    while (i < text.size()) {
        strings.push_back(text[i] == '"' ? ReadQuoted(text, i) : ReadPlain(text, i));
        SkipBlanks(text, i);
        if (i < text.size() && text[i] == ',') {
            ++i;
            SkipBlanks(text, i);
        }
    }
    return strings;
}

std::string EncodeElement(const DynProperty& property)
{
    std::string pairs = EncodeCommaText({std::string(PropertyNamePair) + "=" + property.PropertyName,
                                         std::string(ValuePair) + "=" + property.Value});
    return "<" + pairs + ">";
}

DynProperty DecodeElement(std::string_view element)
{
    // The writer always frames an element with "<" and ">", so the reader drops the first and
    // last characters without looking at them.
    const std::string_view inner = element.size() >= 2 ? element.substr(1, element.size() - 2)
                                                       : std::string_view();
    DynProperty property;
    bool haveName = false;
    bool haveValue = false;
    for (const std::string& pair : DecodeCommaText(inner)) {
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string_view name = std::string_view(pair).substr(0, eq);
        std::string value = pair.substr(eq + 1);
        if (!haveName && SameSettingName(name, PropertyNamePair)) {
            property.PropertyName = std::move(value);
            haveName = true;
        } else if (!haveValue && SameSettingName(name, ValuePair)) {
            property.Value = std::move(value);
            haveValue = true;
        }
    }
    return property;
}

std::string EncodeSettings(const SettingsBag& bag)
{
    std::vector<std::string> elements;
    elements.reserve(bag.Size());
    for (const DynProperty& p : bag.DynProperties())
        elements.push_back(EncodeElement(p));
    return EncodeCommaText(elements);
}

void DecodeSettings(std::string_view text, SettingsBag& bag)
{
    std::vector<std::string> elements = DecodeCommaText(text);
    bag.Clear();
    for (const std::string& element : elements) {
        DynProperty p = DecodeElement(element);
        bag.Append(std::move(p.PropertyName), std::move(p.Value));
    }
}

} // namespace engine
