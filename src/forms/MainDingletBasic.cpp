// The Basic sheet: a one-timer editor that always works on timer 0. Every change the user
// makes goes to the settings bag at once, and timer 0's record follows as the field's row in
// the engine says.
#include "forms/MainDinglet.h"

void TDinglet::BasicSheetShow() { basicEditor_.Show(Engine.ReadBasicSheetFields()); }

void TDinglet::BasicFieldChange(engine::TimerField field)
{
    if (initializing_)
        return;
    ClearEditorOfTimer0();
    const engine::TimerFields fields = basicEditor_.Read();
    // Entry 0 of the list shows the same flag.
    if (field == engine::TimerField::Active)
        CheckBox.SetChecked(0, fields.Active);
    Engine.SetTimerField(0, field, fields);
}
