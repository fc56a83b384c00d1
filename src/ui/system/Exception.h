// The base of every error our own layer raises. The program entry and the window procedures
// catch it and show its message in the application's standard error box, so the message is
// written for the user.
#pragma once
#include <stdexcept>
#include <string>

namespace ui {

class Exception : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // Fills the one "%s" of a message pattern (the registry errors name the value this way).
    // Plain substitution, not printf, so a name holding '%' cannot upset the formatting.
    static std::string Format(const std::string& pattern, const std::string& arg)
    {
        std::string text = pattern;
        auto at = text.find("%s");
        if (at != std::string::npos)
            text.replace(at, 2, arg);
        return text;
    }
};

} // namespace ui
