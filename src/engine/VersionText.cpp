#include "engine/VersionText.h"

namespace engine {

std::string TrimControlAndBlank(const std::string& text)
{
    auto isSpace = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(text[first]))
        ++first;
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string VersionMajor(const std::string& version)
{
    const auto dot = version.find('.');
    return dot == std::string::npos ? std::string() : version.substr(0, dot);
}

std::string VersionToken(const std::string& version, std::size_t index)
{
    std::size_t pos = 0;
    std::size_t seen = 0;
    while (pos < version.size()) {
        while (pos < version.size() && version[pos] == '.')
            ++pos;
        if (pos == version.size())
            break;
        const auto end = version.find('.', pos);
        const auto stop = end == std::string::npos ? version.size() : end;
        if (seen++ == index)
            return version.substr(pos, stop - pos);
        pos = stop;
    }
    return std::string();
}

} // namespace engine
