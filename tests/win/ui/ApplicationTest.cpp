#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "ControlsFixture.h"
#include "forms/MainDinglet.h"
#include "startup/Entry.h"
#include "startup/Startup.h"
#include "ui/framework/Form.h"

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
    app_->Run(false);   // returns once the close has ended the application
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
    app_->Run(false);
    EXPECT_EQ(box.Count(), 1) << "the box closed before anyone answered it";
    EXPECT_EQ(box.Text(), "Saving failed");
    EXPECT_EQ(answer, IDOK);
}

bool MutexExists(const std::string& name)
{
    HANDLE h = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    if (h)
        CloseHandle(h);
    return h != nullptr;
}

bool SettingsStored()
{
    return RegGetValueA(HKEY_CURRENT_USER, "Software\\Quorvane\\Dinglets", "DynProperties", RRF_RT_ANY, nullptr,
                        nullptr, nullptr) == ERROR_SUCCESS;
}

class GoesFirst : public ui::Form {
public:
    GoesFirst() : ui::Form("TGoesFirst") { CreateForm(Frame(100, 50), {}); }
};

// The whole entry, as the program runs it, with a failing handler injected after the main
// window is made: the error box comes while this instance still holds its guard (a second
// start is refused) and before the settings are saved; the forms go and save while the guard
// is still held, and it is released last.
TEST_F(ApplicationTest, AnErrorIsShownBeforeTheSaveAndTheGuardIsReleasedLast)
{
    const UINT kFail = WM_APP + 9;
    // Posted behind the box's answer: only the application's own loop passes it to the hook.
    const UINT kAfterBox = WM_APP + 10;
    struct Case {
        const char* where;
        bool loopGoesOn;   // the error is the handler's alone: the program keeps running
        std::function<void(ui::TApplication&, TDinglet&)> inject;
    };
    const std::vector<Case> cases = {
        {"the message hook", true,
         [kFail](ui::TApplication& app, TDinglet& main) {
             app.OnMessage = [kFail](MSG& msg, bool&) {
                 if (msg.message == kFail)
                     throw std::runtime_error("Injected failure");
             };
             PostMessageA(main.Handle(), kFail, 0, 0);
         }},
        {"the key preview", true,
         [](ui::TApplication&, TDinglet& main) {
             main.KeyPreview = true;
             main.OnKeyPress = [](char&) { throw std::runtime_error("Injected failure"); };
             PostMessageA(main.Handle(), WM_CHAR, 'x', 0);
         }},
        {"the entry itself", false,
         [](ui::TApplication&, TDinglet&) { throw std::runtime_error("Injected failure"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Quorvane\\Dinglets", "DynProperties");
        bool secondStartRefused = false, storedDuringBox = true, heldWhileTheFormsWent = false;
        bool loopWentOn = false;
        std::string guard;
        TDinglet* main = nullptr;

        BoxAnswerer box("Dinglet", IDOK);
        box.WhileOpen = [&](HWND open) {
            guard = GlobalStartupStruct.InternalName;
            // A second start, as another process makes it, on a copy of the record.
            const TGlobalStartupStruct record = GlobalStartupStruct;
            secondStartRefused = RunStartup(nullptr, false, engine::ReadStartRequest("Dinglets.exe")) == 0;
            if (GlobalStartupStruct.MutexHandle)
                CloseHandle(GlobalStartupStruct.MutexHandle);
            GlobalStartupStruct = record;
            storedDuringBox = SettingsStored();
            if (c.loopGoesOn) {
                // Answered here, so that the message after it is the first the box leaves
                // behind for whichever loop runs next.
                PostMessageA(open, WM_COMMAND, IDOK, 0);
                PostMessageA(main->Handle(), kAfterBox, 0, 0);
            }
        };
        const int code = RunProgram(*app_, "Dinglets.exe", [&](const engine::CommandBatch&) {
            main = app_->CreateForm<TDinglet>();
            app_->CreateForm<GoesFirst>()->OnDestroy = [&] { heldWhileTheFormsWent = MutexExists(guard); };
            c.inject(*app_, *main);
            app_->OnMessage = [&, kAfterBox, hook = app_->OnMessage](MSG& msg, bool& handled) {
                if (msg.message != kAfterBox) {
                    hook(msg, handled);
                    return;
                }
                loopWentOn = handled = true;
                PostMessageA(main->Handle(), WM_CLOSE, 0, 0);
            };
        });

        EXPECT_EQ(code, 0);
        EXPECT_EQ(box.Count(), 1);
        EXPECT_EQ(box.Text(), "Injected failure.");
        ASSERT_FALSE(guard.empty());
        EXPECT_EQ(loopWentOn, c.loopGoesOn) << "the loop did not go on after the box";
        EXPECT_TRUE(secondStartRefused) << "the guard was gone while the box was open";
        EXPECT_FALSE(storedDuringBox) << "the settings were saved before the box";
        EXPECT_TRUE(heldWhileTheFormsWent) << "the guard was released before the forms saved";
        EXPECT_TRUE(SettingsStored());
        EXPECT_FALSE(MutexExists(guard));
        EXPECT_EQ(GlobalStartupStruct.MutexHandle, nullptr);

        RemoveDirectoryA(GlobalStartupStruct.TempPath.c_str());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\Quorvane\\" + guard).c_str());
        GlobalStartupStruct = TGlobalStartupStruct{};
        TearDown();
        SetUp();
    }
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Quorvane\\Dinglets", "DynProperties");
}

// Where start-up put the main window, as the loop first finds it once start-up is done.
struct StartSight {
    TDinglet* Main = nullptr;
    bool Looked = false, Visible = false, InTray = false;
};
StartSight g_startSight;

void CALLBACK LookAtTheStartedWindow(HWND, UINT, UINT_PTR id, DWORD)
{
    StartSight& s = g_startSight;
    if (!s.Main || s.Main->Initializing())
        return;
    KillTimer(nullptr, id);
    s.Looked = true;
    s.Visible = IsWindowVisible(s.Main->Handle()) != FALSE;
    s.InTray = s.Main->TrayIcon.Active();
    PostMessageA(s.Main->Handle(), WM_CLOSE, 0, 0);
}

// The entry reads the start's line once and starts the main window as it asks: shown, or hidden
// in the notification area for /tray.
TEST_F(ApplicationTest, TheEntryStartsTheMainWindowAsItsLineAsks)
{
    struct Case {
        const char* line;
        bool shown;
    };
    for (const Case& c : {Case{"Dinglets.exe", true}, Case{"Dinglets.exe /tray", false}}) {
        SCOPED_TRACE(c.line);
        RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Quorvane\\Dinglets", "DynProperties");
        RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Quorvane\\Dinglets", "CountdownState");
        g_startSight = StartSight{};
        const int code = RunProgram(*app_, c.line, [&](const engine::CommandBatch& batch) {
            g_startSight.Main = app_->CreateForm<TDinglet>(batch);
            SetTimer(nullptr, 0, 100, LookAtTheStartedWindow);
        });
        g_startSight.Main = nullptr;
        EXPECT_EQ(code, 0);
        ASSERT_TRUE(g_startSight.Looked) << "the program ended before start-up was done";
        EXPECT_EQ(g_startSight.Visible, c.shown);
        EXPECT_EQ(g_startSight.InTray, !c.shown);

        RemoveDirectoryA(GlobalStartupStruct.TempPath.c_str());
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, ("Software\\Quorvane\\" + GlobalStartupStruct.InternalName).c_str());
        GlobalStartupStruct = TGlobalStartupStruct{};
        TearDown();
        SetUp();
    }
    RegDeleteKeyValueA(HKEY_CURRENT_USER, "Software\\Quorvane\\Dinglets", "DynProperties");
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
