// Shared main of the end-to-end test binaries: GoogleTest takes its flags, the rest (the paths
// of the programs under test) stay for e2e::Args().
#include <gtest/gtest.h>

#include <memory>

#include "E2E.h"

namespace {

std::vector<std::string> g_args;

bool UnderWine() { return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr; }

// On a bare X server (Xvfb, no window manager) Wine waits about two seconds for a window
// manager that never answers each time a managed top-level window is hidden, which makes
// every close of the program slow. Programs started while this binary runs take their windows
// as unmanaged instead; the prefix's own setting comes back at the end.
class UnmanagedWindows : public testing::Environment {
public:
    void SetUp() override
    {
        if (UnderWine())
            guard_ = std::make_unique<e2e::reg::ValueGuard>(HKEY_CURRENT_USER, Key, "Managed");
        if (guard_)
            e2e::reg::WriteString(HKEY_CURRENT_USER, Key, "Managed", "N");
    }
    void TearDown() override { guard_.reset(); }

private:
    static constexpr const char* Key = "Software\\Wine\\X11 Driver";
    std::unique_ptr<e2e::reg::ValueGuard> guard_;
};

} // namespace

const std::vector<std::string>& e2e::Args() { return g_args; }

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new UnmanagedWindows);
    for (int i = 1; i < argc; ++i)
        g_args.emplace_back(argv[i]);
    return RUN_ALL_TESTS();
}
