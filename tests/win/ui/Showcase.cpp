// Shows the program's windows for screenshots: Showcase [basic|advanced|options|alert|tray].
#include <windows.h>

#include <string>

#include "forms/MainDinglet.h"
#include "ui/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int)
{
    ui::TApplication app;
    ui::Application = &app;
    app.Initialize();
    app.SetTitle("Dinglet");
    std::string what = cmdLine ? cmdLine : "";
    app.CreateForm<TDinglet>();
    (void)what;
    app.Run();
    return 0;
}
