// The countdown driven from the command line, and the snooze's replay of the last alarm.
#include "engine/DingletEngine.h"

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

std::string DingletEngine::RunCommand(const CommandRequest& request)
{
    switch (request.Kind) {
    case Command::Start:
        if (running_)
            return "A countdown is already running.";
        if (request.Name.empty()) {
            StartButtonClick();
            return running_ ? "" : "No active timer to start.";
        }
        if (const int n = FindTimerByName(request.Name); n < 0)
            return "No timer is named " + request.Name + ".";
        else if (!StartTimer(n))
            return "Timer " + request.Name + " has no length.";
        return "";
    case Command::Cancel:
        if (!running_)
            return "No countdown is running.";
        CancelButtonClick();
        return "";
    case Command::Pause:
        if (!running_)
            return "No countdown is running.";
        if (paused_)
            return "The countdown is already paused.";
        return PauseCountdown() ? "" : "The countdown cannot be paused.";
    case Command::Resume:
        return ResumeCountdown() ? "" : "No countdown is paused.";
    default:
        return "";
    }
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
