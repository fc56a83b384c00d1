// The quick timer in the real Dinglets.exe: the key stored in the Options sheet opens the quick
// box in front (the key arrives as the system delivers a registered hot key: WM_HOTKEY with its
// id), a line in it starts a timer or says in the box why it cannot, Esc closes it; a key that
// another program holds is reported beside the setting with the system's reason.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Dinglets.h"

using namespace e2e;

namespace {

constexpr const char* QuickBoxClass = "TQuickBox";
// Ctrl+Alt+Q as the hot-key box stores it: the key, then its HOTKEYF_ modifiers.
constexpr WORD CtrlAltQ = MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_ALT);
constexpr WPARAM QuickTimerHotKeyId = 1;

// Keeps the text of a control that reports a key another program holds.
BOOL CALLBACK KeptIfItReports(HWND control, LPARAM out)
{
    if (const std::string text = WindowText(control); text.rfind("Another program holds", 0) == 0)
        *reinterpret_cast<std::string*>(out) = text;
    return TRUE;
}

class QuickTimerE2E : public DingletsTest {
protected:
    void StartWith(const std::vector<std::pair<std::string, std::string>>& options)
    {
        StoreSettings({{"Tea", "5", "", "", false, false}, {"Eggs", "20", "", "", false, true}}, options);
        app_ = std::make_unique<App>(App::Start(Exe()));
        main_ = WaitMainWindow(*app_);
        ASSERT_TRUE(main_);
    }
    void TearDown() override
    {
        if (app_ && app_->Running()) {
            DWORD code = 999;
            // A countdown asks before the window closes: a test that started one cancels it.
            if (HWND cancel = FindChild(main_, "Button", "&Cancel"); cancel && IsWindowEnabled(cancel))
                Press(cancel);
            EXPECT_TRUE(app_->CloseAndWait(main_, 10000, &code));
            EXPECT_EQ(code, 0u);
        }
    }
    HWND Box() const
    {
        for (HWND w : app_->Windows())
            if (ClassName(w) == QuickBoxClass)
                return w;
        return nullptr;
    }
    // The key pressed in another program: the system posts WM_HOTKEY to the window that holds it.
    HWND OpenBox() const
    {
        PostMessageA(main_, WM_HOTKEY, QuickTimerHotKeyId, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'Q'));
        HWND box = nullptr;
        WaitFor([&] { return (box = Box()) != nullptr; });
        return box;
    }
    // A line typed into the box and Enter pressed in it.
    void Enter(HWND box, const std::string& line) const
    {
        HWND edit = FindChild(box, "Edit");
        ASSERT_TRUE(edit);
        Type(edit, line);
        PostKey(edit, VK_RETURN);
    }
    std::string Message(HWND box) const
    {
        for (HWND child : Children(box))
            if (ClassName(child) == "Static")
                return WindowText(child);
        return "";
    }

    std::unique_ptr<App> app_;
    HWND main_ = nullptr;
};

} // namespace

TEST_F(QuickTimerE2E, TheKeyOpensTheBoxInFrontAndANameStartsThatTimer)
{
    StartWith({{"QuickTimerKey", std::to_string(CtrlAltQ)}});
    ASSERT_FALSE(HasFatalFailure());
    HWND box = OpenBox();
    ASSERT_TRUE(box) << "the key opened no box";
    EXPECT_EQ(WindowText(box), "Quick timer");
    EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == box; })) << "the box is not in front";
    EXPECT_EQ(ClassName(FocusOf(box)), "Edit");

    Enter(box, "tea");
    EXPECT_TRUE(WaitFor([&] { return WindowText(main_) == "Dinglet - Tea (5 Minutes Left.)"; }))
        << WindowText(main_);
    EXPECT_TRUE(WaitFor([&] { return Box() == nullptr; })) << "the box stayed after its start";
}

TEST_F(QuickTimerE2E, ANameAndALengthStartThatTimerOnItsOwnThisOnceFromTheBoxAndFromAScript)
{
    StartWith({{"QuickTimerKey", std::to_string(CtrlAltQ)}, {"MinimizeOnTimerStart", "false"}});
    ASSERT_FALSE(HasFatalFailure());
    HWND box = OpenBox();
    ASSERT_TRUE(box);
    Enter(box, "tea 2");
    EXPECT_TRUE(WaitFor([&] { return WindowText(main_).rfind("Dinglet - Tea (2 Minutes Left.)", 0) == 0; }))
        << WindowText(main_);
    EXPECT_TRUE(WaitFor([&] { return Box() == nullptr; }));

    // A second start with the same line, as a script gives it: Eggs for 3 minutes, beside Tea.
    App second = App::Start(Exe(), {"/start", "eggs 3"});
    DWORD code = 999;
    ASSERT_TRUE(second.WaitExit(10000, &code));
    EXPECT_EQ(code, 0u);
    App refused = App::Start(Exe(), {"/start", "eggs 0"});
    ASSERT_TRUE(refused.WaitExit(10000, &code));
    EXPECT_EQ(code, 1u) << "a line that cannot be read is refused";
    // Neither changed what the timers store.
    DWORD quitCode = 999;
    if (HWND cancel = FindChild(main_, "Button", "&Cancel"); cancel && IsWindowEnabled(cancel))
        Press(cancel);
    EXPECT_TRUE(app_->CloseAndWait(main_, 10000, &quitCode));
    EXPECT_TRUE(StoredHas("Minutes_0", "5")) << Stored();
    EXPECT_TRUE(StoredHas("Minutes_1", "20")) << Stored();
}

