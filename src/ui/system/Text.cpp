/*
 * Converts texts between the process code page, UTF-8 and wide text. Widen, SameTextIgnoringCase
 * and OwnText rely on WidenFrom, which measures first and then converts. CutToField stays with the
 * bytes and picks its way of measuring a character by the code page.
 */
#include "ui/system/Text.h"

#include <algorithm>

#include "engine/Utf8.h"

namespace ui {

namespace {

std::size_t CodePageCharacterSize(std::string_view rest)
{
    if (rest.empty())
        return 0;
    // A lead byte with nothing after it counts as one byte, so the size never passes the end of
    // rest.
    return IsDBCSLeadByte(static_cast<BYTE>(rest[0])) && rest.size() > 1 ? 2 : 1;
}

std::wstring WidenFrom(UINT codePage, std::string_view text)
{
    if (text.empty())
        return {};
    // The length is passed in, so the text needs no closing NUL and the result counts none.
    const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

} // namespace

std::wstring Widen(std::string_view text) { return WidenFrom(CP_ACP, text); }

std::string Narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length, nullptr,
                        nullptr);
    return narrow;
}

std::string CutToField(std::string_view text, std::size_t maxBytes)
{
    const engine::CharacterSize size = GetACP() == CP_UTF8 ? engine::Utf8CharacterSize : CodePageCharacterSize;
    return std::string(engine::CutAtCharacter(text, maxBytes, size));
}

bool SameTextIgnoringCase(std::string_view a, std::string_view b)
{
    const std::wstring wideA = Widen(a), wideB = Widen(b);
    // The invariant locale makes the answer the same for every user: "I" equals "i" under Turkish
    // settings too.
    return CompareStringEx(LOCALE_NAME_INVARIANT, NORM_IGNORECASE | SORT_STRINGSORT, wideA.data(),
                           static_cast<int>(wideA.size()), wideB.data(), static_cast<int>(wideB.size()), nullptr,
                           nullptr, 0) == CSTR_EQUAL;
}

std::string OwnText(std::string_view utf8)
{
    // Nearly every caption is ASCII, the same in every code page: no conversion at start-up.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || GetACP() == CP_UTF8)
        return std::string(utf8);
    // With code page 1252, "é" goes from the bytes C3 A9 to the single byte E9.
    return Narrow(WidenFrom(CP_UTF8, utf8));
}

} // namespace ui
