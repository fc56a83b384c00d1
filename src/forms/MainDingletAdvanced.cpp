// The Advanced sheet: the list of named timers, the editor of the selected one, and New,
// Update and Delete. The editor reaches the bag only through Update; the list's check marks
// write at once.
#include <windows.h>

#include "forms/MainDinglet.h"
#include "ui/Application.h"

namespace {

const engine::TimerFields kEmptyEditor = engine::DefaultTimerFields(&engine::TimerFieldRow::EngineDefault);
const std::string NewRefusedText =
    "Can't add a timer: Dinglets keeps at most " + std::to_string(engine::DingletEngine::MaxLoadedTimers) + " timers.";

} // namespace

// The list follows every change as it is made, so showing the sheet has nothing to refresh.
void TDinglet::AdvancedSheetShow() {}

void TDinglet::ClearTimerEditor()
{
    CheckBox.SetItemIndex(-1);
    SetTimerEditorButtons(false);
    timerEditor_.Show(kEmptyEditor);
}

void TDinglet::CheckBoxClick()
{
    if (initializing_)
        return;
    const int n = CheckBox.ItemIndex();
    if (n < 0) {
        ClearTimerEditor();
        return;
    }
    timerEditor_.Show(Engine.ReadTimerFields(n));
    SetTimerEditorButtons(true);
    if (AdvancedSheetShowing())
        NameEdit.SetFocus();
}

void TDinglet::CheckBoxClickCheck()
{
    if (initializing_)
        return;
    const int n = CheckBox.ItemIndex();
    if (n < 0)
        return;
    // The stored flag is the one toggled, whatever the mark showed.
    const bool active = Engine.ToggleTimerActive(n);
    ActiveEdit.SetChecked(active);
    if (n == 0)
        ActiveEditBasic.SetChecked(active);
}

void TDinglet::UpdateButtonClick()
{
    const int n = CheckBox.ItemIndex();
    if (n < 0)
        return;
    SetTimerEditorButtons(false);
    const engine::TimerFields fields = timerEditor_.Read();
    CheckBox.SetItem(n, fields.Name);
    CheckBox.SetChecked(n, fields.Active);
    Engine.UpdateTimer(n, fields);
    if (n == 0)
        basicEditor_.Show(fields);
    ClearTimerEditor();
    FocusTimerList();
}

void TDinglet::NewButtonClick()
{
    const int n = Engine.NewTimer();
    // A timer past the most a start loads would be gone at the next start.
    if (n < 0) {
        if (ui::Application)
            ui::Application->MessageBox(NewRefusedText, "Unable to Add", MB_OK);
        return;
    }
    ClearTimerEditor();
    CheckBox.Add(Engine.ReadTimerFields(n).Name, false);
    CheckBox.SetItemIndex(n);
    SetTimerEditorButtons(true);
    CheckBoxClick();
}

void TDinglet::DeleteButtonClick()
{
    const int n = CheckBox.ItemIndex();
    const int last = Engine.TimerCount() - 1;
    switch (Engine.DeleteTimer(n)) {
    case engine::TimerDeletion::Ignored:
        return;
    case engine::TimerDeletion::Refused:
        if (ui::Application)
            ui::Application->MessageBox("Can't Delete while Dinglets are running!", "Unable to Delete", MB_OK);
        return;
    case engine::TimerDeletion::Deleted:
        break;
    }
    // The engine has moved the last timer's keys and record into slot n; its entry follows.
    if (n < last) {
        CheckBox.SetItem(n, CheckBox.Item(last));
        CheckBox.SetChecked(n, CheckBox.Checked(last));
    }
    CheckBox.Delete(last);
    ClearTimerEditor();
    FocusTimerList();
}

void TDinglet::TimerEditorKeyPress(char& key)
{
    // Enter in the editor commits it, as the default button of a dialog would.
    if (key != '\r' || !UpdateButton.Enabled())
        return;
    if (!timerEditor_.Holds(GetFocus()))
        return;
    key = 0;
    UpdateButtonClick();
}

// The Delete key in the timer list does what the Delete button does: the button itself is a
// small image button outside the tab order.
void TDinglet::ListenToTimerListKeys()
{
    CheckBox.OnKeyDown = [this](WORD& key) {
        if (key == VK_DELETE && DeleteButton.Enabled()) {
            key = 0;
            DeleteButtonClick();
        }
    };
}

bool TDinglet::AdvancedSheetShowing() const
{
    return Visible() && PageControl1.ActivePage() == &AdvancedSheet;
}

void TDinglet::SetTimerEditorButtons(bool enabled)
{
    UpdateButton.SetEnabled(enabled);
    DeleteButton.SetEnabled(enabled);
}

void TDinglet::ClearEditorOfTimer0()
{
    if (CheckBox.ItemIndex() == 0)
        ClearTimerEditor();
}

void TDinglet::FocusTimerList()
{
    // Update and Delete are disabled by now; the keyboard goes on from the list.
    if (AdvancedSheetShowing())
        CheckBox.SetFocus();
}
