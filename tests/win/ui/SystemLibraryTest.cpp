// Functions of the libraries loaded at first use are found with the header's type, and a missing
// library or function answers nullptr instead of failing the program.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include "ui/system/SystemLibrary.h"

namespace {

TEST(SystemLibraryTest, FindsSystemFunctionsAndAnswersNullForWhatIsMissing)
{
    const auto notify = ui::SystemFunction<decltype(::Shell_NotifyIconA)>("shell32.dll", "Shell_NotifyIconA");
    ASSERT_NE(notify, nullptr);
    EXPECT_EQ(reinterpret_cast<void (*)()>(notify),
              reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("shell32.dll"), "Shell_NotifyIconA")))
        << "the system directory's shell32, the one Windows itself loads";
    // Called through the pointer: a delete of an icon never added fails cleanly.
    NOTIFYICONDATAA data{};
    data.cbSize = sizeof data;
    data.uID = 4711;
    EXPECT_FALSE(notify(NIM_DELETE, &data));

    EXPECT_EQ(ui::SystemProcAddress("shell32.dll", "NoSuchFunctionHere"), nullptr);
    EXPECT_EQ(ui::SystemProcAddress("no-such-library.dll", "PlaySoundA"), nullptr);
}

} // namespace
