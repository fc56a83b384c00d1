#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "forms/AboutForm.h"
#include "forms/MainDinglet.h"
#include "startup/Startup.h"

namespace {

const COLORREF clBlue = RGB(0, 0, 255);
const COLORREF clTeal = RGB(0, 128, 128);
const COLORREF clRed = RGB(255, 0, 0);

LOGFONTA FontOf(const ui::TControl& c)
{
    LOGFONTA lf{};
    auto font = reinterpret_cast<HFONT>(SendMessageA(c.Handle(), WM_GETFONT, 0, 0));
    GetObjectA(font, sizeof lf, &lf);
    return lf;
}

// A control's window rectangle in its form's client coordinates.
RECT PlaceOf(const ui::TControl& c)
{
    RECT r{};
    GetWindowRect(c.Handle(), &r);
    MapWindowPoints(nullptr, GetParent(c.Handle()), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string PercentDecode(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

class AboutBoxTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        savedVersion_ = GlobalStartupStruct.FileVersion;
        GlobalStartupStruct.FileVersion = "1.0.0.3";
    }
    void TearDown() override
    {
        GlobalStartupStruct.FileVersion = savedVersion_;
        AppTest::TearDown();
    }
    int S(int v) const { return MulDiv(v, box().Dpi(), 96); }
    TAboutBox& box() const { return *box_; }
    void MakeBox() { box_ = std::make_unique<TAboutBox>(); }

    // A key as the keyboard delivers it to the focused window, through the application's queue
    // handling (key preview, then Enter and Esc as in a dialog box).
    void Press(WPARAM key, bool ctrl = false)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        PostMessageA(GetFocus(), WM_KEYDOWN, key, 0);
        app_->ProcessMessages();
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    std::unique_ptr<TAboutBox> box_;
    std::string savedVersion_;
};

TEST_F(AboutBoxTest, IsABorderlessBoxOfTheGivenSizeCentredWithCloseFocused)
{
    MakeBox();
    EXPECT_EQ(box().Name, "AboutBox");
    LONG style = GetWindowLongA(box().Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME | WS_SYSMENU | WS_DLGFRAME));
    RECT client{}, outer{};
    GetClientRect(box().Handle(), &client);
    GetWindowRect(box().Handle(), &outer);
    EXPECT_EQ(client.right, S(385));
    EXPECT_EQ(client.bottom, S(297));
    EXPECT_EQ(outer.right - outer.left, S(385));   // no frame around the client area
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((outer.left + outer.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((outer.top + outer.bottom) / 2, (work.top + work.bottom) / 2, 1);

    LOGFONTA form{};
    GetObjectA(box().Font(), sizeof form, &form);
    EXPECT_STREQ(form.lfFaceName, "Arial");
    EXPECT_EQ(form.lfHeight, S(-11));

    EXPECT_TRUE(box().KeyPreview);
    EXPECT_EQ(box().DefaultControl, &box().CloseButton);
    EXPECT_EQ(box().CancelControl, &box().CloseButton);
    box().Show();
    Pump();
    EXPECT_EQ(GetFocus(), box().CloseButton.Handle());
}

TEST_F(AboutBoxTest, WindowedControlsSitWhereTheTableSaysWithTheirTexts)
{
    MakeBox();
    struct Row {
        const char* name;
        ui::TControl* control;
        int left, top, width, height;   // width 0: as wide as the text
        std::string text;
    };
    TAboutBox& b = box();
    const std::vector<Row> rows = {
        {"Label5", &b.Label5, 44, 4, 168, 52, "Dinglets"},
        {"Label3", &b.Label3, 56, 56, 0, 0, "Version: "},
        {"VersionLabel", &b.VersionLabel, 128, 56, 0, 0, "1.0.0.3"},
        {"FCHome", &b.FCHome, 24, 160, 0, 0, "Check for new updates or Dinglets."},
        {"URLLabel1", &b.URLLabel1, 24, 176, 0, 0, "Email a BUG report and/or a Enhancements report."},
        {"CloseButton", &b.CloseButton, 272, 232, 83, 25, "&Close"},
        {"Label2", &b.Label2, 26, 278, 0, 0, "Copyright \xA9 2026"},
        {"Quorvane", &b.Quorvane, 151, 278, 94, 13, "Quorvane."},
        {"Label1", &b.Label1, 258, 278, 0, 0, "All rights reserved."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.control->Handle());
        EXPECT_EQ(GetParent(row.control->Handle()), b.Handle());
        RECT r = PlaceOf(*row.control);
        EXPECT_EQ(r.left, S(row.left));
        EXPECT_EQ(r.top, S(row.top));
        EXPECT_EQ(row.control->Text(), row.text);
        if (row.width) {
            EXPECT_EQ(r.right - r.left, S(row.width));
            EXPECT_EQ(r.bottom - r.top, S(row.height));
        } else {
            // Sized to its text in its own font: nothing is cut off.
            HDC dc = GetDC(row.control->Handle());
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(row.control->Handle(), WM_GETFONT, 0, 0)));
            SIZE size{};
            GetTextExtentPoint32A(dc, row.text.c_str(), static_cast<int>(row.text.size()), &size);
            SelectObject(dc, old);
            ReleaseDC(row.control->Handle(), dc);
            EXPECT_EQ(r.right - r.left, size.cx);
        }
    }
    // Close is the one control the keyboard reaches, and it comes first.
    EXPECT_TRUE(GetWindowLongA(b.CloseButton.Handle(), GWL_STYLE) & WS_TABSTOP);
    for (const Row& row : rows)
        if (row.control != &b.CloseButton) {
            EXPECT_FALSE(GetWindowLongA(row.control->Handle(), GWL_STYLE) & WS_TABSTOP) << row.name;
        }
}

TEST_F(AboutBoxTest, BevelsAndTheIconAreDrawnAsTheTableSays)
{
    MakeBox();
    struct Row {
        const char* name;
        ui::TBevel* bevel;
        int width, height;
        ui::TBevelShape shape;
        ui::TBevelStyle style;
    };
    TAboutBox& b = box();
    using Shape = ui::TBevelShape;
    using Style = ui::TBevelStyle;
    const std::vector<Row> rows = {
        {"Bevel1", &b.Bevel1, 385, 297, Shape::bsBox, Style::bsRaised},
        {"Bevel3", &b.Bevel3, 383, 295, Shape::bsBox, Style::bsLowered},
        {"Bevel4", &b.Bevel4, 337, 17, Shape::bsTopLine, Style::bsLowered},
        {"Bevel5", &b.Bevel5, 337, 17, Shape::bsTopLine, Style::bsLowered},
        {"Bevel2", &b.Bevel2, 377, 18, Shape::bsFrame, Style::bsRaised},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.bevel->Handle(), nullptr);   // an owner-drawn static, transparent over the form
        EXPECT_EQ(GetWindowLongA(row.bevel->Handle(), GWL_STYLE) & SS_TYPEMASK, SS_OWNERDRAW);
        EXPECT_EQ(row.bevel->Width(), S(row.width));
        EXPECT_EQ(row.bevel->Height(), S(row.height));
        EXPECT_EQ(row.bevel->Shape, row.shape);
        EXPECT_EQ(row.bevel->Style, row.style);
    }
    EXPECT_EQ(b.Image2.Width(), S(32));
    EXPECT_EQ(b.Image2.Height(), S(32));

