// The system's side of texts in any script, in a process that runs in UTF-8 as the program does:
// names compared, fields cut, the program's own texts, and the counter file in a folder named in
// other scripts.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "NameCases.h"
#include "components/QVCounter.h"
#include "ui/shell/TrayIcon.h"
#include "ui/system/Text.h"

TEST(Text, TheProcessRunsInUtf8AsItsManifestAsks) { EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)); }

// The same table the engine's own comparison meets.
TEST(Text, TheSystemsComparisonMatchesNamesInEveryScript)
{
    for (const NameCase& c : NameCases) {
        EXPECT_EQ(ui::SameTextIgnoringCase(c.a, c.b), c.same) << c.what;
        EXPECT_EQ(ui::SameTextIgnoringCase(c.b, c.a), c.same) << c.what << ", turned round";
    }
}

TEST(Text, FieldsAreCutWhereACharacterEnds)
{
    const std::string text = std::string(62, 'a') + "茶" + "z";
    EXPECT_EQ(ui::CutToField(text, 63), std::string(62, 'a'));
    EXPECT_EQ(ui::CutToField(text, 65), std::string(62, 'a') + "茶");
    // What the cut keeps is text the system reads back whole.
    EXPECT_EQ(ui::Widen(ui::CutToField("Чай ☕ 🍵", 10)), L"Чай ☕");
}

TEST(Text, TheProgramsOwnTextsNeedNoConversion)
{
    EXPECT_EQ(ui::OwnText("Copyright \u00A9 2026"), "Copyright \u00A9 2026");
    EXPECT_EQ(ui::Narrow(L"Звуки 茶 🍵"), "Звуки 茶 🍵");
}

TEST(Text, TheCounterFileTakesAPathInAnyScript)
{
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring folder = std::wstring(temp) + L"Счётчик 計数 " + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    const std::wstring file = folder + L"\\Счёт.QCV";
    {
        TQVCounter counter;
        counter.SetCounterFileName(ui::Narrow(file));
        counter.SetActive(true);
        EXPECT_EQ(counter.LastError(), ERR_None);
        const std::uint32_t first = counter.GetNextCounter();
        EXPECT_EQ(counter.GetNextCounter(), first + 1);
        EXPECT_EQ(counter.LastError(), ERR_None);
        counter.SetActive(false);
    }
    EXPECT_NE(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES) << "the file is where its name says";
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

// What the shell is handed for the tip (63 bytes) and a notification (63 and 255): in UTF-8 a
// character of two, three or four bytes that would cross the end is left out whole.
TEST(Text, TheTrayIconsFieldsEndWhereACharacterEnds)
{
    std::string tip, title, text;
    {
        ui::TTrayIcon icon;
        icon.ShellNotifyIcon = [&](DWORD message, NOTIFYICONDATAA& data) {
            if (message == NIM_ADD)
                tip = data.szTip;
            if (message == NIM_MODIFY && (data.uFlags & NIF_INFO)) {
                title = data.szInfoTitle;
                text = data.szInfo;
            }
            return TRUE;
        };
        icon.SetIcon(LoadIconA(nullptr, MAKEINTRESOURCEA(32512))); // IDI_APPLICATION
        icon.SetHint("Dinglet - Чайник " + std::string(40, 'x') + "茶茶茶茶 (5 Minutes Left.)");
        std::string longTitle = "xx";
        for (int n = 0; n < 31; ++n)
            longTitle += "é";
        std::string longText;
        for (int n = 0; n < 64; ++n)
            longText += "🍵";
        ASSERT_TRUE(icon.ShowBalloon(longTitle, longText));
        EXPECT_EQ(icon.ShellTip(), tip);
    }
    // "Dinglet - " and "Чайник " take 23 bytes, the x's 40 more: the first 茶 would cross 63.
    EXPECT_EQ(tip, "Dinglet - Чайник " + std::string(40, 'x'));
    std::string title62 = "xx";
    for (int n = 0; n < 30; ++n)
        title62 += "é";
    EXPECT_EQ(title, title62) << "the 31st é would take bytes 64 and 65";
    EXPECT_EQ(text.size(), 252u) << "63 whole four-byte characters";
    EXPECT_EQ(ui::Widen(text).size(), 126u) << "and every one of them read back whole";
}
