// Pause and resume, and the snooze.
#include <cstdlib>
#include <string>

#include "engine/SettingRows.h"
#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"

namespace {
// The snooze length's range is its setting's own.
constexpr const engine::SettingRow& SnoozeRow = engine::SettingRowOf(engine::Option::SnoozeMinutes);
} // namespace

void TDinglet::SetUpPauseAndSnooze()
{
    // Hidden until a countdown runs, so the menu reads as it always did otherwise.
    PopupMenu1.InsertAfter("N1", "PopupPause", "&Pause").Visible = false;
    PopupMenu1.InsertAfter("PopupPause", "PopupPauseLine", "-").Visible = false;
    PopupMenu1.OnPopup = [this] {
        UpdatePauseItem();
        UpdateTimerItems();
    };

    SnoozeUpDown.Associate(SnoozeEdit);
    SnoozeUpDown.SetRange(SnoozeRow.Least, SnoozeRow.Most);
    SnoozeEdit.OnChange = [this] { SnoozeEditChange(); };
    SnoozeTimer.OnTimer = [this] { SnoozeTimerTimer(); };
    if (DingletBox)
        DingletBox->OnSnooze = [this] { Engine.Countdown().AlertSnoozed(); };
}

void TDinglet::ShowSnoozeLength()
{
    // Setters raise no events: showing the stored length writes nothing.
    SnoozeEdit.SetText(std::to_string(Engine.Settings().SnoozeMinutes()));
    SnoozeUpDown.SetPosition(Engine.Settings().SnoozeMinutes());
}

void TDinglet::UpdatePauseItem()
{
    ui::TMenuItem* item = PopupMenu1.Find("PopupPause");
    item->Visible = Engine.Countdown().Running();
    const bool resume = Engine.Countdown().Paused();
    item->Caption = resume ? "&Resume" : "&Pause";
    // The item does what it said when the menu opened: a script that paused or resumed while
    // the menu was open must not be undone by a click on the stale caption.
    item->OnClick = [this, resume] { PauseOrResume(resume); };
    PopupMenu1.Find("PopupPauseLine")->Visible = item->Visible;
}

void TDinglet::PauseMenuClick() { PauseOrResume(Engine.Countdown().Paused()); }

void TDinglet::PauseOrResume(bool resume)
{
    if (resume)
        Engine.Countdown().ResumeCountdown();
    else
        Engine.Countdown().PauseCountdown();
}

void TDinglet::SnoozeEditChange()
{
    const std::string text = SnoozeEdit.Text();
    char* end = nullptr;
    const long minutes = std::strtol(text.c_str(), &end, 10);
    // Half-typed or out of range: the stored length stays until the text is a length again.
    if (initializing_ || text.empty() || *end != '\0' || minutes < SnoozeRow.Least ||
        minutes > SnoozeRow.Most)
        return;
    Engine.Settings().SetSnoozeMinutes(static_cast<std::int32_t>(minutes));
    SavePropertiesSoon();
}

void TDinglet::SnoozeTimerTimer()
{
    SnoozeTimer.SetEnabled(false);
    Engine.Countdown().SnoozeTimer();
}

void TDinglet::ArmSnooze(unsigned delayMs)
{
    // A new interval counts from now, also on a timer already running.
    SnoozeTimer.SetInterval(delayMs);
    SnoozeTimer.SetEnabled(true);
}

void TDinglet::StopSnooze() { SnoozeTimer.SetEnabled(false); }

bool TDinglet::ShowSnoozedAlert()
{
    // A firing meanwhile has shown it already, and a Close since has emptied it.
    if (!DingletBox || DingletBox->Visible() || DingletBox->Events.Lines().empty())
        return false;
    ShowAlertWindow();
    return true;
}
