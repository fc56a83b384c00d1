// What the countdown shows, mapped onto the main window's controls.
#include <windows.h>

#include <mmsystem.h>

#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"
#include "ui/framework/Application.h"
#include "ui/system/SystemLibrary.h"
#include "ui/system/Text.h"

void TDinglet::SetButtons(bool startEnabled, bool cancelEnabled)
{
    StartButton.SetEnabled(startEnabled);
    CancelButton.SetEnabled(cancelEnabled);
}

void TDinglet::SetCountDownTimer(bool enabled) { CountDownTimer.SetEnabled(enabled); }

void TDinglet::ArmCountDownTimer(unsigned firstDelayMs) { CountDownTimer.EnableAfter(firstDelayMs); }

void TDinglet::SetCaption(const std::string& text)
{
    ui::Form::SetCaption(text);
    // The list's notes of time left move on whenever the status does.
    Advanced.CheckBox.Redraw();
}

void TDinglet::SetTrayHint(const std::string& text) { TrayIcon.SetHint(text); }

void TDinglet::StartAnimation(unsigned intervalMs)
{
    TrayIcon.SetInterval(intervalMs);
    TrayIcon.SetPaused(false);
    TrayIcon.SetAnimated(true);
}

void TDinglet::StopAnimation()
{
    TrayIcon.SetPaused(false);
    TrayIcon.SetAnimated(false);
}

bool TDinglet::PlaySoundFile(const std::string& path)
{
    // Played beside the window, never inside it: a long sound or a repeat must leave Close,
    // Snooze and a second start's switch answered. One timer's sound still ends before the
    // next one's starts.
    return SoundPlayer.Play(path);
}

void TDinglet::PlayNotificationSound()
{
    // The sound the system gives its own notifications, where the user chose one; the sound
    // library is loaded at first use, as the alarms' is.
    static const auto play = ui::SystemFunction<decltype(::PlaySoundA)>("winmm.dll", "PlaySoundA");
    if (!play || !play("SystemNotification", nullptr, SND_ALIAS | SND_ASYNC | SND_NODEFAULT))
        MessageBeep(MB_ICONINFORMATION);
}

void TDinglet::AddAlertLine(const std::string& text)
{
    if (!DingletBox)
        return;
    DingletBox->Events.Add(text);
    ShowAlertWindow();
}

void TDinglet::ShowAlertWindow()
{
    DingletBox->Show();
    SetForegroundWindow(DingletBox->Handle());
    // A question open at this moment (the close question, a box) must stay answerable: behind
    // the alert window it would be out of sight while everything else waits for it.
    if (HWND popup = OpenModalPopup())
        SetForegroundWindow(popup);
}

bool TDinglet::AlertShown() const { return DingletBox && DingletBox->Visible(); }

void TDinglet::PressAlertSnooze() { DingletBox->SnoozeButtonClick(); }

void TDinglet::PressAlertClose() { DingletBox->Button1Click(); }

int TDinglet::ShowBox(const std::string& text, const std::string& caption, UINT flags)
{
    // With this window hidden (a start in the notification area, the tray's Quit) nothing of
    // ours is on the screen for the box to stand on: it comes to the front by itself.
    if (!IsWindowVisible(Handle()))
        flags |= MB_SETFOREGROUND;
    if (ui::Application)
        return ui::Application->MessageBox(text, caption, flags);
    return MessageBoxA(Handle(), text.c_str(), caption.c_str(), flags);
}

bool TDinglet::AskYesNo(const std::string& text, const std::string& caption)
{
    return ShowBox(text, caption, MB_YESNO) == IDYES;
}

bool TDinglet::OptionChecked(engine::Option option) const { return Options.OptionBox(option).Checked(); }

bool TDinglet::NamesMatch(const std::string& a, const std::string& b) const { return ui::SameTextIgnoringCase(a, b); }

namespace {
struct ModalSearch {
    HWND skip;
    HWND found;
};

// A modal box is the one window of ours that is enabled while its owner is disabled.
BOOL CALLBACK FindModalPopup(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<ModalSearch*>(data);
    HWND owner = GetWindow(window, GW_OWNER);
    if (window != search->skip && owner && !IsWindowEnabled(owner) && IsWindowVisible(window) &&
        IsWindowEnabled(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}
} // namespace

HWND TDinglet::OpenModalPopup() const
{
    ModalSearch search{DingletBox ? DingletBox->Handle() : nullptr, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindModalPopup, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
