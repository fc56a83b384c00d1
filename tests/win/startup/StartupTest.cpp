// DeleteDirectoryTree and RunStartup in this process. The test binary has no version resource,
// so start-up here also shows the fallbacks: the executable's name stands in for InternalName.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <cstring>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

#include "E2E.h"
#include "StartupTestArgs.h"
#include "startup/Startup.h"
#include "ui/framework/Application.h"

using namespace e2e;

namespace {

TEST(DeleteDirectoryTree, RemovesFilesSubdirectoriesAndTheDirectory)
{
    ScratchDir scratch("tree");
    const std::string root = scratch / "root";
    MakeDirectory(root);
    WriteTextFile(root + "\\a.txt", "a");
    WriteTextFile(root + "\\noext", "b");
    MakeDirectory(root + "\\sub");
    MakeDirectory(root + "\\sub\\deeper");
    WriteTextFile(root + "\\sub\\deeper\\c.txt", "c");
    MakeDirectory(root + "\\empty");

    DeleteDirectoryTree(root + "\\"); // a trailing backslash is the same directory
    EXPECT_FALSE(Exists(root));
}

TEST(DeleteDirectoryTree, KeepsDotDirectoriesAndWhatCannotBeDeleted)
{
    ScratchDir scratch("keep");
    const std::string root = scratch / "root";
    MakeDirectory(root);
    MakeDirectory(root + "\\.hidden");
    WriteTextFile(root + "\\.hidden\\inside.txt", "x");
    WriteTextFile(root + "\\.dotfile", "files starting with a dot are ordinary files");
    MakeDirectory(root + "\\sub");
    WriteTextFile(root + "\\sub\\locked.txt", "x");
    SetFileAttributesA((root + "\\sub\\locked.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    WriteTextFile(root + "\\sub\\plain.txt", "x");

    DeleteDirectoryTree(root);
    EXPECT_EQ(List(root), (std::vector<std::string>{".hidden", "sub"}));
    EXPECT_TRUE(Exists(root + "\\.hidden\\inside.txt"));
    EXPECT_EQ(List(root + "\\sub"), std::vector<std::string>{"locked.txt"});
    SetFileAttributesA((root + "\\sub\\locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(DeleteDirectoryTree, EmptyOrMissingPathsAreQuietlyIgnored)
{
    ScratchDir scratch("missing");
    DeleteDirectoryTree("");
    DeleteDirectoryTree(scratch / "not-there");
    EXPECT_TRUE(IsDirectory(scratch.Path()));
}

// A real junction, where the system can make one (Windows; Wine 8 answers "not supported").
bool MakeJunction(const std::string& link, const std::string& target)
{
    if (!CreateDirectoryA(link.c_str(), nullptr))
        return false;
    HANDLE h = CreateFileA(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        RemoveDirectoryA(link.c_str());
        return false;
    }
    std::wstring substitute = L"\\??\\";
    for (char c : target)
        substitute += static_cast<wchar_t>(static_cast<unsigned char>(c));
    const WORD nameBytes = static_cast<WORD>(substitute.size() * sizeof(wchar_t));
    // REPARSE_DATA_BUFFER for a mount point: tag, lengths, then the substitute and an empty print name.
    std::vector<BYTE> buffer(8 + 8 + nameBytes + 2 * sizeof(wchar_t), 0);
    auto put16 = [&](std::size_t at, WORD v) { memcpy(&buffer[at], &v, 2); };
    const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
    memcpy(&buffer[0], &tag, 4);
    put16(4, static_cast<WORD>(buffer.size() - 8));
    put16(8, 0);                                    // substitute name offset
    put16(10, nameBytes);                           // substitute name length
    put16(12, static_cast<WORD>(nameBytes + 2));    // print name offset
    put16(14, 0);                                   // print name length
    memcpy(&buffer[16], substitute.data(), nameBytes);
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                                    nullptr, 0, &returned, nullptr);
    CloseHandle(h);
    if (!ok)
        RemoveDirectoryA(link.c_str());
    return ok != FALSE;
}

bool IsLink(const std::string& path)
{
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT);
}

// The link fixture is laid out before the test by the build (see CMakeLists.txt), because
// under Wine only a symbolic link made on the Unix side shows as a reparse point:
//   tree\file.txt   tree\link -> target   rootlink -> target   target\keep.txt   target\sub\deep.txt
TEST(DeleteDirectoryTree, NeverFollowsALinkOrJunction)
{
    const std::string fixture = StartupTestArg(ArgLinkFixture);
    ASSERT_FALSE(fixture.empty()) << "the link fixture folder is the third argument";
    const std::string tree = fixture + "\\tree";
    const std::string target = fixture + "\\target";
    ASSERT_TRUE(Exists(target + "\\keep.txt"));
    ASSERT_TRUE(IsLink(tree + "\\link")) << "the fixture link is not seen as a reparse point";
    const bool junction = MakeJunction(tree + "\\junction", target);

    DeleteDirectoryTree(tree);
    EXPECT_TRUE(Exists(target + "\\keep.txt"));
    EXPECT_TRUE(Exists(target + "\\sub\\deep.txt"));
    EXPECT_FALSE(Exists(tree + "\\file.txt"));
    if (junction) {
        EXPECT_FALSE(Exists(tree + "\\junction")) << "the junction itself is removed";
    }
    // Wine 8 cannot remove a Unix symbolic link through any Win32 call; where it stays, it must
    // still be the link, not an emptied directory.
    EXPECT_TRUE(!Exists(tree + "\\link") || IsLink(tree + "\\link"));

    // The directory named by the caller may itself be a link.
    ASSERT_TRUE(IsLink(fixture + "\\rootlink"));
    DeleteDirectoryTree(fixture + "\\rootlink");
    EXPECT_TRUE(Exists(target + "\\keep.txt"));
    EXPECT_TRUE(Exists(target + "\\sub\\deep.txt"));
}

class RunStartupInProcess : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        app = new ui::TApplication;
        app->Initialize();
        app->SetTitle("Startup test");
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
    }
    void TearDown() override
    {
        if (GlobalStartupStruct.MutexHandle)
            CloseHandle(GlobalStartupStruct.MutexHandle);
        GlobalStartupStruct = TGlobalStartupStruct{};
        reg::DeleteTree(HKEY_LOCAL_MACHINE, "Software\\Quorvane\\" + SelfName());
    }
    static std::string SelfName()
    {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        const std::string path = self;
        return path.substr(path.find_last_of('\\') + 1);
    }

    std::vector<std::string> reported;
    TStartupProgress progress = [this](const std::string& text) { reported.push_back(text); };
    static ui::TApplication* app;
};
ui::TApplication* RunStartupInProcess::app = nullptr;

TEST_F(RunStartupInProcess, WithoutTemporaryDirectoryFillsTheRecordAndReportsProgress)
{
    ASSERT_EQ(RunStartup(progress, false, engine::ReadStartRequest("Dinglets.exe")), 1);
    EXPECT_EQ(reported, (std::vector<std::string>{"Initializing...", "Getting Paths: Application...", "Starting..."}));
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    EXPECT_EQ(GlobalStartupStruct.AppPath + GlobalStartupStruct.ExeFileName, self);
    EXPECT_EQ(GlobalStartupStruct.AppPath.back(), '\\');
    EXPECT_EQ(GlobalStartupStruct.FileVersion, "");
    EXPECT_EQ(GlobalStartupStruct.InternalName, SelfName());
    EXPECT_EQ(GlobalStartupStruct.TempPath, "");
    EXPECT_NE(GlobalStartupStruct.MutexHandle, nullptr);
    EXPECT_EQ(app->Title(), "Startup test");
    EXPECT_TRUE(reg::KeyExists(HKEY_LOCAL_MACHINE, "Software\\Quorvane\\" + SelfName() + "\\Defaults"));
}

TEST_F(RunStartupInProcess, EmptyInternalNameGivesAMutexThatRecognisesNoOtherInstance)
{
    ASSERT_EQ(RunStartup(nullptr, false, engine::ReadStartRequest("Dinglets.exe")), 1);
    HANDLE first = GlobalStartupStruct.MutexHandle;
    ASSERT_EQ(RunStartup(nullptr, false, engine::ReadStartRequest("Dinglets.exe")), 1) << "an unnamed mutex cannot tell that an instance runs";
    CloseHandle(first);
}

TEST_F(RunStartupInProcess, PreparesAFreshTemporaryDirectoryUnderTemp)
{
    ScratchDir scratch("runstartup");
    const std::string dir = scratch / SelfName();
    MakeDirectory(dir);
    WriteTextFile(dir + "\\left-over.tmp", "x");
    const char* oldTemp = std::getenv("TEMP");
    const std::string savedTemp = oldTemp ? oldTemp : "";
    _putenv_s("TEMP", scratch.Path().c_str());

    const int result = RunStartup(progress, true, engine::ReadStartRequest("Dinglets.exe"));
    _putenv_s("TEMP", savedTemp.c_str());
    ASSERT_EQ(result, 1);
    EXPECT_EQ(reported, (std::vector<std::string>{"Initializing...", "Getting Paths: Application...",
                                                  "Getting Temporary Path...", "Starting..."}));
    EXPECT_EQ(GlobalStartupStruct.TempPath, dir + "\\");
    EXPECT_TRUE(IsDirectory(dir));
    EXPECT_TRUE(List(dir).empty());
}

TEST(NamesAVolumeRoot, RootsAndWhatResolvesToThemAreRefused)
{
    const std::pair<const char*, bool> cases[] = {
        {"C:\\", true},
        {"C:", true},
        {"c:/", true},
        {"D:\\", true},
        {"C:\\\\", true},
        {"C:\\.", true},
        {"C:\\TEMP\\..", true},
        {"C:\\TEMP\\..\\", true},
        {"\\\\server\\share", true},
        {"\\\\server\\share\\", true},
        {"\\\\server", true},
        {"\\\\?\\C:\\", true},
        {"\\\\?\\UNC\\server\\share", true},
        {"\\\\.\\D:\\", true},
        {"C:\\TEMP", false},
        {"C:\\TEMP\\Dinglets", false},
        {"C:\\TEMP\\..\\Dinglets", false},
        {"C:/TEMP/Dinglets/", false},
        {"\\\\server\\share\\Dinglets", false},
        {"\\\\?\\C:\\Dinglets", false},
        {"\\\\?\\UNC\\server\\share\\Dinglets", false},
        {"relative\\Dinglets", false},
        {"", false}, // left to the usual test, which finds an empty path unusable
    };
    for (const auto& [path, root] : cases)
        EXPECT_EQ(NamesAVolumeRoot(path), root) << path;
}

// Runs start-up in a copy of this binary, in an environment of the test's choosing (the C run
// time reads its environment once, so an empty TEMP can only be given to a new process).
class StartupWorker : public ::testing::Test {
protected:
    struct Outcome {
        int Result = 99;
        std::string TempPath;
        std::string TempVariable;
    };

    void TearDown() override { reg::DeleteTree(HKEY_LOCAL_MACHINE, "Software\\Quorvane\\" + SelfName()); }

    static std::string Self()
    {
        char self[MAX_PATH] = {};
        GetModuleFileNameA(nullptr, self, MAX_PATH);
        return self;
    }
    static std::string SelfName() { return Self().substr(Self().find_last_of('\\') + 1); }
    static std::string DefaultsKey() { return "Software\\Quorvane\\" + SelfName() + "\\Defaults"; }

    // answerBox: the caption of a box the worker is expected to stop at; it is answered with OK.
    Outcome Run(const EnvChanges& env, const char* answerBox = nullptr)
    {
        const std::string resultFile = scratch / "outcome.txt";
        App app = App::Start(Self(), {"--startup-worker", resultFile}, env);
        if (answerBox) {
            HWND box = WaitMessageBox(app, answerBox);
            EXPECT_NE(box, nullptr) << "no box \"" << answerBox << "\"";
            if (box) {
                EXPECT_TRUE(ClickButton(box, "OK"));
            }
        }
        DWORD code = 999;
        EXPECT_TRUE(app.WaitExit(15000, &code));
        EXPECT_EQ(code, 0u);
        Outcome outcome;
        std::ifstream in(resultFile);
        for (std::string line; std::getline(in, line);) {
            const auto eq = line.find('=');
            const std::string name = line.substr(0, eq), value = line.substr(eq + 1);
            if (name == "result")
                outcome.Result = std::stoi(value);
            else if (name == "TempPath")
                outcome.TempPath = value;
            else if (name == "TEMP")
                outcome.TempVariable = value;
        }
        DeleteFileA(resultFile.c_str());
        return outcome;
    }

    ScratchDir scratch{"startupworker"};
};

TEST_F(StartupWorker, EmptyTempCountsAsUnsetAndTmpIsUsed)
{
    const std::string tmp = scratch / "tmp";
    MakeDirectory(tmp);
    const Outcome outcome = Run({{"TEMP", ""}, {"TMP", tmp}});
    EXPECT_EQ(outcome.TempVariable, "set:") << "the worker must see TEMP set to empty text";
    EXPECT_EQ(outcome.Result, 1);
    EXPECT_EQ(outcome.TempPath, tmp + "\\" + SelfName() + "\\");
    EXPECT_TRUE(IsDirectory(tmp + "\\" + SelfName()));
}

// The scratch drive is a drive letter the build maps to a folder of its own (see CMakeLists.txt),
// so the files on "its root" are the test's own.
TEST_F(StartupWorker, TempPathNamingADriveRootIsUnusableAndNothingIsDeleted)
{
    const std::string drive = StartupTestArg(ArgScratchDrive);
    ASSERT_FALSE(drive.empty()) << "the scratch drive letter is the fourth argument";
    const std::string root = drive + "\\";
    ASSERT_TRUE(IsDirectory(root)) << drive << " is not mapped";
    WriteTextFile(root + "precious.txt", "x");
    MakeDirectory(root + "keep");
    WriteTextFile(root + "keep\\inner.txt", "x");

    for (const std::string& tempPath : {root, drive, drive + "/", root + "keep\\.."}) {
        SCOPED_TRACE(tempPath);
        reg::WriteString(HKEY_LOCAL_MACHINE, DefaultsKey(), "TempPath", tempPath);
        const Outcome outcome = Run({}, startup_text::NoTempCaption);
        EXPECT_EQ(outcome.Result, -1);
        EXPECT_EQ(outcome.TempPath, "");
        EXPECT_TRUE(Exists(root + "precious.txt"));
        EXPECT_TRUE(Exists(root + "keep\\inner.txt"));
    }
    // A directory below the root of the same drive is an ordinary temporary directory.
    reg::WriteString(HKEY_LOCAL_MACHINE, DefaultsKey(), "TempPath", root + "keep");
    const Outcome below = Run({});
    EXPECT_EQ(below.Result, 1);
    EXPECT_EQ(below.TempPath, root + "keep\\");
    EXPECT_FALSE(Exists(root + "keep\\inner.txt"));
    EXPECT_TRUE(Exists(root + "precious.txt"));
    RemoveTree(root + "keep");
    DeleteFileA((root + "precious.txt").c_str());
}

} // namespace
