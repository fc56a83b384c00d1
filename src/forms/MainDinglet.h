// The main window: the frame with its three sheets (Basic, Advanced, Options: each a class of
// MainDingletSheets.h that owns the controls on it), Start and Cancel, the bottom strip with the
// maker's link, the tray icon with its menu, and the countdown engine behind them.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "components/SystemClock.h"
#include "components/URLLabel.h"
#include "engine/DingletEngine.h"
#include "forms/MainDingletSheets.h"
#include "ui/widgets/Controls.h"
#include "ui/framework/Form.h"
#include "ui/framework/FormResizer.h"
#include "ui/system/Handles.h"
#include "ui/framework/PopupMenu.h"
#include "ui/system/Registry.h"
#include "ui/shell/SoundPlayer.h"
#include "ui/shell/TaskbarProgress.h"
#include "ui/framework/Timer.h"
#include "ui/shell/TrayIcon.h"

class TDingletBox;

class TDinglet : public ui::Form, private engine::DingletView, private engine::DingletServices {
public:
    // startBatch: the switches this start was given, carried out once start-up is done (the
    // entry reads them; none for a window made without a start).
    explicit TDinglet(const engine::CommandBatch& startBatch = {});
    ~TDinglet() override;

    ui::TPageControl PageControl1;
    ui::TTabSheet BasicSheet;
    ui::TTabSheet AdvancedSheet;
    ui::TTabSheet TabSheet1;

    ui::TButton StartButton;
    ui::TButton CancelButton;

    ui::TTimer CountDownTimer;
    ui::TPopupMenu PopupMenu1;
    ui::TTrayIcon TrayIcon;

    engine::DingletEngine Engine{*this, *this};

    // The sheets, each the owner of the controls on it (MainDingletBasic.cpp,
    // MainDingletAdvanced.cpp, MainDingletOptions.cpp).
    TBasicSheet Basic{{Engine, initializing_}};
    TAdvancedSheet Advanced{{Engine, initializing_}, [this] { return AdvancedSheetShowing(); }};
    TOptionsSheet Options{{Engine, initializing_}};

    // Life cycle and the notification area (MainDinglet.cpp, MainDingletTray.cpp).
    void FormCloseQuery(bool& canClose);
    void FormClose(ui::TCloseAction& action);
    void MinimizeToTray() override;
    void RestoreFromTray();

    // The countdown's buttons and tick (MainDingletCountdown.cpp).
    void StartButtonClick();
    void CancelButtonClick();
    void CountDownTimerTimer();

    // Settings persistence (MainDingletSettings.cpp).
    // After the stored settings are in the bag: the timer table, the Advanced list and the
    // Options check boxes follow them.
    void PropsSaver1AfterLoadingProperties();
    static constexpr unsigned PropsSaveDelayMs = 1000;
    // The one-shot behind SavePropertiesSoon and the kept countdown's changes: one save stores
    // the settings and then the countdown that runs on them.
    ui::TTimer PropsSaveTimer;
    // False when the stored value could not be read.
    bool PropertiesLoaded() const { return propertiesLoaded_; }

    // The About command and the application's message hook (MainDingletMessageHook.cpp).
    static constexpr UINT AboutCommand = 1001;
    void ApplicationMessage(MSG& msg, bool& handled);
    void About1Click();
    // The box while it is shown: a second request brings it forward instead of stacking another.
    class TAboutBox* ShownAboutBox() const { return aboutBox_; }

    // True from construction until start-up is done: the settings are still being set, and a
    // command handed over meanwhile waits.
    bool Initializing() const { return initializing_; }
    // The one order of a start: the settings are loaded (at creation), the window is put where
    // the start asks (shown, or hidden in the notification area: the question needs its window
    // on the screen when there will be one), then the countdown the last run kept is offered,
    // then the switch this start was given and those handed over meanwhile are carried out.
    void StartUp(bool show) override;

protected:
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    class TAboutBox* aboutBox_ = nullptr;

