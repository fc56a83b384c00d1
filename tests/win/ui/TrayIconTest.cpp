// The notification-area icon against a shell of the test's own that refuses icons at first, as
// the shell does at log-on before it is ready for them.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ui/shell/TrayIcon.h"

namespace {

class TrayIconTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        icon_ = std::make_unique<ui::TTrayIcon>();
        icon_->ShellNotifyIcon = [this](DWORD message, NOTIFYICONDATAA& data) {
            calls_.push_back(message);
            if (message == NIM_ADD) {
                if (refusals_ > 0) {
                    --refusals_;
                    return FALSE;
                }
                addedTip_ = data.szTip;
                addedIcon_ = data.hIcon;
            }
            return TRUE;
        };
        icon_->SetIcon(LoadIconA(nullptr, MAKEINTRESOURCEA(32512)));   // IDI_APPLICATION
        icon_->SetHint("Dinglet - Stopped");
    }
    void TearDown() override
    {
        icon_.reset();
        AppTest::TearDown();
    }
    int Count(DWORD message) const
    {
        int n = 0;
        for (DWORD m : calls_)
            n += m == message;
        return n;
    }
    // Runs the icon's timers until the shell has it, or gives up after a generous while: the
    // check is that it comes at all, not when.
    void PumpUntilShown()
    {
        for (int i = 0; i < 200 && !icon_->Shown(); ++i)
            Pump(50);
    }

    std::unique_ptr<ui::TTrayIcon> icon_;
    std::vector<DWORD> calls_;
    int refusals_ = 0;
    std::string addedTip_;
    HICON addedIcon_ = nullptr;
};

// At log-on the shell may refuse the first adds: the icon is asked for again until it is up,
// with the tip and picture it has by then, and then no more.
TEST_F(TrayIconTest, AnIconTheShellRefusesIsAskedForAgainUntilItIsUp)
{
    refusals_ = 2;
    icon_->SetActive(true);
    EXPECT_FALSE(icon_->Shown());
    icon_->SetHint("Dinglet - Tea (3 Minutes Left.)");
    PumpUntilShown();
    ASSERT_TRUE(icon_->Shown());
    EXPECT_EQ(Count(NIM_ADD), 3);
    EXPECT_EQ(addedTip_, "Dinglet - Tea (3 Minutes Left.)");
    EXPECT_EQ(addedIcon_, icon_->CurrentIcon());
    EXPECT_EQ(calls_.back(), static_cast<DWORD>(NIM_SETVERSION)) << "the newer protocol asked for once it is up";
}

// A taskbar that announces itself takes the icon at once, without waiting for the next try; an
// icon no longer wanted is not asked for again.
TEST_F(TrayIconTest, TheTaskbarsArrivalPutsARefusedIconUpAndDeactivationStopsTheTries)
{
    refusals_ = 1;
    icon_->SetActive(true);
    ASSERT_FALSE(icon_->Shown());
    SendMessageA(icon_->Handle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_TRUE(icon_->Shown());
    EXPECT_EQ(Count(NIM_ADD), 2);

    icon_->SetActive(false);
    refusals_ = 1000;
    icon_->SetActive(true);
    ASSERT_FALSE(icon_->Shown());
    icon_->SetActive(false);
    const int adds = Count(NIM_ADD);
    Pump(3 * ui::TTrayIcon::RetryMs);
    EXPECT_EQ(Count(NIM_ADD), adds);
}

} // namespace
