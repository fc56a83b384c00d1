// The windows at the screen's DPI and after a move to a monitor with another scaling: places,
// fonts and pictures follow the DPI; the tables' 96-DPI sizes are only the starting point.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "DpiChange.h"
#include "MainWindowFixture.h"
#include "forms/AboutForm.h"
#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"
#include "ui/system/Dpi.h"

namespace {

// The table's rectangle (96-DPI pixels) at a DPI.
RECT TableAt(int dpi, int left, int top, int width, int height)
{
    return RECT{At(dpi, left), At(dpi, top), At(dpi, left + width), At(dpi, top + height)};
}

void ExpectPlaced(HWND h, const RECT& expected, const char* what)
{
    const RECT r = PlaceOf(h);
    EXPECT_EQ(r.left, expected.left) << what;
    EXPECT_EQ(r.top, expected.top) << what;
    EXPECT_EQ(r.bottom, expected.bottom) << what;
    // A caption wider than the table's width in this face may widen its control, never narrow it.
    EXPECT_GE(r.right, expected.right) << what;
}

LONG FontHeightOf(HFONT font)
{
    LOGFONTA lf{};
    GetObjectA(font, sizeof lf, &lf);
    return lf.lfHeight;
}

LONG FontHeightOf(HWND h) { return FontHeightOf(reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0))); }

int IconSize(HICON icon)
{
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info))
        return 0;
    BITMAP bm{};
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return bm.bmWidth;
}

int SmallIconAt(int dpi)
{
    using Fn = int WINAPI(int, UINT);
    auto* forDpi = reinterpret_cast<Fn*>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetSystemMetricsForDpi")));
    HDC screen = GetDC(nullptr);
    const int system = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return forDpi ? forDpi(SM_CXSMICON, static_cast<UINT>(dpi)) : MulDiv(GetSystemMetrics(SM_CXSMICON), dpi, system);
}

