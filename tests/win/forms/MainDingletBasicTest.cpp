// The Basic sheet and the countdown's buttons on the real main window, created in-process and
// driven through its controls as the user would drive them.
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"

namespace {

// Tests start from a first run, where timer 0 is the one timer, unless they write to the bag
// themselves. Most then act on the native controls, so that the sheet's own change handlers do the
// storing.
class BasicSheetTest : public MainWindowFixture {
protected:
    engine::SettingsBag& Bag() { return main_->Engine.Settings().SavedSettings; }
    // Looks the property up instead of reading it with a default, so a key that is missing shows
    // as "(absent)" and one that was emptied shows as "". Clearing the minutes relies on this
    // difference.
    std::string Stored(const char* name) const
    {
        const engine::DynProperty* p = main_->Engine.Settings().SavedSettings.Find(name);
        return p ? p->Value : "(absent)";
    }
    // A click on a check box as the mouse makes it.
    static void ClickBox(ui::TControl& box) { SendMessageA(box.Handle(), BM_CLICK, 0, 0); }
    // The controls are refreshed from the bag when the sheet is shown, so the helper leaves for
    // the other page and comes back.
    void ShowBasicSheetAgain()
    {
        main_->PageControl1.SetActivePage(&main_->AdvancedSheet);
        main_->PageControl1.SetActivePage(&main_->BasicSheet);
    }

};

TEST_F(BasicSheetTest, AFirstRunShowsTimerZeroAndWritesNothing)
{
    EXPECT_EQ(main_->Basic.TheCounter.Text(), "0");
    EXPECT_EQ(main_->Basic.UpDownCounter.Position(), 0);
    EXPECT_EQ(main_->Basic.SoundCompleted.FileName(), "");
    EXPECT_EQ(main_->Basic.TextCompleted.Text(), "");
    EXPECT_TRUE(main_->Basic.ReaccuringEditBasic.Checked());
    EXPECT_TRUE(main_->Basic.ActiveEditBasic.Checked());
    // The design-time texts are still there: showing the sheet wrote nothing back.
    EXPECT_EQ(Stored("Active_0"), "1");
    EXPECT_EQ(Stored("Reaccuring_0"), "1");
    EXPECT_EQ(Stored("Minutes_0"), "0");
}

TEST_F(BasicSheetTest, EachKeystrokeIsWrittenAndReloadsTimerZero)
{
    // Setting the text through Windows makes the edit send its change notice as typing does, so
    // the handler stores the text and reloads the timer.
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "");
    EXPECT_EQ(Stored("Minutes_0"), "");
    // An empty text counts as no length, and a timer without one is inactive in the table although
    // its stored flag has not changed.
    EXPECT_FALSE(main_->Engine.Table().Timer(0).Active);
    // Typing 15 passes through 1, and that half-typed value is stored and loaded as well. The next
    // keystroke simply replaces it.
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "1");
    EXPECT_EQ(Stored("Minutes_0"), "1");
    EXPECT_EQ(main_->Engine.Table().Timer(0).Minutes, 1);
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "15");
    EXPECT_EQ(Stored("Minutes_0"), "15");
    EXPECT_EQ(main_->Engine.Table().Timer(0).Minutes, 15);
    EXPECT_TRUE(main_->Engine.Table().Timer(0).Active);

    // Texts are kept exactly as typed; the timer reads what is not a number as no length.
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "1,000");
    EXPECT_EQ(Stored("Minutes_0"), "1,000");
    // The separator makes the whole text unreadable as a number, so the length is 0 and not 1 or
    // 1000.
    EXPECT_EQ(main_->Engine.Table().Timer(0).Minutes, 0);
    EXPECT_FALSE(main_->Engine.Table().Timer(0).Active);
}

TEST_F(BasicSheetTest, SoundTextAndFlagsAreWrittenAtEachChange)
{
    UserTypes(main_->Basic.SoundCompleted, "\"C:\\My Sounds\\gong.wav\"");   // as the browse dialog puts it
    EXPECT_EQ(main_->Basic.SoundCompleted.Text(), "\"C:\\My Sounds\\gong.wav\"");
    // The field keeps the quotes while the bag gets the bare path.
    EXPECT_EQ(Stored("Sound_0"), "C:\\My Sounds\\gong.wav");
    SetWindowTextA(main_->Basic.TextCompleted.Handle(), "Stretch, then back to work.");
    EXPECT_EQ(Stored("Text_0"), "Stretch, then back to work.");

    // Both boxes are ticked on a first run, so the first click on each turns it off.
    ClickBox(main_->Basic.ReaccuringEditBasic);
    EXPECT_EQ(Stored("Reaccuring_0"), "false");
    EXPECT_FALSE(main_->Engine.Table().Timer(0).Reaccuring);
    ClickBox(main_->Basic.ActiveEditBasic);
    EXPECT_EQ(Stored("Active_0"), "false");
    ClickBox(main_->Basic.ActiveEditBasic);
    EXPECT_EQ(Stored("Active_0"), "true");
}

