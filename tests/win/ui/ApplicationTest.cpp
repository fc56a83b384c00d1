#include <stdexcept>

#include "AppFixture.h"
#include "ControlsFixture.h"
#include "forms/MainDinglet.h"
#include "ui/Form.h"

namespace {

TEST(ExceptionText, AddsAFullStopOnlyAfterACharacterAboveIt)
{
    struct Case {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Cannot open key", "Cannot open key."},
        {"Invalid data type for 'TempPath'", "Invalid data type for 'TempPath'"}, // quote < '.'
        {"Done.", "Done."},
        {"Really?", "Really?."},         // '?' is greater than '.'
        {"Stop!", "Stop!"},              // '!' is below '.'
        {"Ends in a dash-", "Ends in a dash-"},
        {"path C:\\", "path C:\\."},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::TApplication::ExceptionText(c.message), c.shown) << c.message;
}

using ApplicationTest = AppTest;

TEST_F(ApplicationTest, HiddenApplicationWindowCarriesTheTitle)
{
    EXPECT_EQ(FindWindowA("TApplication", "Dinglet"), app_->Handle());
    app_->SetTitle("QVTesting");
    EXPECT_EQ(FindWindowA("TApplication", "Dinglet"), nullptr);
    EXPECT_EQ(FindWindowA("TApplication", "QVTesting"), app_->Handle());
    EXPECT_EQ(app_->Title(), "QVTesting");
    EXPECT_FALSE(IsWindowVisible(app_->Handle()));
}

TEST_F(ApplicationTest, FirstFormIsTheMainFormAndClosingItEndsTheApplication)
{
    auto* main = app_->CreateForm<TDinglet>();
    EXPECT_EQ(app_->MainForm(), main);
    EXPECT_EQ(Dinglet, main);
    EXPECT_FALSE(app_->Terminated());
    PostMessageA(main->Handle(), WM_CLOSE, 0, 0);
    app_->ShowMainForm = false;
    app_->Run();   // returns once the close has ended the application
    EXPECT_TRUE(app_->Terminated());
    EXPECT_EQ(app_->MainForm(), nullptr);
    EXPECT_EQ(Dinglet, nullptr);
}

TEST_F(ApplicationTest, OnMessageHookSeesQueuedMessagesAndCanStopThem)
{
    auto* main = app_->CreateForm<TDinglet>();
    int seen = 0;
    app_->OnMessage = [&](MSG& msg, bool& handled) {
        if (msg.message == WM_CLOSE && msg.hwnd == main->Handle()) {
            ++seen;
            handled = true;
        }
    };
    PostMessageA(main->Handle(), WM_CLOSE, 0, 0);
    app_->ProcessMessages();
    EXPECT_EQ(seen, 1);
    EXPECT_FALSE(app_->Terminated());
}

class Throwing : public ui::Form {
public:
    Throwing() : ui::Form("TThrowingForm")
    {
        CreateForm(Frame(200, 100), {});
    }

protected:
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_APP + 7)
            throw std::runtime_error("Handler failed");
        return ui::Form::Dispatch(msg, wParam, lParam);
    }
};

TEST_F(ApplicationTest, AnExceptionInAHandlerIsReportedAndStopsAtTheWindowProcedure)
{
    Throwing form;
    // The standard error box is modal; answer it once it is up.
    BoxAnswerer box("Dinglet", IDOK);
    LRESULT r = SendMessageA(form.Handle(), WM_APP + 7, 0, 0);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(box.Text(), "Handler failed.");
    EXPECT_EQ(box.Count(), 1);
}

class AsksWhenDestroyed : public ui::Form {
public:
    AsksWhenDestroyed() : ui::Form("TAsksWhenDestroyed") { CreateForm(Frame(200, 100), {}); }
};

TEST_F(ApplicationTest, ABoxShownWhileTheFormsGoAfterTheLoopWaitsForItsAnswer)
{
    auto* main = app_->CreateForm<AsksWhenDestroyed>();
    int answer = 0;
    main->OnDestroy = [&] { answer = app_->MessageBox("Saving failed", "Dinglet", MB_OK); };
    BoxAnswerer box("Dinglet", IDOK);
    PostMessageA(main->Handle(), WM_CLOSE, 0, 0);
    app_->ShowMainForm = false;
    app_->Run();
    EXPECT_EQ(box.Count(), 1) << "the box closed before anyone answered it";
    EXPECT_EQ(box.Text(), "Saving failed");
    EXPECT_EQ(answer, IDOK);
}

TEST_F(ApplicationTest, MainWindowIsFixedCentredWithMinimiseOnly)
{
    auto* main = app_->CreateForm<TDinglet>();
    HWND h = main->Handle();
    char caption[64] = {};
    GetWindowTextA(h, caption, sizeof caption);
    EXPECT_STREQ(caption, "Dinglet");
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, main->Scale(443));
    EXPECT_EQ(r.bottom - r.top, main->Scale(258));
    LONG style = GetWindowLongA(h, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    // Neither dragging an edge nor maximising can change the size.
    MINMAXINFO info{};
    SendMessageA(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, r.right - r.left);
    EXPECT_EQ(info.ptMaxTrackSize.x, r.right - r.left);
    EXPECT_EQ(info.ptMinTrackSize.y, r.bottom - r.top);
    EXPECT_EQ(info.ptMaxTrackSize.y, r.bottom - r.top);
    SendMessageA(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(IsZoomed(h));
    SetWindowPos(h, nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(h, &r);
    EXPECT_EQ(r.right - r.left, main->Scale(443));
    // Centred in the work area.
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR((r.left + r.right) / 2, (work.left + work.right) / 2, 1);
    EXPECT_NEAR((r.top + r.bottom) / 2, (work.top + work.bottom) / 2, 1);
}

} // namespace
