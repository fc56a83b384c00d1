// The controls that show one timer's fields. The Basic sheet has one for timer 0, which stores
// each change as the user makes it; the Advanced sheet has one for the selected timer, which
// Update commits. Setting a control raises none of its events, so showing a timer needs no
// flag to keep the handlers from storing it back.
#pragma once
#include <windows.h>

#include "engine/DingletEngine.h"
#include "ui/widgets/Controls.h"

class TimerEditor {
public:
    // The name edit and the minutes' up-down are left out where a sheet has none.
    TimerEditor(ui::TEdit* name, ui::TEdit& minutes, ui::TUpDown* minutesArrows, ui::TFilenameEdit& sound,
                ui::TEdit& text, ui::TCheckBox& reaccuring, ui::TCheckBox& active);

    void Show(const engine::TimerFields& fields);
    // What the controls hold; without a name edit the name is empty.
    engine::TimerFields Read() const;
    // Whether the window is one of the editor's controls.
    bool Holds(HWND window) const;

private:
    ui::TEdit* name_;
    ui::TEdit& minutes_;
    ui::TUpDown* minutesArrows_;
    ui::TFilenameEdit& sound_;
    ui::TEdit& text_;
    ui::TCheckBox& reaccuring_;
    ui::TCheckBox& active_;
};
