// Feeds arbitrary bytes to the reader of a countdown's stored state, which meets whatever the
// registry holds after a crash. Beyond not crashing, a text that reads must be exactly what the
// writer writes for the state it gives, and that state must keep to the limits the reader
// promises.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/CountdownState.h"
#include "engine/DingletEngine.h"

namespace {

// The wall clock the fuzzer reads at: the seeds were saved shortly before.
constexpr std::int64_t Now = 1797429800;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<engine::CountdownState> state = engine::ReadCountdownState(text, Now);
    if (!state)
        return 0;
    Check(engine::WriteCountdownState(*state) == text);
    Check(state->StartedWallSeconds <= state->SavedWallSeconds && state->SavedWallSeconds <= Now);
    Check(Now - state->SavedWallSeconds <= engine::CountdownStateMaxAgeSeconds);
    Check(state->MinuteMs != 0);
    Check(!state->NextDue.empty() &&
          state->NextDue.size() <= static_cast<std::size_t>(engine::DingletEngine::MaxLoadedTimers));
    return 0;
}