TEST_F(BasicSheetTest, ShowingTheSheetRefreshesFromTheBagWithoutWriting)
{
    Bag().SetSettingString("Minutes_0", "25");
    Bag().SetSettingString("Sound_0", "C:\\a b.wav");
    Bag().SetSettingString("Text_0", "Call home");
    // A text other than a true value reads as unticked, while the empty one below falls back to
    // the default.
    Bag().SetSettingString("Reaccuring_0", "no");
    Bag().SetSettingString("Active_0", "");   // empty: this sheet's default, ticked
    // A plain auto makes a copy, not a reference, so the later comparison is with the contents as
    // they were before the refresh.
    const auto before = Bag().DynProperties();
    ShowBasicSheetAgain();
    EXPECT_EQ(main_->Basic.TheCounter.Text(), "25");
    EXPECT_EQ(main_->Basic.UpDownCounter.Position(), 25);
    EXPECT_EQ(main_->Basic.SoundCompleted.FileName(), "C:\\a b.wav");
    EXPECT_EQ(main_->Basic.TextCompleted.Text(), "Call home");
    EXPECT_FALSE(main_->Basic.ReaccuringEditBasic.Checked());
    EXPECT_TRUE(main_->Basic.ActiveEditBasic.Checked());
    // Filling the controls must not run their change handlers. If it did, "no" and the empty flag
    // would come back as "false" and "true".
    EXPECT_EQ(Bag().DynProperties(), before);
}

TEST_F(BasicSheetTest, AMinutesTextThatIsNoNumberStaysAsStoredAndTheArrowsStepFromZero)
{
    Bag().SetSettingString("Minutes_0", "soon");
    ShowBasicSheetAgain();
    EXPECT_EQ(main_->Basic.TheCounter.Text(), "soon");
    EXPECT_EQ(Stored("Minutes_0"), "soon");
    // The arrows keep a position of their own, which is 0 for a text that is no number. One step
    // up gives 0 + 1, and this time the change replaces "soon" in the bag.
    EXPECT_EQ(main_->Basic.UpDownCounter.Position(), 0);
    SendMessageA(main_->Basic.TheCounter.Handle(), WM_KEYDOWN, VK_UP, 0);   // the arrow keys step it
    EXPECT_EQ(main_->Basic.TheCounter.Text(), "1");
    EXPECT_EQ(Stored("Minutes_0"), "1");
}

TEST_F(BasicSheetTest, TheArrowsStepWithinTheRangeWithoutSeparators)
{
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "999");
    SendMessageA(main_->Basic.TheCounter.Handle(), WM_KEYDOWN, VK_UP, 0);
    // The step writes "1000" without a separator, because the timer would read "1,000" as no
    // length.
    EXPECT_EQ(Stored("Minutes_0"), "1000");
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "10000");
    SendMessageA(main_->Basic.TheCounter.Handle(), WM_KEYDOWN, VK_UP, 0);
    // 10000 is the top of this field's range and 0 the bottom, so a step beyond either end leaves
    // the text as it is.
    EXPECT_EQ(main_->Basic.TheCounter.Text(), "10000");
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "0");
    SendMessageA(main_->Basic.TheCounter.Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(main_->Basic.TheCounter.Text(), "0");
}

TEST_F(BasicSheetTest, StartCountsDownAndUntickingActiveStopsItAtOnce)
{
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "5");
    // Starting could otherwise minimize the window, and the visibility check below needs it to
    // stay up.
    main_->Options.MinimizeOnStart.SetChecked(false);
    SendMessageA(main_->StartButton.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(main_->Caption(), "Dinglet - Basic (5 Minutes Left.)");
    EXPECT_FALSE(main_->StartButton.Enabled());
    EXPECT_TRUE(main_->CancelButton.Enabled());
    EXPECT_TRUE(main_->CountDownTimer.Enabled());
    EXPECT_TRUE(IsWindowVisible(main_->Handle()));

    // Calling the handler stands for one elapsed minute, without waiting for the real timer.
    main_->CountDownTimerTimer();
    EXPECT_EQ(main_->Caption(), "Dinglet - Basic (4 Minutes Left.)");
    // Lengthened while running: the minute already gone stays gone.
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "8");
    main_->CountDownTimerTimer();
    // Two minutes have passed in all, so 8 - 2 = 6 are left. Had the new length started a fresh
    // count, the one tick since then would have left 7.
    EXPECT_EQ(main_->Caption(), "Dinglet - Basic (6 Minutes Left.)");

    // Timer 0 was the only one pending, so the click ends the countdown without waiting for a
    // tick.
    ClickBox(main_->Basic.ActiveEditBasic);
    EXPECT_EQ(main_->Caption(), "Dinglet");
    EXPECT_EQ(main_->TrayIcon.Hint(), "Dinglet - Stopped");
    EXPECT_TRUE(main_->StartButton.Enabled());
    EXPECT_FALSE(main_->CancelButton.Enabled());
    EXPECT_FALSE(main_->CountDownTimer.Enabled());
}

