// The real Dinglets.exe at the screen's DPI: it declares itself aware of each monitor's DPI (so
// the system neither stretches its windows into blur nor hides the real DPI from it), and its
// main window comes up laid out for the screen. dpi_e2e_test_dpi192 runs it with the screen at
// 192 DPI.
#include <gtest/gtest.h>

#include <string>

#include "../win/common/ScreenLayout.h"
#include "Dinglets.h"

using namespace e2e;

namespace {

std::string Manifest(const std::string& exe)
{
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return std::string();
    std::string text;
    if (HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {   // RT_MANIFEST
        if (HGLOBAL data = LoadResource(module, found))
            text.assign(static_cast<const char*>(LockResource(data)), SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

class DpiE2E : public DingletsTest {};

TEST_F(DpiE2E, TheProgramDeclaresPerMonitorAwarenessWithTheOlderSystemsFallbacks)
{
    const std::string manifest = Manifest(Exe());
    ASSERT_FALSE(manifest.empty()) << "no manifest in " << Exe();
    // Windows 10 from 1703 takes the first it knows of the list, 1607 the second; before them
    // the older element: per-monitor on 8.1, aware of the system's DPI on 7 and 8.
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">true/pm</dpiAware>"), std::string::npos) << manifest;
}

TEST_F(DpiE2E, TheMainWindowComesUpLaidOutForTheScreensDpi)
{
    App app = App::Start(Exe());
    HWND main = WaitMainWindow(app);
    ASSERT_TRUE(main);
    const DingletWindow window(main);
    ASSERT_TRUE(window.Complete());
    const int dpi = ScreenDpi();
    const RECT start = PlaceOf(window.Start);
    EXPECT_EQ(start.left, At(dpi, 48));
    EXPECT_EQ(start.top, At(dpi, 176));
    EXPECT_EQ(start.bottom, At(dpi, 176 + 25));
    EXPECT_EQ(PlaceOf(window.Cancel).left, At(dpi, 302));
    // Nothing falls off the window, the strip along its bottom edge included.
    ExpectInside(main);
    EXPECT_TRUE(QuitCleanly(app, main));
}

} // namespace
