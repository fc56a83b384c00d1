// Pause and resume, snooze, and the commands a shortcut, a script or a second start gives.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "forms/DingletMessage.h"
#include "forms/MainDinglet.h"
#include "ui/framework/Application.h"
#include "ui/system/Handles.h"
#include "ui/system/SharedView.h"

void TDinglet::SetUpPauseAndCommands()
{
    // Hidden until a countdown runs, so the menu reads as it always did otherwise.
    PopupMenu1.InsertAfter("N1", "PopupPause", "&Pause").Visible = false;
    PopupMenu1.InsertAfter("PopupPause", "PopupPauseLine", "-").Visible = false;
    PopupMenu1.OnPopup = [this] { UpdatePauseItem(); };

    SnoozeUpDown.Associate(SnoozeEdit);
    SnoozeUpDown.SetRange(1, 60);
    SnoozeEdit.OnChange = [this] { SnoozeEditChange(); };
    SnoozeTimer.OnTimer = [this] { SnoozeTimerTimer(); };
    RefusalTimer.OnTimer = [this] {
        RefusalTimer.SetEnabled(false);
        Engine.ShowStatus();
    };
    if (DingletBox)
        DingletBox->OnSnooze = [this] { Engine.AlertSnoozed(); };

    // The switch this instance was started with waits for start-up, which carries it out after
    // the kept countdown's question; starting hidden is start-up's own business.
    const engine::CommandBatch batch = engine::ParseCommandLine(GetCommandLineA());
    if (batch.DrivesRunningCopy())
        pendingCommands_.push_back(batch.Requests);
}

void TDinglet::ShowSnoozeLength()
{
    // Setters raise no events: showing the stored length writes nothing.
    SnoozeEdit.SetText(std::to_string(Engine.SnoozeMinutes()));
    SnoozeUpDown.SetPosition(Engine.SnoozeMinutes());
}

void TDinglet::UpdatePauseItem()
{
    ui::TMenuItem* item = PopupMenu1.Find("PopupPause");
    item->Visible = Engine.Running();
    const bool resume = Engine.Paused();
    item->Caption = resume ? "&Resume" : "&Pause";
    // The item does what it said when the menu opened: a script that paused or resumed while
    // the menu was open must not be undone by a click on the stale caption.
    item->OnClick = [this, resume] { PauseOrResume(resume); };
    PopupMenu1.Find("PopupPauseLine")->Visible = item->Visible;
}

void TDinglet::PauseMenuClick() { PauseOrResume(Engine.Paused()); }

void TDinglet::PauseOrResume(bool resume)
{
    if (resume)
        Engine.ResumeCountdown();
    else
        Engine.PauseCountdown();
}

void TDinglet::SnoozeEditChange()
{
    const std::string text = SnoozeEdit.Text();
    char* end = nullptr;
    const long minutes = std::strtol(text.c_str(), &end, 10);
    // Half-typed or out of range: the stored length stays until the text is a length again.
    if (initializing_ || text.empty() || *end != '\0' || minutes < 1 || minutes > 60)
        return;
    Engine.SetSnoozeMinutes(static_cast<std::int32_t>(minutes));
    SavePropertiesSoon();
}

