// The About box as a user meets it in the real Dinglets.exe: opened from the pop-up menu, the
// window's system menu and the taskbar button's menu, closed from the keyboard, its links handed
// to the shell. Menus and keys arrive as real input (SendInput) to the program in front.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Dinglets.h"

using namespace e2e;

namespace {

const UINT WM_POPUPSYSTEMMENU = 0x0313;   // what the taskbar sends for a right click on a button

void Tap(WORD vk) { Keys({{vk, false}, {vk, true}}); }
void TapWith(WORD modifier, WORD vk) { Keys({{modifier, false}, {vk, false}, {vk, true}, {modifier, true}}); }

GUITHREADINFO GuiOf(HWND window)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info;
}

enum class Way { PopupMenu, WindowMenu, TaskbarMenu };
const char* Name(Way way)
{
    switch (way) {
    case Way::PopupMenu: return "pop-up menu";
    case Way::WindowMenu: return "window's system menu";
    default: return "taskbar button's menu";
    }
}

class AboutE2E : public DingletsTest {
protected:
    void SetUp() override
    {
        DingletsTest::SetUp();
        if (HasFatalFailure())
            return;
        app_ = std::make_unique<App>(App::Start(Exe(), {}, env_));
        main_ = WaitMainWindow(*app_);
        ASSERT_TRUE(main_);
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == main_; })) << "the main window is not in front";
    }
    void TearDown() override
    {
        if (app_ && app_->Running()) {
            DWORD code = 999;
            EXPECT_TRUE(app_->CloseAndWait(main_, 10000, &code));
            EXPECT_EQ(code, 0u);
        }
    }

    HWND Box() const
    {
        for (HWND w : app_->Windows())
            if (ClassName(w) == AboutClass)
                return w;
        return nullptr;
    }
    HWND OpenMenu(DWORD ms = 10000) const
    {
        HWND menu = nullptr;
        WaitFor([&] {
            for (HWND w : app_->Windows())
                if (ClassName(w) == MenuClass)
                    menu = w;
            return menu != nullptr;
        }, ms);
        return menu;
    }

    // Opens the box the way a user would and waits for it.
    HWND Open(Way way)
    {
        RECT r{};
        GetWindowRect(main_, &r);
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        auto ask = [&] {
            switch (way) {
            case Way::PopupMenu:   // a right click on the window
                PostMessageA(main_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(main_), MAKELPARAM(at.x, at.y));
                break;
            case Way::WindowMenu:   // Alt+Space
                TapWith(VK_MENU, VK_SPACE);
                break;
            case Way::TaskbarMenu: {   // a right click on the taskbar button, whose window is the application's
                HWND appWindow = app_->Window(MainCaption, ApplicationClass);
                EXPECT_TRUE(appWindow);
                PostMessageA(appWindow, WM_POPUPSYSTEMMENU, 0, MAKELPARAM(at.x, at.y));
                break;
            }
            }
        };
        // Under a loaded Wine a menu can close again at once when the foreground is still moving
        // (the box has only just gone); the user then simply asks again.
        ask();
        if (!OpenMenu(3000)) {
            ask();
            if (!OpenMenu()) {
                ADD_FAILURE() << "no menu opened from the " << Name(way) << "; in front: "
                              << ClassName(GetForegroundWindow());
                return nullptr;
            }
        }
        Tap('A');   // "&About"
        HWND box = nullptr;
        auto boxCame = [&](DWORD ms) { return WaitFor([&] { return (box = Box()) != nullptr; }, ms); };
        // Under a loaded Wine an injected key can arrive before the menu takes the keyboard; the
        // menu then still waits for its letter, which is given once more.
        if (!boxCame(3000) && OpenMenu())
            Tap('A');
        if (!boxCame(10000))
            ADD_FAILURE() << "the menu opened, but no box came from the " << Name(way) << "; in front: "
                          << ClassName(GetForegroundWindow()) << ", menu still open: " << (OpenMenu() != nullptr);
        if (box)
            WaitFor([&] { return GetForegroundWindow() == box; });
        return box;
    }

    // The box is gone and the main window is the one working again: enabled, active, focused.
    void ExpectClosedAndMainWorks()
    {
        EXPECT_TRUE(WaitFor([&] { return Box() == nullptr; }));
        EXPECT_TRUE(WaitFor([&] {
            GUITHREADINFO gui = GuiOf(main_);
            return IsWindowEnabled(main_) && gui.hwndActive == main_ && gui.hwndFocus && IsChild(main_, gui.hwndFocus);
        })) << "focus on " << ClassName(GuiOf(main_).hwndFocus) << " \"" << WindowText(GuiOf(main_).hwndFocus) << "\"";
    }

    EnvChanges env_;
    std::unique_ptr<App> app_;
    HWND main_ = nullptr;
};

