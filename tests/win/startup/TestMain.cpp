// Start-up's Windows tests take the paths they inspect as arguments:
//   [1] Dinglets.exe  [2] the folder of the version-resource fixtures  [3] the link fixture folder
#include <gtest/gtest.h>

#include "StartupTestArgs.h"

namespace {
std::vector<std::string> g_args;
}

std::string StartupTestArg(std::size_t index) { return index < g_args.size() ? g_args[index] : std::string(); }

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i)
        g_args.emplace_back(argv[i]);
    return RUN_ALL_TESTS();
}
