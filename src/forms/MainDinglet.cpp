// The main window: construction from its control table, destruction, its messages and its start.
#include "forms/MainDinglet.h"

#include <cstdlib>

#include "forms/DingletMessage.h"
#include "forms/QuickTimerBox.h"
#include "resources/resource.h"
#include "ui/framework/Application.h"

TDinglet* Dinglet = nullptr;

namespace {
const char* const kMakerSite = "https://www.quorvane.com/";
const char* const kSoundFilter = "All files (*.*)|*.*|Wav Files|*.WAV";

void SetUpSoundEdit(ui::TFilenameEdit& edit, bool mustExist)
{
    edit.DefaultExt = "wav";
    edit.Filter = kSoundFilter;
    edit.FilterIndex = 2;
    edit.DialogTitle = "Find Sound";
    edit.HideReadOnly = true;
    edit.MustExist = mustExist;
}
} // namespace

TDinglet::TDinglet(const engine::CommandBatch& startBatch) : ui::Form("TDinglet")
{
    Dinglet = this;
    ui::Form::SetCaption(engine::IdleCaption);

    // Settings the controls need before their windows exist.
    CancelButton.SetEnabled(false);
    Basic.UpDownCounter.Associate(Basic.TheCounter);
    Basic.UpDownCounter.SetRange(0, 10000);
    Bevel2.Shape = ui::TBevelShape::bsFrame;
    Bevel2.Style = ui::TBevelStyle::bsRaised;
    SetUpSoundEdit(Basic.SoundCompleted, false);
    SetUpSoundEdit(Advanced.FilenameEdit, true);
    Quorvane.URL = kMakerSite;
    Quorvane.ColorMoveOver = RGB(0, 128, 128);   // clTeal
    Quorvane.OverCursor = ui::crHandPoint;
    Quorvane.Underline = false;
    // Start-up makes what it shows: the Basic sheet. The other two get their windows the first
    // time they are opened; until then their controls keep what the settings set on them.
    AdvancedSheet.CreateWhenNeeded = true;
    TabSheet1.CreateWhenNeeded = true;

    ui::FormFrame frame;
    frame.Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    frame.Width = 443;
    frame.Height = 258;
    frame.FontFace = "MS Sans Serif";
    frame.FontHeight = -11;
    using Field = engine::TimerField;
    TBasicSheet& bs = Basic;
    TAdvancedSheet& as = Advanced;
    TOptionsSheet& os = Options;
    // Rows in tab order; sheets come before the controls placed on them.
    CreateForm(frame, {
        {&PageControl1, nullptr, 0, 0, 433, 169},
        {&BasicSheet, &PageControl1, 0, 0, 0, 0, "Basic"},
        {&AdvancedSheet, &PageControl1, 0, 0, 0, 0, "Advanced"},
        {&TabSheet1, &PageControl1, 0, 0, 0, 0, "Options"},

        {&bs.Editor.Label(Field::Minutes), &BasicSheet, 24, 24, 0, 0, "Minutes:"},
        {&bs.Editor.Label(Field::Sound), &BasicSheet, 160, 24, 0, 0, "Sound:"},
        {&bs.Editor.Label(Field::Text), &BasicSheet, 40, 56, 0, 0, "Text:"},
        {&bs.TheCounter, &BasicSheet, 72, 16, 49, 21, "0"},
        {&bs.UpDownCounter, &BasicSheet, 121, 16, 15, 21},
        {&bs.SoundCompleted, &BasicSheet, 200, 16, 185, 21},
        {&bs.TextCompleted, &BasicSheet, 72, 48, 313, 21},
        {&bs.ReaccuringEditBasic, &BasicSheet, 72, 80, 97, 17, "Re-accuring"},
        {&bs.ActiveEditBasic, &BasicSheet, 320, 80, 65, 17, "Active"},
        {&bs.Editor.Label(Field::At), &BasicSheet, 52, 112, 0, 0, "At:"},
        {&bs.AtEditBasic, &BasicSheet, 72, 108, 57, 21},
        {&bs.Editor.Label(Field::Warn), &BasicSheet, 248, 112, 0, 0, "Warn minutes:"},
        {&bs.WarnEditBasic, &BasicSheet, 320, 108, 33, 21, "0"},
        // Below the time of day: the time left until it.
        {&bs.Editor.Due, &BasicSheet, 72, 134, 0, 0, ""},

        {&as.Label7, &AdvancedSheet, 8, 0, 0, 0, "Timers:"},
        {&as.Bevel1, &AdvancedSheet, 176, 8, 9, 145},
        {&as.Editor.Label(Field::Name), &AdvancedSheet, 211, 16, 0, 0, "Name:"},
        {&as.Editor.Label(Field::Minutes), &AdvancedSheet, 202, 40, 0, 0, "Minutes:"},
        {&as.Editor.Label(Field::Sound), &AdvancedSheet, 208, 64, 0, 0, "Sound:"},
        {&as.Editor.Label(Field::Text), &AdvancedSheet, 211, 88, 0, 0, "Text:"},
        {&as.Editor.Label(Field::At), &AdvancedSheet, 310, 36, 0, 0, "At:"},
        {&as.Editor.Label(Field::Warn), &AdvancedSheet, 326, 84, 0, 0, "Warn:"},
        // Below the list, the selected timer's time left until its time of day.
        {&as.CheckBox, &AdvancedSheet, 8, 16, 153, 121},
        {&as.Editor.Due, &AdvancedSheet, 8, 140, 0, 0, ""},
        {&as.NameEdit, &AdvancedSheet, 248, 8, 137, 21},
        {&as.MinuteEdit, &AdvancedSheet, 248, 32, 41, 21, "0"},
        {&as.UpDown2, &AdvancedSheet, 289, 32, 15, 21},
        {&as.AtEdit, &AdvancedSheet, 328, 32, 57, 21},
        {&as.FilenameEdit, &AdvancedSheet, 248, 56, 137, 21},
        {&as.TextEdit, &AdvancedSheet, 248, 80, 73, 21},
        {&as.WarnEdit, &AdvancedSheet, 356, 80, 29, 21},
        {&as.Reaccuring, &AdvancedSheet, 208, 104, 97, 17, "Re-accuring"},
        {&as.ActiveEdit, &AdvancedSheet, 320, 104, 65, 17, "Active"},
        {&as.UpdateButton, &AdvancedSheet, 192, 128, 75, 25, "&Update"},
        {&as.DeleteButton, &AdvancedSheet, 282, 130, 23, 22},
        {&as.NewButton, &AdvancedSheet, 320, 128, 75, 25, "&New"},

        // The sheet keeps the window's size: the boxes stand closer than on the other sheets so
        // that the snooze row fits below them. The one box that is never shown keeps the place
        // of the first of the longer ones.
        {&os.MinimizeOnStart, &TabSheet1, 24, 8, 145, 17, "Minimize On Timer Start"},
        // Beside the first box, where the sheet is free: the key, and below it (shown only when
        // there is something to say) why the system would not give it.
        {&os.QuickKeyLabel, &TabSheet1, 196, 10, 0, 0, "Quick timer key:"},
        {&os.QuickTimerKey, &TabSheet1, 280, 6, 112, 21},
        {&os.QuickKeyMessage, &TabSheet1, 280, 32, 112, 84},
        {&os.TrueAnimatedRevolution, &TabSheet1, 24, 26, 169, 17, "1 Minute Animated Revolution"},
        {&os.AlwaysShowDingletText, &TabSheet1, 24, 44, 153, 17, "Always Show Dinglet Text"},
        {&os.ShowTextIfMuted, &TabSheet1, 24, 62, 193, 17, "Show Dinglet Text if Sound Muted"},
        {&os.CountWhileAsleep, &TabSheet1, 24, 62, 249, 17, "Keep counting while the computer sleeps"},
        {&os.KeepAwake, &TabSheet1, 24, 80, 249, 17, "Keep the computer awake during a countdown"},
        {&StartAtLogOn, &TabSheet1, 24, 98, 249, 17, "Start Dinglets when I log on"},
        {&os.ShowNotification, &TabSheet1, 24, 116, 249, 17, "Show a notification when a timer fires"},
        {&SnoozeLabel, &TabSheet1, 24, 142, 0, 0, "Snooze minutes:"},
        {&SnoozeEdit, &TabSheet1, 108, 138, 33, 21, "5"},
        {&SnoozeUpDown, &TabSheet1, 141, 138, 15, 21},
        // Beside the snooze length: both are about the alert window.
        {&os.RepeatSound, &TabSheet1, 172, 140, 233, 17, "Repeat the sound until the alert is closed"},

        {&StartButton, nullptr, 48, 176, 75, 25, "&Start"},
        {&CancelButton, nullptr, 302, 176, 75, 25, "&Cancel"},
        {&Bevel2, nullptr, 0, 211, 434, 18},
        {&Label9, nullptr, 66, 213, 0, 0, "Copyright \u00A9 2026"},
        {&Quorvane, nullptr, 183, 213, 0, 0, "Quorvane"},
        {&Label10, nullptr, 290, 213, 0, 0, "Made for busy people."},
    });
    CancelControl = &CancelButton;
    ActiveControl = &Basic.TheCounter;
    PopupMenu = &PopupMenu1;

    // Ten icons the start does not show: the tray's pictures come when the icon first needs
    // one, the delete button's when the Advanced sheet is first made.
    TrayIcon.OnNeedPictures = [this] { return LoadTrayPictures(trayIcons_); };
    AdvancedSheet.OnCreated = [this] { LoadDeletePictures(); };
    OnDpiChanged = [this] { ReloadPictures(); };
    TrayIcon.SetHint(engine::StoppedHint);
    TrayIcon.PopupMenu = &PopupMenu1;
    TrayIcon.OnClick = [this](ui::TMouseButton b, int x, int y) { TrayIconClick(b, x, y); };

    // Read once: a countdown keeps the minute it started with. The engine measures its minutes
    // on the same length against the system's clock, so a sleep or a stall is caught up.
    CountDownTimer.SetInterval(engine::TickInterval(std::getenv("DINGLETS_TICK_MS")));
    Engine.Countdown().SetMinuteMs(CountDownTimer.Interval());
    Engine.Countdown().SetClock(&systemClock_);

    // The countdown and the Basic sheet.
    StartButton.OnClick = [this] { StartButtonClick(); };
    CancelButton.OnClick = [this] { CancelButtonClick(); };
    CountDownTimer.OnTimer = [this] { CountDownTimerTimer(); };
    BasicSheet.OnShow = [this] { Basic.Show(); };

    PopupMenu1.Add("About1", "&About", [this] { About1Click(); });
    PopupMenu1.Add("N1", "-");
    PopupMenu1.Add("PopupRestore", "&Restore", [this] { PopupRestoreClick(); }).Visible = false;
    PopupMenu1.Add("PopupRestoreLine", "-").Visible = false;
    PopupMenu1.Add("Quit1", "&Quit", [this] { Quit1Click(); });

    // The Advanced list follows every change as it is made, so showing its sheet has nothing to
    // refresh. Enter in its editor presses Update.
    KeyPreview = true;
    OnKeyPress = [this](char& key) { Advanced.TimerEditorKeyPress(key); };

    OnCreate = [this] {
        FormCreate();
        LoadProperties();
        AfterLoadingSleepSettings();
        LoadLogOnAndNotification();
        ShowSnoozeLength();
        LoadAlarmSettings();
        LoadQuickTimer();
    };
    OnDestroy = [this] {
        SaveProperties();
        ReleaseQuickTimerKey();
        // The interface goes with the window whose button it showed.
        if (ui::Application)
            ui::Application->OnTaskbarButtonCreated = nullptr;
        taskbarProgress_.Release();
    };
    OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    OnClose = [this](ui::TCloseAction& action) { FormClose(action); };

    // Construction proper: the first page, and the alert window, which lives as long as this one.
    PageControl1.SetActivePage(&BasicSheet);
    dingletBox_ = std::make_unique<TDingletBox>();
    DingletBox = dingletBox_.get();
    SetUpPauseAndSnooze();
    SetUpLives();
    SetUpCommands(startBatch);
}