TEST_F(BasicSheetTest, CancelThenStartCountsFromTheFullLength)
{
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "3");
    main_->Options.MinimizeOnStart.SetChecked(false);
    main_->StartButtonClick();
    main_->CountDownTimerTimer();
    main_->CountDownTimerTimer();
    // Two ticks leave 3 - 2 = 1, which also checks the singular "Minute".
    EXPECT_EQ(main_->Caption(), "Dinglet - Basic (1 Minute Left.)");
    SendMessageA(main_->CancelButton.Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(main_->Caption(), "Dinglet");
    main_->StartButtonClick();
    // Cancel discards the two elapsed minutes, so the new start shows the full 3 again.
    EXPECT_EQ(main_->Caption(), "Dinglet - Basic (3 Minutes Left.)");
}

TEST_F(BasicSheetTest, StartWithNothingToCountLeavesTheWindowAsItWas)
{
    // The option to minimize is left as it was, so the checks show that a start with nothing
    // pending neither hides the window nor puts up the tray icon.
    main_->StartButtonClick();   // a first run's timer 0 has no length
    EXPECT_EQ(main_->Caption(), "Dinglet");
    EXPECT_TRUE(main_->StartButton.Enabled());
    EXPECT_TRUE(IsWindowVisible(main_->Handle()));
    EXPECT_FALSE(main_->TrayIcon.Active());
}

TEST_F(BasicSheetTest, AStatusLongerThanTheTipIsWholeInTheCaption)
{
    const std::string name = "Take the bread out of the oven and switch the oven off";
    Bag().SetSettingString("Name_0", name);
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "90");
    main_->StartButtonClick();
    const std::string status = "Dinglet - " + name + " (1 Hours 30 Minutes Left.)";
    // Makes sure the text really has to be cut: 10 characters of prefix, 54 of name and 27 of
    // remaining time make 91. The caption holds all of them, the tip the first 63.
    ASSERT_GT(status.size(), 63u);
    EXPECT_EQ(main_->Caption(), status);
    EXPECT_EQ(main_->TrayIcon.ShellTip(), status.substr(0, 63));
}

TEST_F(BasicSheetTest, ATickDuringTheCloseQuestionStillLetsYesClose)
{
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "1");
    SetWindowTextA(main_->Basic.TextCompleted.Handle(), "Time is up");
    UserTypes(main_->Basic.SoundCompleted, "C:\\no such folder\\none.wav");   // unplayable: text shown
    // The box starts ticked, so this click turns repetition off. After the single firing nothing
    // is pending, and the countdown ends by itself while the question is still open.
    ClickBox(main_->Basic.ReaccuringEditBasic);                                 // fires once
    main_->Options.MinimizeOnStart.SetChecked(false);
    main_->StartButtonClick();
    // The minute ends while the question waits for its answer.
    main_->CountDownTimer.SetInterval(20);
    {
        BoxAnswerer answer("Dinglets are Running", IDYES);
        // With ticks every 20 milliseconds, a wait of 300 leaves ample time for one to arrive
        // before the answer.
        answer.Delay(300);
        main_->Close();
        EXPECT_EQ(answer.Count(), 1);
    }
    // Stops the test before the next line uses the pointer, in case no message window was made.
    ASSERT_NE(DingletBox, nullptr);
    // One line and no more, although the wait has room for several ticks: the timer fired once.
    EXPECT_EQ(DingletBox->Events.Lines(), std::vector<std::string>{"Time is up"});
    // The countdown that prompted the question is already over when Yes arrives, and the answer
    // must still close the application.
    EXPECT_TRUE(app_->Terminated());
    EXPECT_FALSE(main_->Engine.Countdown().Running());
}

TEST_F(BasicSheetTest, ASecondCloseRequestWhileTheQuestionIsOpenAsksNothingMore)
{
    SetWindowTextA(main_->Basic.TheCounter.Handle(), "5");
    main_->StartButtonClick();
    {
        BoxAnswerer answer("Dinglets are Running", IDNO);
        answer.Delay(200);
        // The tray's Quit arrives while the question is open.
        PostMessageA(main_->Handle(), WM_CLOSE, 0, 0);
        // The posted request is still queued when this call opens the question, and the box's own
        // message loop then delivers it. The count of 1 shows that it opened no second box.
        main_->Close();
        EXPECT_EQ(answer.Count(), 1);
    }
    // Handles whatever is left in the queue, so a late effect of the posted request would show in
    // the two checks below.
    Pump();
    EXPECT_FALSE(app_->Terminated());
    EXPECT_TRUE(main_->Engine.Countdown().Running());
}

} // namespace