TEST_F(AboutE2E, EachOfTheThreeMenusOpensTheModalBox)
{
    for (Way way : {Way::PopupMenu, Way::WindowMenu, Way::TaskbarMenu}) {
        SCOPED_TRACE(Name(way));
        HWND box = Open(way);
        ASSERT_TRUE(box);
        // The box reads the version of the program's own version resource.
        EXPECT_TRUE(FindChild(box, "Static", "Dinglets"));
        EXPECT_TRUE(FindChild(box, "Static", "Version: "));
        EXPECT_TRUE(FindChild(box, "Static", "1.0.0.3"));
        EXPECT_FALSE(FindChild(box, "Static", "beta"));
        EXPECT_FALSE(GetWindowLongA(box, GWL_STYLE) & WS_CAPTION);
        EXPECT_FALSE(IsWindowEnabled(main_));   // modal
        Tap(VK_ESCAPE);
        ExpectClosedAndMainWorks();
    }
}

TEST_F(AboutE2E, EnterEscAndCtrlEnterEachCloseIt)
{
    struct Case {
        const char* name;
        WORD modifier;
        WORD key;
    };
    for (const Case& c : {Case{"Enter", 0, VK_RETURN}, Case{"Esc", 0, VK_ESCAPE}, Case{"Ctrl+Enter", VK_CONTROL, VK_RETURN}}) {
        SCOPED_TRACE(c.name);
        HWND box = Open(Way::PopupMenu);
        ASSERT_TRUE(box);
        EXPECT_EQ(GuiOf(box).hwndFocus, FindChild(box, "Button", "&Close"));
        // The keys go down on the box and come up on the main window, as a user's hand does it.
        if (c.modifier)
            Keys({{c.modifier, false}});
        Keys({{c.key, false}});
        ExpectClosedAndMainWorks();
        Keys({{c.key, true}});
        if (c.modifier)
            Keys({{c.modifier, true}});
    }
    // A key that closes nothing leaves the box up.
    HWND box = Open(Way::PopupMenu);
    ASSERT_TRUE(box);
    Tap('X');
    Sleep(300);
    EXPECT_EQ(Box(), box);
    Tap(VK_ESCAPE);
    ExpectClosedAndMainWorks();
}

class AboutLinksE2E : public AboutE2E {
protected:
    void SetUp() override
    {
        record_ = scratch_ / "opened.txt";
        env_["DL_SHELL_RECORD"] = record_;
        // The shell's handlers for the link protocols point at the recorder for this test only.
        const std::string command = "\"" + BesideThisTest("shell_recorder.exe") + "\" \"%1\"";
        for (const char* protocol : {"http", "https", "mailto"}) {
            const std::string key = std::string("Software\\Classes\\") + protocol + "\\shell\\open\\command";
            guards_.push_back(std::make_unique<reg::ValueGuard>(HKEY_LOCAL_MACHINE, key, ""));
            reg::WriteString(HKEY_LOCAL_MACHINE, key, "", command);
        }
        AboutE2E::SetUp();
    }

    ScratchDir scratch_{"about-links"};
    std::string record_;
    std::vector<std::unique_ptr<reg::ValueGuard>> guards_;
};

TEST_F(AboutLinksE2E, ClickingALinkHandsItsTargetToTheShellWhileTheBoxStays)
{
    HWND box = Open(Way::PopupMenu);
    ASSERT_TRUE(box);
    struct Link {
        const char* caption;
        std::string target;
    };
    const std::vector<Link> links = {
        {"Check for new updates or Dinglets.", "https://www.quorvane.com/dinglets/updates/"},
        {"Email a BUG report and/or a Enhancements report.",
         "mailto:support@quorvane.com?subject=Bugs%20and%20Enhancements"},
        {"Quorvane.", "https://www.quorvane.com/"},
    };
    std::vector<std::string> expected;
    for (const Link& link : links) {
        SCOPED_TRACE(link.caption);
        HWND label = FindChild(box, "Static", link.caption);
        ASSERT_TRUE(label);
        PostMessageA(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageA(label, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        expected.push_back(link.target);
        EXPECT_TRUE(WaitFor([&] { return ReadLines(record_).size() >= expected.size(); }));
        EXPECT_EQ(Box(), box);
        EXPECT_TRUE(IsWindowVisible(box));
    }
    EXPECT_EQ(ReadLines(record_), expected);
    Tap(VK_ESCAPE);
    ExpectClosedAndMainWorks();
}

} // namespace
