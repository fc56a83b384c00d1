// The Basic sheet: a one-timer editor that always works on timer 0. Every change the user
// makes goes to the settings bag at once, and timer 0's record follows as the field's row in
// the engine says. The Advanced list and editor follow the engine's announcement of it.
#include "forms/MainDingletSheets.h"
#include "ui/system/FlagScope.h"

TBasicSheet::TBasicSheet(SheetHost host) : host_(host)
{
    Editor.OnFieldChange = [this](engine::TimerField field) { FieldChange(field); };
    Editor.DueText = [this](const std::string& at) { return host_.Engine.Countdown().TimeLeftUntil(at); };
    host_.Engine.Table().ListenToTable([this](const engine::TableChange& change) { TableChanged(change); });
}

void TBasicSheet::Show() { Editor.Show(host_.Engine.Table().ReadBasicSheetFields()); }

void TBasicSheet::FieldChange(engine::TimerField field)
{
    if (host_.Initializing)
        return;
    ui::FlagScope own(storing_);
    host_.Engine.Table().SetTimerField(0, field, Editor.Read());
}

void TBasicSheet::TableChanged(const engine::TableChange& change)
{
    if (!storing_ && change.What == engine::TableChange::Kind::Field && change.Timer == 0)
        Show();
}
