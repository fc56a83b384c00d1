// The application's message hook, put in place when the window is made: it hears the About
// entries of both system menus (added here too) and the Pause key in any control; and the About box.
#include <memory>

#include "forms/AboutForm.h"
#include "forms/MainDinglet.h"
#include "ui/framework/Application.h"

namespace {
// A separator and "&About" just above the separator before Close in a standard window menu.
void AddAboutEntries(HMENU menu)
{
    if (!menu)
        return;
    InsertMenuA(menu, 5, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    InsertMenuA(menu, 6, MF_BYPOSITION | MF_STRING, TDinglet::AboutCommand, "&About");
}
} // namespace

void TDinglet::FormCreate()
{
    if (ui::Application)
        ui::Application->OnMessage = [this](MSG& msg, bool& handled) { ApplicationMessage(msg, handled); };
    AddAboutEntries(GetSystemMenu(Handle(), FALSE));
    // The taskbar button's menu is the application window's; it starts from the default menu.
    if (HWND app = ui::Application ? ui::Application->Handle() : nullptr) {
        GetSystemMenu(app, TRUE);
        AddAboutEntries(GetSystemMenu(app, FALSE));
    }
}

void TDinglet::ApplicationMessage(MSG& msg, bool& handled)
{
    // Both system menus post their choice, so the one hook serves the window and the taskbar.
    if (msg.message == WM_SYSCOMMAND && msg.wParam == AboutCommand) {
        About1Click();
        handled = true;
    }
    // Pause/Break anywhere in the main window pauses and resumes, whichever control has the focus.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_PAUSE && Engine.Countdown().Running() &&
        (msg.hwnd == Handle() || IsChild(Handle(), msg.hwnd))) {
        PauseMenuClick();
        handled = true;
    }
}

void TDinglet::About1Click()
{
    if (aboutBox_) {
        // Asked again while it is up (the tray menu stays reachable): one box is enough.
        aboutBox_->BringToFront();
        return;
    }
    auto box = std::make_unique<TAboutBox>(this);
    aboutBox_ = box.get();
    struct Forget {
        TAboutBox*& shown;
        ~Forget() { shown = nullptr; }
    } forget{aboutBox_};
    box->ShowModal();
}
