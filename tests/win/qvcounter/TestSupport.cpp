/*
 * Gives the tests scratch directories, byte-level access to counter files, captured traces and
 * child processes. CounterFile builds the expected bytes without calling the counter component, so
 * comparing them with ReadAll checks the stored format independently. Processes, events and
 * directories are released by destructors, so a test that stops early still cleans up. A worker is
 * this same executable started again with WorkerSwitch as its first argument, which main passes on
 * to RunWorker.
 */
#include "TestSupport.h"

#include <atomic>
#include <stdexcept>

namespace qvtest {
namespace {

// Shared by directory and event names; together with the process id it keeps names apart when
// several are made within one clock tick.
std::atomic<int> serial{0};

std::string ExePath()
{
    char path[MAX_PATH * 2] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

} // namespace

TempDir::TempDir()
{
    char base[MAX_PATH] = {};
    GetTempPathA(sizeof base, base);
    dir_ = std::string(base) + "qvc-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount()) +
           "-" + std::to_string(serial++);
    if (!CreateDirectoryA(dir_.c_str(), nullptr))
        throw std::runtime_error("cannot create " + dir_);
}

// Deletes plain files only, so a subdirectory or a file that can't be deleted leaves the directory
// behind. Results are ignored because a destructor should not throw.
TempDir::~TempDir()
{
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((dir_ + "\\*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA(File(found.cFileName).c_str());
        } while (FindNextFileA(find, &found));
        FindClose(find);
    }
    RemoveDirectoryA(dir_.c_str());
}

Bytes ReadAll(const std::string& path)
{
    // Sharing reads and writes lets a test inspect the file while a component has it open for
    // writing.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot read " + path);
    Bytes bytes;
    unsigned char chunk[4096];
    DWORD n = 0;
    while (ReadFile(h, chunk, sizeof chunk, &n, nullptr) && n > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    CloseHandle(h);
    return bytes;
}

void WriteAll(const std::string& path, const Bytes& bytes)
{
    // Share mode 0 makes this throw if any component still has the file open.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot write " + path);
    DWORD n = 0;
    const bool ok = bytes.empty() || (WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) &&
                                      n == bytes.size());
    CloseHandle(h);
    if (!ok)
        throw std::runtime_error("short write to " + path);
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

static void PutU32(Bytes& bytes, std::uint32_t v)
{
    // Low byte first: 0x0105 becomes 05 01 00 00.
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

Bytes CounterFile(const std::vector<std::pair<std::string, std::uint32_t>>& groups)
{
    Bytes bytes;
    PutU32(bytes, static_cast<std::uint32_t>(groups.size()));
    for (const auto& [name, counter] : groups) {
        // Names must not exceed 40 characters, as the copy does not check. Shorter ones are padded
        // with zeros.
        Bytes field(40, 0);
        std::copy(name.begin(), name.end(), field.begin());
        bytes.insert(bytes.end(), field.begin(), field.end());
        PutU32(bytes, counter);
    }
    return bytes;
}

std::uint32_t U32At(const Bytes& bytes, std::size_t offset)
{
    // The casts come before the shifts so that a high top byte is not shifted into a sign bit.
    return std::uint32_t(bytes.at(offset)) | std::uint32_t(bytes.at(offset + 1)) << 8 |
           std::uint32_t(bytes.at(offset + 2)) << 16 | std::uint32_t(bytes.at(offset + 3)) << 24;
}

TraceCapture::TraceCapture() : sink_([this](const char* text) { lines_.emplace_back(text); }) {}

std::vector<std::string> TraceCapture::Take()
{
    std::vector<std::string> taken;
    // Swapping empties lines_, so the next Take returns just the traces sent since this one.
    taken.swap(lines_);
    return taken;
}

WorkerProcess::WorkerProcess(const std::vector<std::string>& args)
{
    // Arguments are quoted but not escaped, so they must not contain quotes or end in a backslash.
    std::string cmd = "\"" + ExePath() + "\" " + WorkerSwitch;
    for (const auto& a : args)
        cmd += " \"" + a + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // If the start fails, process_ stays null: Started is false and Wait returns -1.
    if (CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        CloseHandle(pi.hThread);
        process_ = pi.hProcess;
    }
}

WorkerProcess::~WorkerProcess()
{
    if (process_) {
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT)
            Kill();
        CloseHandle(process_);
    }
}

int WorkerProcess::Wait(DWORD ms)
{
    if (!process_)
        return -1;
    if (WaitForSingleObject(process_, ms) != WAIT_OBJECT_0) {
        Kill();
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

void WorkerProcess::Kill()
{
    TerminateProcess(process_, 99);
    // TerminateProcess returns before the process is gone, so this waits up to ten seconds for its
    // handles to be released.
    WaitForSingleObject(process_, 10000);
}

// Manual reset, initially unsignalled: one SetEvent releases all waiting workers.
NamedEvent::NamedEvent()
    : name_("qvc-event-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++)),
      event_(CreateEventA(nullptr, TRUE, FALSE, name_.c_str()))
{
}

NamedEvent::~NamedEvent()
{
    if (event_)
        CloseHandle(event_);
}

std::vector<std::uint32_t> ReadValues(const std::string& path)
{
    const Bytes bytes = ReadAll(path);
    std::vector<std::uint32_t> values;
    // An incomplete last number is skipped: 10 bytes give two values.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
        values.push_back(U32At(bytes, i));
    return values;
}

} // namespace qvtest
