// The notification area as a user meets it in the real Dinglets.exe: the icon's right-click menu,
// and the end of the session while the window waits there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Dinglets.h"

using namespace e2e;

namespace {

class TrayE2E : public FirstRunTest {
protected:
    void SetUp() override
    {
        FirstRunTest::SetUp();
        if (HasFatalFailure())
            return;
        app_ = std::make_unique<App>(App::Start(
            Exe(), {}, {{"TEMP", scratch_.Path()}, {"TMP", std::nullopt}, {"DL_MENU_RECORD", menuRecord_}}));
        main_ = WaitMainWindow(*app_);
        ASSERT_NE(main_, nullptr) << "no main window";
    }

    // The minimise command, as the window's minimise box gives it: the window goes into the
    // notification area.
    void MinimiseToTray()
    {
        PostMessageA(main_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(main_); })) << "the window stayed up";
    }

    // The menu the program shows, or null.
    HWND OpenMenu() const
    {
        for (HWND w : app_->Windows())
            if (ClassName(w) == MenuClass)
                return w;
        return nullptr;
    }

    ScratchDir scratch_{"tray"};
    const std::string menuRecord_ = scratch_ / "menus.txt";
    std::unique_ptr<App> app_;
    HWND main_ = nullptr;
};

} // namespace

namespace {

TEST_F(TrayE2E, ARightClickOnTheIconOpensTheMenuWithRestoreAndLeavesTheWindowInTheTray)
{
    MinimiseToTray();
    HWND icon = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (icon = TrayIconWindow()) != nullptr; })) << "no icon in the notification area";

    // A menu can be read only inside its own process: the probe is hooked into the program's
    // window thread and writes down each menu it shows.
    HHOOK installed = HookIntoProgram(main_, WH_CALLWNDPROC, "menu_probe.dll", "MenuProbeHook");
    ASSERT_NE(installed, nullptr);

    RightClickTrayIcon(icon);
    HWND menu = nullptr;
    EXPECT_TRUE(WaitFor([&] { return (menu = OpenMenu()) != nullptr; })) << "no menu opened";
    EXPECT_TRUE(WaitFor([&] { return !ReadLines(menuRecord_).empty(); }));
    EXPECT_EQ(ReadLines(menuRecord_), (std::vector<std::string>{"&About", "-", "&Start", "-", "&Restore", "-", "&Quit", ""}));
    UnhookWindowsHookEx(installed);

    if (menu) {
        PostKey(menu, VK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return OpenMenu() == nullptr; })) << "the menu stayed open";
    }
    EXPECT_FALSE(IsWindowVisible(main_)) << "the right click restored the window";
    EXPECT_TRUE(app_->Running());
    EXPECT_TRUE(QuitCleanly(*app_, main_));
}

std::string Wineboot()
{
    char dir[MAX_PATH] = {};
    GetSystemDirectoryA(dir, MAX_PATH);
    return std::string(dir) + "\\wineboot.exe";
}

// Wine's wineboot ends the session as the system does: every window of the prefix is asked
// whether the session may end and then told that it ends, hidden ones included, and a program
// still running afterwards is ended. A program that does not answer holds it up.
TEST_F(TrayE2E, ARealSessionEndWhileInTheNotificationAreaSavesTheSettingsAndIsNotHeldUp)
{
    DingletWindow w(main_);
    ASSERT_TRUE(w.Complete());
    Type(w.Basic.Minutes, "9");
    Press(w.Options.AlwaysShowText);
    ASSERT_TRUE(WaitFor([] { return StoredHas("AlwaysShowDingletText", "true") && StoredHas("Minutes_0", "9"); }))
        << Stored();
    MinimiseToTray();
    // From here only the session's end writes: a stranger's text shows whether it did.
    reg::WriteString(HKEY_CURRENT_USER, SettingsKey, SettingsValue, "marker");

    App session = App::Start(Wineboot(), {"--end-session"});
    DWORD sessionCode = 999;
    ASSERT_TRUE(session.WaitExit(60000, &sessionCode)) << "the session's end was held up";
    EXPECT_EQ(sessionCode, 0u) << "the session's end was refused";
    EXPECT_TRUE(app_->WaitExit(10000)) << "the program outlived the session";
    EXPECT_TRUE(StoredHas("AlwaysShowDingletText", "true")) << Stored();
    EXPECT_TRUE(StoredHas("Minutes_0", "9")) << Stored();
    EXPECT_FALSE(NamedMutexExists(InstanceMutex));
}

} // namespace