    // Life cycle and the notification area (MainDinglet.cpp, MainDingletTray.cpp; FormCreate:
    // MainDingletMessageHook.cpp).
    void FormCreate();
    void WMSysCommand(WPARAM command, LPARAM lParam);
    void TrayIconClick(ui::TMouseButton button, int x, int y);
    void PopupRestoreClick();
    void Quit1Click();

    // Settings persistence (MainDingletSettings.cpp).
    void PropsSaver1BeforeSavingProperties();
    // Reads the stored bag; runs once, right after FormCreate. A value that cannot be read is
    // reported, and the run goes on with the built-in settings as a first run does.
    void LoadProperties();
    // Writes the bag as the end of the run leaves it; runs once, as the window goes.
    void SaveProperties();
    // Brings the stored value up to date with the bag and the boxes; the change of any setting
    // asks for it a moment later, so a run that is killed loses at most that moment.
    void SavePropertiesSoon();
    void PropsSaveTimerTimer();
    void OptionBoxClick();

    // Where the settings bag is stored, below HKEY_CURRENT_USER.
    static constexpr const char* PropsSaverKey = "\\Software\\Quorvane\\Dinglets";
    static constexpr const char* PropsSaverValue = "DynProperties";
    // Where a stored value the load could not read is kept, in the same key, before the
    // run's first write replaces it.
    static constexpr const char* PropsBackupValue = "DynProperties.bak";

    // The bottom strip and the maker's link: only the control table and the layout reach them.
    ui::TBevel Bevel2;
    ui::TLabel Label9;
    TURLLabel Quorvane;
    ui::TLabel Label10;
    ui::TFormResizer FormResizer1;

    // What the countdown shows, mapped onto the controls.
    void SetButtons(bool startEnabled, bool cancelEnabled) override;
    void SetCountDownTimer(bool enabled) override;
    void ArmCountDownTimer(unsigned firstDelayMs) override;
    void SetCaption(const std::string& text) override;
    void SetTrayHint(const std::string& text) override;
    void StartAnimation(unsigned intervalMs) override;
    void StopAnimation() override;
    bool PlaySoundFile(const std::string& path) override;
    void PlayNotificationSound() override;
    void AddAlertLine(const std::string& text) override;
    // The alert window in sight, for a firing or the end of a snooze alike, below any question
    // that is open.
    void ShowAlertWindow();
    // The alert window's buttons for /snooze and /dismiss: the same clicks as the user's.
    bool AlertShown() const override;
    void PressAlertSnooze() override;
    void PressAlertClose() override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    bool OptionChecked(engine::Option option) const override;
    // The system's comparison, which knows the code page the texts are in.
    bool NamesMatch(const std::string& a, const std::string& b) const override;
    engine::TimeFormat ShortTimeFormat() const override;

    void SetRestoreItemsVisible(bool visible);
    // A box owned by the application when there is one (it keeps every window of the program
    // from taking clicks meanwhile), by this window otherwise.
    int ShowBox(const std::string& text, const std::string& caption, UINT flags);

    // Whether the Advanced sheet is in sight, so that it may take the keyboard focus.
    bool AdvancedSheetShowing() const;

    // The alert window lives as long as this one; DingletBox points at it.
    std::unique_ptr<TDingletBox> dingletBox_;
    // Shown on top of whatever question or box is open at the moment a timer fires.
    HWND OpenModalPopup() const;

    // Writes the stored value; false when it could not be written.
    bool WriteProperties(std::string text);

    bool propertiesLoaded_ = false;
    // A stored value the load could not read, until the first write has copied it aside.
    std::optional<ui::TRegistryValue> unreadableProperties_;
    // False only when a stored value could be neither read nor copied: the run then never
    // writes over it.
    bool propertiesWritable_ = false;
    // The text the stored value holds as far as this run knows (read at the start or written).
    std::optional<std::string> storedProperties_;
    // What the countdown counts by; tests that drive the ticks by hand take it away.
    TSystemClock systemClock_;
    bool initializing_ = true;
    bool closeQuestionOpen_ = false;
    // Each set of pictures is loaded the first time it is shown; empty until then.
    std::vector<ui::UniqueIcon> deleteIcons_;
    std::vector<ui::UniqueIcon> trayIcons_;

