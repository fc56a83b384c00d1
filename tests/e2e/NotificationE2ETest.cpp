// The notification on the real Dinglets.exe, with its alert window kept from the front as the
// system keeps a program in the background: a firing with the option off asks for none, one
// with it on puts the timer's text up in the notification area, from an icon put there for it
// while the window stays on the screen.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>

#include "Dinglets.h"

using namespace e2e;

namespace {

const char* const NotificationBox = "Show a notification when a timer fires";

// The notification the shell shows: a balloon tip owned by the notification area's window (the
// tray that holds the icon). Its text, or none.
std::optional<std::string> ShownNotification()
{
    for (HWND w : TopLevelWindows()) {
        if (lstrcmpiA(ClassName(w).c_str(), "tooltips_class32") != 0 || !IsWindowVisible(w))
            continue;
        if (!(GetWindowLongPtrA(w, GWL_STYLE) & TTS_BALLOON))
            continue;
        HWND owner = GetWindow(w, GW_OWNER);
        if (owner && ClassName(owner).rfind("__winex11_", 0) == 0)
            return WindowText(w);
    }
    return std::nullopt;
}

HWND AlertWindow(const App& app)
{
    for (HWND w : app.Windows())
        if (ClassName(w) == AlertClass)
            return w;
    return nullptr;
}

class NotificationE2E : public FirstRunTest {};

TEST_F(NotificationE2E, AFiringAsksForItOnlyWithTheOptionOn)
{
    StoreSettings({{"Kettle", "1", "", "Tea is ready.", true, true}},
                  {{"AlwaysShowDingletText", "true"}, {"ShowNotification", "false"}, {"MinimizeOnTimerStart", "false"}});
    // Five seconds a minute: long enough for the shell to show a notification asked for by the
    // first firing before the second comes.
    App app = App::Start(Exe(), {}, {{"DINGLETS_TICK_MS", "5000"}});
    HWND main = WaitMainWindow(app);
    ASSERT_NE(main, nullptr);
    DingletWindow w(main);
    HWND box = w.Options.Box(NotificationBox);
    ASSERT_NE(box, nullptr) << "no notification box on the Options sheet";
    EXPECT_FALSE(IsChecked(box)) << "the stored setting is shown";

    HHOOK installed = HookIntoProgram(main, WH_CBT, "foreground_probe.dll", "RefuseAlertActivation");
    ASSERT_NE(installed, nullptr);

    ASSERT_TRUE(Press(w.Start));
    ASSERT_TRUE(WaitFor([&] { return AlertLines(app).size() == 1; }, 20000)) << "the timer did not fire";
    EXPECT_NE(GetForegroundWindow(), AlertWindow(app)) << "the alert window came to the front";
    ASSERT_TRUE(Press(box));
    EXPECT_TRUE(IsChecked(box));
    std::optional<std::string> early;
    ASSERT_TRUE(WaitFor([&] {
        if (!early)
            early = ShownNotification();
        return AlertLines(app).size() == 2;
    }, 20000)) << "the timer did not fire again";
    EXPECT_EQ(early, std::nullopt) << "a notification with the option off";

    std::optional<std::string> shown;
    EXPECT_TRUE(WaitFor([&] { return (shown = ShownNotification()).has_value(); }, 20000)) << "no notification";
    EXPECT_EQ(shown, "Tea is ready.");

    UnhookWindowsHookEx(installed);
    EXPECT_TRUE(Press(w.Cancel));
    EXPECT_TRUE(QuitCleanly(app, main));
}

} // namespace
