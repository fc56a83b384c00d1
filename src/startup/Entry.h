// The program entry's sequence, apart from the form it makes: start-up, then the main form and
// the message loop when start-up says so, and the single-instance guard released last of all.
#pragma once
#include <functional>

namespace ui {
class TApplication;
}

// Runs the whole program on the given application object; createMainForm makes the main form
// (the first form it creates). Every error that reaches this level is shown in the standard
// error box; the forms go afterwards (they save the settings), and only then is the guard
// released, so a second start during the box or the save is still refused. Returns the exit
// code, always 0.
int RunProgram(ui::TApplication& application, const std::function<void()>& createMainForm);
