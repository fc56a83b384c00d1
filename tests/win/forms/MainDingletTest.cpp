/*
 * Drives the real main window with window messages, menu clicks and direct calls, then checks
 * captions, tray icon, menus, taskbar buttons, focus and the alert window. The fixture makes and
 * starts the window before each test, so each begins idle with the window on screen. Menus and
 * taskbar buttons are read back through the system, so the checks compare what a user would see
 * and not the program's own flags. Messages that are sent take effect before the next line; posted
 * keys need the application's message loop to run first.
 */
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"

namespace {

// Reads the captions from a native menu built at the moment of the call, so items added or hidden
// since the last call show up without opening the popup.
std::vector<std::string> MenuCaptions(const ui::TPopupMenu& menu)
{
    ui::UniqueMenu built = menu.BuildMenu();
    std::vector<std::string> captions;
    for (int i = 0; i < GetMenuItemCount(built.Get()); ++i) {
        MENUITEMINFOA info{};
        // The size has to be set first, because GetMenuItemInfoA fails on a structure whose cbSize
        // is wrong.
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoA(built.Get(), static_cast<UINT>(i), TRUE, &info);
        // A separator has no text. The "-" keeps its place in the list, so a missing or doubled
        // separator fails the comparison too.
        if (info.fType & MFT_SEPARATOR) {
            captions.push_back("-");
            continue;
        }
        // Holds 63 characters and the terminating null; a longer caption would come back cut.
        char text[64] = {};
        GetMenuStringA(built.Get(), static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        captions.push_back(text);
    }
    return captions;
}

// The windows of this process that the taskbar shows a button for: visible top-level windows
// that no other window owns (or that ask for a button) and that are no tool windows.
BOOL CALLBACK CollectTaskbarWindow(HWND h, LPARAM param)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    LONG ex = GetWindowLongA(h, GWL_EXSTYLE);
    bool button = (!GetWindow(h, GW_OWNER) || (ex & WS_EX_APPWINDOW)) && !(ex & WS_EX_TOOLWINDOW);
    // EnumWindows walks the top-level windows of every program on the desktop, so the process id
    // keeps the others out.
    if (pid == GetCurrentProcessId() && IsWindowVisible(h) && button)
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(h);
    // TRUE asks for the next window; FALSE would end the enumeration here.
    return TRUE;
}

// EnumWindows returns only after the last callback, so a pointer to the local vector stays valid
// throughout.
std::vector<HWND> TaskbarButtons()
{
    std::vector<HWND> windows;
    EnumWindows(CollectTaskbarWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// MenuCaptions keeps the ampersands of the access keys, so they belong to the expected text. The
// two lists differ by Restore and its separator, which is how the tests tell whether the menu has
// switched to its tray form.
const std::vector<std::string> kIdleMenu = {"&About", "-", "&Start", "-", "&Quit"};
const std::vector<std::string> kTrayMenu = {"&About", "-", "&Start", "-", "&Restore", "-", "&Quit"};

class MainWindowTest : public MainWindowFixture {
protected:
    // A click on the tray icon as the shell reports it, in whichever protocol it agreed to.
    void ClickTray(UINT down, UINT up)
    {
        for (UINT event : {down, up}) {
            // In version 4 the low word of lParam is the event and the high word the icon's id,
            // with the screen position in wParam. In the older protocol lParam is the event alone.
            LPARAM lParam = main_->TrayIcon.UsesVersion4() ? MAKELPARAM(event, 1) : static_cast<LPARAM>(event);
            SendMessageA(main_->TrayIcon.Handle(), ui::TTrayIcon::CallbackMessage, MAKEWPARAM(700, 580), lParam);
        }
    }
    // SendMessage returns once the window has handled the command, so a test can check the result
    // on its next line.
    void MinimiseToTray() { SendMessageA(main_->Handle(), WM_SYSCOMMAND, 0xF020, 0); }

};

TEST_F(MainWindowTest, StartsIdleWithItsControlsInPlace)
{
    EXPECT_EQ(main_->Caption(), "Dinglet");
    EXPECT_EQ(main_->PageControl1.ActivePage(), &main_->BasicSheet);
    ASSERT_EQ(main_->PageControl1.Sheets().size(), 3u);
    EXPECT_EQ(main_->AdvancedSheet.Text(), "Advanced");
    EXPECT_EQ(main_->TabSheet1.Text(), "Options");
    EXPECT_TRUE(main_->StartButton.Enabled());
    EXPECT_FALSE(main_->CancelButton.Enabled());
    EXPECT_FALSE(main_->Advanced.UpdateButton.Enabled());
    EXPECT_FALSE(main_->Advanced.DeleteButton.Enabled());
    EXPECT_TRUE(main_->Advanced.NewButton.Enabled());
    EXPECT_FALSE(main_->CountDownTimer.Enabled());
    // The interval is one minute in milliseconds, already set while the timer is still off.
    EXPECT_EQ(main_->CountDownTimer.Interval(), 60000u);
    EXPECT_FALSE(main_->TrayIcon.Active());
    EXPECT_EQ(main_->TrayIcon.Hint(), "Dinglet - Stopped");
    EXPECT_NE(main_->TrayIcon.CurrentIcon(), nullptr);
    EXPECT_FALSE(IsWindowVisible(main_->Options.ShowTextIfMuted.Handle()));
    // The options show the bag's first-run values.
    EXPECT_TRUE(main_->Options.MinimizeOnStart.Checked());
    EXPECT_FALSE(main_->Options.TrueAnimatedRevolution.Checked());
    // A first run has one timer, "Basic", already ticked.
    ASSERT_EQ(main_->Advanced.CheckBox.Count(), 1);
    EXPECT_EQ(main_->Advanced.CheckBox.Item(0), "Basic");
    EXPECT_TRUE(main_->Advanced.CheckBox.Checked(0));
    EXPECT_FALSE(main_->Initializing());
    // The Tab test below relies on this starting focus.
    EXPECT_EQ(GetFocus(), main_->Basic.TheCounter.Handle());
    EXPECT_EQ(MenuCaptions(main_->PopupMenu1), kIdleMenu);
}

TEST_F(MainWindowTest, MinimiseGoesToTheTrayAndLeftClickComesBack)
{
    MinimiseToTray();
    EXPECT_FALSE(IsWindowVisible(main_->Handle()));
    EXPECT_TRUE(main_->TrayIcon.Active());
    EXPECT_EQ(MenuCaptions(main_->PopupMenu1), kTrayMenu);

    ClickTray(WM_MBUTTONDOWN, WM_MBUTTONUP);   // the middle button does nothing
    EXPECT_FALSE(IsWindowVisible(main_->Handle()));
    EXPECT_TRUE(main_->TrayIcon.Active());

    ClickTray(WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_TRUE(IsWindowVisible(main_->Handle()));
    // A minimised window still counts as visible, so visibility alone would not prove that it is
    // back.
    EXPECT_FALSE(IsIconic(main_->Handle()));
    EXPECT_FALSE(main_->TrayIcon.Active());
    EXPECT_EQ(MenuCaptions(main_->PopupMenu1), kIdleMenu);
}

TEST_F(MainWindowTest, RestoreMenuItemBringsTheWindowBack)
{
    MinimiseToTray();
    // The item is looked up by its name, not by the caption "&Restore" that the menu shows.
    main_->PopupMenu1.Find("PopupRestore")->Click();
    EXPECT_TRUE(IsWindowVisible(main_->Handle()));
    EXPECT_FALSE(main_->TrayIcon.Active());
    EXPECT_EQ(MenuCaptions(main_->PopupMenu1), kIdleMenu);
}

TEST_F(MainWindowTest, TheTaskbarButtonGoesIntoTheTrayAndComesBackWithTheWindow)
{
    // The button belongs to the application window, not to the main window, so that handle is the
    // one expected.
    const std::vector<HWND> button{app_->Handle()};
    ASSERT_EQ(TaskbarButtons(), button);

    // A second start of the program restores the minimised application window of this one.
    auto secondStart = [&] {
        HWND running = app_->Handle();
        // The window is shown only if it is still iconic. This way back therefore depends on the
        // application window staying minimised while the program is in the tray.
        if (IsIconic(running))
            ShowWindow(running, SW_SHOWDEFAULT);
        SetForegroundWindow(running);
        Pump();
    };
    struct Way {
        const char* name;
        std::function<void()> toTray;
        std::function<void()> back;
    } ways[] = {
        {"left click", [&] { MinimiseToTray(); }, [&] { ClickTray(WM_LBUTTONDOWN, WM_LBUTTONUP); }},
        {"Restore item", [&] { MinimiseToTray(); }, [&] { main_->PopupMenu1.Find("PopupRestore")->Click(); }},
        {"second start", [&] { MinimiseToTray(); }, secondStart},
        // Start with "Minimize On Timer Start" goes to the tray without the minimise command.
        {"second start after Start", [&] { main_->MinimizeToTray(); }, secondStart},
    };
    // The ways run on the same window, one after the other, so each has to leave it as the next
    // one needs it: visible, with the tray icon off and one taskbar button.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.toTray();
        Pump();
        EXPECT_TRUE(TaskbarButtons().empty());
        EXPECT_TRUE(main_->TrayIcon.Active());
        way.back();
        EXPECT_TRUE(IsWindowVisible(main_->Handle()));
        EXPECT_FALSE(IsIconic(app_->Handle()));
        EXPECT_FALSE(main_->TrayIcon.Active());
        EXPECT_EQ(TaskbarButtons(), button);
        EXPECT_EQ(MenuCaptions(main_->PopupMenu1), kIdleMenu);
    }
}

TEST_F(MainWindowTest, OnlyTheExactMinimiseCommandGoesToTheTray)
{
    // The first two differ from the minimise command 0xF020 only in the low four bits: 0xF021 &
    // 0xFFF0 is 0xF020. A handler that masked those bits would go to the tray for both and fail
    // here.
    for (WPARAM command : {WPARAM(0xF021), WPARAM(0xF02F), WPARAM(SC_RESTORE), WPARAM(SC_MAXIMIZE)}) {
        SendMessageA(main_->Handle(), WM_SYSCOMMAND, command, 0);
        EXPECT_FALSE(main_->TrayIcon.Active()) << std::hex << command;
        EXPECT_EQ(MenuCaptions(main_->PopupMenu1), kIdleMenu) << std::hex << command;
        // Puts the window back after each command, so that one command's effect does not reach the
        // next check.
        main_->RestoreFromTray();
    }
    // SC_MAXIMIZE comes last in the list, so this shows that it does not leave the window
    // maximised.
    EXPECT_FALSE(IsZoomed(main_->Handle()));
}

TEST_F(MainWindowTest, ARightButtonReleaseDoesNotRestore)
{
    MinimiseToTray();
    // Under the older protocol the release opens the menu; keep it from blocking the test.
    main_->TrayIcon.PopupMenu = nullptr;
    ClickTray(WM_RBUTTONDOWN, WM_RBUTTONUP);
    EXPECT_FALSE(IsWindowVisible(main_->Handle()));
    EXPECT_TRUE(main_->TrayIcon.Active());
}

TEST_F(MainWindowTest, TrayHintKeepsTheWholeTextAndOnlyTheTipIsCutAt63Characters)
{
    std::string status = "Dinglet - A timer with a rather long name for a tip (120 Minutes Left.)";
    // With a text of 63 characters or fewer, the cut below would prove nothing. This one has 71,
    // so the tip ends in "(120 Minute" and loses the last eight.
    ASSERT_GT(status.size(), 63u);
    main_->TrayIcon.SetActive(true);
    main_->TrayIcon.SetHint(status);
    EXPECT_EQ(main_->TrayIcon.Hint(), status);
    EXPECT_EQ(main_->TrayIcon.ShellTip(), status.substr(0, 63));
    // A short text after a long one must replace the tip whole, with no rest of the old one behind
    // it.
    main_->TrayIcon.SetHint("Dinglet - Stopped");
    EXPECT_EQ(main_->TrayIcon.ShellTip(), "Dinglet - Stopped");
}

TEST_F(MainWindowTest, TrayAnimationStartsAtTheFirstFrameAndWraps)
{
    auto& tray = main_->TrayIcon;
    HICON still = tray.CurrentIcon();
    tray.SetActive(true);
    tray.SetInterval(20);
    tray.SetAnimated(true);
    // No message has been pumped since the start, so no tick can have moved the frame yet.
    EXPECT_EQ(tray.Frame(), 0);
    HICON first = tray.CurrentIcon();
    EXPECT_NE(first, still);
    DWORD start = GetTickCount();
    bool wrapped = false;
    int highest = 0;
    // The unsigned difference stays right even when the tick count rolls over, and three seconds
    // bound the wait if the animation stands still.
    while (GetTickCount() - start < 3000 && !wrapped) {
        Pump(10);
        highest = std::max(highest, tray.Frame());
        // The frames run from 0 to 8. After 7, 8, 0 the highest is 8 and the current frame 0,
        // which is a wrap. A pump that jumps past frame 8 only waits for a later round, while a
        // frame above 8 keeps this false and fails the test.
        wrapped = highest == 8 && tray.Frame() < 8;
    }
    EXPECT_TRUE(wrapped);
    tray.SetAnimated(false);
    EXPECT_EQ(tray.CurrentIcon(), still);
}

TEST_F(MainWindowTest, QuitWithoutACountdownClosesAtOnce)
{
    // No question may appear here: nothing is set up to answer a box, so one would block the test.
    main_->PopupMenu1.Find("Quit1")->Click();
    EXPECT_TRUE(app_->Terminated());
}

TEST_F(MainWindowTest, SessionEndClosesAndKeepsWhatADestroyKeeps)
{
    int destroyed = 0;
    main_->OnDestroy = [&] { ++destroyed; };
    // This message only asks whether the session may end, and the end can still be called off, so
    // the program agrees but must not close yet.
    EXPECT_EQ(SendMessageA(main_->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    EXPECT_FALSE(app_->Terminated());
    // TRUE says that the session really is ending; the process may be gone soon after, so the
    // closing work has to be done inside this call.
    SendMessageA(main_->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(app_->Terminated());
    app_->DestroyForms();
    EXPECT_EQ(destroyed, 1);   // not a second time when the forms go
}

TEST_F(MainWindowTest, EscPressesCancelOnlyWhileItIsEnabled)
{
    int cancels = 0;
    // Takes the place of the button's handler, so that only the presses are counted.
    main_->CancelButton.OnClick = [&] { ++cancels; };
    auto pressEsc = [&] {
        // A posted key goes through the message loop, where Esc can be turned into a press of
        // Cancel. A sent one would go straight to the edit's window procedure.
        PostMessageA(main_->Basic.TheCounter.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
        app_->ProcessMessages();
    };
    pressEsc();
    EXPECT_EQ(cancels, 0);
    main_->CancelButton.SetEnabled(true);
    pressEsc();
    EXPECT_EQ(cancels, 1);
}

TEST_F(MainWindowTest, TabReachesThePageControlWhoseArrowsChangeTheSheet)
{
    auto press = [&](WPARAM key, bool shift = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // A posted Tab says nothing about Shift, which is read from the thread's keyboard state.
        // 0x80 is the bit for a key held down.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageA(GetFocus(), WM_KEYDOWN, key, 0);
        app_->ProcessMessages();
        // Without this release, the next plain Tab would go backwards.
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    };
    HWND tabs = main_->PageControl1.Handle();
    press(VK_TAB, true);   // back from the first control on the sheet: the sheets' tabs
    EXPECT_EQ(GetFocus(), tabs);
    press(VK_TAB);
    EXPECT_EQ(GetFocus(), main_->Basic.TheCounter.Handle());

    // The whole round in the table's order; the up-down and the browse button are no stops.
    const std::vector<HWND> round = {main_->Basic.SoundCompleted.Handle(),      main_->Basic.TextCompleted.Handle(),
                                     main_->Basic.ReaccuringEditBasic.Handle(), main_->Basic.ActiveEditBasic.Handle(),
                                     main_->Basic.AtEditBasic.Handle(),   main_->Basic.WarnEditBasic.Handle(),
                                     main_->StartButton.Handle(),         tabs,
                                     main_->Basic.TheCounter.Handle()};
    // Nine presses from the counter lead back to it. Cancel is disabled, so stop 6, Start, is
    // followed by the tabs at stop 7 and the counter at stop 8.
    for (size_t i = 0; i < round.size(); ++i) {
        press(VK_TAB);
        EXPECT_EQ(GetFocus(), round[i]) << "stop " << i;
    }

    main_->StartButton.SetFocus();
    press(VK_TAB);   // Cancel is disabled: round to the first stop
    EXPECT_EQ(GetFocus(), tabs);
    // The arrow changes the sheet because the tabs have the focus, moving from Basic to Advanced.
    press(VK_RIGHT);
    EXPECT_EQ(main_->PageControl1.ActivePage(), &main_->AdvancedSheet);
    EXPECT_TRUE(IsWindowVisible(main_->AdvancedSheet.Handle()));
}

TEST_F(MainWindowTest, AlertWindowKeepsLinesInOrderAndCloseEmptiesIt)
{
    ASSERT_NE(DingletBox, nullptr);
    HWND box = DingletBox->Handle();
    EXPECT_FALSE(IsWindowVisible(box));
    LONG style = GetWindowLongA(box, GWL_STYLE);
    // Without a system menu the caption has no close box, which leaves the window's own button.
    EXPECT_FALSE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_EQ(GetWindowTextLengthA(box), 0);
    RECT client;
    GetClientRect(box, &client);
    // 321 by 137 is the client area before scaling, so the check holds at other display scales.
    EXPECT_EQ(client.right, DingletBox->Scale(321));
    EXPECT_EQ(client.bottom, DingletBox->Scale(137));

    // The window is shown again after each line, as separate firings would do it; showing it must
    // not clear the earlier lines.
    for (const char* line : {"first", "second", "third"}) {
        DingletBox->Events.Add(line);
        DingletBox->Show();
    }
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(DingletBox->Events.Lines(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(DingletBox->Events.Text(), "first\r\nsecond\r\nthird");

    // This is the message a button sends its parent when clicked, so the form's usual command
    // handling runs.
    SendMessageA(box, WM_COMMAND, MAKEWPARAM(DingletBox->Button1.Id(), BN_CLICKED),
                 reinterpret_cast<LPARAM>(DingletBox->Button1.Handle()));
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_TRUE(DingletBox->Events.Lines().empty());
    EXPECT_TRUE(IsWindow(box));   // hidden, not destroyed
    EXPECT_FALSE(app_->Terminated());

    DingletBox->Events.Add("fourth");
    EXPECT_EQ(DingletBox->Events.Text(), "fourth");
}

TEST_F(MainWindowTest, AlertWindowStartsOnItsMemoAndKeysTypedAtItDoNotDismissIt)
{
    ASSERT_NE(DingletBox, nullptr);
    HWND box = DingletBox->Handle();
    EXPECT_EQ(GetWindow(box, GW_CHILD), DingletBox->Events.Handle());   // first in tab order
    // With neither control set, Enter and Esc have no button to press.
    EXPECT_EQ(DingletBox->DefaultControl, nullptr);
    EXPECT_EQ(DingletBox->CancelControl, nullptr);
    // A default push button would have another type in these style bits.
    EXPECT_EQ(GetWindowLongA(DingletBox->Button1.Handle(), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);

    // As a firing shows it, and as the user meets it: keys meant for another program.
    auto fire = [&](const char* line) {
        DingletBox->Events.Add(line);
        DingletBox->Show();
        SetForegroundWindow(box);
    };
    auto type = [&](WPARAM key, char ch) {
        // The focus is read once, so all three messages go to the same window even if the first
        // one moves the focus.
        HWND focus = GetFocus();
        PostMessageA(focus, WM_KEYDOWN, key, 0);
        PostMessageA(focus, WM_CHAR, static_cast<WPARAM>(ch), 0);
        PostMessageA(focus, WM_KEYUP, key, 0);
        app_->ProcessMessages();
    };
    // The first round ends with the focus on Close. If showing the window did not put it back on
    // the memo, the space in the second round would dismiss the alert.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        fire("Tea is ready.");
        EXPECT_EQ(GetFocus(), DingletBox->Events.Handle());
        type(VK_ESCAPE, 27);
        type(VK_RETURN, '\r');
        type(VK_SPACE, ' ');
        EXPECT_TRUE(IsWindowVisible(box));
        EXPECT_EQ(DingletBox->Events.Lines(), std::vector<std::string>{"Tea is ready."});
        // The user tabs to Close and presses it; the next firing starts on the memo again.
        DingletBox->Button1.SetFocus();
        type(VK_SPACE, ' ');
        EXPECT_FALSE(IsWindowVisible(box));
        EXPECT_TRUE(DingletBox->Events.Lines().empty());
    }
}

// Answers the first message box with OK, noting first which windows took input meanwhile.
struct ModalWatch {
    // A timer callback gets no pointer of the caller's, so the lists are static. The test fills
    // watched first; Tick writes one entry to enabled for each window, in the same order.
    static inline std::vector<HWND> watched;
    static inline std::vector<bool> enabled;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        HWND box = nullptr;
        // The box may be the active window of this thread or the foreground window, so both are
        // tried. "#32770" is the system's class for dialogs, message boxes included.
        for (HWND h : {GetActiveWindow(), GetForegroundWindow()}) {
            char cls[16] = {};
            if (h && GetClassNameA(h, cls, sizeof cls) && lstrcmpA(cls, "#32770") == 0)
                box = h;
        }
        // The box is not up yet; the timer keeps running and looks again at its next tick.
        if (!box)
            return;
        KillTimer(nullptr, id);
        enabled.clear();
        // The states are read before the box is answered, because closing it enables the windows
        // again.
        for (HWND h : watched)
            enabled.push_back(IsWindowEnabled(h) != FALSE);
        // Posted, so that this callback returns before the box closes.
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    }
};

TEST_F(MainWindowTest, AMessageBoxDisablesEveryWindowOfTheProgramTheAlertWindowToo)
{
    DingletBox->Events.Add("Tea is ready.");
    DingletBox->Show();
    main_->Show();
    ModalWatch::watched = {main_->Handle(), DingletBox->Handle(), app_->Handle()};
    ModalWatch::enabled.clear();
    // Has to start before the call below, which blocks until the box is answered. The box's own
    // message loop delivers the ticks.
    SetTimer(nullptr, 0, 30, ModalWatch::Tick);
    EXPECT_EQ(app_->MessageBox("Really?", "Dinglets test", MB_OKCANCEL), IDOK);
    EXPECT_EQ(ModalWatch::enabled, (std::vector<bool>{false, false, false}));
    for (HWND h : ModalWatch::watched)
        EXPECT_TRUE(IsWindowEnabled(h));
}

TEST_F(MainWindowTest, DestroyingTheMainWindowDestroysTheAlertWindow)
{
    DingletBox->Events.Add("line");
    DingletBox->Show();
    // Both handles are taken beforehand, because the form objects can no longer be asked for them
    // once they are destroyed.
    HWND box = DingletBox->Handle();
    HWND main = main_->Handle();
    app_->DestroyForms();
    EXPECT_EQ(DingletBox, nullptr);
    EXPECT_EQ(Dinglet, nullptr);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(IsWindow(main));
}

} // namespace

namespace {

// The countdown itself is the engine's; these check that what it shows lands on the window.
TEST_F(MainWindowTest, CountdownShowsOnTheWindowTrayAndAlertWindow)
{
    auto& engine = main_->Engine;
    // The stored values of timer 0 are written before LoadTimer reads them, so the start below
    // counts one minute. The timer does not repeat, so its one firing ends the countdown.
    engine.Settings().SavedSettings.SetSettingString("Minutes_0", "1");
    engine.Settings().SavedSettings.SetSettingString("Text_0", "Tea is ready.");
    engine.Settings().SavedSettings.SetSettingBool("Reaccuring_0", false);
    engine.Table().LoadTimer(0);
    main_->Options.AlwaysShowDingletText.SetChecked(true);

    engine.Countdown().StartButtonClick();
    EXPECT_EQ(main_->Caption(), "Dinglet - Basic (1 Minute Left.)");
    EXPECT_EQ(main_->TrayIcon.Hint(), "Dinglet - Basic (1 Minute Left.)");
    EXPECT_FALSE(main_->StartButton.Enabled());
    EXPECT_TRUE(main_->CancelButton.Enabled());
    EXPECT_TRUE(main_->CountDownTimer.Enabled());
    EXPECT_TRUE(main_->TrayIcon.Animated());
    EXPECT_EQ(main_->TrayIcon.Interval(), 150u);
    EXPECT_FALSE(IsWindowVisible(main_->Handle()));   // Minimize On Timer Start
    EXPECT_TRUE(main_->TrayIcon.Active());

    // Closing while it runs asks first; No keeps everything as it was.
    {
        // Must exist before the click, which returns only when the box has been answered.
        BoxAnswerer answer("Dinglets are Running", IDNO);
        main_->PopupMenu1.Find("Quit1")->Click();
        EXPECT_EQ(answer.Count(), 1);
        EXPECT_EQ(answer.Text(), "You are currently running a dinglet, do you really wish to exit?");
    }
    EXPECT_FALSE(app_->Terminated());
    EXPECT_TRUE(main_->CountDownTimer.Enabled());

    // The fixture has taken the countdown's clock away, so one call counts one minute: 1 becomes 0
    // and the timer fires without a real wait.
    engine.Countdown().CountDownTimerTimer();   // the minute is up
    ASSERT_NE(DingletBox, nullptr);
    EXPECT_TRUE(IsWindowVisible(DingletBox->Handle()));
    EXPECT_EQ(DingletBox->Events.Lines(), std::vector<std::string>{"Tea is ready."});
    // From here on, each thing that the start changed on the window and the icon must be back at
    // its idle value.
    EXPECT_EQ(main_->Caption(), "Dinglet");
    EXPECT_EQ(main_->TrayIcon.Hint(), "Dinglet - Stopped");
    EXPECT_FALSE(main_->TrayIcon.Animated());
    EXPECT_TRUE(main_->StartButton.Enabled());
    EXPECT_FALSE(main_->CancelButton.Enabled());
    EXPECT_FALSE(main_->CountDownTimer.Enabled());
}

} // namespace
