// Texts in any script on the real Dinglets.exe, in a prefix whose own code page holds none of
// them: what the user types (wide, as a keyboard layout types it) is stored, shown and read back
// exactly; sounds and the program itself work from folders named in other scripts; and settings
// an earlier build stored in the old code page read the same and are stored back unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dinglets.h"

using namespace e2e;

namespace {

const char* const TickMs = "700";
const DWORD Minute = 700;
const char* const RunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const RunValue = "Dinglets";

// Cyrillic, CJK, a symbol and an emoji outside the basic plane.
const std::string TeaText = "Tea Чай 茶 ☕ 🍵";
const std::string TeaName = "Чай 茶 ☕";

// The stored value's bytes as the registry holds them (wide), for a comparison that no
// conversion can blur.
std::vector<BYTE> RawValue(const std::string& key, const std::string& name)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Wide(key).c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return {};
    DWORD size = 0;
    std::vector<BYTE> data;
    if (RegQueryValueExW(opened, Wide(name).c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        data.resize(size);
        if (RegQueryValueExW(opened, Wide(name).c_str(), nullptr, nullptr, data.data(), &size) != ERROR_SUCCESS)
            data.clear();
    }
    RegCloseKey(opened);
    return data;
}

class TextE2E : public FirstRunTest {
protected:
    App Start(const std::string& exe, const std::vector<std::string>& args = {})
    {
        return App::Start(exe, args, {{"DINGLETS_TICK_MS", TickMs}, {"TEMP", scratch.Path()}, {"TMP", std::nullopt}});
    }
    App Start() { return Start(Exe()); }
    static void Quit(App& app, HWND main) { EXPECT_TRUE(QuitCleanly(app, main)); }

    ScratchDir scratch{"text"};
};

TEST_F(TextE2E, WhatIsTypedInAnyScriptIsStoredShownAndReadBackExactly)
{
    {
        App app = Start();
        DingletWindow w(WaitMainWindow(app));
        ASSERT_TRUE(w.Complete());
        Type(w.Basic.Minutes, "1");
        Type(w.Basic.Text, TeaText);
        Type(w.Basic.Sound, scratch / "Звуки\\missing.wav");
        w.ShowSheet(w.Advanced.Sheet);
        w.Select(0);
        Type(w.Advanced.Name, TeaName);
        Press(w.Advanced.Update);
        w.AddTimer({"Ёлка Ω", "7", "", "Ёлка 🎄", false, false});
        Quit(app, w.Window);
    }
    EXPECT_NE(Stored().find("Value=" + TeaText), std::string::npos) << Stored();

    App app = Start();
    DingletWindow w(WaitMainWindow(app));
    ASSERT_TRUE(w.Complete());
    EXPECT_EQ(WindowText(w.Basic.Text), TeaText);
    EXPECT_EQ(w.Entries(), (std::vector<std::string>{TeaName, "Ёлка Ω"}));
    w.Select(1);
    EXPECT_EQ(w.Editor(), (Timer{"Ёлка Ω", "7", "", "Ёлка 🎄", false, false}));

    // Counting, the caption carries the name; fired, the alert window the text. (Wine's tray
    // keeps the tip where no other process can read it: the tip's field is checked in a
    // process of the tests' own.)
    Click(w.Start);
    const std::string status = "Dinglet - " + TeaName + " (1 Minute Left.)";
    EXPECT_TRUE(WaitFor([&] { return w.Caption() == status; }, Minute / 2)) << w.Caption();
    ASSERT_TRUE(WaitFor([&] { return !AlertLines(app).empty(); }, 10 * Minute));
    EXPECT_EQ(AlertLines(app), std::vector<std::string>{TeaText});
    Click(w.Cancel); // a first run's Basic timer comes round again
    Quit(app, w.Window);
}

TEST_F(TextE2E, AWaveInAFolderNamedInOtherScriptsPlays)
{
    const SoundSink soundSink;
    const char* const sink = soundSink.Path();
    ASSERT_TRUE(*sink) << "no sound sink: run it through ctest";
    const std::string folder = scratch / "Звуки 音";
    MakeDirectory(folder);
    const std::string wave = folder + "\\Гонг 鐘.wav";
    WriteWave(wave, 300);
    StoreSettings({{"Basic", "1", wave, "not shown while the sound plays", false, true}},
                  {{"MinimizeOnTimerStart", "false"}});

    App app = Start();
    DingletWindow w(WaitMainWindow(app));
    ASSERT_TRUE(w.Complete());
    Click(w.Start);
    ASSERT_TRUE(WaitFor([&] { return w.Caption() == MainCaption; }, 10 * Minute));
    // The sound plays on beside the window after the countdown has ended.
    EXPECT_TRUE(WaitFor([&] {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        return GetFileAttributesExA(sink, GetFileExInfoStandard, &data) && data.nFileSizeLow >= 2000;
    })) << "nothing reached the sound output";
    EXPECT_TRUE(AlertLines(app).empty()) << "the sound played, so its text is not shown";
    Quit(app, w.Window);
}

// A copy under a profile or folder named in another script: it starts, keeps its temporary
// directory there, writes a log-on value that starts it again, and its About box reads its own
// version.
TEST_F(TextE2E, TheProgramWorksFromAFolderNamedInOtherScripts)
{
    reg::ValueGuard runGuard(HKEY_CURRENT_USER, RunKey, RunValue);
    const std::string folder = scratch / "Программы 程序";
    MakeDirectory(folder);
    const std::string copy = folder + "\\Dinglets.exe";
    ASSERT_TRUE(CopyFileW(Wide(Exe()).c_str(), Wide(copy).c_str(), FALSE));
    const std::string temp = scratch / "Временные 临时";
    MakeDirectory(temp);

    std::string command;
    {
        App app = App::Start(copy, {}, {{"TEMP", temp}, {"TMP", std::nullopt}});
        DingletWindow w(WaitMainWindow(app));
        ASSERT_TRUE(w.Complete()) << "the copy did not start";
        EXPECT_FALSE(List(temp).empty()) << "no temporary directory under " << temp;
        ASSERT_TRUE(Press(w.Options.Box("Start Dinglets when I log on")));
        command = reg::ReadString(HKEY_CURRENT_USER, RunKey, RunValue).value_or("");
        EXPECT_EQ(command, "\"" + copy + "\" /tray");

        SendMessageA(w.Window, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_TRUE(app.WaitExit(10000));
    }

    // Started as log-on starts it: from the stored command line, in the notification area.
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring line = Wide(command);
    ASSERT_TRUE(CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << GetLastError();
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_TRUE(WaitFor([] { return TrayIconWindow() != nullptr; }, 10000)) << "the log-on start put up no icon";
    ASSERT_TRUE(WaitFor([] { return NamedMutexExists(InstanceMutex); }, 10000));

    // A second start of the copy hands over /show; the About box reads the copy's version.
    App second = App::Start(copy, {"/show"});
    EXPECT_TRUE(second.WaitExit(10000));
    HWND main = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        main = FindWindowA(MainClass, nullptr);
        return main && IsWindowVisible(main);
    }, 10000));
    PostMessageA(main, WM_SYSCOMMAND, 1001 /* the About item the program adds to the window menu */, 0);
    HWND box = nullptr;
    WaitFor([&] { return (box = FindWindowA(AboutClass, nullptr)) != nullptr && IsWindowVisible(box); }, 5000);
    ASSERT_TRUE(box) << "no About box";
    EXPECT_TRUE(FindChild(box, "Static", "1.0.0.3"));
    PostMessageA(box, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(WaitFor([] { return !FindWindowA(AboutClass, nullptr); }, 5000));
    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitFor([] { return !NamedMutexExists(InstanceMutex); }, 10000));
}

