// Texts as the program holds them: bytes in the process code page, which is UTF-8 wherever
// Windows offers it. A field of fixed size must never end inside a character, and names typed in
// any script must match without regard to case.
#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// How many bytes the character at the start of `rest` takes; at least 1 for any text that is not
// empty, so a walk over it always moves on.
using CharacterSize = std::size_t (*)(std::string_view rest);

// UTF-8: a lead byte and the continuation bytes it announces. A byte that starts no well-formed
// sequence, or a sequence cut short, counts as one character of its own.
std::size_t Utf8CharacterSize(std::string_view rest);

// The longest start of `text` of at most `maxBytes` bytes that ends where a character ends.
std::string_view CutAtCharacter(std::string_view text, std::size_t maxBytes, CharacterSize size);

// Two UTF-8 texts that are the same once their case is folded, in every script: a final sigma
// is a sigma, the German sharp s is "ss". Bytes that are not UTF-8 match only the same bytes.
bool SameTextIgnoringCase(std::string_view a, std::string_view b);

} // namespace engine
