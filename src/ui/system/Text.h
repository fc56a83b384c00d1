// The program's texts are bytes in the process code page: UTF-8 where Windows runs the program
// with the code page its manifest asks for, the system's own code page on an older Windows. These
// are the places where that difference matters.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

namespace ui {

// A text of the process code page as the system's wide text, and back.
std::wstring Widen(std::string_view text);
std::string Narrow(std::wstring_view text);

// The longest start of `text` that fits in a field of `maxBytes` bytes without splitting a
// character of the process code page: the shell would show half a character as garbage.
std::string CutToField(std::string_view text, std::size_t maxBytes);

// The system's comparison without regard to case, in every script.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

// A text of the program's own, written in UTF-8 in the source, in the process code page: a
// character the code page lacks becomes the system's nearest fit.
std::string OwnText(std::string_view utf8);

} // namespace ui
