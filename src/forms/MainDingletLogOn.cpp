// Start at log-on and the notification when a timer fires. The log-on box is the system's own
// record, not a setting: it shows what the system will start, whoever wrote it.
#include <windows.h>

#include <string>

#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"
#include "ui/framework/Application.h"
#include "ui/system/Registry.h"

namespace {

const char* const kLogOnSwitch = " /tray";
const char* const kLogOnFailure = "Dinglets could not change whether it starts when you log on.";

// The system's own words for an error code, without the line break it ends with.
std::string SystemReason(DWORD error)
{
    char* buffer = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string reason = length && buffer ? std::string(buffer, length) : std::string();
    if (buffer)
        LocalFree(buffer);
    while (!reason.empty() && (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    return reason.empty() ? "Error " + std::to_string(error) + "." : reason;
}

} // namespace

std::string TDinglet::LogOnCommand() { return "\"" + ui::TApplication::ExeName() + "\"" + kLogOnSwitch; }

void TDinglet::LoadLogOnAndNotification()
{
    ReadLogOnState();
    StartAtLogOn.OnClick = [this] { StartAtLogOnClick(); };
    TrayIcon.OnBalloonClick = [this] { TrayIconBalloonClick(); };
}

void TDinglet::ReadLogOnState()
{
    // Any value there counts, another copy's too: it is what the system will start.
    ui::TRegistry registry(KEY_QUERY_VALUE);
    StartAtLogOn.SetChecked(registry.OpenKey(LogOnKey, false) && registry.ValueExists(LogOnValue));
}

bool TDinglet::WriteLogOnValue(bool on, DWORD& error)
{
    ui::TRegistry registry(KEY_SET_VALUE);
    try {
        registry.OpenKeyOrRaise(LogOnKey, on);
        if (on)
            registry.WriteString(LogOnValue, LogOnCommand());
        else
            registry.DeleteValueOrRaise(LogOnValue);
        return true;
    } catch (const ui::ERegistryException& e) {
        error = static_cast<DWORD>(e.ErrorCode());
        // Nothing there to remove is what unticking asks for.
        return !on && error == ERROR_FILE_NOT_FOUND;
    }
}

void TDinglet::StartAtLogOnClick()
{
    DWORD error = ERROR_SUCCESS;
    if (!WriteLogOnValue(StartAtLogOn.Checked(), error)) {
        ShowBox(std::string(kLogOnFailure) + "\n\n" + SystemReason(error), engine::IdleCaption, MB_OK | MB_ICONERROR);
    }
    // The box shows what the system will do, whatever the click managed.
    ReadLogOnState();
}

void TDinglet::NotifyTimerFired(const std::string& name, const std::string& text)
{
    // The alert window asked for the foreground just before this; where the system let it come
    // to the front, the user has seen it already.
    if (DingletBox && DingletBox->Visible() && GetForegroundWindow() == DingletBox->Handle())
        return;
    TrayIcon.ShowBalloon(name.empty() ? engine::IdleCaption : name, text);
}

void TDinglet::TrayIconBalloonClick()
{
    // A closed alert window has nothing left to show.
    if (!DingletBox || !DingletBox->Visible())
        return;
    DingletBox->Show();
    SetForegroundWindow(DingletBox->Handle());
}
