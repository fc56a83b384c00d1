// Start-up's Windows tests take the paths they inspect as arguments:
//   [1] Dinglets.exe  [2] the folder of the version-resource fixtures  [3] the link fixture folder
//   [4] a drive letter mapped to a scratch folder ("Q:")
// Started as "--startup-worker FILE", the binary is instead a program of its own that runs
// start-up once, in an environment its parent chose, and writes what it found to FILE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "StartupTestArgs.h"
#include "startup/Startup.h"
#include "ui/framework/Application.h"
#include "ui/system/Handles.h"

namespace {
std::vector<std::string> g_args;
}

std::string StartupTestArg(std::size_t index) { return index < g_args.size() ? g_args[index] : std::string(); }

namespace {

int RunStartupWorker(const char* resultFile)
{
    ui::TApplication application;
    application.Initialize();
    application.SetTitle("Startup worker");
    const char* temp = std::getenv("TEMP");
    const int result = RunStartup(nullptr, true, engine::ReadStartRequest("Dinglets.exe"));
    const ui::UniqueKernelHandle mutex(GlobalStartupStruct.MutexHandle);
    std::ofstream out(resultFile);
    out << "result=" << result << "\n"
        << "TempPath=" << GlobalStartupStruct.TempPath << "\n"
        << "TEMP=" << (temp ? std::string("set:") + temp : std::string("unset")) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--startup-worker") == 0)
        return RunStartupWorker(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        g_args.emplace_back(argv[i]);
    return RUN_ALL_TESTS();
}
