// Every caption a window shows fits its control in the font the control actually has: the
// tables' sizes were drawn for a narrower face than the one these machines put in its place.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DpiChange.h"
#include "MainWindowFixture.h"
#include "forms/AboutForm.h"
#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"

namespace {

std::string ClassOf(HWND h)
{
    char cls[64] = {};
    GetClassNameA(h, cls, sizeof cls);
    return cls;
}

std::string TextOf(HWND h)
{
    char text[512] = {};
    GetWindowTextA(h, text, sizeof text);
    return text;
}

// The room a caption needs beside its text, at the least: a check box's box, a push button's
// two edges with the focus rectangle inside them; -1 for windows whose text is no caption.
int RoomBeside(HWND h)
{
    const std::string cls = ClassOf(h);
    const LONG style = GetWindowLongA(h, GWL_STYLE);
    if (lstrcmpiA(cls.c_str(), "Button") == 0) {
        switch (style & BS_TYPEMASK) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            return 2 * (GetSystemMetrics(SM_CXEDGE) + 1);
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return GetSystemMetrics(SM_CXMENUCHECK) + 2;
        default:
            return -1;   // drawn by its owner: an image, no caption
        }
    }
    if (lstrcmpiA(cls.c_str(), "Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        return type == SS_OWNERDRAW || type == SS_ICON || type == SS_BITMAP ? -1 : 0;
    }
    return -1;
}

struct Cut {
    std::string text;
    int needed, width, textHeight, height;
};

// Checks one control's caption; adds it to seen, and to cut when it does not fit.
void CheckCaption(HWND h, std::set<std::string>& seen, std::vector<Cut>& cut)
{
    const int room = RoomBeside(h);
    const std::string text = TextOf(h);
    if (room < 0 || text.empty() || !(GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE))
        return;
    UINT format = DT_SINGLELINE | DT_CALCRECT;
    if (lstrcmpiA(ClassOf(h).c_str(), "Static") == 0 && (GetWindowLongA(h, GWL_STYLE) & SS_NOPREFIX))
        format |= DT_NOPREFIX;
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(h, WM_GETFONT, 0, 0)));
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    RECT client{};
    GetClientRect(h, &client);
    seen.insert(text);
    const int needed = static_cast<int>(r.right) + room;
    if (needed > client.right || r.bottom > client.bottom)
        cut.push_back({text, needed, static_cast<int>(client.right), static_cast<int>(r.bottom),
                       static_cast<int>(client.bottom)});
}

void CheckChildren(HWND parent, std::set<std::string>& seen, std::vector<Cut>& cut)
{
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        CheckCaption(c, seen, cut);
}

void ExpectNoneCut(const std::vector<Cut>& cut)
{
    for (const Cut& c : cut)
        ADD_FAILURE() << "\"" << c.text << "\" needs " << c.needed << " x " << c.textHeight << " pixels, has "
                      << c.width << " x " << c.height;
}

void ExpectSeen(const std::set<std::string>& seen, const std::vector<std::string>& captions)
{
    for (const std::string& caption : captions)
        EXPECT_EQ(seen.count(caption), 1u) << "no visible control shows \"" << caption << "\"";
}

class CaptionFitTest : public MainWindowFixture {
protected:
    void ExpectEveryCaptionOfTheMainWindowFits()
    {
        std::set<std::string> seen;
        std::vector<Cut> cut;
        CheckChildren(main_->Handle(), seen, cut);
        for (ui::TTabSheet* sheet : {&main_->BasicSheet, &main_->AdvancedSheet, &main_->TabSheet1}) {
            main_->PageControl1.SetActivePage(sheet);
            Pump();
            ASSERT_TRUE(IsWindowVisible(sheet->Handle()));
            CheckChildren(sheet->Handle(), seen, cut);
        }
        ExpectNoneCut(cut);
        ExpectSeen(seen, {"&Start", "&Cancel", "Minutes:", "Sound:", "Text:", "Re-accuring", "Active", "Timers:",
                          "Name:", "&Update", "&New", "Minimize On Timer Start", "1 Minute Animated Revolution",
                          "Always Show Dinglet Text", "Made for busy people."});
    }
    void ExpectEveryCaptionOfTheAboutBoxFits(TAboutBox& box)
    {
        std::set<std::string> seen;
        std::vector<Cut> cut;
        CheckChildren(box.Handle(), seen, cut);
        ExpectNoneCut(cut);
        ExpectSeen(seen, {"Dinglets", "Version: ", "Check for new updates or Dinglets.",
                          "Email a BUG report and/or a Enhancements report.", "&Close", "Quorvane."});
    }
};

TEST_F(CaptionFitTest, EveryCaptionOfTheMainWindowFitsOnEachSheet) { ExpectEveryCaptionOfTheMainWindowFits(); }

// Moved to a monitor with another scaling, the window's captions are measured again in the
// fonts of that DPI: the sheets made there for the first time as well as the others.
TEST_F(CaptionFitTest, EveryCaptionOfTheMainWindowFitsAfterAMoveToAnotherDpi)
{
    main_->PageControl1.SetActivePage(&main_->TabSheet1);
    Pump();
    SendDpiChange(*main_, OtherDpi(main_->Dpi()));
    ExpectEveryCaptionOfTheMainWindowFits();
}

TEST_F(CaptionFitTest, TheAlertWindowsCaptionFits)
{
    ASSERT_NE(DingletBox, nullptr);
    std::set<std::string> seen;
    std::vector<Cut> cut;
    CheckChildren(DingletBox->Handle(), seen, cut);
    ExpectNoneCut(cut);
    ExpectSeen(seen, {"&Close"});
}

TEST_F(CaptionFitTest, EveryCaptionOfTheAboutBoxFitsInItsOwnFont)
{
    auto box = std::make_unique<TAboutBox>();
    ExpectEveryCaptionOfTheAboutBoxFits(*box);
}

TEST_F(CaptionFitTest, EveryCaptionOfTheAboutBoxFitsAfterAMoveToAnotherDpi)
{
    auto box = std::make_unique<TAboutBox>();
    SendDpiChange(*box, OtherDpi(box->Dpi()));
    ExpectEveryCaptionOfTheAboutBoxFits(*box);
}

// A caption that grows past its control's width widens the control, from its left edge; one
// that shrinks again gives back no more than the table's width.
TEST_F(CaptionFitTest, ACaptionSetLaterWidensItsControlButNeverBelowTheTable)
{
    ui::TCheckBox& box = main_->Options.MinimizeOnStart;
    main_->PageControl1.SetActivePage(&main_->TabSheet1);
    Pump();
    RECT before{};
    GetWindowRect(box.Handle(), &before);
    box.SetText("Minimize On Timer Start, and keep the window in the notification area");
    std::set<std::string> seen;
    std::vector<Cut> cut;
    CheckCaption(box.Handle(), seen, cut);
    ExpectNoneCut(cut);
    RECT after{};
    GetWindowRect(box.Handle(), &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_GT(after.right, before.right);

    box.SetText("On");
    GetWindowRect(box.Handle(), &after);
    EXPECT_EQ(after.right - after.left, main_->Scale(145));
}

} // namespace
