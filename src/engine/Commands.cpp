// The countdown driven from the command line.
#include "engine/Commands.h"

#include <algorithm>

namespace engine {

Commands::Commands(Countdown& countdown, TimerTable& table, SettingsStore& store, DingletView& view)
    : countdown_(countdown), table_(table), SavedSettings(store.SavedSettings), view_(view)
{
}

std::string Commands::TimerRefusal(const CommandRequest& request)
{
    const int n = table_.FindTimerByName(request.Name);
    if (n < 0)
        return request.Kind == Command::Start ? LineRefusal(request.Name) : NoTimerNamed(request.Name);
    using Run = Countdown::TimerRun;
    const Run state = countdown_.TimerState(n);
    const bool lives = countdown_.LivesAllowed();
    switch (request.Kind) {
    case Command::Start:
        if (countdown_.Running() && !lives)
            return "A countdown is already running.";
        return !table_.Timer(n).Schedulable() || (table_.Timer(n).Minutes == 0 && !lives)
                   ? "Timer " + request.Name + " has no length."
                   : "";
    case Command::Pause:
        if (!lives)
            return "The countdown cannot be paused.";
        return state == Run::Running  ? ""
               : state == Run::Paused ? "Timer " + request.Name + " is already paused."
                                      : "Timer " + request.Name + " is not running.";
    case Command::Resume:
        return state == Run::Paused && lives ? "" : "Timer " + request.Name + " is not paused.";
    case Command::Stop:
        return state != Run::Stopped && lives ? "" : "Timer " + request.Name + " is not running.";
    default:
        return "";
    }
}

std::string Commands::CommandRefusal(const CommandRequest& request)
{
    // A toggle is whichever of the three its state calls for, refused for the same reasons.
    Command kind = request.Kind;
    if (kind == Command::Toggle)
        kind = !countdown_.Running() ? Command::Start : countdown_.Paused() ? Command::Resume : Command::Pause;
    if (request.Kind != Command::Toggle && !request.Name.empty())
        return TimerRefusal(request);
    switch (kind) {
    case Command::Start:
        if (countdown_.Running())
            return "A countdown is already running.";
        for (int n = 0; n < table_.TimerCount(); ++n)
            if (table_.Timer(n).Active)
                return "";
        return "No active timer to start.";
    case Command::Cancel:
        return countdown_.Running() ? "" : "No countdown is running.";
    case Command::Pause:
        if (!countdown_.Running())
            return "No countdown is running.";
        if (countdown_.Paused())
            return "The countdown is already paused.";
        return countdown_.CanPause() ? "" : "The countdown cannot be paused.";
    case Command::Resume:
        return countdown_.CanResume() ? "" : "No countdown is paused.";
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
        else if (const int n = table_.FindTimerByName(request.Name); n < 0)
            StartLine(request.Name);
        else if (countdown_.LivesAllowed() && table_.Timer(n).AtMinute >= 0)
            countdown_.StartOnItsOwn(n, MsUntil(table_.Timer(n).AtMinute));
        else if (countdown_.LivesAllowed())
            countdown_.StartOnItsOwn(n);
        else
            countdown_.StartTimer(n);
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
    case Command::Pause:
        if (!request.Name.empty())
            return countdown_.PauseTimer(table_.FindTimerByName(request.Name)) ? ""
                                                                              : "Timer " + request.Name + " is not running.";
        return countdown_.PauseCountdown() ? "" : "The countdown cannot be paused.";
    case Command::Resume:
        if (!request.Name.empty())
            countdown_.ResumeTimer(table_.FindTimerByName(request.Name));
        else
            countdown_.ResumeCountdown();
        return "";
    case Command::Stop: countdown_.StopTimer(table_.FindTimerByName(request.Name)); return "";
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
    // A length or a time of this start alone: the timer lives on its own by the clock, and one
    // the list does not hold (no name, or a name of none) is a one-off.
    if (!countdown_.LivesAllowed())
        return countdown_.Running() ? "A countdown is already running." : "The countdown has no clock.";
    return "";
}

std::int64_t Commands::MsUntil(int minuteOfDay) const
{
    const Clock& clock = *countdown_.GetClock();
    const std::int64_t now = clock.WallMs();
    return NextTimeOfDay(now, minuteOfDay, clock) - now;
}

void Commands::StartLine(const std::string& line)
{
    const QuickLine quick = ReadQuickLine(line, table_.UserTimeFormat());
    const int n = table_.FindTimerByName(quick.Name);
    const std::int64_t lengthMs = quick.HasLength ? quick.LengthMs : MsUntil(quick.MinuteOfDay);
    if (n >= 0)
        countdown_.StartOnItsOwn(n, lengthMs);
    else
        countdown_.StartOneOff(quick.Name.empty() ? OneOffName : quick.Name, lengthMs);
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

std::vector<std::string> Commands::TimerStatusLines() const
{
    // The overall state and the next due as always, then one block for each timer that runs.
    const std::vector<Countdown::RunningTimer> timers = countdown_.RunningTimers();
    const Clock* clock = countdown_.GetClock();
    const auto due = [&](const Countdown::RunningTimer& t) {
        return "due=" + clock->LocalHourMinute(Clock::FloorSeconds(clock->WallMs() + t.LeftMs));
    };
    const auto state = [](const Countdown::RunningTimer& t) {
        return t.State == Countdown::TimerRun::Paused ? "paused" : "running";
    };
    std::vector<std::string> lines = {countdown_.Paused() ? "state=paused" : "state=running"};
    if (timers.empty())
        return lines;
    lines.push_back("next=" + timers.front().Name);
    lines.push_back("left=" + std::to_string(timers.front().MinutesLeft));
    lines.push_back(due(timers.front()));
    for (const Countdown::RunningTimer& t : timers) {
        lines.push_back("timer=" + t.Name);
        lines.push_back(std::string("state=") + state(t));
        lines.push_back("left=" + std::to_string(t.MinutesLeft));
        lines.push_back(due(t));
    }
    return lines;
}

std::vector<std::string> Commands::StatusLines()
{
    if (!countdown_.Running())
        return {"state=idle"};
    // Own lives are kept only with a clock, so their due times can always be told.
    if (!countdown_.Lives().Empty())
        return TimerStatusLines();
    if (countdown_.NextTimer() == -1)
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
