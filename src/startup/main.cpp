// The program entry: start-up first, and the main window only when start-up says so.
#include <windows.h>

#include <exception>

#include "forms/MainDinglet.h"
#include "startup/Startup.h"
#include "ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    ui::TApplication application;
    try {
        application.Initialize();
        application.SetTitle("Dinglet");
        if (RunStartup(nullptr, true) > 0) {
            application.CreateForm<TDinglet>();
            application.Run();
        }
        if (GlobalStartupStruct.MutexHandle) {
            CloseHandle(GlobalStartupStruct.MutexHandle);
            GlobalStartupStruct.MutexHandle = nullptr;
        }
    } catch (const std::exception& e) {
        // Every error that reaches this point, ours or the run time's (out of memory), is
        // shown in the standard box rather than ending the program silently.
        application.ShowException(e);
    }
    return 0;
}
