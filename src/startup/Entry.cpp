#include "startup/Entry.h"

#include <exception>

#include "startup/Startup.h"
#include "ui/framework/Application.h"
#include "ui/system/Handles.h"

int RunProgram(ui::TApplication& application, const std::function<void()>& createMainForm)
{
    try {
        application.Initialize();
        application.SetTitle("Dinglet");
        if (RunStartup(nullptr, true, GetCommandLineA()) > 0) {
            createMainForm();
            application.Run();
        }
    } catch (const std::exception& e) {
        // Every error that reaches this point, ours or the run time's (out of memory), is
        // shown in the standard box rather than ending the program silently.
        application.ShowException(e);
    }
    try {
        // After an error the forms are still there: they go (and save) once the box is
        // answered, while this instance still holds the guard.
        application.DestroyForms();
    } catch (const std::exception& e) {
        application.ShowException(e);
    }
    // The record keeps showing the handle while the program runs; the entry owns it and
    // closes it on the way out, the last thing it does.
    const ui::UniqueKernelHandle mutex(GlobalStartupStruct.MutexHandle);
    const ui::UniqueKernelHandle instance(GlobalStartupStruct.InstanceBlock);
    GlobalStartupStruct.MutexHandle = nullptr;
    GlobalStartupStruct.InstanceBlock = nullptr;
    return GlobalStartupStruct.ExitCode;
}
