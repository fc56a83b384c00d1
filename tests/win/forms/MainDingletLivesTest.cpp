// Each timer on its own in the main window: the tray's Start submenu, the Advanced list's
// double click, its context menu's items and the minutes left drawn beside a running timer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "components/SystemClock.h"

namespace {

using Run = engine::Countdown::TimerRun;

std::vector<std::string> Captions(const std::vector<ui::TMenuItem>& items)
{
    std::vector<std::string> captions;
    for (const ui::TMenuItem& item : items)
        captions.push_back(item.Caption + (item.Enabled ? "" : " (grey)"));
    return captions;
}

class LivesWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Lives are kept by the clock.
        main_->Engine.Countdown().SetClock(&clock_);
        main_->Options.MinimizeOnStart.SetChecked(false);
        engine::TimerTable& table = main_->Engine.Table();
        table.UpdateTimer(0, {"Basic", "5", "", "", false, true});
        table.UpdateTimer(table.NewTimer(), {"Tea & cake", "4", "", "", false, false});
        table.UpdateTimer(table.NewTimer(), {"Empty", "", "", "", false, false});
    }
    // The Start submenu as the tray's menu opens it.
    ui::TMenuItem& StartMenu()
    {
        main_->PopupMenu1.OnPopup();
        return *main_->PopupMenu1.Find("PopupStart");
    }
    engine::Countdown& Countdown() { return main_->Engine.Countdown(); }
    TSystemClock clock_;
};

} // namespace

// Every timer with its length; a stopped one starts on a click, one that runs opens its own
// commands, and each command is the countdown's for that timer alone.
TEST_F(LivesWindowTest, TheTraysStartSubmenuStartsPausesAndStopsEachTimer)
{
    EXPECT_EQ(Captions(StartMenu().Items),
              (std::vector<std::string>{"Basic (5 min)", "Tea && cake (4 min)", "Empty (0 min) (grey)"}));
    for (const ui::TMenuItem& item : StartMenu().Items)
        EXPECT_TRUE(item.Items.empty()) << item.Caption << ": nothing runs, so nothing has commands";

    main_->StartButtonClick();
    StartMenu().Items[1].Click();
    EXPECT_EQ(Countdown().TimerState(1), Run::Running);
    EXPECT_EQ(Countdown().TimerState(0), Run::Running) << "Basic went on";
    EXPECT_EQ(main_->Caption(), "Dinglet - Tea & cake (4 Minutes Left.)");

    ui::TMenuItem& tea = StartMenu().Items[1];
    EXPECT_EQ(Captions(tea.Items), (std::vector<std::string>{"Start &again", "&Pause", "S&top"}));
    tea.Items[1].Click();
    EXPECT_EQ(Countdown().TimerState(1), Run::Paused);
    EXPECT_EQ(main_->Advanced.CheckBox.Note(1), "4 min (paused)");
    EXPECT_EQ(main_->Advanced.CheckBox.Note(0), "5 min");
    EXPECT_EQ(main_->Advanced.CheckBox.Note(2), "") << "a timer that does not run has no note";
    EXPECT_EQ(Captions(StartMenu().Items[1].Items), (std::vector<std::string>{"Start &again", "&Resume", "S&top"}));

    // Basic stopped: Tea, paused, keeps the countdown; Tea stopped too ends it as Cancel does.
    StartMenu().Items[0].Items[2].Click();
    EXPECT_EQ(Countdown().TimerState(0), Run::Stopped);
    EXPECT_TRUE(Countdown().Running());
    EXPECT_EQ(main_->Caption(), "Dinglet - Tea & cake (4 Minutes Left, paused.)");
    StartMenu().Items[1].Items[2].Click();
    EXPECT_FALSE(Countdown().Running());
    EXPECT_EQ(main_->Caption(), "Dinglet");
    EXPECT_TRUE(main_->StartButton.Enabled());
}

// A double click on a timer of the Advanced list starts it on its own, the countdown with it
// when none runs; its context menu holds the same commands as the tray's submenu.
TEST_F(LivesWindowTest, ADoubleClickInTheListStartsThatTimerOnItsOwn)
{
    ui::TCheckListBox& list = main_->Advanced.CheckBox;
    main_->PageControl1.SetActivePage(&main_->AdvancedSheet);
    Pump();
    RECT item{};
    SendMessageA(list.Handle(), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    SendMessageA(list.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 60, (item.top + item.bottom) / 2));
    EXPECT_TRUE(Countdown().Running());
    EXPECT_EQ(Countdown().TimerState(1), Run::Running);
    EXPECT_EQ(Countdown().TimerState(0), Run::Stopped) << "only the timer double-clicked starts";
    EXPECT_EQ(Captions(TimerMenuItems(main_->Engine, 1)), (std::vector<std::string>{"Start &again", "&Pause", "S&top"}));
    EXPECT_EQ(Captions(TimerMenuItems(main_->Engine, 0)), std::vector<std::string>{"&Start"});
    EXPECT_EQ(Captions(TimerMenuItems(main_->Engine, 2)), std::vector<std::string>{"&Start (grey)"});
    EXPECT_EQ(list.Item(1), "Tea & cake") << "the entry's text stays the name";
    main_->CancelButtonClick();
}