    // The program's icon is drawn at (8, 13): the box's pixels there are not all the face colour.
    b.Show();
    Pump();
    UpdateWindow(b.Handle());
    HDC dc = GetDC(b.Handle());
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    int differing = 0;
    for (int y = 13; y < 45; y += 2)
        for (int x = 8; x < 40; x += 2)
            differing += GetPixel(dc, S(x), S(y)) != face;
    // ... and the area beside it, left of the name, is plain.
    int plainBeside = 0;
    for (int y = 60; y < 76; y += 2)
        plainBeside += GetPixel(dc, S(10), S(y)) == face;
    ReleaseDC(b.Handle(), dc);
    EXPECT_GT(differing, 50);
    EXPECT_EQ(plainBeside, 8);
}

TEST_F(AboutBoxTest, FontsOfTheNameTheVersionAndTheLinks)
{
    MakeBox();
    TAboutBox& b = box();
    LOGFONTA name = FontOf(b.Label5);
    EXPECT_STREQ(name.lfFaceName, "Arial Black");
    EXPECT_EQ(name.lfHeight, S(-37));
    EXPECT_EQ(name.lfCharSet, ANSI_CHARSET);
    for (ui::TControl* c : {static_cast<ui::TControl*>(&b.Label3), static_cast<ui::TControl*>(&b.VersionLabel)}) {
        LOGFONTA lf = FontOf(*c);
        EXPECT_STREQ(lf.lfFaceName, "Arial");
        EXPECT_EQ(lf.lfHeight, S(-16));
        EXPECT_EQ(lf.lfWeight, FW_BOLD);
    }
    // The notice around the maker's name keeps the form's font.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(b.Label2.Handle(), WM_GETFONT, 0, 0)), b.Font());
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(b.Label1.Handle(), WM_GETFONT, 0, 0)), b.Font());

    struct Link {
        const char* name;
        TURLLabel* label;
        ui::TCursor resting;
    };
    for (const Link& link : {Link{"FCHome", &b.FCHome, ui::crArrow}, Link{"URLLabel1", &b.URLLabel1, ui::crArrow},
                             Link{"Quorvane", &b.Quorvane, ui::crDefault}}) {
        SCOPED_TRACE(link.name);
        LOGFONTA lf = FontOf(*link.label);
        EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
        EXPECT_EQ(lf.lfHeight, S(-11));
        EXPECT_FALSE(lf.lfUnderline);
        EXPECT_EQ(lf.lfWeight, FW_NORMAL);
        EXPECT_EQ(link.label->FontColor(), clBlue);
        EXPECT_EQ(link.label->ColorNormal, clBlue);
        EXPECT_EQ(link.label->ColorMoveOver, clTeal);
        EXPECT_EQ(link.label->ColorClick, clRed);
        EXPECT_EQ(link.label->OverCursor, ui::crHandPoint);
        EXPECT_EQ(link.label->Cursor, link.resting);
    }
}

