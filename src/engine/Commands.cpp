// The countdown driven from the command line, and the snooze's replay of the last alarm.
#include "engine/DingletEngine.h"

#include <algorithm>

namespace engine {

int DingletEngine::FindTimerByName(std::string_view name)
{
    const std::string wanted(name);
    for (int n = 0; n < TimerCount(); ++n)
        if (view_.NamesMatch(SavedSettings.GetSettingString(TimerKey(keys::NameStem, n), ""), wanted))
            return n;
    return -1;
}

bool DingletEngine::StartTimer(int n)
{
    if (running_ || n < 0 || n >= TimerCount() || Timer(n).Minutes == 0)
        return false;
    StartCountdown(n);
    return running_;
}

std::string DingletEngine::CommandRefusal(const CommandRequest& request)
{
    // A toggle is whichever of the three its state calls for, refused for the same reasons.
    Command kind = request.Kind;
    if (kind == Command::Toggle)
        kind = !running_ ? Command::Start : paused_ ? Command::Resume : Command::Pause;
    switch (kind) {
    case Command::Start:
        if (running_)
            return "A countdown is already running.";
        if (request.Kind == Command::Toggle || request.Name.empty()) {
            for (int n = 0; n < TimerCount(); ++n)
                if (InCountdown(n, -1))
                    return "";
            return "No active timer to start.";
        }
        if (const int n = FindTimerByName(request.Name); n >= 0)
            return Timer(n).Minutes == 0 ? "Timer " + request.Name + " has no length." : "";
        return LineRefusal(request.Name);
    case Command::Cancel:
        return running_ ? "" : "No countdown is running.";
    case Command::Pause:
        if (!running_)
            return "No countdown is running.";
        if (paused_)
            return "The countdown is already paused.";
        return CanPause() ? "" : "The countdown cannot be paused.";
    case Command::Resume:
        return running_ && paused_ ? "" : "No countdown is paused.";
    case Command::Snooze:
    case Command::Dismiss:
        return view_.AlertShown() ? "" : "The alert window is not shown.";
    default:
        return "";
    }
}

std::string DingletEngine::RunCommand(const CommandRequest& request)
{
    if (std::string why = CommandRefusal(request); !why.empty())
        return why;
    switch (request.Kind) {
    case Command::Start:
        if (request.Name.empty())
            StartButtonClick();
        else
            StartTimer(FindTimerByName(request.Name));
        return "";
    case Command::Toggle:
        if (!running_)
            StartButtonClick();
        else if (paused_)
            ResumeCountdown();
        else
            PauseCountdown();
        return "";
    case Command::Cancel: CancelButtonClick(); return "";
    case Command::Pause: return PauseCountdown() ? "" : "The countdown cannot be paused.";
    case Command::Resume: ResumeCountdown(); return "";
    case Command::Snooze: view_.PressAlertSnooze(); return "";
    case Command::Dismiss: view_.PressAlertClose(); return "";
    default: return "";
    }
}

std::string DingletEngine::RunBatch(const std::vector<CommandRequest>& batch, const WindowCommand& window)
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

std::string DingletEngine::LineRefusal(const std::string& line)
{
    const QuickLine quick = ReadQuickLine(line, timeFormat_);
    if (!quick.Read())
        return quick.Reason;
    // A name alone that names no timer is refused in the words it always was.
    if (!quick.HasLength && !quick.HasTime)
        return NoTimerNamed(line);
    if (!quick.Name.empty() && FindTimerByName(quick.Name) < 0)
        return NoTimerNamed(quick.Name);
    return "A timer of its own length or time cannot be started yet.";
}

std::string DingletEngine::StartFromLine(std::string_view line)
{
    // Blanks alone would read as the countdown's own start.
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return ReadQuickLine(line, timeFormat_).Reason;
    const std::size_t last = line.find_last_not_of(" \t");
    return RunCommand({Command::Start, std::string(line.substr(first, last + 1 - first))});
}

std::vector<std::string> DingletEngine::StatusLines()
{
    if (!running_ || nextTimer_ == -1)
        return {"state=idle"};
    const TimerStructure& timer = Timer(nextTimer_);
    const std::uint32_t left = timer.NextDue > elapsedMinutes_ ? timer.NextDue - elapsedMinutes_ : 0;
    std::vector<std::string> lines = {
        paused_ ? "state=paused" : "state=running",
        "next=" + SavedSettings.GetSettingString(TimerKey(keys::NameStem, nextTimer_), ""),
        "left=" + std::to_string(left),
    };
    if (clock_) {
        // The minute under way ends when its rest has gone; the others follow it whole.
        const std::int64_t restOfMinute =
            paused_ ? pausedLeftMs_ : std::max<std::int64_t>(minuteStartMs_ + minuteMs_ - NowMs(), 0);
        const std::int64_t toDue = left == 0 ? 0 : restOfMinute + std::int64_t{left - 1} * minuteMs_;
        lines.push_back("due=" + clock_->LocalHourMinute(Clock::FloorSeconds(clock_->WallMs() + toDue)));
    }
    return lines;
}

void DingletEngine::ShowStatus()
{
    if (!running_) {
        view_.SetCaption(IdleCaption);
        view_.SetTrayHint(StoppedHint);
        return;
    }
    const std::string status = StatusText();
    view_.SetCaption(status);
    view_.SetTrayHint(status);
}

void DingletEngine::ReplayLastFired()
{
    // A timer deleted since it fired has nothing left to replay.
    if (lastFired_ >= 0 && lastFired_ < TimerCount())
        FireTimer(lastFired_);
}

} // namespace engine
