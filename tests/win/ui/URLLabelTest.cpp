#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "components/URLLabel.h"

namespace {

const COLORREF kBlue = RGB(0, 0, 255), kTeal = RGB(0, 128, 128), kRed = RGB(255, 0, 0), kGreen = RGB(0, 128, 0);

class URLLabelTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        label.ColorMoveOver = kTeal;
        label.ColorNormal = kGreen;   // differs from the font colour the label starts with
        label.OverCursor = ui::crHandPoint;
        label.URL = "https://www.quorvane.com/";
        form = std::make_unique<TestForm>(std::initializer_list<ui::ControlRow>{
            {&label, nullptr, 10, 10, 0, 0, "Quorvane"}});
        shellOpen = TURLLabel::ShellOpen;
        TURLLabel::ShellOpen = [this](HWND owner, const std::string& target) {
            opened.push_back(target);
            owners.push_back(owner);
        };
        w = label.Width();
        h = label.Height();
    }
    void TearDown() override
    {
        TURLLabel::ShellOpen = shellOpen;
        form.reset();
        AppTest::TearDown();
    }
    LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    void Move(int x, int y) { SendMessageA(label.Handle(), WM_MOUSEMOVE, 0, At(x, y)); }
    void Down(UINT msg, int x, int y) { SendMessageA(label.Handle(), msg, 0, At(x, y)); }
    void Up(UINT msg, int x, int y) { SendMessageA(label.Handle(), msg, 0, At(x, y)); }

    TURLLabel label;
    std::unique_ptr<TestForm> form;
    std::vector<std::string> opened;
    std::function<void(HWND, const std::string&)> shellOpen;
    std::vector<HWND> owners;
    int w = 0, h = 0;
};

TEST_F(URLLabelTest, StartsWithItsDefaults)
{
    TURLLabel fresh;
    EXPECT_EQ(fresh.ColorNormal, kBlue);
    EXPECT_EQ(fresh.ColorMoveOver, kBlue);
    EXPECT_EQ(fresh.ColorClick, kRed);
    EXPECT_EQ(fresh.OverCursor, ui::crDefault);
    EXPECT_EQ(fresh.URL, "");
    EXPECT_FALSE(fresh.Pressed());
    EXPECT_EQ(label.FontColor(), kBlue);   // the font's colour until a mouse event applies one
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
}

TEST_F(URLLabelTest, EnterPressReleaseInsideOpensTheTarget)
{
    Move(2, 2);
    EXPECT_EQ(label.FontColor(), kTeal);
    EXPECT_EQ(label.Cursor, ui::crHandPoint);
    Down(WM_LBUTTONDOWN, 2, 2);
    EXPECT_TRUE(label.Pressed());
    EXPECT_EQ(label.FontColor(), kRed);
    EXPECT_EQ(label.Cursor, ui::crHandPoint);   // a press leaves the cursor alone
    Up(WM_LBUTTONUP, 2, 2);
    EXPECT_FALSE(label.Pressed());
    EXPECT_EQ(label.FontColor(), kTeal);
    EXPECT_EQ(label.Cursor, ui::crDefault);     // although the pointer is still over it
    ASSERT_EQ(opened, std::vector<std::string>{"https://www.quorvane.com/"});
    EXPECT_EQ(owners[0], form->Handle());
    // The next enter brings the link cursor back.
    Move(w + 5, 2);
    Move(2, 2);
    EXPECT_EQ(label.Cursor, ui::crHandPoint);
}

TEST_F(URLLabelTest, ReleasePointDecidesInsideWithTheRightAndBottomEdgesIn)
{
    struct Case {
        int x, y;
        bool opens;
    } cases[] = {
        {0, 0, true}, {w, h, true}, {w, 0, true}, {0, h, true},
        {w + 1, 2, false}, {2, h + 1, false}, {-1, 2, false}, {2, -1, false},
    };
    for (const Case& c : cases) {
        opened.clear();
        label.MouseDown(ui::TMouseButton::mbLeft, 2, 2);
        label.MouseUp(ui::TMouseButton::mbLeft, c.x, c.y);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.x << "," << c.y;
        EXPECT_EQ(label.FontColor(), c.opens ? kTeal : kGreen) << c.x << "," << c.y;
        EXPECT_FALSE(label.Pressed());
    }
}

TEST_F(URLLabelTest, DragOutAndReleaseOpensNothing)
{
    Move(2, 2);
    Down(WM_LBUTTONDOWN, 2, 2);
    Move(w + 20, h + 20);
    EXPECT_EQ(label.FontColor(), kGreen);
    EXPECT_EQ(label.Cursor, ui::crDefault);
    EXPECT_TRUE(label.Pressed());
    Up(WM_LBUTTONUP, w + 20, h + 20);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(label.FontColor(), kGreen);
    EXPECT_FALSE(label.Pressed());
}

TEST_F(URLLabelTest, DragOutAndBackInStillOpens)
{
    Move(2, 2);
    Down(WM_LBUTTONDOWN, 2, 2);
    Move(-10, 2);
    EXPECT_EQ(label.FontColor(), kGreen);
    Move(3, 3);
    EXPECT_EQ(label.FontColor(), kRed);         // held: the click colour, cursor untouched
    EXPECT_EQ(label.Cursor, ui::crDefault);
    Up(WM_LBUTTONUP, 3, 3);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_EQ(label.FontColor(), kTeal);
}

TEST_F(URLLabelTest, RightAndMiddleButtonsOpenToo)
{
    for (auto [down, up] : {std::pair{WM_RBUTTONDOWN, WM_RBUTTONUP}, std::pair{WM_MBUTTONDOWN, WM_MBUTTONUP}}) {
        Down(down, 2, 2);
        Up(up, 2, 2);
    }
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(URLLabelTest, WithoutURLTheCaptionIsTheTargetAndWithNeitherNothingOpens)
{
    label.URL.clear();
    label.SetText("https://example.org/dinglets");
    Down(WM_LBUTTONDOWN, 1, 1);
    Up(WM_LBUTTONUP, 1, 1);
    ASSERT_EQ(opened, std::vector<std::string>{"https://example.org/dinglets"});

    label.SetText("");
    opened.clear();
    label.Cursor = ui::crHandPoint;
    label.MouseDown(ui::TMouseButton::mbLeft, 0, 0);
    label.MouseUp(ui::TMouseButton::mbLeft, 0, 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(label.FontColor(), kTeal);
    EXPECT_EQ(label.Cursor, ui::crDefault);
}

TEST_F(URLLabelTest, ReleaseWithoutAPressOnlyRecolours)
{
    Up(WM_LBUTTONUP, 2, 2);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(label.FontColor(), kTeal);
}

TEST_F(URLLabelTest, NewNormalColourShowsOnlyAtTheNextLeave)
{
    Move(2, 2);
    Move(w + 5, 2);
    EXPECT_EQ(label.FontColor(), kGreen);
    label.ColorNormal = kBlue;
    EXPECT_EQ(label.FontColor(), kGreen);
    Move(2, 2);
    Move(w + 5, 2);
    EXPECT_EQ(label.FontColor(), kBlue);
}

} // namespace
