// The log-on box against a scratch key in place of the system's, and the notification a firing
// asks the tray icon for when the alert window is kept from the front.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "forms/DingletMessage.h"

namespace {

const char* const kScratch = "Software\\Quorvane\\DingletsLogOnTest";
const char* const kOtherCopy = "\"C:\\Elsewhere\\Dinglets.exe\" /tray";
const char* const kLeadIn = "Dinglets could not change whether it starts when you log on.";

std::optional<std::string> ReadScratchRun()
{
    char value[1024] = {};
    DWORD size = sizeof value;
    const std::string key = std::string(kScratch) + "\\Run";
    if (RegGetValueA(HKEY_CURRENT_USER, key.c_str(), "Dinglets", RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::string(value);
}

void WriteScratchRun(const std::string& text)
{
    const std::string key = std::string(kScratch) + "\\Run";
    ASSERT_EQ(RegSetKeyValueA(HKEY_CURRENT_USER, key.c_str(), "Dinglets", REG_SZ, text.c_str(),
                              static_cast<DWORD>(text.size() + 1)),
              ERROR_SUCCESS);
}

std::string ThisExe()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

class LogOnTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, kScratch);
        MainWindowFixture::SetUp();
        main_->LogOnKey = std::string(kScratch) + "\\Run";
        main_->PageControl1.SetActivePage(&main_->TabSheet1);
        Pump();
    }
    void TearDown() override
    {
        MainWindowFixture::TearDown();
        RegDeleteTreeA(HKEY_CURRENT_USER, kScratch);
    }
};

TEST_F(LogOnTest, TickingWritesThisCopyAndUntickingRemovesIt)
{
    main_->ReadLogOnState();
    EXPECT_FALSE(main_->StartAtLogOn.Checked());

    UserClicks(main_->StartAtLogOn);
    EXPECT_EQ(ReadScratchRun(), "\"" + ThisExe() + "\" /tray");
    EXPECT_TRUE(main_->StartAtLogOn.Checked());

    UserClicks(main_->StartAtLogOn);
    EXPECT_EQ(ReadScratchRun(), std::nullopt);
    EXPECT_FALSE(main_->StartAtLogOn.Checked());
}

TEST_F(LogOnTest, AnotherCopysValueShowsTickedAndTickingAgainTakesItOver)
{
    WriteScratchRun(kOtherCopy);
    main_->ReadLogOnState();
    EXPECT_TRUE(main_->StartAtLogOn.Checked());

    UserClicks(main_->StartAtLogOn);
    EXPECT_EQ(ReadScratchRun(), std::nullopt) << "unticking removes whichever copy it names";
    UserClicks(main_->StartAtLogOn);
    EXPECT_EQ(ReadScratchRun(), "\"" + ThisExe() + "\" /tray");
}

TEST_F(LogOnTest, AFailedWriteShowsTheSystemsReasonAndTheBoxWhatIsThere)
{
    // A key that lives only in memory takes no lasting subkey: the system refuses the write.
    HKEY volatileKey = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kScratch, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              &volatileKey, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(volatileKey);
    char reason[512] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_CHILD_MUST_BE_VOLATILE,
                   0, reason, sizeof reason, nullptr);
    std::string expected = std::string(kLeadIn) + "\n\n" + reason;
    while (expected.back() == '\n' || expected.back() == '\r' || expected.back() == ' ')
        expected.pop_back();

    BoxAnswerer answer("Dinglet", IDOK);
    UserClicks(main_->StartAtLogOn);
    EXPECT_EQ(answer.Count(), 1);
    EXPECT_EQ(answer.Text(), expected);
    EXPECT_FALSE(main_->StartAtLogOn.Checked());
    EXPECT_EQ(ReadScratchRun(), std::nullopt);
}

