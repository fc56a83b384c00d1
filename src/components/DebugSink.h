// One process-wide channel for diagnostic traces. By default each trace goes to the debugger
// output (OutputDebugStringA); a test or a host program can put its own sink in its place.
#pragma once
#include <functional>
#include <string>

namespace dl {

using DebugSinkFunc = std::function<void(const char* text)>;

// Sends one trace, a single text without line end, to the current sink.
void DebugTrace(const std::string& text);

// Installs a sink and returns the one it replaces; an empty function brings back the default.
DebugSinkFunc SetDebugSink(DebugSinkFunc sink);

// Installs a sink for the lifetime of the object and puts the previous one back afterwards.
class ScopedDebugSink {
public:
    explicit ScopedDebugSink(DebugSinkFunc sink) : previous_(SetDebugSink(std::move(sink))) {}
    ~ScopedDebugSink() { SetDebugSink(std::move(previous_)); }
    ScopedDebugSink(const ScopedDebugSink&) = delete;
    ScopedDebugSink& operator=(const ScopedDebugSink&) = delete;

private:
    DebugSinkFunc previous_;
};

} // namespace dl
