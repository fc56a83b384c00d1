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

std::string DingletEngine::TimerRefusal(const CommandRequest& request)
{
    const int n = FindTimerByName(request.Name);
    if (n < 0)
        return "No timer is named " + request.Name + ".";
    const TimerRun state = TimerState(n);
    switch (request.Kind) {
    case Command::Start:
        if (running_ && !LivesAllowed())
            return "A countdown is already running.";
        return Timer(n).Minutes == 0 ? "Timer " + request.Name + " has no length." : "";
    case Command::Pause:
        if (!LivesAllowed())
            return "The countdown cannot be paused.";
        return state == TimerRun::Running ? ""
               : state == TimerRun::Paused ? "Timer " + request.Name + " is already paused."
                                           : "Timer " + request.Name + " is not running.";
    case Command::Resume:
        return state == TimerRun::Paused && LivesAllowed() ? "" : "Timer " + request.Name + " is not paused.";
    case Command::Stop:
        return state != TimerRun::Stopped && LivesAllowed() ? "" : "Timer " + request.Name + " is not running.";
    default:
        return "";
    }
}

std::string DingletEngine::CommandRefusal(const CommandRequest& request)
{
    // A toggle is whichever of the three its state calls for, refused for the same reasons.
    Command kind = request.Kind;
    if (kind == Command::Toggle)
        kind = !running_ ? Command::Start : Paused() ? Command::Resume : Command::Pause;
    if (request.Kind != Command::Toggle && !request.Name.empty())
        return TimerRefusal(request);
    switch (kind) {
    case Command::Start:
        if (running_)
            return "A countdown is already running.";
        for (int n = 0; n < TimerCount(); ++n)
            if (Timer(n).Active)
                return "";
        return "No active timer to start.";
    case Command::Cancel:
        return running_ ? "" : "No countdown is running.";
    case Command::Pause:
        if (!running_)
            return "No countdown is running.";
        if (Paused())
            return "The countdown is already paused.";
        return CanPause() ? "" : "The countdown cannot be paused.";
    case Command::Resume:
        return CanResume() ? "" : "No countdown is paused.";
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
        else if (LivesAllowed())
            StartOnItsOwn(FindTimerByName(request.Name));
        else
            StartTimer(FindTimerByName(request.Name));
        return "";
    case Command::Toggle:
        if (!running_)
            StartButtonClick();
        else if (Paused())
            ResumeCountdown();
        else
            PauseCountdown();
        return "";
    case Command::Cancel: CancelButtonClick(); return "";
    case Command::Pause:
        if (!request.Name.empty())
            return PauseTimer(FindTimerByName(request.Name)) ? "" : "Timer " + request.Name + " is not running.";
        return PauseCountdown() ? "" : "The countdown cannot be paused.";
    case Command::Resume:
        if (!request.Name.empty())
            ResumeTimer(FindTimerByName(request.Name));
        else
            ResumeCountdown();
        return "";
    case Command::Stop: StopTimer(FindTimerByName(request.Name)); return "";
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

std::vector<std::string> DingletEngine::StatusLines()
{
    if (!running_)
        return {"state=idle"};
    if (!lives_.Empty())
        return TimerStatusLines();
    if (nextTimer_ == -1)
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

std::vector<std::string> DingletEngine::TimerStatusLines() const
{
    // The overall state and the next due as always, then one block for each timer that runs.
    const std::vector<RunningTimer> timers = RunningTimers();
    const auto due = [&](const RunningTimer& t) {
        return "due=" + clock_->LocalHourMinute(Clock::FloorSeconds(clock_->WallMs() + t.LeftMs));
    };
    const auto state = [](const RunningTimer& t) { return t.State == TimerRun::Paused ? "paused" : "running"; };
    std::vector<std::string> lines = {Paused() ? "state=paused" : "state=running"};
    if (timers.empty())
        return lines;
    lines.push_back("next=" + timers.front().Name);
    lines.push_back("left=" + std::to_string(timers.front().MinutesLeft));
    lines.push_back(due(timers.front()));
    for (const RunningTimer& t : timers) {
        lines.push_back("timer=" + t.Name);
        lines.push_back(std::string("state=") + state(t));
        lines.push_back("left=" + std::to_string(t.MinutesLeft));
        lines.push_back(due(t));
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
