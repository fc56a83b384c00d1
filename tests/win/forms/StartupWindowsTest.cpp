// Start-up makes the windows of what it shows: the Basic sheet, the buttons and the strip. The
// Advanced and Options sheets get theirs when first opened and the alert window at the first
// alert, and what the program set on them before keeps.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"
#include "UserInput.h"

namespace {

std::string ListText(HWND list, int index)
{
    char text[256] = {};
    SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
}

// The place of a child among its siblings, in the order the dialog keys walk them.
int SiblingIndex(HWND child)
{
    int i = 0;
    for (HWND h = GetWindow(GetParent(child), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT), ++i)
        if (h == child)
            return i;
    return -1;
}

BOOL CALLBACK CountWindow(HWND, LPARAM count)
{
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ThreadTopLevelWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

class StartupWindowsTest : public MainWindowFixture {};

TEST_F(StartupWindowsTest, OnlyTheShownSheetAndTheMainControlsHaveWindowsAtStart)
{
    for (const ui::TControl* shown : {static_cast<const ui::TControl*>(&main_->BasicSheet),
                                      static_cast<const ui::TControl*>(&main_->Basic.TheCounter),
                                      static_cast<const ui::TControl*>(&main_->StartButton)})
        EXPECT_TRUE(shown->HandleAllocated());
    for (const ui::TControl* later : {static_cast<const ui::TControl*>(&main_->AdvancedSheet),
                                      static_cast<const ui::TControl*>(&main_->Advanced.CheckBox),
                                      static_cast<const ui::TControl*>(&main_->Advanced.NameEdit),
                                      static_cast<const ui::TControl*>(&main_->TabSheet1),
                                      static_cast<const ui::TControl*>(&main_->Options.MinimizeOnStart)})
        EXPECT_FALSE(later->HandleAllocated());
    ASSERT_NE(DingletBox, nullptr);
    EXPECT_FALSE(DingletBox->HandleAllocated());
    EXPECT_FALSE(DingletBox->Events.HandleAllocated());

    // All three tabs are there from the start.
    HWND tabs = main_->PageControl1.Handle();
    ASSERT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    const char* captions[] = {"Basic", "Advanced", "Options"};
    for (int i = 0; i < 3; ++i) {
        char text[32] = {};
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(text, captions[i]);
    }
}

// The ten icons the start does not show come when they are: the delete button's with the
// Advanced sheet, the tray's (and the icon's window) when the icon is first put up, and that
// first put-up goes to the shell once (a second add of the same icon is refused, and the icon
// would count as gone).
TEST_F(StartupWindowsTest, TheDeleteButtonsAndTheTraysPicturesComeWhenFirstShown)
{
    EXPECT_EQ(main_->Advanced.DeleteButton.Image(), nullptr);
    ASSERT_TRUE(main_->TrayIcon.OnNeedPictures);

    main_->PageControl1.SetActivePage(&main_->AdvancedSheet);
    Pump();
    EXPECT_NE(main_->Advanced.DeleteButton.Image(), nullptr);

    auto& tray = main_->TrayIcon;
    ASSERT_FALSE(tray.Shown());
    const int windows = ThreadTopLevelWindows();
    tray.SetActive(true);
    EXPECT_TRUE(tray.Shown());
    EXPECT_EQ(ThreadTopLevelWindows(), windows + 1);
    EXPECT_FALSE(tray.OnNeedPictures);
    const HICON still = tray.CurrentIcon();
    ASSERT_NE(still, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(still, &info));
    BITMAP bits{};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bits, &bits);
    EXPECT_EQ(bits.bmWidth, GetSystemMetrics(SM_CXSMICON));
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    tray.SetAnimated(true);
    EXPECT_NE(tray.CurrentIcon(), still);
    tray.SetAnimated(false);
    tray.SetActive(false);
    EXPECT_FALSE(tray.Shown());
}

TEST_F(StartupWindowsTest, TheListKeepsItsEntriesMarksAndSelectionUntilItsSheetOpens)
{
    main_->Advanced.NewButtonClick();
    main_->Advanced.NewButtonClick();
    main_->Advanced.CheckBox.SetChecked(1, true);
    main_->Advanced.CheckBox.SetItem(2, "Tea");
    main_->Advanced.CheckBox.SetItemIndex(2);
    ASSERT_FALSE(main_->Advanced.CheckBox.HandleAllocated());
    ASSERT_EQ(main_->Advanced.CheckBox.Count(), 3);

    main_->PageControl1.SetActivePage(&main_->AdvancedSheet);
    Pump();
    HWND list = main_->Advanced.CheckBox.Handle();
    ASSERT_TRUE(IsWindowVisible(list));
    ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(ListText(list, 1), "New Timer");
    EXPECT_EQ(ListText(list, 2), "Tea");
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 0, 0) != 0, main_->Engine.Settings().SavedSettings.GetSettingBool("Active_0", true));
    EXPECT_NE(SendMessageA(list, LB_GETITEMDATA, 1, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    // The editor shows what New put in it before the sheet had windows.
    EXPECT_EQ(main_->Advanced.NameEdit.Text(), "New Timer");
    EXPECT_TRUE(IsWindowEnabled(main_->Advanced.UpdateButton.Handle()));
}

TEST_F(StartupWindowsTest, TheOptionsBoxesKeepTheirStatesUntilTheirSheetOpens)
{
    const bool minimize = main_->Options.MinimizeOnStart.Checked();
    main_->Options.MinimizeOnStart.SetChecked(!minimize);
    main_->Options.TrueAnimatedRevolution.SetChecked(true);
    ASSERT_FALSE(main_->TabSheet1.HandleAllocated());

    main_->PageControl1.SetActivePage(&main_->TabSheet1);
    Pump();
    EXPECT_EQ(SendMessageA(main_->Options.MinimizeOnStart.Handle(), BM_GETCHECK, 0, 0), minimize ? BST_UNCHECKED : BST_CHECKED);
    EXPECT_EQ(SendMessageA(main_->Options.TrueAnimatedRevolution.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(main_->Options.MinimizeOnStart.Checked() != minimize);
}

TEST_F(StartupWindowsTest, SheetsMadeLateKeepTheTableOrderForTheDialogKeys)
{
    // Options first, then Advanced: each must still lie between the Basic sheet and Start.
    main_->PageControl1.SetActivePage(&main_->TabSheet1);
    main_->PageControl1.SetActivePage(&main_->AdvancedSheet);
    Pump();
    const int basic = SiblingIndex(main_->BasicSheet.Handle());
    const int advanced = SiblingIndex(main_->AdvancedSheet.Handle());
    const int options = SiblingIndex(main_->TabSheet1.Handle());
    const int start = SiblingIndex(main_->StartButton.Handle());
    EXPECT_LT(basic, advanced);
    EXPECT_LT(advanced, options);
    EXPECT_LT(options, start);
    // The page area is the same for every sheet.
    RECT b{}, a{};
    GetWindowRect(main_->BasicSheet.Handle(), &b);
    GetWindowRect(main_->AdvancedSheet.Handle(), &a);
    EXPECT_TRUE(EqualRect(&a, &b));
}

TEST_F(StartupWindowsTest, TheAlertWindowIsMadeByTheFirstAlertWithItsLine)
{
    main_->Engine.Settings().SavedSettings.SetSettingBool("MinimizeOnTimerStart", false);
    UserSetsChecked(main_->Options.MinimizeOnStart, false);
    UserSetsChecked(main_->Options.AlwaysShowDingletText, true);
    UserTypes(main_->Basic.TheCounter, "1");
    UserTypes(main_->Basic.TextCompleted, "Stretch");
    main_->StartButtonClick();
    ASSERT_FALSE(DingletBox->HandleAllocated());
    for (int tick = 0; tick < 3 && DingletBox->Events.Lines().empty(); ++tick)
        main_->CountDownTimerTimer();
    ASSERT_TRUE(DingletBox->HandleAllocated());
    EXPECT_TRUE(IsWindowVisible(DingletBox->Handle()));
    EXPECT_EQ(DingletBox->Events.Lines(), std::vector<std::string>{"Stretch"});
    char text[64] = {};
    GetWindowTextA(DingletBox->Events.Handle(), text, sizeof text);
    EXPECT_STREQ(text, "Stretch");
    main_->CancelButtonClick();
}

} // namespace
