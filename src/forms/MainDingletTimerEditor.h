// The controls that show one timer's fields, made from the timer field rows: each row names the
// control a sheet shows its field in, and the editor makes, shows and reads those controls. The
// Basic sheet has one for timer 0, which stores each change as the user makes it; the Advanced
// sheet has one for the selected timer, which Update commits. Setting a control raises none of
// its events, so showing a timer needs no flag to keep the handlers from storing it back.
#pragma once
#include <windows.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/DingletEngine.h"
#include "ui/widgets/Controls.h"

class TimerEditor {
public:
    // The controls of one column of the rows: the Basic sheet's or the Advanced editor's.
    explicit TimerEditor(engine::FieldControl engine::TimerFieldRow::*column);

    // A field's control as its row makes it; asking for one the row does not make throws.
    ui::TEdit& Edit(engine::TimerField field); // an Edit, a Number or a FileName
    ui::TFilenameEdit& FileName(engine::TimerField field);
    ui::TUpDown& Arrows(engine::TimerField field); // a Number's
    ui::TCheckBox& Check(engine::TimerField field);
    // The label beside a field's line of text.
    ui::TLabel& Label(engine::TimerField field);

    // Runs when the user changes a field in one of the controls.
    std::function<void(engine::TimerField)> OnFieldChange;

    // Beside the time of day: the time left until it, as the engine words it for a text.
    ui::TLabel Due;
    std::function<std::string(const std::string& at)> DueText;

    void Show(const engine::TimerFields& fields);
    // What the controls hold; a field the sheet does not show reads empty.
    engine::TimerFields Read() const;
    // Whether the window is one of the editor's controls.
    bool Holds(HWND window) const;

private:
    void ShowDue();
    struct Field {
        engine::FieldControl Kind = engine::FieldControl::None;
        std::unique_ptr<ui::TEdit> Line; // a TFilenameEdit for a FileName
        std::unique_ptr<ui::TUpDown> Arrows;
        std::unique_ptr<ui::TCheckBox> Box;
        std::unique_ptr<ui::TLabel> Label;
    };
    Field& At(engine::TimerField field, bool wanted);
    std::array<Field, engine::TimerFieldRows.size()> fields_;
};
