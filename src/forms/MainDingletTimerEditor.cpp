/*
 * Builds one set of controls per timer field from the engine's row table and moves a timer's
 * values between them and a TimerFields record. The constructor settles each field's kind once,
 * and Show, Read and the accessors then go by that kind or by which controls exist. All of them
 * find a field's slot in fields_ by its row's Id, so the Ids must be distinct and run from 0 to
 * one less than the number of rows. User edits leave through OnFieldChange, while Show also
 * refreshes the due text itself.
 */
#include "forms/MainDingletTimerEditor.h"

#include <stdexcept>

namespace {
using engine::FieldControl;
} // namespace

// The column is a pointer to a member of the row, so the same loop serves either sheet. The
// handlers capture this, so the editor must stay at the address where it was built.
TimerEditor::TimerEditor(engine::FieldControl engine::TimerFieldRow::*column)
{
    for (const engine::TimerFieldRow& row : engine::TimerFieldRows) {
        Field& field = fields_[static_cast<std::size_t>(row.Id)];
        field.Kind = row.*column;
        const engine::TimerField id = row.Id;
        switch (field.Kind) {
        case FieldControl::None:
            // Here continue goes on to the next row, so a field without a line of text gets
            // neither label nor OnChange; the cases that break go on to both.
            continue;
        case FieldControl::Check:
            field.Box = std::make_unique<ui::TCheckBox>();
            field.Box->OnClick = [this, id] {
                if (OnFieldChange)
                    OnFieldChange(id);
            };
            continue;
        case FieldControl::FileName:
            field.Line = std::make_unique<ui::TFilenameEdit>();
            break;
        case FieldControl::Number:
            field.Arrows = std::make_unique<ui::TUpDown>();
            [[fallthrough]];
        case FieldControl::Edit:
            field.Line = std::make_unique<ui::TEdit>();
            break;
        }
        field.Label = std::make_unique<ui::TLabel>();
        field.Line->OnChange = [this, id] {
            // The due text follows typing even when no OnFieldChange is set, and is already up to
            // date when that handler runs.
            if (id == engine::TimerField::At)
                ShowDue();
            if (OnFieldChange)
                OnFieldChange(id);
        };
    }
}

TimerEditor::Field& TimerEditor::At(engine::TimerField id, bool wanted)
{
    if (!wanted)
        throw std::logic_error("The row of this timer field makes no such control here");
    return fields_[static_cast<std::size_t>(id)];
}

ui::TEdit& TimerEditor::Edit(engine::TimerField id)
{
    return *At(id, fields_[static_cast<std::size_t>(id)].Line != nullptr).Line;
}

ui::TFilenameEdit& TimerEditor::FileName(engine::TimerField id)
{
    // The test is on Kind, not on Line: an Edit or a Number has a Line too, but a plain TEdit, for
    // which this cast would be undefined.
    return static_cast<ui::TFilenameEdit&>(*At(id, fields_[static_cast<std::size_t>(id)].Kind == FieldControl::FileName).Line);
}

ui::TUpDown& TimerEditor::Arrows(engine::TimerField id)
{
    return *At(id, fields_[static_cast<std::size_t>(id)].Arrows != nullptr).Arrows;
}

ui::TCheckBox& TimerEditor::Check(engine::TimerField id)
{
    return *At(id, fields_[static_cast<std::size_t>(id)].Box != nullptr).Box;
}

ui::TLabel& TimerEditor::Label(engine::TimerField id)
{
    return *At(id, fields_[static_cast<std::size_t>(id)].Label != nullptr).Label;
}

void TimerEditor::Show(const engine::TimerFields& fields)
{
    for (const engine::TimerFieldRow& row : engine::TimerFieldRows) {
        Field& field = fields_[static_cast<std::size_t>(row.Id)];
        switch (field.Kind) {
        case FieldControl::None:
            break;
        case FieldControl::Check:
            field.Box->SetChecked(fields.*row.Flag);
            break;
        case FieldControl::FileName:
            static_cast<ui::TFilenameEdit&>(*field.Line).SetFileName(fields.*row.Text);
            break;
        case FieldControl::Number: {
            // The up-down writes its position into the edit as digits, so it goes first and the
            // stored text, exactly as typed, is shown after it: a text that is not a number stays
            // visible as it is stored, and the arrows then step from the number the timer reads
            // it as.
            std::int32_t position = 0;
            // Whatever a failed conversion leaves in position is replaced by 0, so refused text
            // puts the arrows at 0.
            if (!engine::TextToInt(fields.*row.Text, position))
                position = 0;
            field.Arrows->SetPosition(position);
            field.Line->SetText(fields.*row.Text);
            break;
        }
        case FieldControl::Edit:
            field.Line->SetText(fields.*row.Text);
            break;
        }
    }
    // Setting the text runs no OnChange, so the due label would still describe the timer shown
    // before.
    ShowDue();
}

void TimerEditor::ShowDue()
{
    const Field& at = fields_[static_cast<std::size_t>(engine::TimerField::At)];
    if (at.Line)
        Due.SetText(DueText ? DueText(at.Line->Text()) : "");
}

engine::TimerFields TimerEditor::Read() const
{
    engine::TimerFields fields;
    for (const engine::TimerFieldRow& row : engine::TimerFieldRows) {
        const Field& field = fields_[static_cast<std::size_t>(row.Id)];
        switch (field.Kind) {
        case FieldControl::None:
            break;
        case FieldControl::Check:
            fields.*row.Flag = field.Box->Checked();
            break;
        case FieldControl::FileName:
            fields.*row.Text = static_cast<const ui::TFilenameEdit&>(*field.Line).FileName();
            break;
        // A Number is read from its text, not its arrows, so text that is no number comes back
        // from Show and Read unchanged.
        case FieldControl::Number:
        case FieldControl::Edit:
            fields.*row.Text = field.Line->Text();
            break;
        }
    }
    return fields;
}

bool TimerEditor::Holds(HWND window) const
{
    if (!window)
        return false;
    for (const Field& field : fields_) {
        // Arrows and labels are not compared, so their windows give false.
        const ui::TControl* controls[] = {field.Line.get(), field.Box.get()};
        for (const ui::TControl* c : controls)
            if (c && c->Handle() == window)
                return true;
    }
    return false;
}
