// The countdown driven from the command line.
#include "engine/Commands.h"

#include <algorithm>

namespace engine {

Commands::Commands(Countdown& countdown, TimerTable& table, SettingsStore& store, DingletView& view)
    : countdown_(countdown), table_(table), SavedSettings(store.SavedSettings), view_(view)
{
}

std::string Commands::CommandRefusal(const CommandRequest& request)
{
    // A toggle is whichever of the three its state calls for, refused for the same reasons.
    Command kind = request.Kind;
    if (kind == Command::Toggle)
        kind = !countdown_.Running() ? Command::Start : countdown_.Paused() ? Command::Resume : Command::Pause;
    switch (kind) {
    case Command::Start:
        if (countdown_.Running())
            return "A countdown is already running.";
        if (request.Kind == Command::Toggle || request.Name.empty()) {
            for (int n = 0; n < table_.TimerCount(); ++n)
                if (countdown_.InCountdown(n, -1))
                    return "";
            return "No active timer to start.";
        }
        if (const int n = table_.FindTimerByName(request.Name); n >= 0)
            return !table_.Timer(n).Schedulable() ? "Timer " + request.Name + " has no length." : "";
        return LineRefusal(request.Name);
    case Command::Cancel:
        return countdown_.Running() ? "" : "No countdown is running.";
    case Command::Pause:
        if (!countdown_.Running())
            return "No countdown is running.";
        if (countdown_.Paused())
            return "The countdown is already paused.";
        return countdown_.CanPause() ? "" : "The countdown cannot be paused.";
    case Command::Resume:
        return countdown_.Running() && countdown_.Paused() ? "" : "No countdown is paused.";
    case Command::Snooze:
    case Command::Dismiss:
        return view_.AlertShown() ? "" : "The alert window is not shown.";
    default:
        return "";
    }
}

std::string Commands::RunCommand(const CommandRequest& request)
{
    if (std::string why = CommandRefusal(request); !why.empty())
        return why;
    switch (request.Kind) {
    case Command::Start:
        if (request.Name.empty())
            countdown_.StartButtonClick();
        else
            countdown_.StartTimer(table_.FindTimerByName(request.Name));
        return "";
    case Command::Toggle:
        if (!countdown_.Running())
            countdown_.StartButtonClick();
        else if (countdown_.Paused())
            countdown_.ResumeCountdown();
        else
            countdown_.PauseCountdown();
        return "";
    case Command::Cancel: countdown_.CancelButtonClick(); return "";
    case Command::Pause: return countdown_.PauseCountdown() ? "" : "The countdown cannot be paused.";
    case Command::Resume: countdown_.ResumeCountdown(); return "";
    case Command::Snooze: view_.PressAlertSnooze(); return "";
    case Command::Dismiss: view_.PressAlertClose(); return "";
    default: return "";
    }
}

std::string Commands::LineRefusal(const std::string& line)
{
    const QuickLine quick = ReadQuickLine(line, table_.UserTimeFormat());
    if (!quick.Read())
        return quick.Reason;
    // A name alone that names no timer is refused in the words it always was.
    if (!quick.HasLength && !quick.HasTime)
        return NoTimerNamed(line);
    if (!quick.Name.empty() && table_.FindTimerByName(quick.Name) < 0)
        return NoTimerNamed(quick.Name);
    return "A timer of its own length or time cannot be started yet.";
}

std::string Commands::StartFromLine(std::string_view line)
{
    // Blanks alone would read as the countdown's own start.
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return ReadQuickLine(line, table_.UserTimeFormat()).Reason;
    const std::size_t last = line.find_last_not_of(" \t");
    return RunCommand({Command::Start, std::string(line.substr(first, last + 1 - first))});
}

std::string Commands::RunBatch(const std::vector<CommandRequest>& batch, const WindowCommand& window)
{
    for (const CommandRequest& request : batch) {
        if (FirstStartOnly(request.Kind))
            continue;
        if (CarriedOutByWindow(request.Kind)) {
            if (!window(request))
                return "";
        } else if (std::string why = RunCommand(request); !why.empty()) {
            return why;
        }
    }
    return "";
}

std::vector<std::string> Commands::StatusLines()
{
    if (!countdown_.Running() || countdown_.NextTimer() == -1)
        return {"state=idle"};
    const TimerStructure& timer = table_.Timer(countdown_.NextTimer());
    const std::uint32_t left = timer.NextDue > countdown_.ElapsedMinutes() ? timer.NextDue - countdown_.ElapsedMinutes() : 0;
    std::vector<std::string> lines = {
        countdown_.Paused() ? "state=paused" : "state=running",
        "next=" + SavedSettings.GetSettingString(TimerKey(keys::NameStem, countdown_.NextTimer()), ""),
        "left=" + std::to_string(left),
    };
    if (const Clock* clock = countdown_.GetClock()) {
        // The minute under way ends when its rest has gone; the others follow it whole.
        const std::int64_t restOfMinute = countdown_.RestOfMinuteMs();
        const std::int64_t toDue =
            left == 0 ? 0 : restOfMinute + std::int64_t{left - 1} * countdown_.GetMinuteMs();
        lines.push_back("due=" + clock->LocalHourMinute(Clock::FloorSeconds(clock->WallMs() + toDue)));
    }
    return lines;
}

} // namespace engine