class DpiScalingTest : public MainWindowFixture {
protected:
    // The Options sheet as the user reads it: nothing cut off, the snooze row below every box,
    // its label before its edit on one line, and the tab order the reading order (top to
    // bottom, then left to right).
    void ExpectOptionsSheetInReadingOrder()
    {
        main_->PageControl1.SetActivePage(&main_->TabSheet1);
        Pump();
        const HWND sheet = main_->TabSheet1.Handle();
        ExpectInside(sheet);
        // The label is the edit's name: it comes just before it.
        const RECT label = PlaceOf(GetWindow(main_->SnoozeEdit.Handle(), GW_HWNDPREV));
        const RECT edit = PlaceOf(main_->SnoozeEdit.Handle());
        for (ui::TCheckBox* box : {&main_->Options.MinimizeOnStart, &main_->Options.TrueAnimatedRevolution,
                                   &main_->Options.AlwaysShowDingletText, &main_->Options.CountWhileAsleep, &main_->Options.KeepAwake,
                                   &main_->StartAtLogOn, &main_->Options.ShowNotification}) {
            EXPECT_GE(std::min(label.top, edit.top), PlaceOf(box->Handle()).bottom) << box->Text();
        }
        EXPECT_LE(label.right, edit.left);
        EXPECT_TRUE(label.top >= edit.top && label.bottom <= edit.bottom) << "the label on the edit's line";

        // Children in tab order; a row's controls share a middle line within a few pixels.
        RECT last{};
        std::string lastText = "(the sheet's top)";
        for (HWND c = GetWindow(sheet, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            if (!IsWindowVisible(c))
                continue;
            const RECT r = PlaceOf(c);
            char text[128] = {};
            GetWindowTextA(c, text, sizeof text);
            const int middle = (r.top + r.bottom) / 2;
            const int lastMiddle = (last.top + last.bottom) / 2;
            const bool sameLine = std::abs(middle - lastMiddle) <= At(main_->Dpi(), 3);
            EXPECT_TRUE(sameLine ? r.left >= last.right : middle > lastMiddle)
                << "\"" << text << "\" comes after \"" << lastText << "\" in tab order";
            last = r;
            lastText = text;
        }
    }

    // What a DPI change must have done to the main window, sheets made later included.
    void ExpectMainWindowAt(int dpi)
    {
        EXPECT_EQ(main_->Dpi(), dpi);
        EXPECT_EQ(FontHeightOf(main_->Font()), At(dpi, -11));
        ExpectPlaced(main_->StartButton.Handle(), TableAt(dpi, 48, 176, 75, 25), "Start");
        ExpectPlaced(main_->CancelButton.Handle(), TableAt(dpi, 302, 176, 75, 25), "Cancel");
        EXPECT_EQ(FontHeightOf(main_->StartButton.Handle()), At(dpi, -11));
        ExpectInside(main_->Handle());
        for (ui::TTabSheet* sheet : {&main_->BasicSheet, &main_->AdvancedSheet, &main_->TabSheet1}) {
            main_->PageControl1.SetActivePage(sheet);
            Pump();
            // The sheet covers the tabs' page area as the tabs are measured in their new font.
            RECT page{};
            GetClientRect(main_->PageControl1.Handle(), &page);
            SendMessageA(main_->PageControl1.Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
            MapWindowPoints(main_->PageControl1.Handle(), main_->Handle(), reinterpret_cast<POINT*>(&page), 2);
            const RECT placed = PlaceOf(sheet->Handle());
            EXPECT_TRUE(EqualRect(&placed, &page)) << sheet->Text();
            ExpectInside(sheet->Handle());
        }
        ExpectPlaced(main_->Basic.TheCounter.Handle(), TableAt(dpi, 72, 16, 49, 21), "TheCounter");
        ExpectPlaced(main_->Advanced.NameEdit.Handle(), TableAt(dpi, 248, 8, 137, 21), "NameEdit");
        // The file edit's table place holds the edit and its browse button, side by side.
        const RECT button = PlaceOf(main_->Advanced.FilenameEdit.ButtonHandle());
        EXPECT_EQ(button.right, At(dpi, 248 + 137));
        EXPECT_EQ(button.bottom - button.top, At(dpi, 21));
        EXPECT_EQ(PlaceOf(main_->Advanced.FilenameEdit.Handle()).right, button.left);
        EXPECT_EQ(SendMessageA(main_->Advanced.CheckBox.Handle(), LB_GETITEMHEIGHT, 0, 0), At(dpi, main_->Advanced.CheckBox.ItemHeight));
        ExpectPlaced(main_->Options.MinimizeOnStart.Handle(), TableAt(dpi, 24, 8, 145, 17), "MinimizeOnStart");
        // The pictures: caption, notification area (at the taskbar's scale, which a move of
        // the window does not change), the delete button.
        EXPECT_EQ(IconSize(reinterpret_cast<HICON>(SendMessageA(main_->Handle(), WM_GETICON, ICON_SMALL, 0))),
                  SmallIconAt(dpi));
        EXPECT_EQ(IconSize(main_->TrayIcon.CurrentIcon()), SmallIconAt(ScreenDpi()));
        EXPECT_EQ(IconSize(main_->Advanced.DeleteButton.Image()), At(dpi, 16));
    }
    // Moves the main window to a monitor of that DPI: the window takes the rectangle the
    // system suggests and lays everything out again. Returns that rectangle.
    RECT MoveMainWindowTo(int dpi)
    {
        const RECT suggested = SendDpiChange(*main_, dpi);
        RECT window{};
        GetWindowRect(main_->Handle(), &window);
        EXPECT_TRUE(EqualRect(&window, &suggested));
        ExpectMainWindowAt(dpi);
        return suggested;
    }
};

TEST_F(DpiScalingTest, EveryWindowComesUpAtTheScreensDpi)
{
    const int dpi = ScreenDpi();
    ExpectMainWindowAt(dpi);
    // The alert window is made by the first alert, long after the main window.
    ASSERT_NE(DingletBox, nullptr);
    ASSERT_FALSE(DingletBox->HandleAllocated());
    EXPECT_EQ(DingletBox->Dpi(), dpi);
    RECT client{};
    GetClientRect(DingletBox->Handle(), &client);
    EXPECT_EQ(client.right, At(dpi, 321));
    EXPECT_EQ(client.bottom, At(dpi, 137));
    ExpectPlaced(DingletBox->Button1.Handle(), TableAt(dpi, 120, 104, 75, 25), "Close");
    ExpectPlaced(DingletBox->SnoozeButton.Handle(), TableAt(dpi, 37, 104, 75, 25), "Snooze");
    auto box = std::make_unique<TAboutBox>();
    EXPECT_EQ(box->Dpi(), dpi);
    GetClientRect(box->Handle(), &client);
    EXPECT_EQ(client.right, At(dpi, 385));
    EXPECT_EQ(IconSize(box->Image2.Icon()), At(dpi, 32));
}

// Moved to a monitor with another scaling, the window takes the rectangle the system suggests
// and lays everything out again, the sheets it has not made yet included.
TEST_F(DpiScalingTest, TheMainWindowIsLaidOutAgainAtANewDpi)
{
    ASSERT_FALSE(main_->AdvancedSheet.HandleAllocated());
    const RECT suggested = MoveMainWindowTo(OtherDpi(main_->Dpi()));
    // The size stays pinned to the new one.
    RECT window{};
    SetWindowPos(main_->Handle(), nullptr, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(main_->Handle(), &window);
    EXPECT_EQ(window.right - window.left, suggested.right - suggested.left);
    EXPECT_EQ(window.bottom - window.top, suggested.bottom - suggested.top);

    // And back: the same layout as at the start.
    MoveMainWindowTo(ScreenDpi());
}

TEST_F(DpiScalingTest, TheOptionsSheetReadsTopToBottomWithTheSnoozeRowBelowTheBoxes)
{
    ExpectOptionsSheetInReadingOrder();
    MoveMainWindowTo(OtherDpi(main_->Dpi()));
    ExpectOptionsSheetInReadingOrder();
}

// The notification area is the taskbar's: its pictures have the taskbar's size whichever
// monitor the window is on, when they are first loaded after a move as well as through a later
// move, which leaves the picture the shell shows as it is.
TEST_F(DpiScalingTest, TheTrayIconKeepsTheTaskbarsSizeWhenTheWindowMoves)
{
    const int taskbar = SmallIconAt(ScreenDpi());
    SendDpiChange(*main_, OtherDpi(main_->Dpi()));
    const HICON first = main_->TrayIcon.CurrentIcon();
    EXPECT_EQ(IconSize(first), taskbar) << "loaded after a move";
    SendDpiChange(*main_, OtherDpi(main_->Dpi()));
    EXPECT_EQ(main_->TrayIcon.CurrentIcon(), first) << "a later move";
    main_->TrayIcon.SetAnimated(true);
    main_->TrayIcon.NextFrame();
    EXPECT_EQ(IconSize(main_->TrayIcon.CurrentIcon()), taskbar) << "an animation frame";
    main_->TrayIcon.SetAnimated(false);
}

TEST_F(DpiScalingTest, TheAboutBoxKeepsItsOwnFontsAtANewDpi)
{
    auto box = std::make_unique<TAboutBox>();
    const int dpi = OtherDpi(box->Dpi());
    SendDpiChange(*box, dpi);
    EXPECT_EQ(box->Dpi(), dpi);
    LOGFONTA name{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(box->Label5.Handle(), WM_GETFONT, 0, 0)), sizeof name, &name);
    EXPECT_EQ(name.lfHeight, At(dpi, -37));
    EXPECT_EQ(name.lfCharSet, ANSI_CHARSET);
    EXPECT_STREQ(name.lfFaceName, "Arial Black");
    EXPECT_EQ(FontHeightOf(box->VersionLabel.Handle()), At(dpi, -16));
    EXPECT_EQ(FontHeightOf(box->FCHome.Handle()), At(dpi, -11));
    EXPECT_EQ(FontHeightOf(box->CloseButton.Handle()), At(dpi, -11));
    ExpectPlaced(box->CloseButton.Handle(), TableAt(dpi, 272, 232, 83, 25), "Close");
    EXPECT_EQ(IconSize(box->Image2.Icon()), At(dpi, 32));
    ExpectInside(box->Handle());
}

// Systems before the per-window functions give every window the system's DPI; the layer
// scales the system's sizes itself when a window moves to another.
class OlderSystemTest : public DpiScalingTest {
protected:
    void SetUp() override
    {
        saved_ = ui::PerMonitorDpiFunctions();
        ui::PerMonitorDpiFunctions() = ui::PerMonitorDpi{};
        DpiScalingTest::SetUp();
    }
    void TearDown() override
    {
        DpiScalingTest::TearDown();
        ui::PerMonitorDpiFunctions() = saved_;
    }
    ui::PerMonitorDpi saved_;
};

TEST_F(OlderSystemTest, WithoutThePerWindowFunctionsTheWindowsFollowTheDpiToo)
{
    ExpectMainWindowAt(ScreenDpi());
    MoveMainWindowTo(OtherDpi(main_->Dpi()));
}

} // namespace
