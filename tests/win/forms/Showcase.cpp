// Shows the program's windows in the state a screenshot wants:
//   forms_showcase basic | due | advanced | options | running | paused | paused-tray | alert | tray | about
//                  | lives | tray-start | quick
// "running" is a countdown just started, "paused-tray" a paused one in the notification area; "alert" the alert window after three timers fired in
// turn (minutes pass in a fraction of a second); "tray" minimises the main window into the
// notification area and opens the icon's menu; "about" opens the About box over the main window.
// "lives" is the Advanced list of "advanced" with Basic counting, Tea started on its own and
// Stretch paused on its own; "tray-start" the same countdown in the notification area with the
// icon's menu open on its Start submenu; "quick" the quick box with a line typed into it; "due"
// the Basic sheet with a time of day and a warning.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"
#include "forms/QuickTimerBox.h"
#include "startup/Startup.h"
#include "ui/framework/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int)
{
    ui::TApplication app;
    ui::Application = &app;
    app.Initialize();
    app.SetTitle("Dinglet");
    std::string what = cmdLine ? cmdLine : "";
    TDinglet* main = app.CreateForm<TDinglet>();
    if (what == "advanced" || what == "lives" || what == "tray-start") {
        // A list of a few timers as the stored settings give it; an entry is selected once the
        // window is up, as a click selects it.
        engine::SettingsBag& bag = main->Engine.Settings().SavedSettings;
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
        // Tea, the entry selected, is due at a time of day with a warning ahead.
        bag.SetSettingString(engine::TimerKey(engine::keys::AtStem, 1), "16:30");
        bag.SetSettingString(engine::TimerKey(engine::keys::WarnStem, 1), "2");
        bag.SetSettingInt(engine::keys::Count, n);
        main->PropsSaver1AfterLoadingProperties();
        if (what != "tray-start")
            main->PageControl1.SetActivePage(&main->AdvancedSheet);
    } else if (what == "due") {
        // Timer 0 due at a time of day, warned five minutes ahead.
        engine::SettingsBag& bag = main->Engine.Settings().SavedSettings;
        bag.SetSettingString(engine::TimerKey(engine::keys::MinutesStem, 0), "25");
        bag.SetSettingString(engine::TimerKey(engine::keys::AtStem, 0), "16:30");
        bag.SetSettingString(engine::TimerKey(engine::keys::WarnStem, 0), "5");
        main->PropsSaver1AfterLoadingProperties();
    } else if (what == "options") {
        main->PageControl1.SetActivePage(&main->TabSheet1);
    }
    app.Run(true);
    return 0;
}

// Actions that need the message loop running are done from a timer once the window is up.
namespace {
void CALLBACK OpenStartSubmenu(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    if (HWND menu = FindWindowA("#32768", nullptr))
        for (WPARAM key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN})
            PostMessageA(menu, WM_KEYDOWN, key, 0);
}

void CALLBACK ShowLater(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    std::string what = GetCommandLineA();
    // The view is the last word: the program's path may hold any of the others' names.
    const std::string view = what.substr(what.find_last_of(' ') + 1);
    if ((view == "lives" || view == "tray-start") && Dinglet) {
        Dinglet->Options.MinimizeOnStart.SetChecked(false);
        SendMessageA(Dinglet->StartButton.Handle(), BM_CLICK, 0, 0);
        engine::Countdown& countdown = Dinglet->Engine.Countdown();
        countdown.StartOnItsOwn(1);
        countdown.StartOnItsOwn(2);
        countdown.PauseTimer(2);
        if (view == "tray-start") {
            SendMessageA(Dinglet->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
            // Down to Start and into its submenu, as the keys walk the menu once it is up.
            SetTimer(nullptr, 0, 700, OpenStartSubmenu);
            Dinglet->PopupMenu1.Popup(GetSystemMetrics(SM_CXSCREEN) - Dinglet->Scale(200),
                                      GetSystemMetrics(SM_CYSCREEN) - Dinglet->Scale(200), Dinglet->TrayIcon.Handle());
        } else {
            Dinglet->Advanced.CheckBox.SetItemIndex(1);
            Dinglet->Advanced.CheckBoxClick();
        }
    } else if ((what.find("running") != std::string::npos || what.find("paused") != std::string::npos) && Dinglet) {
        Dinglet->Options.MinimizeOnStart.SetChecked(false);
        SetWindowTextA(Dinglet->Basic.TheCounter.Handle(), "25");
        SendMessageA(Dinglet->StartButton.Handle(), BM_CLICK, 0, 0);
        if (what.find("paused") != std::string::npos)
            Dinglet->PauseMenuClick();
        if (what.find("tray") != std::string::npos)
            SendMessageA(Dinglet->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (what.find("alert") != std::string::npos && Dinglet) {
        // Three timers of one, two and three minutes whose sounds cannot be played: each
        // shows its text as it fires.
        auto& engine = Dinglet->Engine;
        const char* const texts[] = {"Tea is ready.", "Stretch your legs.", "Call the office back."};
        for (int n = 0; n < 3; ++n) {
            const int index = n == 0 ? 0 : engine.Table().NewTimer();
            engine.Table().UpdateTimer(index, {n == 0 ? "Basic" : "Timer", std::to_string(n + 1), "C:\\none.wav", texts[n],
                                       false, true});
        }
        Dinglet->Options.MinimizeOnStart.SetChecked(false);
        Dinglet->CountDownTimer.SetInterval(200);
        // The countdown measures its minutes against the clock on the same length.
        Dinglet->Engine.Countdown().SetMinuteMs(200);
        SendMessageA(Dinglet->StartButton.Handle(), BM_CLICK, 0, 0);
    } else if (what.find("advanced") != std::string::npos && Dinglet) {
        Dinglet->Advanced.CheckBox.SetItemIndex(1);
        Dinglet->Advanced.CheckBoxClick();
    } else if (what.find("tray") != std::string::npos && Dinglet) {
        SendMessageA(Dinglet->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        // The icon's menu as a right click opens it, near the notification area at the
        // desktop's lower right corner.
        Dinglet->PopupMenu1.Popup(GetSystemMetrics(SM_CXSCREEN) - Dinglet->Scale(20),
                                  GetSystemMetrics(SM_CYSCREEN) - Dinglet->Scale(40), Dinglet->TrayIcon.Handle());
    } else if (what.size() >= 8 && what.compare(what.size() - 8, 8, " options") == 0 && Dinglet) {
        // A key this process holds already, as another program would: the sheet says so.
        RegisterHotKey(nullptr, 9, MOD_CONTROL | MOD_ALT, 'Q');
        Dinglet->Options.QuickTimerKey.SetKey(MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_ALT));
        Dinglet->Options.QuickTimerKey.OnChange();
    } else if (what.size() >= 6 && what.compare(what.size() - 6, 6, " quick") == 0 && Dinglet) {
        Dinglet->ShowQuickBox();
        Dinglet->QuickBox()->Line.SetText("tea 4");
    } else if (what.find("about") != std::string::npos && Dinglet) {
        GlobalStartupStruct.FileVersion = "1.0.0.3";
        Dinglet->About1Click();
    }
}

struct Later {
    Later() { SetTimer(nullptr, 0, 1500, ShowLater); }
} later;
} // namespace