// A length alone is a one-off: it counts on its own under "Timer", fires that line once and is
// added to no list.
TEST_F(QuickTimerE2E, ALengthAloneStartsAOneOffThatFiresOnceAndJoinsNoList)
{
    StartWith({{"QuickTimerKey", std::to_string(CtrlAltQ)}, {"MinimizeOnTimerStart", "false"}});
    ASSERT_FALSE(HasFatalFailure());
    HWND box = OpenBox();
    ASSERT_TRUE(box);
    Enter(box, "3s");
    EXPECT_TRUE(WaitFor([&] { return WindowText(main_).rfind("Dinglet - Timer (", 0) == 0; })) << WindowText(main_);
    EXPECT_TRUE(WaitFor([&] { return AlertLines(*app_) == std::vector<std::string>{"Timer"}; }, 10000))
        << "the one-off never fired";
    EXPECT_TRUE(WaitFor([&] { return WindowText(main_) == MainCaption; })) << "nothing else ran: " << WindowText(main_);
    DWORD quitCode = 999;
    EXPECT_TRUE(app_->CloseAndWait(main_, 10000, &quitCode));
    EXPECT_TRUE(StoredHas("Count", "2")) << Stored();
}

TEST_F(QuickTimerE2E, TheKeyAsTheKeyboardTypesItOpensTheBox)
{
    StartWith({{"QuickTimerKey", std::to_string(CtrlAltQ)}});
    ASSERT_FALSE(HasFatalFailure());
    // Real key strokes, as the keyboard gives them: the system, not the window in front, hands
    // a registered key to the window that holds it.
    Keys({{VK_CONTROL, false}, {VK_MENU, false}, {'Q', false}, {'Q', true}, {VK_MENU, true}, {VK_CONTROL, true}});
    EXPECT_TRUE(WaitFor([&] { return Box() != nullptr; })) << "the key opened no box";
}

TEST_F(QuickTimerE2E, ALineTheBoxCannotReadSaysWhyInTheBoxAndStartsNothing)
{
    StartWith({{"QuickTimerKey", std::to_string(CtrlAltQ)}});
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"tea 0", "A length must be longer than nothing."},
        {"coffee", "No timer is named coffee."},
        {"meeting 25:00", "There is no time 25:00."},
    };
    HWND box = OpenBox();
    ASSERT_TRUE(box);
    for (const Case& c : cases) {
        Enter(box, c.line);
        EXPECT_TRUE(WaitFor([&] { return Message(box) == c.reason; })) << c.line << ": " << Message(box);
        EXPECT_EQ(Box(), box) << c.line << ": the box went";
        EXPECT_EQ(WindowText(main_), "Dinglet") << c.line;
    }
    // Esc closes it with nothing started.
    PostKey(FindChild(box, "Edit"), VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return Box() == nullptr; })) << "Esc left the box open";
    EXPECT_EQ(WindowText(main_), "Dinglet");
}

TEST_F(QuickTimerE2E, AKeyAnotherProgramHoldsIsReportedBesideTheSetting)
{
    // This test process is the other program: it holds the key first.
    ASSERT_TRUE(RegisterHotKey(nullptr, 7, MOD_CONTROL | MOD_ALT, 'Q')) << GetLastError();
    StartWith({{"QuickTimerKey", std::to_string(CtrlAltQ)}});
    UnregisterHotKey(nullptr, 7);
    ASSERT_FALSE(HasFatalFailure());
    OpenEverySheet(main_);
    const std::string lead = "Another program holds Ctrl+Alt+Q: ";
    std::string said;
    WaitFor([&] {
        EnumChildWindows(main_, KeptIfItReports, reinterpret_cast<LPARAM>(&said));
        return !said.empty();
    });
    EXPECT_EQ(said.rfind(lead, 0), 0u) << said;
    // The system's own words follow: Wine and Windows say the key is registered already.
    EXPECT_GT(said.size(), lead.size() + 5) << "no reason: " << said;
}
