// GDI and USER objects stay as many as they were after the work a day of use repeats: animation
// frames, alert lines, About boxes, trips to the notification area and back. One object left
// behind per frame would exhaust the desktop's objects within a working day.
// DL_GUI_OBJECTS_SCALE multiplies the repetitions; at 100 they are the day the benchmark measures:
// 100,000 frames, 10,000 lines, 1,000 boxes and 1,200 trips.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "MainWindowFixture.h"
#include "forms/AboutForm.h"
#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"

namespace {

// Wine answers GetGuiResources with 0. Its handle tables then answer instead: a GDI handle's low
// word is its slot and a bare slot number names whatever lives there, and the same holds for
// USER handles (slot 0x20 + 2 n), so every live object of the process can be counted by asking
// each slot. Windows (the real counter) never gets here.
DWORD CountGdiObjects()
{
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS))
        return n;
    DWORD n = 0;
    for (ULONG_PTR slot = 1; slot < 0x10000; ++slot)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(slot)) != 0)
            ++n;
    return n;
}

BOOL CALLBACK CountWindow(HWND, LPARAM counter)
{
    ++*reinterpret_cast<DWORD*>(counter);
    return TRUE;
}

BOOL CALLBACK CountTopWindow(HWND window, LPARAM counter)
{
    ++*reinterpret_cast<DWORD*>(counter);
    EnumChildWindows(window, CountWindow, counter);
    return TRUE;
}

DWORD CountUserObjects()
{
    if (DWORD n = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS))
        return n;
    DWORD n = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountTopWindow, reinterpret_cast<LPARAM>(&n));
    // Message-only windows (timers, the tray icon's) are not enumerated with the others.
    for (HWND w = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExA(HWND_MESSAGE, w, nullptr, nullptr))
        if (GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId())
            ++n;
    for (ULONG_PTR slot = 0x20; slot < 0x10000; slot += 2)
        if (IsMenu(reinterpret_cast<HMENU>(slot)))
            ++n;
    return n;
}

struct GuiObjects {
    DWORD Gdi = 0;
    DWORD User = 0;
};

GuiObjects CountNow() { return GuiObjects{CountGdiObjects(), CountUserObjects()}; }

int Scale()
{
    const char* text = std::getenv("DL_GUI_OBJECTS_SCALE");
    int scale = text ? std::atoi(text) : 1;
    return scale > 0 ? scale : 1;
}

class GuiObjectCountTest : public MainWindowFixture {
protected:
    // Compares with the counts before, and prints both for the benchmark's record.
    void ExpectFlat(const char* what, int repeats, const GuiObjects& before)
    {
        Pump();
        GuiObjects after = CountNow();
        std::printf("[gui objects] %-28s x %6d: GDI %lu -> %lu, USER %lu -> %lu\n", what, repeats, before.Gdi,
                    after.Gdi, before.User, after.User);
        EXPECT_GT(before.Gdi, 0u) << "the GDI objects could not be counted";
        EXPECT_GT(before.User, 0u) << "the USER objects could not be counted";
        EXPECT_EQ(after.Gdi, before.Gdi) << what;
        EXPECT_EQ(after.User, before.User) << what;
    }
    void ClickTray()
    {
        for (UINT event : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            LPARAM lParam = main_->TrayIcon.UsesVersion4() ? MAKELPARAM(event, 1) : static_cast<LPARAM>(event);
            main_->TrayIcon.ShellNotification(MAKEWPARAM(700, 580), lParam);
        }
    }

};

TEST_F(GuiObjectCountTest, AnimationFramesLeaveNoObjectBehind)
{
    const int frames = 1000 * Scale();
    main_->MinimizeToTray();
    main_->TrayIcon.SetAnimated(true);
    main_->TrayIcon.NextFrame();   // every frame's picture has been handed to the shell once
    Pump();
    GuiObjects before = CountNow();
    for (int i = 0; i < frames; ++i)
        main_->TrayIcon.NextFrame();
    main_->TrayIcon.SetAnimated(false);
    main_->TrayIcon.SetAnimated(true);
    ExpectFlat("animation frames", frames, before);
    main_->TrayIcon.SetAnimated(false);
}

