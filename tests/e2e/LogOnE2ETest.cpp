// Start at log-on on the real Dinglets.exe: the Options box follows the system's Run value,
// whichever copy wrote it, and writes and removes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Dinglets.h"

using namespace e2e;

namespace {

const char* const RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const RunValue = "Dinglets";
const char* const LogOnBox = "Start Dinglets when I log on";

// The full path the system gives the running program, as it would start it again.
std::string ImagePath(const App& app)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, app.Pid());
    if (!process)
        return std::string();
    char path[MAX_PATH * 2] = {};
    DWORD size = sizeof path;
    const BOOL ok = QueryFullProcessImageNameA(process, 0, path, &size);
    CloseHandle(process);
    return ok ? std::string(path, size) : std::string();
}

class LogOnE2E : public FirstRunTest {
protected:
    reg::ValueGuard runGuard_{HKEY_CURRENT_USER, RunKey, RunValue};
};

TEST_F(LogOnE2E, TheBoxShowsAValueWrittenByHandAndRemovesAndWritesIt)
{
    reg::WriteString(HKEY_CURRENT_USER, RunKey, RunValue, "\"C:\\Elsewhere\\Dinglets.exe\" /tray");
    App app = App::Start(Exe());
    HWND main = WaitMainWindow(app);
    ASSERT_NE(main, nullptr);
    DingletWindow w(main);
    HWND box = w.Options.Box(LogOnBox);
    ASSERT_NE(box, nullptr) << "no log-on box on the Options sheet";
    EXPECT_TRUE(IsChecked(box)) << "another copy's value counts as ticked";

    ASSERT_TRUE(Press(box));
    EXPECT_FALSE(reg::ValueExists(HKEY_CURRENT_USER, RunKey, RunValue));
    EXPECT_FALSE(IsChecked(box));

    ASSERT_TRUE(Press(box));
    const std::string image = ImagePath(app);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(reg::ReadString(HKEY_CURRENT_USER, RunKey, RunValue), "\"" + image + "\" /tray");
    EXPECT_TRUE(IsChecked(box));
    EXPECT_TRUE(QuitCleanly(app, main));
    EXPECT_EQ(Stored().find("LogOn"), std::string::npos) << "not a setting: " << Stored();
}

} // namespace
