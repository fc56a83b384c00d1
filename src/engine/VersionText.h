// Splitting of a version text such as "1.0.0.3" into its parts, kept free of Windows so that
// every odd form ("7", ".5.6", "1..2") is tested natively.
#pragma once
#include <string>

namespace engine {

// Characters 0..32 removed from both ends.
std::string TrimControlAndBlank(const std::string& text);

// The text before the first '.'; empty when there is none (also when the text starts with one).
std::string VersionMajor(const std::string& version);

// The index-th token (0-based) when the text is cut at dots; runs of dots count as one cut and
// dots at either end make no token. Empty when there are not that many tokens.
std::string VersionToken(const std::string& version, std::size_t index);

} // namespace engine
