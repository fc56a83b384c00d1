// Counters per second handed out by TQVCounter for 1, 2 and 4 processes, all on one group or
// each on a group of its own, beside the disk's own limit measured the same way: a 4-byte
// write plus FlushFileBuffers in a loop, in a file on the same disk.
//
//   qvcounter_bench DIR [COUNT [REPEATS]]
//       runs every case in DIR, COUNT operations per process (1000), each case REPEATS times (3),
//       and prints the median: flush times on a shared disk vary a lot from run to run.
//
// The processes are copies of this program; they wait for a common start signal so that
// process start-up stays outside the measured time.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "components/DebugSink.h"
#include "components/QVCounter.h"

namespace {

constexpr const char* ChildSwitch = "--bench-child";

std::string ExePath()
{
    char path[MAX_PATH * 2] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

std::string GroupOf(int process) { return "Group" + std::to_string(process); }

// One worker: waits for the start signal, then takes COUNT counters or makes COUNT flushed
// 4-byte writes. Exit code 0 on success.
int Child(char** argv)
{
    const std::string mode = argv[0];
    const std::string file = argv[1];
    const std::string group = argv[2];
    const int count = std::atoi(argv[3]);
    const bool quiet = std::strcmp(argv[5], "quiet") == 0;
    HANDLE start = OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
    if (!start)
        return 2;
    dl::DebugSinkFunc previous;
    if (quiet)
        previous = dl::SetDebugSink([](const char*) {});

    if (mode == "counter") {
        TQVCounter counter;
        counter.SetCounterFileName(file);
        counter.CreateGroup = CREATE_Never;
        if (!counter.Open())
            return 3;
        WaitForSingleObject(start, INFINITE);
        for (int i = 0; i < count; ++i) {
            counter.GetNextCounter(group.c_str());
            if (counter.LastError() != ERR_None)
                return 4;
        }
        return 0;
    }

    HANDLE h = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH | FILE_FLAG_RANDOM_ACCESS,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return 3;
    WaitForSingleObject(start, INFINITE);
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(4 * std::atoi(group.c_str()));
    for (int i = 0; i < count; ++i) {
        DWORD n = 0;
        if (!WriteFile(h, &i, 4, &n, &at) || n != 4 || !FlushFileBuffers(h))
            return 4;
    }
    CloseHandle(h);
    return 0;
}

// Starts the processes, releases them together and returns the operations per second, or -1.
double Run(const std::string& mode, const std::string& file, int processes, bool oneGroup, int count, bool quiet)
{
    const std::string eventName = "qvc-bench-start-" + std::to_string(GetCurrentProcessId());
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    std::vector<HANDLE> children;
    for (int p = 0; p < processes; ++p) {
        const std::string group = mode == "counter" ? GroupOf(oneGroup ? 0 : p) : std::to_string(oneGroup ? 0 : p);
        std::string cmd = "\"" + ExePath() + "\" " + ChildSwitch + " " + mode + " \"" + file + "\" " + group + " " +
                          std::to_string(count) + " " + eventName + " " + (quiet ? "quiet" : "traced");
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi = {};
        if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            return -1;
        CloseHandle(pi.hThread);
        children.push_back(pi.hProcess);
    }
    Sleep(1500); // every child opens its file and waits at the start line
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    SetEvent(start);
    const DWORD waited = WaitForMultipleObjects(static_cast<DWORD>(children.size()), children.data(), TRUE, 600000);
    QueryPerformanceCounter(&t1);
    bool ok = waited < WAIT_OBJECT_0 + children.size();
    for (HANDLE h : children) {
        DWORD code = 1;
        if (!ok)
            TerminateProcess(h, 1);
        GetExitCodeProcess(h, &code);
        ok = ok && code == 0;
        CloseHandle(h);
    }
    CloseHandle(start);
    const double seconds = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    return ok ? double(processes) * count / seconds : -1;
}

// A counter file with one group per possible process.
bool PrepareCounterFile(const std::string& file)
{
    DeleteFileA(file.c_str());
    TQVCounter counter;
    counter.SetCounterFileName(file);
    counter.CreateGroup = CREATE_Missing;
    dl::ScopedDebugSink quiet([](const char*) {});
    if (!counter.Open())
        return false;
    for (int p = 0; p < 4; ++p)
        if (counter.GetGroupIndex(GroupOf(p), false) < 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 8 && std::strcmp(argv[1], ChildSwitch) == 0)
        return Child(argv + 2);
    if (argc < 2) {
        std::fprintf(stderr, "usage: qvcounter_bench DIR [COUNT [REPEATS]]\n");
        return 1;
    }
    const std::string dir = argv[1];
    const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int repeats = std::max(1, argc > 3 ? std::atoi(argv[3]) : 3);
    const std::string counterFile = dir + "\\bench.QCV";
    const std::string flushFile = dir + "\\flush.bin";

    std::printf("%d operations per process; operations per second over all processes, median of %d runs\n\n", count,
                repeats);
    std::printf("%-44s %10s %10s %10s\n", "case", "1 proc", "2 procs", "4 procs");
    struct Case {
        const char* name;
        const char* mode;
        bool oneGroup;
        bool quiet;
    } cases[] = {
        {"GetNextCounter, one group", "counter", true, false},
        {"GetNextCounter, a group per process", "counter", false, false},
        {"GetNextCounter, one group, traces muted", "counter", true, true},
        {"GetNextCounter, group per process, muted", "counter", false, true},
        {"4-byte write + FlushFileBuffers, same spot", "flush", true, true},
        {"4-byte write + FlushFileBuffers, own spot", "flush", false, true},
    };
    for (const Case& c : cases) {
        std::printf("%-44s", c.name);
        for (int processes : {1, 2, 4}) {
            const std::string file = std::strcmp(c.mode, "counter") == 0 ? counterFile : flushFile;
            std::vector<double> rates;
            for (int r = 0; r < repeats; ++r) {
                if (file == counterFile && !PrepareCounterFile(file)) {
                    std::printf(" cannot prepare %s\n", file.c_str());
                    return 2;
                }
                rates.push_back(Run(c.mode, file, processes, c.oneGroup, count, c.quiet));
            }
            std::sort(rates.begin(), rates.end());
            std::printf(" %10.0f", rates[rates.size() / 2]);
            std::fflush(stdout);
        }
        std::printf("\n");
    }
    DeleteFileA(counterFile.c_str());
    DeleteFileA(flushFile.c_str());
    return 0;
}