TDinglet::~TDinglet()
{
    // The application's message hook runs this window's code: it goes with the window.
    if (ui::Application)
        ui::Application->OnMessage = nullptr;
    DingletBox = nullptr;
    dingletBox_.reset();
    if (Dinglet == this)
        Dinglet = nullptr;
}

LRESULT TDinglet::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (LRESULT result = 0; SleepDispatch(msg, wParam, lParam, result) || CommandDispatch(msg, wParam, lParam, result))
        return result;
    if (LRESULT result = 0; QuickDispatch(msg, wParam, lParam, result))
        return result;
    if (msg == WM_SYSCOMMAND) {
        WMSysCommand(wParam, lParam);
        return 0;
    }
    return ui::Form::Dispatch(msg, wParam, lParam);
}

void TDinglet::StartUp(bool show)
{
    // Shown first, so the question stands on its window; a start in the notification area asks
    // with nothing shown, at once rather than at a first show that may come hours later.
    if (show)
        Show();
    else
        Basic.Show(); // every save reads timer 0 back from the sheet, shown or not
    OfferStoredCountdown();
    if (Ending())
        return; // the session ended during the question
    if (!show) {
        // What the windows' making queued goes first: under Wine, an application window minimised
        // and hidden before its own first messages are read can be restored again by them, and
        // the main window with it.
        if (ui::Application)
            ui::Application->ProcessMessages();
        if (Ending())
            return;
        MinimizeToTray();
    }
    initializing_ = false;
    // The start's own switch first, then those another start handed over meanwhile, each
    // finding the window where the start put it and the answer to the question given.
    RunPendingCommands();
}

bool TDinglet::AdvancedSheetShowing() const
{
    return Visible() && PageControl1.ActivePage() == &AdvancedSheet;
}
