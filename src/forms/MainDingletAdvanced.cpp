// The Advanced sheet: the list of named timers, the editor of the selected one, and New,
// Update and Delete. The editor reaches the bag only through Update; the list's check marks
// write at once. The list follows the engine's announcements of the table, whoever changed it.
#include <windows.h>

#include "forms/MainDingletSheets.h"
#include "ui/framework/Application.h"
#include "ui/system/FlagScope.h"

namespace {

const engine::TimerFields kEmptyEditor = engine::DefaultTimerFields(&engine::TimerFieldRow::EngineDefault);
const std::string NewRefusedText =
    "Can't add a timer: Dinglets keeps at most " + std::to_string(engine::TimerTable::MaxLoadedTimers) + " timers.";

} // namespace

TAdvancedSheet::TAdvancedSheet(SheetHost host, std::function<bool()> showing)
    : host_(host), showing_(std::move(showing))
{
    Bevel1.Shape = ui::TBevelShape::bsLeftLine;
    UpdateButton.SetEnabled(false);
    DeleteButton.SetEnabled(false);
    Editor.DueText = [this](const std::string& at) { return host_.Engine.Countdown().TimeLeftUntil(at); };
    UpDown2.Associate(MinuteEdit);
    UpDown2.SetRange(0, 1000);
    DeleteButton.SetHint("Delete");
    CheckBox.OnClick = [this] { CheckBoxClick(); };
    CheckBox.OnClickCheck = [this] { CheckBoxClickCheck(); };
    UpdateButton.OnClick = [this] { UpdateButtonClick(); };
    NewButton.OnClick = [this] { NewButtonClick(); };
    DeleteButton.OnClick = [this] { DeleteButtonClick(); };
    // The Delete key in the list does what the Delete button does: the button itself is a small
    // image button outside the tab order.
    CheckBox.OnKeyDown = [this](WORD& key) {
        if (key == VK_DELETE && DeleteButton.Enabled()) {
            key = 0;
            DeleteButtonClick();
        }
    };
    host_.Engine.Table().ListenToTable([this](const engine::TableChange& change) { TableChanged(change); });
    // A timer of the list started on its own: a double click, or its context menu.
    CheckBox.OnDblClick = [this](int n) {
        if (n < host_.Engine.Table().TimerCount())
            host_.Engine.Countdown().StartOnItsOwn(n);
    };
    CheckBox.OnContextMenu = [this](int n, int x, int y) { TimerListContextMenu(n, x, y); };
    CheckBox.Note = [this](int n) { return TimerListNote(host_.Engine, n); };
}

void TAdvancedSheet::TimerListContextMenu(int n, int x, int y)
{
    if (n < 0 || n >= host_.Engine.Table().TimerCount())
        return;
    // Made as the menu opens, for the timer as it is then; the menu is done with when it closes.
    ui::TPopupMenu menu;
    for (ui::TMenuItem& item : TimerMenuItems(host_.Engine, n))
        menu.Add(item.Name, item.Caption, item.OnClick).Enabled = item.Enabled;
    menu.Popup(x, y, CheckBox.Handle());
}

