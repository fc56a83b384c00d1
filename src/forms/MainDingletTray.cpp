// The main window in and out of the notification area, and its closing.
#include "forms/MainDinglet.h"

#include "ui/framework/Application.h"

namespace {
// The minimise command exactly as the system menu and the minimise box send it.
const WPARAM kMinimizeCommand = 0xF020;

// Only the main form goes along with the application window, which carries the taskbar button.
bool IsMainForm(const ui::Form* form) { return ui::Application && ui::Application->MainForm() == form; }
} // namespace

void TDinglet::WMSysCommand(WPARAM command, LPARAM lParam)
{
    // Inherited handling: the main window's minimise minimises the application, whose window
    // carries the taskbar button; everything else is the system's.
    if ((command & 0xFFF0) == SC_MINIMIZE && IsMainForm(this))
        ui::Application->Minimize();
    else
        ui::Form::Dispatch(WM_SYSCOMMAND, command, lParam);
    if (command == kMinimizeCommand)
        MinimizeToTray();
}

void TDinglet::SetRestoreItemsVisible(bool visible)
{
    PopupMenu1.Find("PopupRestore")->Visible = visible;
    PopupMenu1.Find("PopupRestoreLine")->Visible = visible;
}

void TDinglet::MinimizeToTray()
{
    Hide();
    // In the notification area the program has no taskbar button; a second start, which
    // restores the application window, brings the window back as "&Restore" does.
    if (IsMainForm(this)) {
        ui::Application->HideApplicationWindow();
        ui::Application->OnRestore = [this] { RestoreFromTray(); };
    }
    // The menu has its Restore items before the icon can be clicked: a right click that comes
    // as soon as the icon shows must not find a menu without them.
    SetRestoreItemsVisible(true);
    TrayIcon.SetActive(true);
}

void TDinglet::RestoreFromTray()
{
    if (IsMainForm(this))
        ui::Application->OnRestore = nullptr;
    Show();
    if (ui::Application)
        ui::Application->Restore();
    if (IsIconic(Handle()))
        ShowWindow(Handle(), SW_RESTORE);
    TrayIcon.SetActive(false);
    SetForegroundWindow(Handle());
    SetRestoreItemsVisible(false);
}

void TDinglet::TrayIconClick(ui::TMouseButton button, int, int)
{
    if (button == ui::TMouseButton::mbLeft)
        RestoreFromTray();
}

void TDinglet::PopupRestoreClick() { RestoreFromTray(); }

void TDinglet::Quit1Click() { Close(); }

void TDinglet::FormCloseQuery(bool& canClose)
{
    // One question at a time: a second close request while it is open (the tray's Quit, the
    // session end) is refused rather than stacking another box on it.
    if (closeQuestionOpen_) {
        canClose = false;
        return;
    }
    closeQuestionOpen_ = true;
    try {
        canClose = Engine.Countdown().FormCloseQuery();
    } catch (...) {
        closeQuestionOpen_ = false;
        throw;
    }
    closeQuestionOpen_ = false;
}

void TDinglet::FormClose(ui::TCloseAction&) { Engine.Countdown().FormClose(); }
