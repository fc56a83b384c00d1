// The countdown: Start, the one-minute tick, firing a timer, the status text, Cancel and the
// question asked when the window closes during a countdown.
#include "engine/DingletEngine.h"

namespace engine {

namespace {

constexpr unsigned SlowAnimationMs = 7500; // one turn of the hand a minute
constexpr unsigned FastAnimationMs = 150;

// The first minute after the count on the period of a re-occurring timer that is due.
std::uint32_t NextPeriodAfter(const TimerStructure& timer, std::uint32_t elapsed)
{
    const std::uint64_t period = static_cast<std::uint64_t>(timer.Minutes);
    const std::uint64_t behind = elapsed - timer.NextDue;
    return static_cast<std::uint32_t>(timer.NextDue + (behind / period + 1) * period);
}

} // namespace

unsigned TickInterval(const char* setting)
{
    // Only a plain positive decimal number counts: anything else (unset, empty, signed, with
    // blanks, or too large for the timer) keeps the real minute, so a stray setting can never
    // make the countdown race or stall.
    constexpr unsigned long long Largest = 0x7FFFFFFF;
    if (!setting || !*setting)
        return MinuteMs;
    unsigned long long value = 0;
    for (const char* c = setting; *c; ++c) {
        if (*c < '0' || *c > '9')
            return MinuteMs;
        value = value * 10 + static_cast<unsigned>(*c - '0');
        if (value > Largest)
            return MinuteMs;
    }
    return value == 0 ? MinuteMs : static_cast<unsigned>(value);
}

void DingletEngine::StartButtonClick()
{
    elapsedMinutes_ = 0;
    for (TimerStructure& timer : timers_)
        timer.NextDue = timer.Active ? static_cast<std::uint32_t>(timer.Minutes) : 0;
    FindNextTimer();
    if (nextTimer_ == -1)
        return;

    running_ = true;
    UpdateStatusCaption();
    view_.SetButtons(false, true);
    view_.StartAnimation(view_.OptionChecked(Option::TrueAnimatedRevolution) ? SlowAnimationMs : FastAnimationMs);
    view_.SetCountDownTimer(true);
    if (view_.OptionChecked(Option::MinimizeOnStart))
        view_.MinimizeToTray();
}

void DingletEngine::CountDownTimerTimer()
{
    // A tick that was already on its way when the countdown stopped must not fire anything.
    if (!running_)
        return;
    ++elapsedMinutes_;
    if (nextTimer_ == -1) {
        FindNextTimer();
        if (nextTimer_ == -1)
            return;
    }
    // Every timer due by this minute fires now, in index order: those due this minute and those
    // an edit left at or below the count alike. A re-occurring one moves on to the first minute
    // of its period after the count, so it fires once per tick however far behind it was.
    for (int n = 0; n < TimerCount(); ++n) {
        const TimerStructure& due = Timer(n);
        if (!due.Active || due.NextDue == 0 || due.NextDue > elapsedMinutes_)
            continue;
        FireTimer(n);
        TimerStructure& timer = At(n);
        timer.NextDue = timer.Reaccuring ? NextPeriodAfter(timer, elapsedMinutes_) : 0;
    }
    FindNextTimer();
    if (nextTimer_ == -1)
        return;
    UpdateStatusCaption();
}

void DingletEngine::CancelButtonClick()
{
    running_ = false;
    view_.SetCountDownTimer(false);
    view_.SetButtons(true, false);
    view_.SetCaption(IdleCaption);
    view_.SetTrayHint(StoppedHint);
    view_.StopAnimation();
}

void DingletEngine::FireTimer(int n)
{
    const std::string sound = SavedSettings.GetSettingString(TimerKey(keys::SoundStem, n), "");
    bool played = true;
    if (!sound.empty())
        played = view_.PlaySoundFile(sound);

    const bool showText = (sound.empty() && view_.OptionChecked(Option::ShowTextIfMuted)) ||
                          view_.OptionChecked(Option::AlwaysShowDingletText) || !played;
    if (!showText)
        return;
    const std::string text = SavedSettings.GetSettingString(TimerKey(keys::TextStem, n), "");
    if (!text.empty())
        view_.AddAlertLine(text);
}

void DingletEngine::UpdateStatusCaption()
{
    std::string status = "Dinglet - ";
    if (nextTimer_ != -1) {
        const TimerStructure& timer = Timer(nextTimer_);
        // The tick fires everything due before it writes this, but the text must not count into
        // negative time should a schedule ever be behind. Lengths fit in 31 bits, so what is
        // left does too.
        const std::uint32_t left = timer.NextDue > elapsedMinutes_ ? timer.NextDue - elapsedMinutes_ : 0;
        status += SavedSettings.GetSettingString(TimerKey(keys::NameStem, nextTimer_), "");
        status += " (" + FormatTimeLeft(static_cast<std::int32_t>(left)) + ")";
    }
    view_.SetCaption(status);
    view_.SetTrayHint(status);
}

bool DingletEngine::FormCloseQuery()
{
    if (!running_)
        return true;
    return view_.AskYesNo("You are currently running a dinglet, do you really wish to exit?",
                          "Dinglets are Running");
}

void DingletEngine::FormClose()
{
    if (running_)
        CancelButtonClick();
}

} // namespace engine