    // Time kept across sleep, a frozen process and a restart (MainDingletSleep.cpp).
public:
    // Where a running countdown is kept for the next start, beside the settings; present only
    // while a countdown runs, or after the session ended during one.
    static constexpr const char* CountdownStateValue = "CountdownState";

private:
    void KeepSystemAwake(bool awake) override;
    // After the settings are loaded: the countdown's changes are kept.
    void AfterLoadingSleepSettings();
    // Writes what the countdown now is into the stored state, or removes it when none runs; the
    // second half of the one save, told whether the settings beside it are stored.
    void SaveCountdownState(bool settingsStored);
    // Asks whether to go on with a countdown the last run left; once, at start-up.
    void OfferStoredCountdown();
    // The power and session messages; true when handled, with its result.
    bool SleepDispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    std::optional<std::string> ReadStoredCountdownState() const;
    // The stored state as far as this run knows; nothing while the value is absent.
    std::optional<std::string> storedCountdownState_;
    // Whose the stored state is: the last run's until its offer is answered (the user has not
    // ended that countdown yet), this run's from then on, and the next start's once the session
    // has ended. Only this run's is written.
    enum class StoredCountdownOwner { LastRun, ThisRun, NextStart };
    StoredCountdownOwner storedCountdownOwner_ = StoredCountdownOwner::LastRun;

    // Start at log-on and the notification when a timer fires (MainDingletLogOn.cpp).
public:
    ui::TCheckBox StartAtLogOn;
    // Where the system finds the programs it starts at log-on, below HKEY_CURRENT_USER; a test
    // points it elsewhere.
    std::string LogOnKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    // The log-on box shows what the system holds, quietly, and answers clicks from here on;
    // runs once the settings are loaded.
    void LoadLogOnAndNotification();
    // Reads whether any copy starts at log-on, into the box, quietly.
    void ReadLogOnState();

private:
    void NotifyTimerFired(const std::string& name, const std::string& text) override;
    static constexpr const char* LogOnValue = "Dinglets";
    // What this copy stores there: its quoted full path and the switch that starts it in the
    // notification area.
    static std::string LogOnCommand();
    void StartAtLogOnClick();
    // The user clicked the notification: the alert window comes forward.
    void TrayIconBalloonClick();
    // Writes or removes the value; on failure, the system's reason.
    bool WriteLogOnValue(bool on, DWORD& error);

    // Display scaling (MainDingletPictures.cpp).
private:
    // The delete button's images at the sizes the window's DPI asks for: when the Advanced
    // sheet is made, and again when the DPI changes once they have been loaded.
    void LoadDeletePictures();
    void ReloadPictures();
    // The tray pictures at the taskbar's scale, not the window's: a move of the window to
    // another monitor leaves them as they are. Loaded into `icons`, which own them.
    ui::TTrayPictures LoadTrayPictures(std::vector<ui::UniqueIcon>& icons);

    // Pause and resume, snooze (MainDingletPause.cpp).
public:
    ui::TEdit SnoozeEdit;
    void PauseMenuClick();
    void SnoozeEditChange();
    void SnoozeTimerTimer();
    ui::TTimer SnoozeTimer;

private:
    ui::TLabel SnoozeLabel;
    ui::TUpDown SnoozeUpDown;
    void SetUpPauseAndSnooze();
    void ArmSnooze(unsigned delayMs) override;
    void StopSnooze() override;
    bool ShowSnoozedAlert() override;
    // The stored snooze length in the Options row, once the settings are loaded.
    void ShowSnoozeLength();
    void UpdatePauseItem();
    // The menu item says which of the two it does when the menu opens; the Pause key takes the
    // countdown as it is.
    void PauseOrResume(bool resume);

