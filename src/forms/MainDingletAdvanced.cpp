// The Advanced sheet: the list of named timers, the editor of the selected one, and New,
// Update and Delete. The editor reaches the bag only through Update; the list's check marks
// write at once.
#include <windows.h>
#include <commctrl.h>

#include "forms/MainDinglet.h"
#include "ui/Application.h"
#include "ui/FlagScope.h"

namespace {

const engine::TimerFields kEmptyEditor{"", "0", "", "", false, false};
const std::string NewRefusedText =
    "Can't add a timer: Dinglets keeps at most " + std::to_string(engine::DingletEngine::MaxLoadedTimers) + " timers.";

// The Delete key in the timer list does what the Delete button does: the button itself is a
// small image button outside the tab order.
LRESULT CALLBACK TimerListKeys(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (msg == WM_KEYDOWN && wParam == VK_DELETE) {
        if (auto* dinglet = dynamic_cast<TDinglet*>(ui::Form::FromHandle(hwnd))) {
            if (dinglet->DeleteButton.Enabled()) {
                ui::Guarded([&] {
                    dinglet->DeleteButtonClick();
                    return LRESULT{0};
                });
                return 0;
            }
        }
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace

// The list follows every change as it is made, so showing the sheet has nothing to refresh.
void TDinglet::AdvancedSheetShow() {}

void TDinglet::ClearTimerEditor()
{
    CheckBox.SetItemIndex(-1);
    SetTimerEditorButtons(false);
    ShowTimerFields(kEmptyEditor);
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
    ShowTimerFields(Engine.ReadTimerFields(n));
    SetTimerEditorButtons(true);
    if (AdvancedSheetShowing())
        NameEdit.SetFocus();
}

void TDinglet::CheckBoxClickCheck()
{
    if (initializing_ || updating_)
        return;
    const int n = CheckBox.ItemIndex();
    if (n < 0)
        return;
    // The stored flag is the one toggled, whatever the mark showed.
    const bool active = Engine.ToggleTimerActive(n);
    ActiveEdit.SetChecked(active);
    if (n == 0) {
        ui::FlagScope updating(updating_);
        ActiveEditBasic.SetChecked(active);
    }
}

void TDinglet::UpdateButtonClick()
{
    const int n = CheckBox.ItemIndex();
    if (n < 0)
        return;
    SetTimerEditorButtons(false);
    {
        ui::FlagScope updating(updating_);
        const engine::TimerFields fields = EditorFields();
        CheckBox.SetItem(n, fields.Name);
        CheckBox.SetChecked(n, fields.Active);
        Engine.UpdateTimer(n, fields);
        if (n == 0) {
            TheCounter.SetText(fields.Minutes);
            SoundCompleted.SetFileName(fields.Sound);
            TextCompleted.SetText(fields.Text);
            ReaccuringEditBasic.SetChecked(fields.Reaccuring);
            ActiveEditBasic.SetChecked(fields.Active);
        }
    }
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
    const HWND focus = GetFocus();
    for (const ui::TControl* c : {static_cast<ui::TControl*>(&NameEdit), static_cast<ui::TControl*>(&MinuteEdit),
                                  static_cast<ui::TControl*>(&FilenameEdit), static_cast<ui::TControl*>(&TextEdit),
                                  static_cast<ui::TControl*>(&Reaccuring), static_cast<ui::TControl*>(&ActiveEdit)}) {
        if (c->Handle() == focus) {
            key = 0;
            UpdateButtonClick();
            return;
        }
    }
}

void TDinglet::ListenToTimerListKeys() { SetWindowSubclass(CheckBox.Handle(), TimerListKeys, 1, 0); }

bool TDinglet::AdvancedSheetShowing() const
{
    return Visible() && PageControl1.ActivePage() == &AdvancedSheet;
}

void TDinglet::SetTimerEditorButtons(bool enabled)
{
    UpdateButton.SetEnabled(enabled);
    DeleteButton.SetEnabled(enabled);
}

void TDinglet::ShowTimerFields(const engine::TimerFields& fields)
{
    NameEdit.SetText(fields.Name);
    MinuteEdit.SetText(fields.Minutes);
    FilenameEdit.SetFileName(fields.Sound);
    TextEdit.SetText(fields.Text);
    Reaccuring.SetChecked(fields.Reaccuring);
    ActiveEdit.SetChecked(fields.Active);
}

engine::TimerFields TDinglet::EditorFields() const
{
    return {NameEdit.Text(), MinuteEdit.Text(), FilenameEdit.FileName(),
            TextEdit.Text(), Reaccuring.Checked(), ActiveEdit.Checked()};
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
