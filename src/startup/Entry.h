// The program entry's sequence, apart from the form it makes: the command line read once, then
// start-up, then the main form and the message loop when start-up says so, and the
// single-instance guard released last of all.
#pragma once
#include <functional>
#include <string_view>

#include "engine/CommandLine.h"

namespace ui {
class TApplication;
}

// Runs the whole program on the given application object. commandLine is the whole line,
// program first, as GetCommandLineA gives it; it is read here once, and start-up, the hand-over
// and the main window take what they need from that one reading. createMainForm makes the main
// form (the first form it creates) for the start's switches, which it carries out once the
// start is done. Every error that reaches this level is shown in the standard error box; the
// forms go afterwards (they save the settings), and only then is the guard released, so a
// second start during the box or the save is still refused. Returns the exit code.
int RunProgram(ui::TApplication& application, std::string_view commandLine,
               const std::function<void(const engine::CommandBatch& startBatch)>& createMainForm);
