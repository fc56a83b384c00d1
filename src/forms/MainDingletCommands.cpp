// The command inbox: the switches this start was given and those a second start hands over
// (a shortcut, a script, a hotkey), carried out in the order they came, with the answer for the
// sender. How a command line travels between the two starts is startup/HandOver's.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/MainDinglet.h"
#include "startup/HandOver.h"
#include "ui/framework/Application.h"

namespace {
std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}
} // namespace

void TDinglet::SetUpCommands(const engine::CommandBatch& startBatch)
{
    RefusalTimer.OnTimer = [this] {
        RefusalTimer.SetEnabled(false);
        Engine.Countdown().ShowStatus();
    };
    // The switches this start was given wait for start-up, which carries them out after the kept
    // countdown's question; whether the window starts hidden is decided with the start.
    if (startBatch.DrivesRunningCopy())
        pendingCommands_.push_back(startBatch.Requests);
}

bool TDinglet::CommandDispatch(UINT msg, WPARAM, LPARAM lParam, LRESULT& result)
{
    if (msg == WM_COPYDATA) {
        std::optional<engine::CommandAnswer> answer;
        ReceiveCommandLine(reinterpret_cast<const COPYDATASTRUCT*>(lParam), &answer);
        result = handover::Reply(answer);
        return true;
    }
    if (msg == RunCommandsMessage) {
        RunPendingCommands();
        result = 0;
        return true;
    }
    return false;
}

bool TDinglet::ReceiveCommandLine(const COPYDATASTRUCT* data, std::optional<engine::CommandAnswer>* answer)
{
    const std::optional<handover::Received> received = handover::ReadHandOver(data);
    if (!received)
        return false;
    const engine::CommandBatch& batch = received->Batch;
    const std::string& token = received->AnswerToken;
    if (batch.Has(engine::Command::Status)) {
        if (answer)
            *answer = engine::CommandAnswer::Done;
        // Until the question is answered there is no state to tell: a script that waits for an
        // idle Dinglets must not take the moment before the answer for one.
        handover::WriteAnswerText(token, initializing_ ? std::string(engine::StartingStatus) + "\r\n"
                                                       : JoinLines(Engine.Commands().StatusLines()));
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
        handover::WriteAnswerText(token, why + "\r\n");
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
    const std::string why = Engine.Commands().RunBatch(batch, [this](const engine::CommandRequest& request) {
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