// Keeps the alert window from being activated, as the system does for a program in the
// background.
class ForegroundRefused {
public:
    ForegroundRefused() { hook_ = SetWindowsHookExA(WH_CBT, Refuse, nullptr, GetCurrentThreadId()); }
    ~ForegroundRefused() { UnhookWindowsHookEx(hook_); }
    ForegroundRefused(const ForegroundRefused&) = delete;
    ForegroundRefused& operator=(const ForegroundRefused&) = delete;
    bool Installed() const { return hook_ != nullptr; }

private:
    static LRESULT CALLBACK Refuse(int code, WPARAM wParam, LPARAM lParam)
    {
        if (code == HCBT_ACTIVATE && DingletBox && reinterpret_cast<HWND>(wParam) == DingletBox->Handle())
            return 1;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_ = nullptr;
};

class NotificationTest : public MainWindowFixture {
protected:
    // Timer 0 as "Kettle", every minute, showing the given text when it fires.
    void SetUpKettle(bool minimizeOnStart)
    {
        auto& bag = main_->Engine.Settings().SavedSettings;
        bag.SetSettingString("Name_0", "Kettle");
        bag.SetSettingString("Minutes_0", "1");
        bag.SetSettingBool("Reaccuring_0", true);
        main_->Engine.Table().LoadTimer(0);
        main_->Options.AlwaysShowDingletText.SetChecked(true);
        main_->Options.MinimizeOnStart.SetChecked(minimizeOnStart);
        main_->PageControl1.SetActivePage(&main_->TabSheet1);
        main_->Engine.Countdown().StartButtonClick();
    }
    void Fire(const std::string& text)
    {
        main_->Engine.Settings().SavedSettings.SetSettingString("Text_0", text);
        main_->Engine.Countdown().CountDownTimerTimer();
    }
    void ShellReports(UINT event)
    {
        const LPARAM lParam = main_->TrayIcon.UsesVersion4() ? MAKELPARAM(event, 1) : static_cast<LPARAM>(event);
        SendMessageA(main_->TrayIcon.Handle(), ui::TTrayIcon::CallbackMessage, 0, lParam);
    }
};

TEST_F(NotificationTest, AskedForOnlyWhenTheAlertWindowWasKeptFromTheFrontAndTheOptionIsOn)
{
    SetUpKettle(true);
    struct Case {
        const char* text;
        bool refused;
        bool optionOn;
        bool notified;
    };
    const Case cases[] = {
        {"came to the front", false, true, false},
        {"kept back", true, true, true},
        {"kept back, option off", true, false, false},
    };
    for (const Case& c : cases) {
        UserSetsChecked(main_->Options.ShowNotification, c.optionOn);
        DingletBox->Close();
        {
            std::optional<ForegroundRefused> refused;
            if (c.refused) {
                ASSERT_TRUE(refused.emplace().Installed());
            }
            Fire(c.text);
            ASSERT_TRUE(IsWindowVisible(DingletBox->Handle())) << c.text;
            EXPECT_EQ(GetForegroundWindow() == DingletBox->Handle(), !c.refused) << c.text;
        }
        EXPECT_EQ(main_->TrayIcon.ShellBalloonText() == c.text, c.notified) << c.text;
        if (c.notified) {
            EXPECT_EQ(main_->TrayIcon.ShellBalloonTitle(), "Kettle");
        }
    }
}

TEST_F(NotificationTest, TheOptionBoxShowsTheStoredSettingAndStoresItOnlyOnceSwitchedOff)
{
    auto& bag = main_->Engine.Settings().SavedSettings;
    main_->PageControl1.SetActivePage(&main_->TabSheet1);
    EXPECT_TRUE(main_->Options.ShowNotification.Checked());
    EXPECT_EQ(bag.Find("ShowNotification"), nullptr);

    UserClicks(main_->Options.ShowNotification);
    ASSERT_NE(bag.Find("ShowNotification"), nullptr);
    EXPECT_EQ(bag.Find("ShowNotification")->Value, "false");

    bag.SetSettingBool("ShowNotification", true);
    main_->Options.ShowOptionSettings();
    EXPECT_TRUE(main_->Options.ShowNotification.Checked());
}

TEST_F(NotificationTest, AnIconIsPutUpForTheNotificationWhileTheWindowIsShownAndGoesWithIt)
{
    SetUpKettle(false);
    ASSERT_FALSE(main_->TrayIcon.Active());
    {
        ForegroundRefused refused;
        Fire("Tea is ready.");
    }
    EXPECT_EQ(main_->TrayIcon.ShellBalloonText(), "Tea is ready.");
    EXPECT_TRUE(main_->TrayIcon.Shown());
    EXPECT_FALSE(main_->TrayIcon.Active()) << "the window did not go to the tray";

    ShellReports(NIN_BALLOONTIMEOUT);
    EXPECT_FALSE(main_->TrayIcon.Shown());
}

TEST_F(NotificationTest, ClickingTheNotificationBringsTheAlertWindowForward)
{
    SetUpKettle(true);
    {
        ForegroundRefused refused;
        Fire("Tea is ready.");
    }
    ASSERT_NE(GetForegroundWindow(), DingletBox->Handle());
    ShellReports(NIN_BALLOONUSERCLICK);
    EXPECT_EQ(GetForegroundWindow(), DingletBox->Handle());
    EXPECT_TRUE(main_->TrayIcon.Shown()) << "the icon of a window in the tray stays";

    // A closed alert window has lost its lines: a late click does not bring it back empty.
    DingletBox->Close();
    ShellReports(NIN_BALLOONUSERCLICK);
    EXPECT_FALSE(IsWindowVisible(DingletBox->Handle()));
}

TEST_F(NotificationTest, TextsAreCutToTheShellsFields)
{
    SetUpKettle(true);
    main_->Engine.Settings().SavedSettings.SetSettingString("Name_0", std::string(80, 'n'));
    {
        ForegroundRefused refused;
        Fire(std::string(300, 't'));
    }
    EXPECT_EQ(main_->TrayIcon.ShellBalloonTitle(), std::string(63, 'n'));
    EXPECT_EQ(main_->TrayIcon.ShellBalloonText(), std::string(255, 't'));
}

} // namespace
