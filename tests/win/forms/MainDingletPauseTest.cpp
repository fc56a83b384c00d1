// Pause and resume in the popup menu, the alert window's Snooze, the snooze length on the
// Options sheet, and the command lines the window accepts from another process.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "components/SystemClock.h"
#include "forms/DingletMessage.h"

using namespace std::string_literals;

namespace {

std::vector<std::string> VisibleCaptions(const ui::TPopupMenu& menu)
{
    std::vector<std::string> captions;
    for (const ui::TMenuItem& item : menu.Items())
        if (item.Visible)
            captions.push_back(item.Caption);
    return captions;
}

class PauseWindowTest : public MainWindowFixture {
protected:
    void StartThreeMinutes()
    {
        main_->Engine.Countdown().SetClock(&clock_);
        // The window stays up, so the menu has no Restore item.
        main_->Options.MinimizeOnStart.SetChecked(false);
        UserTypes(main_->Basic.TheCounter, "3");
        main_->StartButtonClick();
        ASSERT_TRUE(main_->Engine.Countdown().Running());
    }
    std::vector<std::string> MenuAsOpened()
    {
        main_->PopupMenu1.OnPopup();
        return VisibleCaptions(main_->PopupMenu1);
    }
    TSystemClock clock_;
};

} // namespace

TEST_F(PauseWindowTest, TheMenuOffersPauseOrResumeOnlyDuringACountdown)
{
    EXPECT_EQ(MenuAsOpened(), (std::vector<std::string>{"&About", "-", "&Start", "-", "&Quit"}));
    StartThreeMinutes();
    EXPECT_EQ(MenuAsOpened(), (std::vector<std::string>{"&About", "-", "&Start", "-", "&Pause", "-", "&Quit"}));
    main_->PauseMenuClick();
    EXPECT_TRUE(main_->Engine.Countdown().Paused());
    EXPECT_EQ(main_->Caption(), "Dinglet - Basic (3 Minutes Left, paused.)");
    EXPECT_EQ(MenuAsOpened(), (std::vector<std::string>{"&About", "-", "&Start", "-", "&Resume", "-", "&Quit"}));
    main_->PauseMenuClick();
    EXPECT_FALSE(main_->Engine.Countdown().Paused());
    main_->CancelButtonClick();
    EXPECT_EQ(MenuAsOpened(), (std::vector<std::string>{"&About", "-", "&Start", "-", "&Quit"}));
}

