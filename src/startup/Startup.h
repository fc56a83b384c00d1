// Start-up: what runs before any window exists. RunStartup fills the process-wide record,
// keeps the program to one instance (handing a second start's switches over, HandOver.h),
// answers "/?" and prepares the private temporary directory.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "engine/CommandLine.h"

struct TGlobalStartupStruct {
    std::string AppPath;      // directory of the executable, with a trailing backslash
    std::string ExeFileName;  // file name of the executable
    std::string TempPath;     // the prepared temporary directory with a trailing backslash, or empty
    std::string FileVersion;  // version resource "FileVersion", trimmed
    std::string InternalName; // version resource "InternalName", trimmed, else ExeFileName
    HANDLE MutexHandle = nullptr;
    HANDLE InstanceBlock = nullptr; // where the instance says which process it is, beside the mutex
    // What the process exits with: a second start's answer from the running instance
    // (engine::CommandAnswer), 0 for every other start.
    int ExitCode = 0;
};

extern TGlobalStartupStruct GlobalStartupStruct;

using TStartupProgress = std::function<void(const std::string&)>;

// The outcome of start-up.
enum : int {
    STARTUP_Complete = 1,    // create the main window and run
    STARTUP_OtherRunning = 0, // another instance runs; it has been brought forward or given the command line
                              // (also /status with none running: it is never started for that)
    STARTUP_NoTempDir = -1,  // the temporary directory is unusable; the user has been told
};

// Needs an initialised ui::Application with its title set. Errors of the registry layer (a
// TempPath of the wrong kind) propagate to the caller. request is the start's command line as
// the entry read it: its switches decide whether the program starts, and a second start hands
// its line to the running copy.
int RunStartup(const TStartupProgress& progress, bool prepareTempDir, const engine::StartRequest& request);

// Removes the directory and everything in it, quietly leaving what cannot be removed.
// Entries whose name begins with "." are kept (and with them the directory). A symbolic link or
// junction is never followed: the link itself is removed and its target left untouched.
void DeleteDirectoryTree(const std::string& path);

// True for a path that names a drive or share root, or nothing below one (C:\ or C: or
// \\server\share or C:\TEMP\..): start-up never empties such a path.
bool NamesAVolumeRoot(const std::string& path);

// The fixed texts of start-up, also read by the tests.
namespace startup_text {
inline constexpr const char* HelpText = "/-AUTOUPDATE = Skip Auto Update Feature";
inline constexpr const char* HelpCaption = "Command Line Parameters";
inline constexpr const char* NoTempText = "Please have System Administrator create a Temporary Directory!";
inline constexpr const char* NoTempCaption = "Unable to read/write a Temporary Directory!";
} // namespace startup_text
