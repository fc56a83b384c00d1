// The version reader on crafted fixtures and on the program itself.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "StartupTestArgs.h"
#include "components/ExeVersion.h"

namespace {

// With no fixture folder given, the path stays empty. Joining anyway would give "\name", which
// points at the root of the current drive.
std::string Fixture(const char* name)
{
    const std::string dir = StartupTestArg(ArgFixtureDir);
    return dir.empty() ? std::string() : dir + "\\" + name;
}

// Joins the text of all fourteen getters, so a single comparison with empty text shows that each
// of them came back empty.
std::string AllFields(const TExeVersion& v)
{
    return v.GetCompanyName() + v.GetFileDescription() + v.GetFileVersion() + v.GetInternalName() +
           v.GetLegalCopyright() + v.GetLegalTrademarks() + v.GetOriginalFilename() + v.GetProductName() +
           v.GetProductVersion() + v.GetComments() + v.GetMajorVersion() + v.GetMinorVersion() + v.GetRelease() +
           v.GetBuild();
}

TEST(ExeVersion, TheProgramCarriesItsVersionResource)
{
    const std::string exe = StartupTestArg(ArgDinglets);
    // Stops at once when the program's path was not passed, because the field checks below would
    // then fail without showing the cause.
    ASSERT_FALSE(exe.empty());
    TExeVersion v;
    v.FileName = exe;
    EXPECT_EQ(v.GetCompanyName(), "Quorvane");
    EXPECT_EQ(v.GetFileDescription(), "Dinglets");
    EXPECT_EQ(v.GetFileVersion(), DL_VERSION_TEXT);
    EXPECT_EQ(v.GetInternalName(), "Dinglets");
    EXPECT_NE(v.GetLegalCopyright().find("Quorvane"), std::string::npos);
    EXPECT_EQ(v.GetLegalTrademarks(), "");
    EXPECT_EQ(v.GetOriginalFilename(), "");
    EXPECT_EQ(v.GetProductName(), "Dinglets");
    EXPECT_EQ(v.GetProductVersion(), DL_VERSION_TEXT);
    EXPECT_EQ(v.GetComments(), "");
    EXPECT_EQ(v.GetMajorVersion(), std::to_string(DL_VERSION_MAJOR));
    EXPECT_EQ(v.GetMinorVersion(), std::to_string(DL_VERSION_MINOR));
    EXPECT_EQ(v.GetRelease(), std::to_string(DL_VERSION_RELEASE));
    EXPECT_EQ(v.GetBuild(), std::to_string(DL_VERSION_BUILD));
}

// Reads the resource through the Win32 version calls instead of TExeVersion, so that a wrong
// resource can be told from a wrong reader.
TEST(ExeVersion, FixedPartOfTheProgramsResource)
{
    const std::string exe = StartupTestArg(ArgDinglets);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(exe.c_str(), 0, size, block.data()));
    // VerQueryValueA hands back pointers into block rather than copies, so block has to outlive
    // fixed and translation.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    // MAKELONG takes the low word first, so the major number lands in the high word: version 2.5
    // gives 0x00020005.
    const DWORD high = MAKELONG(DL_VERSION_MINOR, DL_VERSION_MAJOR);
    const DWORD low = MAKELONG(DL_VERSION_BUILD, DL_VERSION_RELEASE);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3fu);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, 4u);
    EXPECT_EQ(fixed->dwFileType, 1u);
    EXPECT_EQ(fixed->dwFileSubtype, 0u);
    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    // The length is in bytes. Four bytes hold one pair of words, so exactly one translation is
    // listed, and reading translation[1] stays inside the data.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04E4);
}

TEST(ExeVersion, OddFieldsAreTrimmedCutAndCounted)
{
    const std::string file = Fixture("version_odd_fields.exe");
    TExeVersion v;
    v.FileName = file;

    // 300 characters stored: the property shows 259, the reader reports them all.
    const std::string company = v.GetCompanyName();
    ASSERT_EQ(company.size(), 259u);
    EXPECT_EQ(company.substr(0, 12), "012345678901");
    // Room for 259 characters and the terminator. The return value is still the full 300, which is
    // how a caller learns that the text was cut.
    char buffer[260];
    EXPECT_EQ(GetFileVersionField(file.c_str(), "CompanyName", buffer, sizeof buffer), 300);
    EXPECT_EQ(std::string(buffer).size(), 259u);
    // A null buffer of size 0 only asks for the length.
    EXPECT_EQ(GetFileVersionField(file.c_str(), "CompanyName", nullptr, 0), 300);

    EXPECT_EQ(v.GetFileDescription(), "Padded Description");
    EXPECT_EQ(v.GetInternalName(), ""); // no such field
    // The stored version has two parts only. The parts it lacks read as empty text, not as "0".
    EXPECT_EQ(v.GetFileVersion(), "2.5");
    EXPECT_EQ(v.GetMajorVersion(), "2");
    EXPECT_EQ(v.GetMinorVersion(), "5");
    EXPECT_EQ(v.GetRelease(), "");
    EXPECT_EQ(v.GetBuild(), "");
}

TEST(ExeVersion, SmallBufferGetsACutTerminatedTextAndFailuresLeaveItAlone)
{
    const std::string file = Fixture("version_odd_fields.exe");
    // Filled with a visible character, so that a missing terminator or a skipped write shows up in
    // the comparisons.
    char small[5] = {'#', '#', '#', '#', '#'};
    EXPECT_EQ(GetFileVersionField(file.c_str(), "FileVersion", small, sizeof small), 3);
    EXPECT_STREQ(small, "2.5");
    // Five bytes take four characters, "Odd ", and the terminator, while the result counts all 11.
    // A result equal to or above the buffer size therefore means the text was cut.
    EXPECT_EQ(GetFileVersionField(file.c_str(), "ProductName", small, sizeof small), 11);
    EXPECT_STREQ(small, "Odd ");

    char untouched[8] = "keepme";
    // A missing field returns 0 and does not even write a terminator, so a caller must set up its
    // buffer beforehand or check the result before using the text.
    EXPECT_EQ(GetFileVersionField(file.c_str(), "InternalName", untouched, sizeof untouched), 0);
    EXPECT_STREQ(untouched, "keepme");
}

TEST(ExeVersion, UnreadableResourcesGiveEmptyTextEverywhere)
{
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"first translation has no string table", Fixture("version_wrong_translation.exe")},
        {"no version resource", Fixture("version_none.exe")},
        {"no such file", Fixture("missing.exe")},
    };
    // The three cases must look alike to a caller: empty text from the properties, and 0 with an
    // untouched buffer from the function.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TExeVersion v;
        v.FileName = c.file;
        EXPECT_EQ(AllFields(v), "");
        char buffer[16] = "keep";
        EXPECT_EQ(GetFileVersionField(c.file.c_str(), "CompanyName", buffer, sizeof buffer), 0);
        EXPECT_STREQ(buffer, "keep");
    }
}

TEST(ExeVersion, DefaultsToTheRunningExecutableAndLivesWithItsOwner)
{
    char self[MAX_PATH] = {};
    // A null module handle stands for the executable of the running process, here the test binary.
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    ui::TComponent owner;
    // Made with new and left to its owner, so there is no delete here. The count below shows that
    // the constructor registered it there.
    auto* v = new TExeVersion(&owner);
    EXPECT_EQ(v->FileName, self);
    EXPECT_EQ(owner.Components().size(), 1u);
}

} // namespace
