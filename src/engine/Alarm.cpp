// The alarm that is hard to miss: a fired timer's sound repeated until the alert is seen, and the
// countdown's progress on the taskbar button.
#include <algorithm>

#include "engine/Countdown.h"

namespace engine {

std::string Countdown::RingingLine(const std::string& name, const std::string& sound)
{
    if (!name.empty())
        return name;
    const std::size_t folder = sound.find_last_of("\\/:");
    std::string file = folder == std::string::npos ? sound : sound.substr(folder + 1);
    return file.empty() ? "Timer" : file;
}

void Countdown::StartRepeat(const std::string& sound)
{
    // The limit counts from the first ring the user has not seen: a re-occurring timer firing
    // again, or another one, changes what is heard, never how long. Once it is over, a firing
    // plays once until the alert is seen.
    if (!ringing_) {
        ringing_ = true;
        repeatStartMs_ = NowMs();
        repeatGaps_ = 0;
    } else if (RepeatTimeOver()) {
        StopRepeat();
        return;
    }
    repeatSound_ = sound;
    services_.ArmSoundRepeat(RepeatGapMs);
}

bool Countdown::RepeatTimeOver() const
{
    // Measured by the clock, which goes on while the sounds play; without one, by the gaps alone.
    const std::int64_t mostMs = static_cast<std::int64_t>(RepeatMostMinutes) * minuteMs_;
    const std::int64_t goneMs =
        clock_ ? NowMs() - repeatStartMs_ : static_cast<std::int64_t>(repeatGaps_) * RepeatGapMs;
    return goneMs >= mostMs;
}

void Countdown::StopRepeat()
{
    if (!SoundRepeating())
        return;
    repeatSound_.clear();
    services_.StopSoundRepeat();
}

void Countdown::SoundRepeatTimer()
{
    // A tick already on its way when the repeat ended plays nothing.
    if (!SoundRepeating()) {
        services_.StopSoundRepeat();
        return;
    }
    ++repeatGaps_;
    // A sound that no longer plays (the file gone, the device taken) would only fail again.
    if (RepeatTimeOver() || !services_.PlaySoundFile(repeatSound_)) {
        StopRepeat();
        return;
    }
    // A window that pumps messages while a sound starts may have let a dismissal through.
    if (SoundRepeating())
        services_.ArmSoundRepeat(RepeatGapMs);
}

void Countdown::Silence()
{
    ringing_ = false;
    StopRepeat();
    services_.StopSound();
}

void Countdown::AlertDismissed()
{
    Silence();
    EndSnooze();
}

void Countdown::AlertSnoozed()
{
    Silence();
    snoozePending_ = true;
    services_.ArmSnooze(SnoozeDelayMs());
}

void Countdown::EndSnooze()
{
    if (!snoozePending_)
        return;
    snoozePending_ = false;
    services_.StopSnooze();
}

void Countdown::SnoozeTimer()
{
    // A tick already on its way when the snooze ended brings nothing back.
    if (!snoozePending_) {
        services_.StopSnooze();
        return;
    }
    EndSnooze();
    if (view_.ShowSnoozedAlert())
        ReplayLastFired();
}

CountdownProgress Countdown::Progress() const
{
    int next = nextTimer_;
    if (running_ && !lives_.Empty()) {
        // Toward the next due timer, whether it lives on its own or in the shared count.
        const std::vector<RunningTimer> timers = RunningTimers();
        if (timers.empty())
            return {};
        const RunningTimer& first = timers.front();
        const ProgressState state = first.State == TimerRun::Paused ? ProgressState::Paused : ProgressState::Normal;
        if (const TimerLife* life = first.Timer >= 0 ? lives_.Find(first.Timer) : lives_.FindOneOff(first.Name)) {
            const std::uint32_t total =
                std::max<std::uint32_t>(static_cast<std::uint32_t>((life->LengthMs + minuteMs_ - 1) / minuteMs_), 1);
            return {state, total - std::min(first.MinutesLeft, total), total};
        }
        next = first.Timer;
    }
    if (!running_ || next == -1)
        return {};
    // The next timer's own period: from the minute it began (Start, its last firing, or the
    // minute an edit put it on) to the minute it is due.
    const TimerStructure& timer = table_.Timer(next);
    const std::uint32_t length = static_cast<std::uint32_t>(std::max(timer.Minutes, 0));
    const std::uint32_t from = std::min(timer.NextDue > length ? timer.NextDue - length : 0u, elapsedMinutes_);
    const std::uint32_t total = timer.NextDue > from ? timer.NextDue - from : 1;
    const std::uint32_t done = std::min(elapsedMinutes_ - from, total);
    return {paused_ ? ProgressState::Paused : ProgressState::Normal, done, total};
}

void Countdown::UpdateProgress()
{
    const CountdownProgress progress = Progress();
    if (progress == shownProgress_)
        return;
    shownProgress_ = progress;
    view_.ShowProgress(progress);
}

} // namespace engine
