// The worker side of the multi-process tests. Each worker reports through its exit code and,
// where it takes counters, through a file of the values it received.
#include <cstdlib>
#include <string>

#include "TestSupport.h"

namespace qvtest {
namespace {

// Large enough for any fair wait, small enough that a lost lock ends the worker in seconds.
constexpr std::uint32_t WorkerTimeOut = 20000;

HANDLE OpenNamedEvent(const char* name)
{
    return OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, name);
}

bool WriteValues(const std::string& path, const std::vector<std::uint32_t>& values)
{
    Bytes bytes;
    for (std::uint32_t v : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    try {
        WriteAll(path, bytes);
        return true;
    } catch (...) {
        return false;
    }
}

// Takes count counters; returns 0, or 10 plus the error that stopped it.
int TakeCounters(TQVCounter& counter, const std::string& group, int count, std::vector<std::uint32_t>& values)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t v = counter.GetNextCounter(group.c_str());
        if (counter.LastError() != ERR_None)
            return 10 + counter.LastError();
        values.push_back(v);
    }
    return 0;
}

// hold FILE OFFSET SIZE READY RELEASE: locks a range through a handle of its own until told.
int Hold(char** argv)
{
    HANDLE file = CreateFileA(argv[0], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE ready = OpenNamedEvent(argv[3]);
    HANDLE release = OpenNamedEvent(argv[4]);
    if (file == INVALID_HANDLE_VALUE || !ready || !release)
        return 2;
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10));
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                    static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)), 0, &at))
        return 3;
    SetEvent(ready);
    return WaitForSingleObject(release, 30000) == WAIT_OBJECT_0 ? 0 : 4;
}

void OpenCounter(TQVCounter& counter, const char* path)
{
    counter.SetCounterFileName(path);
    counter.TimeOut = WorkerTimeOut;
    counter.SetActive(true);
}

// take FILE GROUP COUNT OUT: takes COUNT counters of GROUP and writes them to OUT.
int Take(char** argv)
{
    TQVCounter counter;
    OpenCounter(counter, argv[0]);
    std::vector<std::uint32_t> values;
    const int rc = TakeCounters(counter, argv[1], std::atoi(argv[2]), values);
    return WriteValues(argv[3], values) ? rc : 5;
}

// victim FILE GROUP COUNT OUT READY: as take, then stops for good inside its next
// GetNextCounter, right after it has locked the counter, and signals READY.
int Victim(char** argv)
{
    TQVCounter counter;
    OpenCounter(counter, argv[0]);
    std::vector<std::uint32_t> values;
    const std::string group = argv[1];
    int rc = TakeCounters(counter, group, std::atoi(argv[2]), values);
    if (rc != 0 || !WriteValues(argv[3], values))
        return rc != 0 ? rc : 5;
    HANDLE ready = OpenNamedEvent(argv[4]);
    const int index = counter.GetGroupIndex(group, true);
    if (!ready || index < 0)
        return 2;
    const std::string held = "Lock Offset: " + std::to_string(4 + 44 * index + 40) + ", Size: 4";
    dl::ScopedDebugSink stop([&](const char* text) {
        if (held == text) {
            SetEvent(ready);
            Sleep(60000);
            ExitProcess(6);
        }
    });
    counter.GetNextCounter(group.c_str());
    return 7;
}

} // namespace

int RunWorker(int argc, char** argv)
{
    const std::string mode = argc > 0 ? argv[0] : "";
    if (mode == "hold" && argc == 6)
        return Hold(argv + 1);
    if (mode == "take" && argc == 5)
        return Take(argv + 1);
    if (mode == "victim" && argc == 6)
        return Victim(argv + 1);
    return 1;
}

} // namespace qvtest