TEST_F(GuiObjectCountTest, AlertLinesFromTheCountdownLeaveNoObjectBehind)
{
    const int lines = 100 * Scale();
    // Timer 0: one minute, re-occurring, with a text; no sound, so the text is shown.
    UserTypes(main_->Basic.TheCounter, "1");
    UserTypes(main_->Basic.TextCompleted, "Stretch");
    main_->Options.AlwaysShowDingletText.SetChecked(true);
    main_->StartButtonClick();
    ASSERT_TRUE(main_->Engine.Countdown().Running());
    auto tickUntil = [&](size_t count) {
        for (int guard = 0; DingletBox->Events.Lines().size() < count && guard < 4 * static_cast<int>(count); ++guard)
            main_->CountDownTimerTimer();
    };
    // Warmed up past the first screenful: the list's scroll bar and what it draws with come once.
    tickUntil(40);
    Pump();
    GuiObjects before = CountNow();
    size_t first = DingletBox->Events.Lines().size();
    tickUntil(first + static_cast<size_t>(lines));
    ASSERT_GE(DingletBox->Events.Lines().size(), first + static_cast<size_t>(lines));
    ExpectFlat("alert lines", lines, before);
    main_->CancelButtonClick();
}

// A timer procedure, with the calling convention the system calls it with on every platform.
void CALLBACK CloseShownAboutBox(HWND, UINT, UINT_PTR, DWORD)
{
    if (TAboutBox* box = Dinglet ? Dinglet->ShownAboutBox() : nullptr) {
        if (box->Visible())
            box->CloseButton.Click();
    }
}

TEST_F(GuiObjectCountTest, AboutBoxesOpenedAndClosedLeaveNoObjectBehind)
{
    const int boxes = 10 * Scale();
    // Each box, once up, is closed from a timer: the box runs its own modal loop.
    UINT_PTR closer = SetTimer(nullptr, 0, USER_TIMER_MINIMUM, CloseShownAboutBox);
    ASSERT_NE(closer, 0u);
    // The first boxes load what every later one shares.
    main_->About1Click();
    main_->About1Click();
    Pump();
    GuiObjects before = CountNow();
    for (int i = 0; i < boxes; ++i)
        main_->About1Click();
    KillTimer(nullptr, closer);
    EXPECT_EQ(main_->ShownAboutBox(), nullptr);
    ExpectFlat("About boxes", boxes, before);
}

TEST_F(GuiObjectCountTest, TripsToTheNotificationAreaAndBackLeaveNoObjectBehind)
{
    const int trips = 3 * Scale();
    auto trip = [&] {
        SendMessageA(main_->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
        ASSERT_FALSE(IsWindowVisible(main_->Handle()));
        ClickTray();
        ASSERT_TRUE(IsWindowVisible(main_->Handle()));
    };
    // One GDI object more shows after a batch of trips whether it holds 5 or 20 (Wine's own,
    // kept while the icon has been shown lately); a leak grows with the number of trips. So a
    // batch three times as long must not leave more behind than a short one.
    auto batch = [&](int count) {
        Pump(200);
        const GuiObjects start = CountNow();
        for (int i = 0; i < count; ++i)
            trip();
        Pump(200);
        const GuiObjects end = CountNow();
        std::printf("[gui objects] %-28s x %6d: GDI %lu -> %lu, USER %lu -> %lu\n", "hide and restore", count,
                    start.Gdi, end.Gdi, start.User, end.User);
        EXPECT_GT(start.Gdi, 0u) << "the GDI objects could not be counted";
        EXPECT_GT(start.User, 0u) << "the USER objects could not be counted";
        return std::pair<long, long>(long(end.Gdi) - long(start.Gdi), long(end.User) - long(start.User));
    };
    trip();   // what the first showing of the icon makes once
    const auto shortBatch = batch(trips);
    const auto longBatch = batch(3 * trips);
    EXPECT_LE(longBatch.first, std::max(shortBatch.first, 1L)) << "GDI objects grow with the trips";
    EXPECT_LE(longBatch.second, std::max(shortBatch.second, 0L)) << "USER objects grow with the trips";
    EXPECT_LE(shortBatch.first, 1L);
    EXPECT_LE(shortBatch.second, 0L);
}

} // namespace