TEST_F(TextE2E, ANamedStartFindsItsTimerInAnotherCase)
{
    StoreSettings({{"Basic", "9", "", "", false, true}, {"Чай", "3", "", "", false, false}},
                  {{"MinimizeOnTimerStart", "false"}});
    App app = Start();
    DingletWindow w(WaitMainWindow(app));
    ASSERT_TRUE(w.Complete());
    App second = Start(Exe(), {"/start", "ЧАЙ"});
    EXPECT_TRUE(second.WaitExit(10000));
    EXPECT_TRUE(WaitFor([&] { return w.Caption() == "Dinglet - Чай (3 Minutes Left.)"; }, 5000)) << w.Caption();
    Click(w.Cancel);
    Quit(app, w.Window);
}

// Settings an earlier build stored from the old code page hold the same characters, read through
// any code page; left untouched, they are stored back to the byte.
TEST_F(TextE2E, SettingsStoredInTheOldCodePageReadTheSameAndStayUnchanged)
{
    // As the build before stored them, on a Windows in code page 1252; the registry keeps text
    // wide, so its 8-bit call left these characters.
    const std::string stored =
        "\"<PropertyName=MinimizeOnTimerStart,Value=true>\",\"<PropertyName=AlwaysShowDingletText,Value=false>\","
        "\"<PropertyName=ShowTextIfMuted,Value=false>\",\"<PropertyName=TrueAnimatedRevolution,Value=false>\","
        "\"<PropertyName=Count,Value=2>\",\"<PropertyName=Name_0,Value=Café>\",\"<PropertyName=Minutes_0,Value=5>\","
        "\"<PropertyName=Sound_0,Value=C:\\Musique\\Réveil.wav>\",\"<PropertyName=Text_0,\"\"Value=Thé à la menthe\"\">\","
        "\"<PropertyName=Active_0,Value=true>\",\"<PropertyName=Reaccuring_0,Value=false>\","
        "\"<PropertyName=Name_1,\"\"Value=Crème brûlée\"\">\",\"<PropertyName=Minutes_1,Value=12>\","
        "\"<PropertyName=Sound_1,Value=>\",\"<PropertyName=Text_1,\"\"Value=Four à 180°\"\">\","
        "\"<PropertyName=Active_1,Value=false>\",\"<PropertyName=Reaccuring_1,Value=true>\"";
    reg::WriteString(HKEY_CURRENT_USER, SettingsKey, SettingsValue, stored);
    const std::vector<BYTE> before = RawValue(SettingsKey, SettingsValue);
    ASSERT_FALSE(before.empty());

    App app = Start();
    DingletWindow w(WaitMainWindow(app));
    ASSERT_TRUE(w.Complete());
    EXPECT_EQ(WindowText(w.Basic.Text), "Thé à la menthe");
    EXPECT_EQ(WindowText(w.Basic.Sound), "C:\\Musique\\Réveil.wav");
    EXPECT_EQ(w.Entries(), (std::vector<std::string>{"Café", "Crème brûlée"}));
    w.Select(1);
    EXPECT_EQ(w.Editor(), (Timer{"Crème brûlée", "12", "", "Four à 180°", true, false}));
    Quit(app, w.Window);
    EXPECT_TRUE(RawValue(SettingsKey, SettingsValue) == before) << Stored();
}

} // namespace
