// The system's side of texts in any script, in a process that runs in UTF-8 as the program does:
// names compared, fields cut, the program's own texts, and the counter file in a folder named in
// other scripts.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "NameCases.h"
#include "components/QVCounter.h"
#include "ui/Text.h"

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
