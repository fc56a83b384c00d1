// What the countdown needs of the system through the main window without showing anything: its
// sounds, its timers, keeping the computer awake, comparing names and the option boxes read at
// the moment they matter. The window implements it beside DingletView; the tests give a fake
// that records each call.
#pragma once
#include <string>

#include "engine/SettingRows.h"
#include "engine/TypedLine.h"
#include "engine/Utf8.h"

namespace engine {

class DingletServices {
public:
    virtual ~DingletServices() = default;

    virtual void SetCountDownTimer(bool enabled) = 0;
    // Plays a wave file; false when it cannot be played. A window may return once the sound is
    // heard and let it play on (after any sound still playing), so that nothing waits for it.
    virtual bool PlaySoundFile(const std::string& path) = 0;
    // Stops the sound playing now and any waiting to play. A window whose sounds have ended by
    // the time PlaySoundFile returns has nothing to stop.
    virtual void StopSound() {}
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

    // ---- Names typed by the user ----
    // Whether two timer names are the same without regard to case, in any script. The texts are
    // in the process code page, which only the system knows for certain; a window without the
    // system's comparison reads them as UTF-8.
    virtual bool NamesMatch(const std::string& a, const std::string& b) const { return SameTextIgnoringCase(a, b); }
    // The user's short time format, for times of day typed and shown; 24 hours without one.
    virtual TimeFormat ShortTimeFormat() const { return {}; }

    // The system's notification sound, for a warning ahead of a firing; none without one.
    virtual void PlayNotificationSound() {}

    // ---- The repeating alarm sound ----
    // The countdown decides when the sound plays again; the window only keeps a one-shot timer
    // for it, whose tick comes back as Countdown::SoundRepeatTimer. The delay counts from the end
    // of the sound playing, however long it plays. A window without one plays every sound once.
    virtual void ArmSoundRepeat(unsigned delayMs) { (void)delayMs; }
    virtual void StopSoundRepeat() {}

    // ---- Each timer on its own ----
    // A one-shot whose tick comes back as Countdown::LifeTimerTimer: the next moment a timer
    // that runs on its own fires or its time left moves on. A window without one shows own
    // lives only at the shared count's ticks.
    virtual void ArmLifeTimer(unsigned delayMs) { (void)delayMs; }
    virtual void StopLifeTimer() {}

    // ---- Snooze ----
    // A one-shot timer whose tick comes back as Countdown::SnoozeTimer.
    virtual void ArmSnooze(unsigned delayMs) { (void)delayMs; }
    virtual void StopSnooze() {}
};

} // namespace engine