void TDinglet::SnoozeTimerTimer()
{
    SnoozeTimer.SetEnabled(false);
    Engine.SnoozeTimer();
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

namespace {
// Writes the words of an answer where the second start that sent the command reads them: the
// block it made under the token it sent. The block is another process's and is checked before
// anything is written: one that is not there, is not writable memory or is smaller than an
// answer gets nothing. The words are cut at a line's end to fit.
void WriteAnswerText(const std::string& token, const std::string& text)
{
    if (token.empty() || text.empty())
        return;
    const ui::UniqueKernelHandle block(OpenFileMappingA(FILE_MAP_WRITE, FALSE, engine::AnswerTextName(token).c_str()));
    const ui::SharedView view(block.Get(), FILE_MAP_WRITE, engine::AnswerTextBytes);
    if (!view.Get())
        return;
    const std::string_view words = engine::CutAnswerText(text, engine::AnswerTextBytes - 1);
    std::memcpy(view.Get(), words.data(), words.size());
    static_cast<char*>(view.Get())[words.size()] = '\0';
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}
} // namespace

bool TDinglet::ReceiveCommandLine(const COPYDATASTRUCT* data, std::optional<engine::CommandAnswer>* answer)
{
    // Another process wrote this: nothing in it is taken on trust, and nothing past its size is
    // read.
    if (!data || data->dwData != engine::CommandLineCopyDataId)
        return false;
    const char* bytes = static_cast<const char*>(data->lpData);
    const engine::CommandBatch batch = engine::ParseReceivedCommandLine(bytes, data->cbData);
    const std::string token = engine::ReceivedAnswerToken(bytes, data->cbData);
    if (batch.Has(engine::Command::Status)) {
        if (answer)
            *answer = engine::CommandAnswer::Done;
        // Until the question is answered there is no state to tell: a script that waits for an
        // idle Dinglets must not take the moment before the answer for one.
        WriteAnswerText(token, initializing_ ? std::string(engine::StartingStatus) + "\r\n"
                                             : JoinLines(Engine.StatusLines()));
        return false;
    }
    // A line it cannot read says why and changes nothing; one with nothing for this copy to do
    // (no switch, or /tray alone) holds no command.
    std::string why = batch.Fault;
    engine::CommandAnswer decided = engine::CommandAnswer::Unreadable;
    if (!why.empty()) {
        ShowRefusal(why);
    } else if (batch.DrivesRunningCopy()) {
        // Carried out as it arrives, so the answer is its outcome; but a quit asks while a
        // countdown runs, which must not keep the sender waiting: it and what follows it are
        // carried out after the answer. While this start is still starting (its question open)
        // the state is not settled yet, and behind a batch still waiting a batch waits too: the
        // whole batch is taken and its outcome shown in the caption, as a first start's is.
        const bool wait = initializing_ || !pendingCommands_.empty();
        const auto later = wait ? batch.Requests.begin()
                                : std::find_if(batch.Requests.begin(), batch.Requests.end(),
                                               [](const engine::CommandRequest& r) { return r.Kind == engine::Command::Quit; });
        why = RunBatch(std::vector<engine::CommandRequest>(batch.Requests.begin(), later));
        decided = why.empty() ? engine::CommandAnswer::Done : engine::CommandAnswer::Refused;
        if (why.empty() && later != batch.Requests.end()) {
            pendingCommands_.emplace_back(later, batch.Requests.end());
            PostMessageA(Handle(), RunCommandsMessage, 0, 0);
        }
    }
    if (answer)
        *answer = decided;
    if (!why.empty())
        WriteAnswerText(token, why + "\r\n");
    return decided == engine::CommandAnswer::Done;
}

bool TDinglet::Ending() { return ui::Application && ui::Application->Terminated(); }

void TDinglet::RunPendingCommands()
{
    // Handed over during start-up (from inside a question's own message loop): start-up runs
    // them once it is done.
    if (initializing_)
        return;
    std::vector<std::vector<engine::CommandRequest>> batches;
    batches.swap(pendingCommands_);
    for (const std::vector<engine::CommandRequest>& batch : batches) {
        // A quit that ends the program ends the batch and those behind it: what came after it
        // would start a countdown during the close, to be kept and offered at the next start.
        if (Ending())
            return;
        RunBatch(batch);
    }
}

std::string TDinglet::RunBatch(const std::vector<engine::CommandRequest>& batch)
{
    const std::string why = Engine.RunBatch(batch, [this](const engine::CommandRequest& request) {
        if (request.Kind == engine::Command::Show)
            RestoreFromTray();
        else
            Quit1Click();
        return !Ending();
    });
    if (!why.empty())
        ShowRefusal(why);
    return why;
}

void TDinglet::ShowRefusal(const std::string& why)
{
    // Said where a user looks without stopping a script with a box; the status comes back by
    // itself.
    SetCaption(why);
    SetTrayHint(why);
    RefusalTimer.SetInterval(CommandRefusalMs);
    RefusalTimer.SetEnabled(true);
}