TEST_F(PauseWindowTest, SnoozeSitsLeftOfCloseInTabOrderAndHidesTheAlertWithItsLines)
{
    ASSERT_NE(DingletBox, nullptr);
    HWND box = DingletBox->Handle();
    HWND snooze = DingletBox->SnoozeButton.Handle();
    HWND close = DingletBox->Button1.Handle();
    EXPECT_EQ(GetWindow(DingletBox->Events.Handle(), GW_HWNDNEXT), snooze);
    EXPECT_EQ(GetWindow(snooze, GW_HWNDNEXT), close);
    RECT s{}, c{};
    GetWindowRect(snooze, &s);
    GetWindowRect(close, &c);
    EXPECT_LT(s.right, c.left);
    EXPECT_EQ(s.top, c.top);
    EXPECT_EQ(s.right - s.left, c.right - c.left);
    EXPECT_EQ(s.bottom - s.top, c.bottom - c.top);

    DingletBox->Events.Add("Tea is ready");
    DingletBox->Show();
    EXPECT_EQ(GetFocus(), DingletBox->Events.Handle());
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(DingletBox->SnoozeButton.Id(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(snooze));
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(DingletBox->Events.Lines(), std::vector<std::string>{"Tea is ready"});
    EXPECT_TRUE(main_->SnoozeTimer.Enabled());
    EXPECT_EQ(main_->SnoozeTimer.Interval(), main_->Engine.Countdown().SnoozeDelayMs());

    main_->SnoozeTimerTimer();
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_FALSE(main_->SnoozeTimer.Enabled());
    EXPECT_EQ(DingletBox->Events.Lines(), std::vector<std::string>{"Tea is ready"});

    // Closed in between: nothing comes back.
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(DingletBox->SnoozeButton.Id(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(snooze));
    DingletBox->Show();
    DingletBox->Close();
    Pump();
    main_->SnoozeTimerTimer();
    EXPECT_FALSE(IsWindowVisible(box));
}

TEST_F(PauseWindowTest, CancelEndsASnoozeAndItsAlarmStaysAway)
{
    StartThreeMinutes();
    ASSERT_NE(DingletBox, nullptr);
    DingletBox->Events.Add("Tea is ready");
    DingletBox->Show();
    DingletBox->SnoozeButtonClick();
    ASSERT_TRUE(main_->SnoozeTimer.Enabled());
    main_->CancelButtonClick();
    EXPECT_FALSE(main_->SnoozeTimer.Enabled());
    // A tick already on its way brings nothing back.
    main_->SnoozeTimerTimer();
    EXPECT_FALSE(IsWindowVisible(DingletBox->Handle()));
    DingletBox->Close();
}

TEST_F(PauseWindowTest, TheSnoozeLengthIsStoredOnlyOnceItIsALengthThatDiffers)
{
    auto type = [&](const char* text) {
        main_->SnoozeEdit.SetText(text);
        main_->SnoozeEditChange();
    };
    type("5");
    EXPECT_EQ(main_->Engine.Settings().SavedSettings.Find("SnoozeMinutes"), nullptr);
    type("12");
    EXPECT_EQ(main_->Engine.Settings().SnoozeMinutes(), 12);
    for (const char* half : {"", "0", "61", "1x", "-3"}) {
        type(half);
        EXPECT_EQ(main_->Engine.Settings().SnoozeMinutes(), 12) << half;
    }
}

TEST_F(PauseWindowTest, OnlyAWellFormedCommandLineIsTaken)
{
    const std::string line = "Dinglets.exe /start";
    const std::string whole(line.c_str(), line.size() + 1);
    auto send = [&](ULONG_PTR id, const std::string& bytes) {
        COPYDATASTRUCT data{id, static_cast<DWORD>(bytes.size()), const_cast<char*>(bytes.data())};
        return main_->ReceiveCommandLine(&data);
    };
    EXPECT_FALSE(main_->ReceiveCommandLine(nullptr));
    EXPECT_FALSE(send(engine::CommandLineCopyDataId ^ 1, whole));
    EXPECT_FALSE(send(engine::CommandLineCopyDataId, line));
    EXPECT_FALSE(send(engine::CommandLineCopyDataId, "Dinglets.exe /tray"s + '\0'));
    EXPECT_FALSE(send(engine::CommandLineCopyDataId, "Dinglets.exe /?"s + '\0'));
    Pump();
    EXPECT_EQ(main_->Caption(), "Dinglet");

    UserTypes(main_->Basic.TheCounter, "3");
    EXPECT_TRUE(send(engine::CommandLineCopyDataId, whole));
    EXPECT_TRUE(main_->Engine.Countdown().Running()) << "the answer is the outcome: carried out before it";
    main_->CancelButtonClick();
}

// The sender's answer is the outcome of the batch carried out as it arrives: a refusal says why
// at once and nothing behind it is carried out; a quit, which may ask, and what follows it are
// queued and carried out after the answer.
TEST_F(PauseWindowTest, TheAnswerIsTheOutcomeOfTheBatch)
{
    std::optional<engine::CommandAnswer> answer;
    auto send = [&](const std::string& line) {
        const std::string whole = line + '\0';
        COPYDATASTRUCT data{engine::CommandLineCopyDataId, static_cast<DWORD>(whole.size()),
                            const_cast<char*>(whole.data())};
        answer.reset();
        return main_->ReceiveCommandLine(&data, &answer);
    };
    EXPECT_FALSE(send("Dinglets.exe /pause"));
    EXPECT_EQ(answer, engine::CommandAnswer::Refused);
    EXPECT_EQ(main_->Caption(), "No countdown is running.") << "the refusal waited for the queue";
    EXPECT_FALSE(send("Dinglets.exe /status"));
    EXPECT_EQ(answer, engine::CommandAnswer::Done);
    EXPECT_FALSE(send("Dinglets.exe /tray"));
    EXPECT_EQ(answer, engine::CommandAnswer::Unreadable);
    COPYDATASTRUCT foreign{engine::CommandLineCopyDataId ^ 1, 0, nullptr};
    answer.reset();
    EXPECT_FALSE(main_->ReceiveCommandLine(&foreign, &answer));
    EXPECT_EQ(answer, std::nullopt) << "answered data that is no hand-over";

    EXPECT_FALSE(send("Dinglets.exe /start /bogus"));
    EXPECT_EQ(answer, engine::CommandAnswer::Unreadable);
    EXPECT_EQ(main_->Caption(), "Unknown switch: /bogus.");
    EXPECT_FALSE(main_->Engine.Countdown().Running()) << "a line it cannot read started something";

    StartThreeMinutes();
    EXPECT_TRUE(send("Dinglets.exe /toggle"));
    EXPECT_EQ(answer, engine::CommandAnswer::Done);
    EXPECT_TRUE(main_->Engine.Countdown().Paused());
    EXPECT_FALSE(send("Dinglets.exe /resume /start /cancel"));
    EXPECT_EQ(answer, engine::CommandAnswer::Refused);
    EXPECT_EQ(main_->Caption(), "A countdown is already running.");
    EXPECT_TRUE(main_->Engine.Countdown().Running()) << "the cancel behind the refusal was carried out";
    EXPECT_FALSE(main_->Engine.Countdown().Paused());

    // The quit waits for the answer, and the cancel behind it with it.
    EXPECT_TRUE(send("Dinglets.exe /pause /quit /cancel"));
    EXPECT_EQ(answer, engine::CommandAnswer::Done);
    EXPECT_TRUE(main_->Engine.Countdown().Paused());
    {
        BoxAnswerer no("Dinglets are Running", IDNO);
        Pump();
        EXPECT_EQ(no.Count(), 1) << "the quit did not ask after the answer";
    }
    EXPECT_FALSE(main_->Engine.Countdown().Running()) << "the cancel behind the quit answered No was not carried out";
}

TEST_F(PauseWindowTest, AMenuItemDoesWhatItSaidWhenTheMenuOpened)
{
    StartThreeMinutes();
    // A script pauses or resumes while the menu is open: the item shown does only its own work.
    for (const bool pausedAtOpen : {false, true}) {
        SCOPED_TRACE(pausedAtOpen ? "&Resume shown" : "&Pause shown");
        if (pausedAtOpen)
            main_->Engine.Countdown().PauseCountdown();
        ASSERT_EQ(main_->Engine.Countdown().Paused(), pausedAtOpen);
        MenuAsOpened();
        const ui::TMenuItem& item = *main_->PopupMenu1.Find("PopupPause");
        EXPECT_EQ(item.Caption, pausedAtOpen ? "&Resume" : "&Pause");
        if (pausedAtOpen)
            main_->Engine.Countdown().ResumeCountdown();
        else
            main_->Engine.Countdown().PauseCountdown();
        item.Click();
        EXPECT_EQ(main_->Engine.Countdown().Paused(), !pausedAtOpen) << "the item did the opposite of its caption";
        // Opened again, it shows the state as it is and acts on it.
        MenuAsOpened();
        main_->PopupMenu1.Find("PopupPause")->Click();
        EXPECT_EQ(main_->Engine.Countdown().Paused(), pausedAtOpen);
    }
    main_->CancelButtonClick();
}

TEST_F(PauseWindowTest, ASnoozeThatEndsUnderTheCloseQuestionLeavesTheQuestionInFront)
{
    StartThreeMinutes();
    ASSERT_NE(DingletBox, nullptr);
    // Snoozed: out of sight with its line.
    DingletBox->Events.Add("Tea is ready");
    DingletBox->Show();
    DingletBox->SnoozeButtonClick();
    bool alertShown = false;
    HWND front = nullptr;
    HWND question = nullptr;
    {
        BoxAnswerer answer("Dinglets are Running", IDNO);
        answer.WhileOpen = [&](HWND box) {
            question = box;
            main_->SnoozeTimerTimer();
            alertShown = IsWindowVisible(DingletBox->Handle()) != FALSE;
            front = GetForegroundWindow();
        };
        main_->Close();
        EXPECT_EQ(answer.Count(), 1);
    }
    EXPECT_TRUE(alertShown);
    EXPECT_EQ(front, question) << "the alert window covered the question";
    EXPECT_TRUE(main_->Engine.Countdown().Running());
    main_->CancelButtonClick();
}