    // The command inbox: this start's own switches and those a second start hands over, carried
    // out in the order they came (MainDingletCommands.cpp; how they travel: startup/HandOver.h).
public:
    // Carries out one command line's switches in order and stops at the first that makes no
    // sense now, which says why; returns that reason, empty when all were carried out.
    std::string RunBatch(const std::vector<engine::CommandRequest>& batch);
    // A command line another start of the program sent; true when its switches are carried out
    // or queued. The answer for the sender is the batch's outcome (a line it cannot read, or its
    // first refusal), or 0 for what waits: a quit and what follows it, and everything while
    // start-up is not done. It goes to answer (none when the data is not a hand-over at all);
    // its words (a refusal's reason, the status) go to the block the sender named by the token
    // it sent.
    bool ReceiveCommandLine(const COPYDATASTRUCT* data, std::optional<engine::CommandAnswer>* answer = nullptr);

private:
    ui::TTimer RefusalTimer;
    static constexpr UINT RunCommandsMessage = WM_APP + 20;
    // How long a command that did nothing says why in the caption and the tip.
    static constexpr unsigned CommandRefusalMs = 4000;
    // Says in the caption and the tip, for a few seconds, why a command did nothing.
    void ShowRefusal(const std::string& why);
    // The start's own switches wait for start-up, which carries them out after the kept
    // countdown's question.
    void SetUpCommands(const engine::CommandBatch& startBatch);
    // The hand-over and the queued batches' messages; true when handled, with its result.
    bool CommandDispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Carries out the commands waiting, in order; a quit that ends the program ends the batch.
    void RunPendingCommands();
    // The program is ending (a quit, the session's end): no command is carried out any more.
    static bool Ending();
    std::vector<std::vector<engine::CommandRequest>> pendingCommands_; // batches, in the order they came

    // The repeating alarm sound, the taskbar's progress, the paused tray picture
    // (MainDingletAlarm.cpp).
public:
    // The one-shot between two plays of a repeating sound.
    ui::TTimer SoundRepeatTimer;
    // The alarm sounds, played while the windows go on answering.
    ui::TSoundPlayer SoundPlayer;

private:
    // After the settings are loaded: the alert window's Close and Snooze and the taskbar's
    // button reach the engine.
    void LoadAlarmSettings();
    void ArmSoundRepeat(unsigned delayMs) override;
    void StopSoundRepeat() override;
    void StopSound() override;
    // The gap the repeat waits once the sound playing ends; none while no repeat waits.
    std::optional<unsigned> repeatAfterSound_;
    void PauseAnimation() override;
    void ShowProgress(const engine::CountdownProgress& progress) override;
    // The shell made the taskbar button (again): a fresh interface shows the progress as it is.
    void TaskbarButtonCreated();
    ui::TTaskbarProgress taskbarProgress_;

    // Each timer on its own: the one-shot of the lives, the tray's Start submenu and the running
    // timers' items (MainDingletLives.cpp).
public:
    ui::TTimer LifeTimer;
    // The tray's Start submenu as the timers are when the menu opens.
    void UpdateTimerItems();

private:
    void SetUpLives();
    void ArmLifeTimer(unsigned delayMs) override;
    void StopLifeTimer() override;

    // The quick timer: its key, registered with the system, and the box it opens
    // (MainDingletQuick.cpp).
public:
    // The hot key's id, as WM_HOTKEY brings it.
    static constexpr int QuickTimerHotKeyId = 1;
    // Opens the quick box in front, as the key does.
    void ShowQuickBox();
    // Starts what a quick line asks for; the reason when nothing was started.
    std::string StartQuickLine(const std::string& line);
    class TQuickBox* QuickBox() const { return quickBox_.get(); }

private:
    // After the settings are loaded: the stored key is registered.
    void LoadQuickTimer();
    // Registers the key the setting holds (none: only the old one goes), and says beside the
    // setting why the system refused it.
    void RegisterQuickTimerKey();
    void ReleaseQuickTimerKey();
    // What the system said of the key, beside the setting; out of sight while it said nothing.
    void ShowQuickKeyMessage(const std::string& text);
    bool QuickDispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    std::unique_ptr<class TQuickBox> quickBox_;
    bool quickKeyRegistered_ = false;
};

// The main window, set when the application creates it.
extern TDinglet* Dinglet;
