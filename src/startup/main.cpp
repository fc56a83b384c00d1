// The program entry: start-up first, and the main window only when start-up says so.
#include <windows.h>

#include <exception>

#include "forms/MainDinglet.h"
#include "startup/Startup.h"
#include "ui/Application.h"
#include "ui/Handles.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    ui::TApplication application;
    try {
        application.Initialize();
        application.SetTitle("Dinglet");
        const int started = RunStartup(nullptr, true);
        // The record keeps showing the handle while the program runs; the entry owns it and
        // closes it on the way out.
        const ui::UniqueKernelHandle mutex(GlobalStartupStruct.MutexHandle);
        if (started > 0) {
            application.CreateForm<TDinglet>();
            application.Run();
        }
        GlobalStartupStruct.MutexHandle = nullptr;
    } catch (const std::exception& e) {
        // Every error that reaches this point, ours or the run time's (out of memory), is
        // shown in the standard box rather than ending the program silently.
        application.ShowException(e);
    }
    return 0;
}
