// The hand-over between two starts of the program, both ends of it: the single-instance check
// with the block in which the copy that holds the instance says which process it is; a second
// start's command line sent to that copy's main window (WM_COPYDATA) with the token that names
// the block for the answer's words; and the running copy's reading of what it was sent and its
// writing of the words. The running copy decides what to do with a command; this is only how it
// travels.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/CommandLine.h"

namespace handover {

// The single-instance check, made by every start. The mutex under the instance's name is never
// owned or waited on: its existence is the whole signal. The start that makes it first also
// publishes its process id beside it. Both handles are the caller's to close.
struct InstanceClaim {
    HANDLE Mutex = nullptr;
    HANDLE Block = nullptr; // only for the start that holds the instance
    bool OtherRunning = false;
};
InstanceClaim ClaimInstance(const std::string& instanceName);
// Whether a copy holds the instance, without claiming it.
bool InstanceHeld(const std::string& instanceName);

// A second start's side. The running copy's window is waited for while that copy is still
// starting (its window not made yet).
//
// Brings the running copy forward; it decides itself how it comes back.
void BringRunningCopyForward(const std::string& instanceName);
// Hands the whole command line to the running copy, which answers at once whether it will carry
// it out; it is not brought forward, so a script or a hotkey leaves the user where they were.
// The answer's words, when there are any, are written where this start came from.
engine::CommandAnswer SendToRunningCopy(const std::string& instanceName, std::string_view line);
// Writes to where this start came from: its redirected standard output (a file or a pipe) as
// UTF-8, else the console of the process that started it, if any; a program started from the
// desktop has neither and writes nothing.
void WriteToStarter(const std::string& text);

// The running copy's side.
//
// What a second start handed over: its switches, and the token that names the block for the
// answer's words (empty when it sent none). Nothing when the data is no hand-over at all.
struct Received {
    engine::CommandBatch Batch;
    std::string AnswerToken;
};
std::optional<Received> ReadHandOver(const COPYDATASTRUCT* data);
// Writes the answer's words into the block the sender named by its token, cut at a line's end
// to fit; a block that is not there or not fit for them gets nothing.
void WriteAnswerText(const std::string& token, const std::string& text);
// What the WM_COPYDATA message returns for an answer (FALSE for data that was no hand-over).
LRESULT Reply(const std::optional<engine::CommandAnswer>& answer);

} // namespace handover