TEST_F(AboutBoxTest, LinksLeadToTheMakersSiteUpdatesAndSupportMail)
{
    MakeBox();
    TAboutBox& b = box();
    EXPECT_EQ(b.Quorvane.URL, "https://www.quorvane.com/");
    EXPECT_EQ(b.FCHome.URL.rfind("https://www.quorvane.com/", 0), 0u);
    EXPECT_NE(b.FCHome.URL, b.Quorvane.URL);

    // A mail link whose subject survives any mail program: no raw blanks, and it decodes back.
    const std::string mail = b.URLLabel1.URL;
    ASSERT_EQ(mail.rfind("mailto:", 0), 0u);
    EXPECT_EQ(mail.find(' '), std::string::npos);
    size_t subject = mail.find("?subject=");
    ASSERT_NE(subject, std::string::npos);
    EXPECT_NE(mail.find('@'), std::string::npos);
    EXPECT_EQ(PercentDecode(mail.substr(subject + 9)), "Bugs and Enhancements");
}

TEST_F(AboutBoxTest, ClickingALinkHandsItsTargetToTheShellAndTheBoxStays)
{
    std::vector<std::pair<HWND, std::string>> opened;
    auto saved = TURLLabel::ShellOpen;
    TURLLabel::ShellOpen = [&](HWND owner, const std::string& target) { opened.emplace_back(owner, target); };
    MakeBox();
    TAboutBox& b = box();
    b.Show();
    Pump();
    for (TURLLabel* link : {&b.FCHome, &b.URLLabel1, &b.Quorvane}) {
        SendMessageA(link->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        SendMessageA(link->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    }
    TURLLabel::ShellOpen = saved;
    const std::vector<std::pair<HWND, std::string>> expected = {
        {b.Handle(), TAboutBox::UpdatePage}, {b.Handle(), TAboutBox::SupportMail}, {b.Handle(), TAboutBox::MakerSite}};
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(b.Visible());
}

TEST_F(AboutBoxTest, VersionLabelShowsTheStartupRecordsVersion)
{
    for (const char* version : {"1.0.0.3", "", "2.11.0.147"}) {
        SCOPED_TRACE(version);
        GlobalStartupStruct.FileVersion = version;
        MakeBox();
        EXPECT_EQ(box().Label3.Text(), "Version: ");
        EXPECT_EQ(box().VersionLabel.Text(), version);   // never the placeholder "beta"
        box_.reset();
    }
}

TEST_F(AboutBoxTest, KeyRules)
{
    enum class Focus { Close, Form };
    struct Case {
        const char* name;
        Focus focus;
        WPARAM key;
        bool ctrl;
        bool closes;
    };
    const std::vector<Case> cases = {
        {"Enter on Close", Focus::Close, VK_RETURN, false, true},
        {"Esc on Close", Focus::Close, VK_ESCAPE, false, true},
        {"Ctrl+Enter on Close", Focus::Close, VK_RETURN, true, true},
        {"Enter elsewhere moves on", Focus::Form, VK_RETURN, false, false},
        {"Esc elsewhere", Focus::Form, VK_ESCAPE, false, true},
        {"Ctrl+Enter elsewhere", Focus::Form, VK_RETURN, true, true},
        {"a letter", Focus::Close, 'A', false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBox();
        int clicks = 0;
        box().CloseButton.OnClick = [&] {
            ++clicks;
            box().CloseButtonClick();
        };
        box().Show();
        Pump();
        if (c.focus == Focus::Form)
            SetFocus(box().Handle());
        else
            box().CloseButton.SetFocus();
        Press(c.key, c.ctrl);
        EXPECT_EQ(clicks, c.closes ? 1 : 0);
        EXPECT_EQ(box().Visible(), !c.closes);
        // Enter that does not close has moved the focus on, to Close.
        if (c.key == VK_RETURN && !c.closes) {
            EXPECT_EQ(GetFocus(), box().CloseButton.Handle());
        }
        box_.reset();
    }
}

TEST_F(AboutBoxTest, KeyPreviewSwallowsWhatItMovesOnAndLeavesTheRest)
{
    MakeBox();
    box().Show();
    Pump();
    int clicks = 0;
    box().CloseButton.OnClick = [&] { ++clicks; };

    box().CloseButton.SetFocus();
    char key = '\r';
    box().FormKeyPress(key);
    EXPECT_EQ(key, '\r');   // a push button answers Enter itself
    EXPECT_EQ(clicks, 0);

    SetFocus(box().Handle());
    key = '\r';
    box().FormKeyPress(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(GetFocus(), box().CloseButton.Handle());
    EXPECT_EQ(clicks, 0);

    SetFocus(box().Handle());
    key = '\n';
    box().FormKeyPress(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(GetFocus(), box().CloseButton.Handle());
    EXPECT_EQ(clicks, 1);

    key = 'x';
    box().FormKeyPress(key);
    EXPECT_EQ(key, 'x');
    EXPECT_EQ(clicks, 1);

    // Hidden, Enter moves nothing but is still taken.
    box().Hide();
    SetFocus(nullptr);
    key = '\r';
    box().FormKeyPress(key);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(GetFocus(), nullptr);
}

// ---- the About command on the main window --------------------------------------------------

std::vector<std::string> MenuTexts(HMENU menu)
{
    std::vector<std::string> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            texts.push_back("-");
            continue;
        }
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts.push_back(std::string(text) + "=" + std::to_string(info.wID));
    }
    return texts;
}

// Runs an action on each About box the main window shows modally, from a timer: the command
// does not return before the box is closed. The action's job includes closing it.
class OnEachBox {
public:
    explicit OnEachBox(std::function<void(TAboutBox&)> action) : action_(std::move(action))
    {
        current_ = this;
        timer_ = SetTimer(nullptr, 0, 20, Tick);
    }
    ~OnEachBox()
    {
        KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    // The windows seen, in order, and the version each showed.
    std::vector<HWND> Windows;
    std::vector<std::string> Versions;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        OnEachBox* self = current_;
        TAboutBox* box = Dinglet ? Dinglet->ShownAboutBox() : nullptr;
        if (!self || !box || !box->Visible() || GetPropA(box->Handle(), "seen"))
            return;
        SetPropA(box->Handle(), "seen", reinterpret_cast<HANDLE>(1));
        self->Windows.push_back(box->Handle());
        self->Versions.push_back(box->VersionLabel.Text());
        self->action_(*box);
    }
    static inline OnEachBox* current_ = nullptr;
    std::function<void(TAboutBox&)> action_;
    UINT_PTR timer_ = 0;
};

BOOL CALLBACK CountAboutBoxes(HWND window, LPARAM counter)
{
    char cls[32] = {};
    GetClassNameA(window, cls, sizeof cls);
    if (lstrcmpA(cls, "TAboutBox") == 0)
        ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

class AboutCommandTest : public AboutBoxTest {
protected:
    void SetUp() override
    {
        AboutBoxTest::SetUp();
        main_ = app_->CreateForm<TDinglet>();
        main_->StartUp(true);
        Pump();
    }
    static void PressClose(TAboutBox& box) { box.CloseButton.Click(); }
    TDinglet* main_ = nullptr;
};

TEST_F(AboutCommandTest, BothSystemMenusCarryAboutAboveTheSeparatorBeforeClose)
{
    for (HWND window : {main_->Handle(), app_->Handle()}) {
        std::vector<std::string> texts = MenuTexts(GetSystemMenu(window, FALSE));
        // Wine may add its own entries after Close.
        ASSERT_GE(texts.size(), 9u);
        EXPECT_EQ(texts[0], "&Restore=" + std::to_string(SC_RESTORE));
        EXPECT_EQ(texts[4].substr(texts[4].find('=')), "=" + std::to_string(SC_MAXIMIZE));
        EXPECT_EQ(texts[5], "-");
        EXPECT_EQ(texts[6], "&About=1001");
        EXPECT_EQ(texts[7], "-");
        EXPECT_EQ(texts[8].substr(texts[8].find('=')), "=" + std::to_string(SC_CLOSE));
    }
}

TEST_F(AboutCommandTest, HookRunsTheCommandForExactlyTheAboutSystemCommand)
{
    struct Case {
        UINT message;
        WPARAM wParam;
        bool handled;
    };
    const std::vector<Case> cases = {
        {WM_SYSCOMMAND, 1001, true},
        {WM_SYSCOMMAND, 1002, false},
        {WM_SYSCOMMAND, 1001 | 0x10000, false},
        {WM_COMMAND, 1001, false},
        {WM_SYSCOMMAND, SC_MINIMIZE, false},
    };
    OnEachBox closer(PressClose);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wParam);
        MSG msg{};
        msg.hwnd = main_->Handle();
        msg.message = c.message;
        msg.wParam = c.wParam;
        bool handled = false;
        size_t before = closer.Windows.size();
        main_->ApplicationMessage(msg, handled);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(closer.Windows.size() - before, c.handled ? 1u : 0u);
    }
    EXPECT_EQ(main_->ShownAboutBox(), nullptr);
}

TEST_F(AboutCommandTest, SystemCommandsFromTheWindowAndTheTaskbarButtonOpenTheBox)
{
    OnEachBox closer(PressClose);
    for (HWND window : {main_->Handle(), app_->Handle()}) {
        size_t before = closer.Windows.size();
        PostMessageA(window, WM_SYSCOMMAND, TDinglet::AboutCommand, 0);
        app_->ProcessMessages();
        EXPECT_EQ(closer.Windows.size(), before + 1);
    }
    EXPECT_TRUE(main_->Visible());
}

TEST_F(AboutCommandTest, PopupItemOpensAModalBoxOwnedByTheMainWindow)
{
    bool mainDisabled = false;
    bool owned = false;
    OnEachBox closer([&](TAboutBox& box) {
        mainDisabled = !IsWindowEnabled(main_->Handle());
        owned = box.Owner() == main_;
        PressClose(box);
    });
    main_->PopupMenu1.Find("About1")->Click();
    ASSERT_EQ(closer.Windows.size(), 1u);
    EXPECT_TRUE(mainDisabled);
    EXPECT_TRUE(owned);
    // Destroyed once closed, and the main window is usable again.
    EXPECT_FALSE(IsWindow(closer.Windows[0]));
    EXPECT_EQ(main_->ShownAboutBox(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(main_->Handle()));
}

TEST_F(AboutCommandTest, TwoRequestsInARowGiveTwoSeparateBoxesWithTheSameText)
{
    std::vector<bool> firstGoneBeforeSecond;
    OnEachBox closer([&](TAboutBox& box) {
        for (HWND earlier : closer.Windows)
            if (earlier != box.Handle())
                firstGoneBeforeSecond.push_back(!IsWindow(earlier));
        PressClose(box);
    });
    main_->About1Click();
    main_->About1Click();
    ASSERT_EQ(closer.Windows.size(), 2u);
    EXPECT_EQ(firstGoneBeforeSecond, std::vector<bool>{true});
    EXPECT_EQ(closer.Versions, (std::vector<std::string>{"1.0.0.3", "1.0.0.3"}));
}

TEST_F(AboutCommandTest, ASecondRequestWhileTheBoxIsUpBringsThatBoxForward)
{
    int boxesWhileUp = -1;
    TAboutBox* again = nullptr;
    OnEachBox closer([&](TAboutBox& box) {
        main_->About1Click();   // as from the tray icon's menu, which stays reachable
        again = main_->ShownAboutBox();
        boxesWhileUp = 0;
        EnumThreadWindows(GetCurrentThreadId(), CountAboutBoxes, reinterpret_cast<LPARAM>(&boxesWhileUp));
        EXPECT_EQ(GetForegroundWindow(), box.Handle());
        EXPECT_EQ(again, &box);
        PressClose(box);
    });
    main_->About1Click();
    EXPECT_EQ(closer.Windows.size(), 1u);
    EXPECT_EQ(boxesWhileUp, 1);
}

TEST_F(AboutCommandTest, EnterEscAndCtrlEnterEndTheModalBox)
{
    struct Case {
        const char* name;
        WPARAM key;
        bool ctrl;
    };
    for (const Case& c : {Case{"Enter", VK_RETURN, false}, Case{"Esc", VK_ESCAPE, false},
                          Case{"Ctrl+Enter", VK_RETURN, true}}) {
        SCOPED_TRACE(c.name);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        OnEachBox presser([&](TAboutBox&) {
            keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
            SetKeyboardState(keys);
            PostMessageA(GetFocus(), WM_KEYDOWN, c.key, 0);
        });
        main_->About1Click();   // returns only once the box has closed
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
        EXPECT_EQ(presser.Windows.size(), 1u);
        EXPECT_EQ(main_->ShownAboutBox(), nullptr);
        EXPECT_TRUE(IsWindowEnabled(main_->Handle()));
    }
}

} // namespace
