// Shows the program's windows in the state a screenshot wants:
//   forms_showcase basic | advanced | options | alert | tray | about
// "tray" minimises the main window into the notification area and opens the icon's menu;
// "about" opens the About box over the main window.
#include <windows.h>

#include <string>

#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"
#include "startup/Startup.h"
#include "ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int)
{
    ui::TApplication app;
    ui::Application = &app;
    app.Initialize();
    app.SetTitle("Dinglet");
    std::string what = cmdLine ? cmdLine : "";
    TDinglet* main = app.CreateForm<TDinglet>();
    if (what == "advanced") {
        main->PageControl1.SetActivePage(&main->AdvancedSheet);
        main->CheckBox.SetItemIndex(0);
        main->NameEdit.SetText("Basic");
    } else if (what == "options") {
        main->PageControl1.SetActivePage(&main->TabSheet1);
    }
    app.Run();
    return 0;
}

// Actions that need the message loop running are done from a timer once the window is up.
namespace {
void CALLBACK ShowLater(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    std::string what = GetCommandLineA();
    if (what.find("alert") != std::string::npos && DingletBox) {
        DingletBox->Events.Add("Tea is ready.");
        DingletBox->Events.Add("Stretch your legs.");
        DingletBox->Events.Add("Call the office back.");
        DingletBox->Show();
        SetForegroundWindow(DingletBox->Handle());
    } else if (what.find("tray") != std::string::npos && Dinglet) {
        SendMessageA(Dinglet->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // The icon's menu as a right click opens it, near the notification area.
        Dinglet->PopupMenu1.Popup(780, 560, Dinglet->TrayIcon.Handle());
    } else if (what.find("about") != std::string::npos && Dinglet) {
        GlobalStartupStruct.FileVersion = "1.0.0.3";
        Dinglet->About1Click();
    }
}

struct Later {
    Later() { SetTimer(nullptr, 0, 1500, ShowLater); }
} later;
} // namespace
