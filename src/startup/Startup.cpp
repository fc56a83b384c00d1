#include "startup/Startup.h"

#include <io.h>

#include <cstdlib>
#include <exception>

#include "components/RegistryHelpers.h"
#include "components/ExeVersion.h"
#include "startup/HandOver.h"
#include "ui/framework/Application.h"
#include "ui/system/Handles.h"
#include "ui/system/Registry.h"

TGlobalStartupStruct GlobalStartupStruct;

namespace {

void Report(const TStartupProgress& progress, const char* text)
{
    if (progress)
        progress(text);
}

// A line that cannot be read starts nothing, not even the instance's mutex, which would have a
// start beside this one wait for a window that never comes. A running copy says why in its
// caption and writes it back; without one, this start writes it where it came from.
int RefuseUnreadableLine(const engine::StartRequest& request)
{
    const std::string& instance = GlobalStartupStruct.InternalName;
    if (!handover::InstanceHeld(instance) ||
        handover::SendToRunningCopy(instance, request.Line) == engine::CommandAnswer::NotRunning)
        handover::WriteToStarter(request.Batch.Fault + "\r\n");
    GlobalStartupStruct.ExitCode = static_cast<int>(engine::CommandAnswer::Unreadable);
    return STARTUP_OtherRunning;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Exists and is not read-only: the C run time's access test with read and write.
bool Usable(const std::string& path) { return _access(path.c_str(), 6) == 0; }

bool IsLink(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Removes a symbolic link or junction without touching what it points to: RemoveDirectoryA and
// DeleteFileA act on the link itself, never on its target.
void RemoveLink(const std::string& path, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryA(path.c_str());
    else
        DeleteFileA(path.c_str());
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where the next path component after position `from` ends (at a separator or the end).
std::size_t ComponentEnd(const std::string& path, std::size_t from)
{
    while (from < path.size() && !IsSeparator(path[from]))
        ++from;
    return from;
}

// Length of the root part of a full path: "C:", "\\server\share", "\\?\C:",
// "\\?\UNC\server\share", or a device or volume name after "\\?\" or "\\.\".
std::size_t RootLength(const std::string& path)
{
    auto skip = [&](std::size_t from, int components) {
        for (int n = 0; n < components; ++n) {
            while (from < path.size() && IsSeparator(path[from]))
                ++from;
            from = ComponentEnd(path, from);
        }
        return from;
    };
    const bool twoSeparators = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
    if (twoSeparators && path.size() >= 4 && (path[2] == '?' || path[2] == '.') && IsSeparator(path[3])) {
        const std::string rest = path.substr(4, 4);
        if (rest.size() == 4 && lstrcmpiA(rest.substr(0, 3).c_str(), "UNC") == 0 && IsSeparator(rest[3]))
            return skip(8, 2);
        return skip(4, 1); // "C:", "Volume{...}" or a device
    }
    if (twoSeparators)
        return skip(2, 2);
    if (path.size() >= 2 && path[1] == ':')
        return 2;
    return 0;
}

} // namespace

bool NamesAVolumeRoot(const std::string& path)
{
    if (path.empty())
        return false;
    // "C:" alone means the current directory of drive C, whatever that is; it names no
    // directory of ours.
    if (path.size() == 2 && path[1] == ':')
        return true;
    // Resolved first, so that "." and ".." cannot lead back to the root unseen.
    std::string full(MAX_PATH, '\0');
    for (;;) {
        const DWORD n = GetFullPathNameA(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return true; // not a path that can be resolved, so not one to delete under
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    const std::size_t root = RootLength(full);
    return full.find_first_not_of("\\/", root) == std::string::npos;
}

void DeleteDirectoryTree(const std::string& path)
{
    if (path.empty())
        return;
    // The directory itself may be a link (a junction put where the temporary directory goes):
    // emptying it would empty its target.
    const DWORD own = GetFileAttributesA(path.c_str());
    if (IsLink(own)) {
        RemoveLink(path, own);
        return;
    }

    std::string prefix = path;
    if (prefix.back() != '\\')
        prefix += '\\';
    try {
        WIN32_FIND_DATAA entry;
        const ui::UniqueFind find(FindFirstFileA((prefix + "*.*").c_str(), &entry));
        if (find) {
            do {
                const std::string full = prefix + entry.cFileName;
                const bool isDirectory = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                if (isDirectory && entry.cFileName[0] == '.')
                    continue; // ".", ".." and the directories that are meant to survive
                if (IsLink(entry.dwFileAttributes))
                    RemoveLink(full, entry.dwFileAttributes);
                else if (!isDirectory)
                    DeleteFileA(full.c_str()); // read-only or open files stay
                else
                    DeleteDirectoryTree(full);
            } while (FindNextFileA(find.Get(), &entry));
        }
    } catch (const std::exception&) {
        // Out of memory while building a name: stop here; what is left simply stays.
    }
    RemoveDirectoryA(path.c_str());
}

int RunStartup(const TStartupProgress& progress, bool prepareTempDir, const engine::StartRequest& request)
{
    GlobalStartupStruct.TempPath.clear();
    GlobalStartupStruct.MutexHandle = nullptr;
    GlobalStartupStruct.InstanceBlock = nullptr;
    GlobalStartupStruct.ExitCode = 0;

    Report(progress, "Initializing...");
    {
        TExeVersion version(nullptr);
        GlobalStartupStruct.FileVersion = version.GetFileVersion();
        GlobalStartupStruct.InternalName = version.GetInternalName();
    }

    const engine::CommandBatch& batch = request.Batch;
    if (!batch.Fault.empty())
        return RefuseUnreadableLine(request);

    const handover::InstanceClaim claim = handover::ClaimInstance(GlobalStartupStruct.InternalName);
    GlobalStartupStruct.MutexHandle = claim.Mutex;
    GlobalStartupStruct.InstanceBlock = claim.Block;
    if (claim.OtherRunning) {
        // Starting hidden is for the first start alone; a second one with nothing else just
        // leaves.
        if (batch.DrivesRunningCopy()) {
            const engine::CommandAnswer answer =
                handover::SendToRunningCopy(GlobalStartupStruct.InternalName, request.Line);
            if (answer == engine::CommandAnswer::NotRunning && batch.Has(engine::Command::Status))
                handover::WriteToStarter(std::string(engine::NotRunningStatus) + "\r\n");
            GlobalStartupStruct.ExitCode = static_cast<int>(answer);
        }
        if (batch.Requests.empty() || batch.Has(engine::Command::Show))
            handover::BringRunningCopyForward(GlobalStartupStruct.InternalName);
        return STARTUP_OtherRunning;
    }
    // Asking after the state never starts the program.
    if (batch.Has(engine::Command::Status)) {
        handover::WriteToStarter(std::string(engine::NotRunningStatus) + "\r\n");
        GlobalStartupStruct.ExitCode = static_cast<int>(engine::CommandAnswer::NotRunning);
        return STARTUP_OtherRunning;
    }

    Report(progress, "Getting Paths: Application...");
    const std::string exe = ui::TApplication::ExeName();
    const auto slash = exe.find_last_of("\\/:");
    GlobalStartupStruct.AppPath = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    GlobalStartupStruct.ExeFileName = slash == std::string::npos ? exe : exe.substr(slash + 1);
    if (GlobalStartupStruct.InternalName.empty())
        GlobalStartupStruct.InternalName = GlobalStartupStruct.ExeFileName;

    // Not being allowed to open or create the machine-wide key is normal for a plain user;
    // then its values simply count as absent.
    ui::TRegistry registry;
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    registry.OpenKey("Software\\Quorvane\\" + GlobalStartupStruct.InternalName + "\\Defaults", true);

    for (int shown = 0; shown < request.HelpBoxes; ++shown)
        ui::Application->MessageBox(std::string(startup_text::HelpText) + "\n" + engine::CommandHelpLines,
                                    startup_text::HelpCaption, MB_OK);

    if (prepareTempDir) {
        Report(progress, "Getting Temporary Path...");
        std::string base = Environment("TEMP");
        if (base.empty())
            base = Environment("TMP");
        if (base.empty())
            base = "C:\\TEMP";
        const std::string path =
            ReadRegString(&registry, "TempPath", base + "\\" + GlobalStartupStruct.InternalName);

        // An override naming a drive or share root would have everything on it deleted at each
        // start; such a path is unusable and is left untouched.
        const bool root = NamesAVolumeRoot(path);
        if (!root) {
            DeleteDirectoryTree(path);
            if (!Usable(path))
                CreateDirectoryA(path.c_str(), nullptr);
        }
        if (root || !Usable(path)) {
            ui::Application->MessageBox(startup_text::NoTempText, startup_text::NoTempCaption,
                                        MB_OK | MB_ICONWARNING);
            return STARTUP_NoTempDir;
        }
        GlobalStartupStruct.TempPath = path + "\\";
    }
    registry.CloseKey();

    Report(progress, "Starting...");
    return STARTUP_Complete;
}
