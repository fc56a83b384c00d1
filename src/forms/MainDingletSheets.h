// The main window's three sheets, each a class that owns the controls on it and binds them
// through the rows of the settings and the timer fields. The window keeps the frame (the page
// control and its tabs), places every control with its one control table, and hands each sheet
// the engine; the sheets change each other only through the engine, whose table changes each
// of them follows.
#pragma once
#include <functional>
#include <map>

#include "engine/DingletEngine.h"
#include "forms/MainDingletTimerEditor.h"
#include "ui/framework/PopupMenu.h"
#include "ui/widgets/Controls.h"

// What a sheet asks of the window it is on.
struct SheetHost {
    engine::DingletEngine& Engine;
    // True until start-up is done: what the program fills meanwhile is not the user's.
    const bool& Initializing;
};

// One timer's own commands as menu items, the same in the tray's Start submenu and in the
// Advanced list's context menu: Start (again, when it runs), and for a running timer Pause or
// Resume and Stop, each the engine's call for that timer alone.
std::vector<ui::TMenuItem> TimerMenuItems(engine::DingletEngine& engine, int n);
// What a timer of the list is called in a menu: its name (an ampersand shown as itself) and its
// length, "Tea (4 min)".
std::string TimerMenuCaption(engine::DingletEngine& engine, int n);
// What the Advanced list shows beside a running timer: its time left, and a mark when paused;
// empty for a timer that does not run.
std::string TimerListNote(engine::DingletEngine& engine, int n);

// The Basic sheet: a one-timer editor that always works on timer 0. Every change the user
// makes goes to the settings bag at once, and timer 0's record follows as the field's row says.
class TBasicSheet {
public:
    explicit TBasicSheet(SheetHost host);

    TimerEditor Editor{&engine::TimerFieldRow::Basic};
    ui::TEdit& TheCounter = Editor.Edit(engine::TimerField::Minutes);
    ui::TUpDown& UpDownCounter = Editor.Arrows(engine::TimerField::Minutes);
    ui::TFilenameEdit& SoundCompleted = Editor.FileName(engine::TimerField::Sound);
    ui::TEdit& TextCompleted = Editor.Edit(engine::TimerField::Text);
    ui::TCheckBox& ReaccuringEditBasic = Editor.Check(engine::TimerField::Reaccuring);
    ui::TCheckBox& ActiveEditBasic = Editor.Check(engine::TimerField::Active);
    ui::TEdit& AtEditBasic = Editor.Edit(engine::TimerField::At);
    ui::TEdit& WarnEditBasic = Editor.Edit(engine::TimerField::Warn);

    // Shows timer 0 as the bag holds it, with this sheet's defaults.
    void Show();

private:
    void FieldChange(engine::TimerField field);
    // Timer 0 changed elsewhere (the Advanced sheet): the sheet shows it again.
    void TableChanged(const engine::TableChange& change);

    SheetHost host_;
    bool storing_ = false; // the change being announced is this sheet's own
};

// The Advanced sheet: the list of named timers, the editor of the selected one, and New,
// Update and Delete. The editor reaches the bag only through Update; the list's check marks
// write at once. The list follows the engine's table.
class TAdvancedSheet {
public:
    // showing: whether the sheet is in sight, so that it may take the keyboard focus.
    TAdvancedSheet(SheetHost host, std::function<bool()> showing);

    ui::TLabel Label7;
    ui::TBevel Bevel1; // between the list and the editor
    ui::TCheckListBox CheckBox;
    TimerEditor Editor{&engine::TimerFieldRow::Advanced};
    ui::TEdit& NameEdit = Editor.Edit(engine::TimerField::Name);
    ui::TEdit& MinuteEdit = Editor.Edit(engine::TimerField::Minutes);
    ui::TUpDown UpDown2; // the minutes' arrows
    ui::TFilenameEdit& FilenameEdit = Editor.FileName(engine::TimerField::Sound);
    ui::TEdit& TextEdit = Editor.Edit(engine::TimerField::Text);
    ui::TCheckBox& Reaccuring = Editor.Check(engine::TimerField::Reaccuring);
    ui::TCheckBox& ActiveEdit = Editor.Check(engine::TimerField::Active);
    ui::TEdit& AtEdit = Editor.Edit(engine::TimerField::At);
    ui::TEdit& WarnEdit = Editor.Edit(engine::TimerField::Warn);
    ui::TButton UpdateButton;
    ui::TSpeedButton DeleteButton;
    ui::TButton NewButton;

    void CheckBoxClick();
    void CheckBoxClickCheck();
    void UpdateButtonClick();
    void NewButtonClick();
    void DeleteButtonClick();
    // Enter in the editor presses Update.
    void TimerEditorKeyPress(char& key);

private:
    void ClearTimerEditor();
    void SetTimerEditorButtons(bool enabled);
    void FocusTimerList();
    void TableChanged(const engine::TableChange& change);
    // The list's context menu: the timer's own commands.
    void TimerListContextMenu(int n, int x, int y);

    SheetHost host_;
    std::function<bool()> showing_;
    bool storing_ = false; // the change being announced is this sheet's own
};

// The Options sheet's check boxes, one for each flag of engine::SettingRows: the rows say what
// each stores and when, and one loop binds them all.
class TOptionsSheet {
public:
    explicit TOptionsSheet(SheetHost host);

    // The box that shows a flag.
    ui::TCheckBox& OptionBox(engine::Option option);
    const ui::TCheckBox& OptionBox(engine::Option option) const;

private:
    std::map<engine::Option, ui::TCheckBox> boxes_; // made before the names below refer to them

public:
    ui::TCheckBox& MinimizeOnStart = OptionBox(engine::Option::MinimizeOnStart);
    ui::TCheckBox& TrueAnimatedRevolution = OptionBox(engine::Option::TrueAnimatedRevolution);
    ui::TCheckBox& AlwaysShowDingletText = OptionBox(engine::Option::AlwaysShowDingletText);
    ui::TCheckBox& ShowTextIfMuted = OptionBox(engine::Option::ShowTextIfMuted);
    // Both on unless the user switched them off.
    ui::TCheckBox& CountWhileAsleep = OptionBox(engine::Option::CountWhileAsleep);
    ui::TCheckBox& KeepAwake = OptionBox(engine::Option::KeepAwake);
    ui::TCheckBox& ShowNotification = OptionBox(engine::Option::ShowNotification);
    // Off unless the user ticks it.
    ui::TCheckBox& RepeatSound = OptionBox(engine::Option::RepeatSound);

    // The key that opens the quick box from any program, off unless set; beside it, why the
    // system would not give it to this program.
    ui::TLabel QuickKeyLabel;
    ui::THotKey QuickTimerKey;
    ui::TWrappingLabel QuickKeyMessage;
    // The user chose another key (or none): the window registers it.
    std::function<void()> OnQuickTimerKeyChange;

    // The boxes stored at once show what the bag holds, quietly.
    void ShowOptionSettings();
    // The boxes stored at save show these states, quietly.
    void ShowSavedStates(const engine::OptionStates& states);
    // What the boxes stored at save hold, as the before-save hook stores it.
    engine::OptionStates SavedStates() const;
    // Every box answers clicks as its row says: one stored at once through the engine, one that
    // reaches the bag only at save runs askSave.
    void Bind(std::function<void()> askSave);

private:
    SheetHost host_;
};
