#include "startup/Entry.h"

#include <exception>

#include "startup/Startup.h"
#include "ui/framework/Application.h"
#include "ui/system/Handles.h"

int RunProgram(ui::TApplication& application, std::string_view commandLine,
               const std::function<void(const engine::CommandBatch& startBatch)>& createMainForm)
{
    try {
        application.Initialize();
        application.SetTitle("Dinglet");
        const engine::StartRequest request = engine::ReadStartRequest(commandLine);
        if (RunStartup(nullptr, true, request) > 0) {
            createMainForm(request.Batch);
            // Started hidden in the notification area (the log-on start): the main window puts
            // its icon there instead of showing itself.
            application.Run(!request.StartsHidden());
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
