// Time kept across sleep, a frozen process and a restart: the system's power and session
// messages, the request that keeps the computer awake, and the running
// countdown kept beside the settings so that the next start can take it up.
#include <windows.h>

#include "forms/MainDinglet.h"
#include "ui/framework/Application.h"
#include "ui/system/Registry.h"

void TDinglet::AfterLoadingSleepSettings()
{
    // The countdown is stored by the save that stores the settings, so the two never part.
    Engine.Countdown().OnCountdownChange = [this] {
        if (storedCountdownOwner_ == StoredCountdownOwner::ThisRun)
            PropsSaveTimer.SetEnabled(true);
    };
}

void TDinglet::KeepSystemAwake(bool awake)
{
    // The system only, never the display: a countdown needs the machine running, not the screen.
    SetThreadExecutionState(awake ? ES_SYSTEM_REQUIRED | ES_CONTINUOUS : ES_CONTINUOUS);
}

std::optional<std::string> TDinglet::ReadStoredCountdownState() const
{
    try {
        ui::TRegistry registry(KEY_READ);
        if (registry.OpenKeyReadOnly(PropsSaverKey) && registry.ValueExists(CountdownStateValue)) {
            // A value of another type is kept as unreadable text, so it is refused and removed.
            if (!registry.ReadValue(CountdownStateValue).IsText())
                return std::string();
            return registry.ReadString(CountdownStateValue);
        }
    } catch (const ui::ERegistryException&) {
        return std::string();
    }
    return std::nullopt;
}

void TDinglet::SaveCountdownState(bool settingsStored)
{
    // Before the offer is answered the stored state is the last run's; after the session's end
    // it is the one the next start offers: the close that follows ends the countdown only for
    // this run.
    if (storedCountdownOwner_ != StoredCountdownOwner::ThisRun)
        return;
    std::optional<std::string> text;
    if (const std::optional<engine::CountdownState> state = Engine.Countdown().CurrentCountdownState())
        text = engine::WriteCountdownState(*state);
    if (text == storedCountdownState_)
        return;
    // A state holds the timers' places in the table stored beside it: it is stored only once
    // the settings it belongs to are, so that a kill never leaves the one without the other.
    // Until then the pair stored before stays, and both are tried again at the next change.
    if (text && !settingsStored)
        return;
    // A state that cannot be written now is tried again at the next change: losing it costs
    // only the offer at the next start.
    try {
        ui::TRegistry registry(KEY_SET_VALUE);
        if (!registry.OpenKey(PropsSaverKey, text.has_value()))
            return;
        if (text)
            registry.WriteString(CountdownStateValue, *text);
        else
            registry.DeleteValue(CountdownStateValue);
    } catch (const ui::ERegistryException&) {
        return;
    }
    storedCountdownState_ = std::move(text);
}

void TDinglet::OfferStoredCountdown()
{
    storedCountdownState_ = ReadStoredCountdownState();
    // A state that does not read, is from the future or too old, or no longer fits the timers
    // is dropped without a word; one the user declines is dropped too.
    if (storedCountdownState_) {
        if (const auto state = engine::ReadCountdownState(*storedCountdownState_, systemClock_.WallMs())) {
            // The question belongs to this window, which a box takes for its owner when it is
            // active; while it is hidden the box stands alone, in front.
            if (IsWindowVisible(Handle()))
                SetActiveWindow(Handle());
            Engine.Countdown().OfferCountdown(*state);
        }
    }
    // A session that ended while the question was open leaves the state to the next start.
    if (storedCountdownOwner_ != StoredCountdownOwner::LastRun)
        return;
    storedCountdownOwner_ = StoredCountdownOwner::ThisRun;
    // The settings beside it are the ones just loaded, which the state was taken up on.
    SaveCountdownState(true);
}

bool TDinglet::SleepDispatch(UINT msg, WPARAM wParam, LPARAM, LRESULT& result)
{
    switch (msg) {
    case WM_POWERBROADCAST:
        if (wParam == PBT_APMRESUMEAUTOMATIC || wParam == PBT_APMRESUMESUSPEND)
            Engine.Countdown().SystemResumed();
        result = TRUE;
        return true;
    case WM_TIMECHANGE:
        // The clock was set or the zone changed: a timer due at a time of day follows it.
        Engine.Countdown().WallClockChanged();
        result = 0;
        return true;
    case WM_QUERYENDSESSION:
        // The session's end is not the user closing the window: it never waits on a question,
        // and a running countdown is kept for the next start instead.
        result = TRUE;
        return true;
    case WM_ENDSESSION:
        if (wParam && ui::Application && ui::Application->MainForm() == this) {
            PropsSaveTimerTimer();
            storedCountdownOwner_ = StoredCountdownOwner::NextStart;
        }
        return false; // the form closes and saves the settings before the process may go
    default:
        return false;
    }
}