void TAdvancedSheet::TableChanged(const engine::TableChange& change)
{
    using Kind = engine::TableChange::Kind;
    engine::DingletEngine& engine = host_.Engine;
    switch (change.What) {
    case Kind::Loaded:
        CheckBox.Clear();
        for (int n = 0; n < engine.Table().TimerCount(); ++n) {
            const engine::TimerListEntry entry = engine.Table().ListEntry(n);
            CheckBox.Add(entry.Name, entry.Checked);
        }
        break;
    case Kind::Field:
        // The entry shows the name as stored, and the stored flag.
        if (change.Field == engine::TimerField::Name) {
            const engine::DynProperty* name =
                engine.Settings().SavedSettings.Find(engine::TimerKey(engine::keys::NameStem, change.Timer));
            CheckBox.SetItem(change.Timer, name ? name->Value : std::string());
        } else if (change.Field == engine::TimerField::Active) {
            CheckBox.SetChecked(change.Timer, engine.Table().ListEntry(change.Timer).Checked);
        }
        // A timer changed elsewhere (the Basic sheet) would show old values in the editor.
        if (!storing_ && CheckBox.ItemIndex() == change.Timer)
            ClearTimerEditor();
        break;
    case Kind::Added: {
        const engine::TimerListEntry entry = engine.Table().ListEntry(change.Timer);
        CheckBox.Add(entry.Name, entry.Checked);
        break;
    }
    case Kind::Deleted:
        // The engine moved the last timer into the freed index; its entry follows.
        if (change.Moved >= 0) {
            CheckBox.SetItem(change.Timer, CheckBox.Item(change.Moved));
            CheckBox.SetChecked(change.Timer, CheckBox.Checked(change.Moved));
        }
        CheckBox.Delete(change.Moved >= 0 ? change.Moved : change.Timer);
        break;
    }
}

void TAdvancedSheet::ClearTimerEditor()
{
    CheckBox.SetItemIndex(-1);
    SetTimerEditorButtons(false);
    Editor.Show(kEmptyEditor);
}

void TAdvancedSheet::CheckBoxClick()
{
    if (host_.Initializing)
        return;
    const int n = CheckBox.ItemIndex();
    if (n < 0) {
        ClearTimerEditor();
        return;
    }
    Editor.Show(host_.Engine.Table().ReadTimerFields(n));
    SetTimerEditorButtons(true);
    if (showing_())
        NameEdit.SetFocus();
}

void TAdvancedSheet::CheckBoxClickCheck()
{
    if (host_.Initializing)
        return;
    const int n = CheckBox.ItemIndex();
    if (n < 0)
        return;
    ui::FlagScope own(storing_);
    // The stored flag is the one toggled, whatever the mark showed.
    ActiveEdit.SetChecked(host_.Engine.Table().ToggleTimerActive(n));
}

void TAdvancedSheet::UpdateButtonClick()
{
    const int n = CheckBox.ItemIndex();
    if (n < 0)
        return;
    SetTimerEditorButtons(false);
    {
        ui::FlagScope own(storing_);
        host_.Engine.Table().UpdateTimer(n, Editor.Read());
    }
    ClearTimerEditor();
    FocusTimerList();
}

void TAdvancedSheet::NewButtonClick()
{
    const int n = host_.Engine.Table().NewTimer();
    // A timer past the most a start loads would be gone at the next start.
    if (n < 0) {
        if (ui::Application)
            ui::Application->MessageBox(NewRefusedText, "Unable to Add", MB_OK);
        return;
    }
    ClearTimerEditor();
    CheckBox.SetItemIndex(n);
    SetTimerEditorButtons(true);
    CheckBoxClick();
}

void TAdvancedSheet::DeleteButtonClick()
{
    switch (host_.Engine.Table().DeleteTimer(CheckBox.ItemIndex())) {
    case engine::TimerDeletion::Ignored:
        return;
    case engine::TimerDeletion::Refused:
        if (ui::Application)
            ui::Application->MessageBox("Can't Delete while Dinglets are running!", "Unable to Delete", MB_OK);
        return;
    case engine::TimerDeletion::Deleted:
        break;
    }
    ClearTimerEditor();
    FocusTimerList();
}

void TAdvancedSheet::TimerEditorKeyPress(char& key)
{
    // Enter in the editor commits it, as the default button of a dialog would.
    if (key != '\r' || !UpdateButton.Enabled())
        return;
    if (!Editor.Holds(GetFocus()))
        return;
    key = 0;
    UpdateButtonClick();
}

void TAdvancedSheet::SetTimerEditorButtons(bool enabled)
{
    UpdateButton.SetEnabled(enabled);
    DeleteButton.SetEnabled(enabled);
}

void TAdvancedSheet::FocusTimerList()
{
    // Update and Delete are disabled by now; the keyboard goes on from the list.
    if (showing_())
        CheckBox.SetFocus();
}
