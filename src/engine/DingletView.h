// What the countdown needs of the main window. The window implements it by mapping each call
// onto its controls; the engine never asks a control what state the countdown is in.
#pragma once
#include <cstdint>
#include <string>

#include "engine/SettingRows.h"
#include "engine/Utf8.h"

namespace engine {


// What the caption and the tray tip read while no countdown runs, at start and after Cancel.
inline constexpr const char* IdleCaption = "Dinglet";
inline constexpr const char* StoppedHint = "Dinglet - Stopped";

// The taskbar button's progress: Done of Total countdown minutes toward the next due timer.
enum class ProgressState { None, Normal, Paused };
struct CountdownProgress {
    ProgressState State = ProgressState::None;
    std::uint32_t Done = 0;
    std::uint32_t Total = 0;

    bool operator==(const CountdownProgress&) const = default;
};

class DingletView {
public:
    virtual ~DingletView() = default;

    virtual void SetButtons(bool startEnabled, bool cancelEnabled) = 0;
    virtual void SetCountDownTimer(bool enabled) = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetTrayHint(const std::string& text) = 0;
    // Interval in milliseconds between two frames of the tray animation.
    virtual void StartAnimation(unsigned intervalMs) = 0;
    virtual void StopAnimation() = 0;
    // The animation stops on a picture that says the countdown is paused; a window without
    // one shows the still picture.
    virtual void PauseAnimation() { StopAnimation(); }
    // Plays a wave file; false when it cannot be played. A window may return once the sound is
    // heard and let it play on (after any sound still playing), so that nothing waits for it.
    virtual bool PlaySoundFile(const std::string& path) = 0;
    // Stops the sound playing now and any waiting to play. A window whose sounds have ended by
    // the time PlaySoundFile returns has nothing to stop.
    virtual void StopSound() {}
    // Appends a line to the alert window, shows it and brings it to the foreground.
    virtual void AddAlertLine(const std::string& text) = 0;
    virtual void MinimizeToTray() = 0;
    // A Yes/No question with no icon; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    // The state of an option whose box reaches the bag only at save (SettingMoment::Save): the
    // countdown reads it at the moment it needs it, so a change takes effect without a save.
    virtual bool OptionChecked(Option option) const = 0;

    // ---- Time by the clock, pause, keeping the computer awake ----
    // Both have a default so that a window without them still works: the timer then simply
    // starts its regular interval, and the computer is left to its own power settings.

    // Runs the countdown timer with its next tick after firstDelayMs and the following ones one
    // interval apart: a resumed countdown goes on with the rest of its minute.
    virtual void ArmCountDownTimer(unsigned firstDelayMs)
    {
        (void)firstDelayMs;
        SetCountDownTimer(true);
    }
    // Asks the system to keep running (never the display) while true; false releases it.
    virtual void KeepSystemAwake(bool awake) { (void)awake; }

    // ---- A notification when a timer fires ----
    // Follows AddAlertLine when the user wants a notification, with the timer's name and the
    // line just added: the alert window may have been kept from the front, and the shell's
    // notification still reaches a user busy in another program. A window without one shows none.
    virtual void NotifyTimerFired(const std::string& name, const std::string& text)
    {
        (void)name;
        (void)text;
    }

    // ---- Names typed by the user ----
    // Whether two timer names are the same without regard to case, in any script. The texts are
    // in the process code page, which only the system knows for certain; a window without the
    // system's comparison reads them as UTF-8.
    virtual bool NamesMatch(const std::string& a, const std::string& b) const { return SameTextIgnoringCase(a, b); }

    // ---- The alert window driven from the command line ----
    // Whether the alert window is up for Snooze and Close to be pressed; a window without one
    // has nothing to press.
    virtual bool AlertShown() const { return false; }
    // Press the alert window's Snooze and Close exactly as a click does.
    virtual void PressAlertSnooze() {}
    virtual void PressAlertClose() {}

    // ---- The repeating alarm sound ----
    // The engine decides when the sound plays again; the window only keeps a one-shot timer for
    // it, whose tick comes back as DingletEngine::SoundRepeatTimer. The delay counts from the end
    // of the sound playing, however long it plays. A window without one plays every sound once.
    virtual void ArmSoundRepeat(unsigned delayMs) { (void)delayMs; }
    virtual void StopSoundRepeat() {}

    // ---- Snooze ----
    // A one-shot timer whose tick comes back as DingletEngine::SnoozeTimer.
    virtual void ArmSnooze(unsigned delayMs) { (void)delayMs; }
    virtual void StopSnooze() {}
    // Brings the snoozed alert window back with its lines; false when there is nothing to bring
    // back (a firing has shown it meanwhile, or it has been emptied).
    virtual bool ShowSnoozedAlert() { return false; }

    // ---- Each timer on its own ----
    // A one-shot whose tick comes back as DingletEngine::LifeTimerTimer: the next moment a timer
    // that runs on its own fires or its time left moves on. A window without one shows own
    // lives only at the shared count's ticks.
    virtual void ArmLifeTimer(unsigned delayMs) { (void)delayMs; }
    virtual void StopLifeTimer() {}

    // ---- The taskbar button's progress ----
    // A window without a taskbar button (or a system without the interface) shows nothing.
    virtual void ShowProgress(const CountdownProgress& progress) { (void)progress; }
};

} // namespace engine
