// The quick timer key on the Options sheet and the quick box it opens: the key is stored once
// the user sets one and registered for the main window, a key the system will not give is
// reported beside it, and a line the box cannot start stays in the box with its reason.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "MainWindowFixture.h"
#include "forms/QuickTimerBox.h"

namespace {

constexpr WORD CtrlAltQ = MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_ALT);

class QuickWindowTest : public MainWindowFixture {
protected:
    // The user presses a key in the hot-key box: the box takes it and tells its parent.
    void UserPresses(WORD key)
    {
        ui::THotKey& box = main_->Options.QuickTimerKey;
        HWND control = box.Handle();
        SendMessageA(control, HKM_SETHOTKEY, key, 0);
        SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(box.Id(), EN_CHANGE), reinterpret_cast<LPARAM>(control));
    }
    // Whether another program could take the key now: not while the window holds it.
    static bool Free(WORD key)
    {
        if (!RegisterHotKey(nullptr, 77, ui::HotKeyModifiers(key), LOBYTE(key)))
            return false;
        UnregisterHotKey(nullptr, 77);
        return true;
    }
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        main_->PageControl1.SetActivePage(&main_->TabSheet1);
        Pump();
    }
};

} // namespace

TEST_F(QuickWindowTest, TheKeyIsStoredOnceSetAndHeldForTheWindowUntilTakenAway)
{
    EXPECT_EQ(main_->Engine.Settings().SavedSettings.Find("QuickTimerKey"), nullptr);
    EXPECT_EQ(main_->Options.QuickTimerKey.Key(), 0);
    // Showing a key is the program's own change: it stores nothing and registers nothing.
    main_->Options.QuickTimerKey.SetKey(CtrlAltQ);
    Pump();
    EXPECT_EQ(main_->Engine.Settings().SavedSettings.Find("QuickTimerKey"), nullptr);
    EXPECT_TRUE(Free(CtrlAltQ));
    main_->Options.QuickTimerKey.SetKey(0);

    UserPresses(CtrlAltQ);
    EXPECT_EQ(main_->Engine.Settings().OptionValue(engine::Option::QuickTimerKey), CtrlAltQ);
    EXPECT_FALSE(Free(CtrlAltQ)) << "the window does not hold the key";
    EXPECT_EQ(main_->Options.QuickKeyMessage.Text(), "");

    UserPresses(0);
    EXPECT_EQ(main_->Engine.Settings().OptionValue(engine::Option::QuickTimerKey), 0);
    EXPECT_TRUE(Free(CtrlAltQ)) << "the window kept the key it no longer has";
}

TEST_F(QuickWindowTest, AKeyTheSystemWillNotGiveIsReportedBesideTheSettingWithItsReason)
{
    ASSERT_TRUE(RegisterHotKey(nullptr, 78, MOD_CONTROL | MOD_ALT, 'Q'));
    UserPresses(CtrlAltQ);
    UnregisterHotKey(nullptr, 78);
    const std::string said = main_->Options.QuickKeyMessage.Text();
    const std::string lead = "Another program holds Ctrl+Alt+Q: ";
    EXPECT_EQ(said.rfind(lead, 0), 0u) << said;
    EXPECT_GT(said.size(), lead.size() + 5) << said;
    // Chosen again once it is free, the key is taken and the message goes.
    UserPresses(0);
    UserPresses(CtrlAltQ);
    EXPECT_EQ(main_->Options.QuickKeyMessage.Text(), "");
    UserPresses(0);
}

TEST_F(QuickWindowTest, TheHotKeyOpensTheBoxAndALineItCannotStartStaysWithItsReason)
{
    SendMessageA(main_->Handle(), WM_HOTKEY, TDinglet::QuickTimerHotKeyId, 0);
    TQuickBox* box = main_->QuickBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->Visible());
    box->Line.SetText("nobody 4x");
    box->Submit();
    EXPECT_TRUE(box->Visible());
    EXPECT_EQ(box->Message.Text(), "No timer is named nobody 4x.");
    EXPECT_FALSE(main_->Engine.Countdown().Running());

    // Timer 0 is "Basic" with the Basic sheet's length.
    UserTypes(main_->Basic.TheCounter, "3");
    box->Line.SetText("basic");
    box->Submit();
    EXPECT_FALSE(box->Visible());
    EXPECT_TRUE(main_->Engine.Countdown().Running());
    main_->CancelButtonClick();
}
