// What the countdown shows in the main window. The window implements it by mapping each call
// onto its controls; the engine never asks a control what state the countdown is in. What the
// window does for the engine without showing it (sounds, timers, power, comparing names) is
// DingletServices.
#pragma once
#include <cstdint>
#include <string>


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
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetTrayHint(const std::string& text) = 0;
    // Interval in milliseconds between two frames of the tray animation.
    virtual void StartAnimation(unsigned intervalMs) = 0;
    virtual void StopAnimation() = 0;
    // The animation stops on a picture that says the countdown is paused; a window without
    // one shows the still picture.
    virtual void PauseAnimation() { StopAnimation(); }
    // Appends a line to the alert window, shows it and brings it to the foreground.
    virtual void AddAlertLine(const std::string& text) = 0;
    virtual void MinimizeToTray() = 0;
    // A Yes/No question with no icon; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;

    // ---- A notification when a timer fires ----
    // Follows AddAlertLine when the user wants a notification, with the timer's name and the
    // line just added: the alert window may have been kept from the front, and the shell's
    // notification still reaches a user busy in another program. A window without one shows none.
    virtual void NotifyTimerFired(const std::string& name, const std::string& text)
    {
        (void)name;
        (void)text;
    }

    // ---- The alert window driven from the command line ----
    // Whether the alert window is up for Snooze and Close to be pressed; a window without one
    // has nothing to press.
    virtual bool AlertShown() const { return false; }
    // Press the alert window's Snooze and Close exactly as a click does.
    virtual void PressAlertSnooze() {}
    virtual void PressAlertClose() {}

    // ---- Snooze ----
    // Brings the snoozed alert window back with its lines; false when there is nothing to bring
    // back (a firing has shown it meanwhile, or it has been emptied).
    virtual bool ShowSnoozedAlert() { return false; }

    // ---- The taskbar button's progress ----
    // A window without a taskbar button (or a system without the interface) shows nothing.
    virtual void ShowProgress(const CountdownProgress& progress) { (void)progress; }
};

} // namespace engine
