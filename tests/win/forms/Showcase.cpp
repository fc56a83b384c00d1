// Shows the program's windows in the state a screenshot wants:
//   forms_showcase basic | advanced | options | alert | tray
// "tray" minimises the main window into the notification area and opens the icon's menu.
#include <windows.h>

#include <string>

#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"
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
        // A list of a few timers as the stored settings give it; an entry is selected once the
        // window is up, as a click selects it.
        engine::SettingsBag& bag = main->Engine.SavedSettings;
        const struct {
            const char *name, *minutes, *sound, *text;
            bool reaccuring, active;
        } timers[] = {{"Basic", "25", "", "Back to work.", true, true},
                      {"Tea", "4", "C:\\Sounds\\kettle.wav", "Tea is ready.", false, true},
                      {"Stretch", "50", "", "Stretch your legs.", true, false},
                      {"Call the office", "90", "", "Call the office back.", false, true}};
        int n = 0;
        for (const auto& t : timers) {
            bag.SetSettingString(engine::TimerKey(engine::keys::NameStem, n), t.name);
            bag.SetSettingString(engine::TimerKey(engine::keys::MinutesStem, n), t.minutes);
            bag.SetSettingString(engine::TimerKey(engine::keys::SoundStem, n), t.sound);
            bag.SetSettingString(engine::TimerKey(engine::keys::TextStem, n), t.text);
            bag.SetSettingBool(engine::TimerKey(engine::keys::ReaccuringStem, n), t.reaccuring);
            bag.SetSettingBool(engine::TimerKey(engine::keys::ActiveStem, n), t.active);
            ++n;
        }
        bag.SetSettingInt(engine::keys::Count, n);
        main->PropsSaver1AfterLoadingProperties();
        main->PageControl1.SetActivePage(&main->AdvancedSheet);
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
    } else if (what.find("advanced") != std::string::npos && Dinglet) {
        Dinglet->CheckBox.SetItemIndex(1);
        Dinglet->CheckBoxClick();
    } else if (what.find("tray") != std::string::npos && Dinglet) {
        SendMessageA(Dinglet->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // The icon's menu as a right click opens it, near the notification area.
        Dinglet->PopupMenu1.Popup(780, 560, Dinglet->TrayIcon.Handle());
    }
}

struct Later {
    Later() { SetTimer(nullptr, 0, 1500, ShowLater); }
} later;
} // namespace
