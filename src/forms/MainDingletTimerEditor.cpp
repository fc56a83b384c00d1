#include "forms/MainDingletTimerEditor.h"

TimerEditor::TimerEditor(ui::TEdit* name, ui::TEdit& minutes, ui::TUpDown* minutesArrows, ui::TFilenameEdit& sound,
                         ui::TEdit& text, ui::TCheckBox& reaccuring, ui::TCheckBox& active)
    : name_(name), minutes_(minutes), minutesArrows_(minutesArrows), sound_(sound), text_(text),
      reaccuring_(reaccuring), active_(active)
{
}

void TimerEditor::Show(const engine::TimerFields& fields)
{
    if (name_)
        name_->SetText(fields.Name);
    // The up-down writes its position into the edit as digits, so it goes first and the stored
    // text, exactly as typed, is shown after it: a text that is not a number stays visible as
    // it is stored, and the arrows then step from the number the timer reads it as.
    if (minutesArrows_) {
        std::int32_t position = 0;
        if (!engine::TextToInt(fields.Minutes, position))
            position = 0;
        minutesArrows_->SetPosition(position);
    }
    minutes_.SetText(fields.Minutes);
    sound_.SetFileName(fields.Sound);
    text_.SetText(fields.Text);
    reaccuring_.SetChecked(fields.Reaccuring);
    active_.SetChecked(fields.Active);
}

engine::TimerFields TimerEditor::Read() const
{
    return {name_ ? name_->Text() : std::string(), minutes_.Text(), sound_.FileName(), text_.Text(),
            reaccuring_.Checked(), active_.Checked()};
}

bool TimerEditor::Holds(HWND window) const
{
    if (!window)
        return false;
    const ui::TControl* controls[] = {name_, &minutes_, &sound_, &text_, &reaccuring_, &active_};
    for (const ui::TControl* c : controls)
        if (c && c->Handle() == window)
            return true;
    return false;
}
