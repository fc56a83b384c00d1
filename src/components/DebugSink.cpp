#include "components/DebugSink.h"

#include <windows.h>

#include <mutex>

namespace dl {
namespace {

std::mutex& SinkMutex()
{
    static std::mutex m;
    return m;
}

DebugSinkFunc& CurrentSink()
{
    static DebugSinkFunc sink;
    return sink;
}

} // namespace

void DebugTrace(const std::string& text)
{
    DebugSinkFunc sink;
    {
        // Copied out so that a sink may itself trace or swap the sink without deadlocking.
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = CurrentSink();
    }
    if (sink)
        sink(text.c_str());
    else
        OutputDebugStringA(text.c_str());
}

DebugSinkFunc SetDebugSink(DebugSinkFunc sink)
{
    std::lock_guard<std::mutex> lock(SinkMutex());
    DebugSinkFunc previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

} // namespace dl
