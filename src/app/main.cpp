// The program entry: start-up first, and the main window only when start-up says so. It stands
// above the forms and start-up alike, so neither needs to know the other.
#include <windows.h>

#include "forms/MainDinglet.h"
#include "startup/Entry.h"
#include "ui/framework/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    ui::TApplication application;
    return RunProgram(application, GetCommandLineA(), [&application](const engine::CommandBatch& startBatch) {
        application.CreateForm<TDinglet>(startBatch);
    });
}
