// The countdown driven from the command line: why a command cannot be carried out, carrying out
// one or a batch, and the status a second start writes.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CommandLine.h"
#include "engine/Countdown.h"
#include "engine/DingletView.h"
#include "engine/SettingsStore.h"
#include "engine/TimerTable.h"

namespace engine {

class Commands {
public:
    Commands(Countdown& countdown, TimerTable& table, SettingsStore& store, DingletView& view);
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    // Why a command cannot be carried out now, the words the caption shows; empty when it can.
    // The one check behind both the refusal and a second start's exit code.
    std::string CommandRefusal(const CommandRequest& request);
    // Carries out a countdown command (start, cancel, pause, resume, each also of one timer by
    // name, stop of one timer, toggle) or
    // presses the alert window's Snooze or Close. Returns why nothing was done, or an empty text
    // when it was; other commands are the window's.
    std::string RunCommand(const CommandRequest& request);
    // The window's part of a batch: shows the window (/show) or quits (/quit). False when the
    // batch ends there, as a quit that ends the program ends it.
    using WindowCommand = std::function<bool(const CommandRequest&)>;
    // Carries out one command line's switches in order and stops at the first one refused,
    // whose reason it returns (empty when every one was carried out): that is the answer a
    // second start exits with. /tray, taken before the window was made, is passed over.
    std::string RunBatch(const std::vector<CommandRequest>& batch, const WindowCommand& window);
    // What /status writes, one "field=value" line each: the state, and while a countdown runs
    // the next timer's name, the whole minutes left as the caption counts them and the local time
    // it is due (while paused, the time it would be due when resumed now).
    std::vector<std::string> StatusLines();
    // Starts what a quick line asks for ("tea", "tea 4", "4", "meeting 14:30"), as /start with
    // the line's words does; a line that is a timer's whole name starts that timer, whatever else
    // it might read as. Returns why nothing was started, or an empty text.
    std::string StartFromLine(std::string_view line);

private:
    // Why a command that names a timer cannot be carried out; empty when it can.
    std::string TimerRefusal(const CommandRequest& request);
    // /status while a timer runs on its own: the overall lines, then a block for each timer.
    std::vector<std::string> TimerStatusLines() const;
    // Why a start by a line that is no timer's whole name cannot be carried out.
    std::string LineRefusal(const std::string& line);
    // Starts what such a line asks for, once LineRefusal has let it: the timer it names on its
    // own, for its length or until its time of day, this once; a name the list does not hold,
    // or none, a one-off of that length or until that time.
    void StartLine(const std::string& line);
    // What a one-off started without a name is called in the caption, the tip and its alert.
    static constexpr const char* OneOffName = "Timer";
    // From now until the next time the local clock reads a minute of the day.
    std::int64_t MsUntil(int minuteOfDay) const;

    Countdown& countdown_;
    TimerTable& table_;
    SettingsBag& SavedSettings; // the store's
    DingletView& view_;
};

} // namespace engine
