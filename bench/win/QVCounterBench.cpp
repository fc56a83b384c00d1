// Counters per second handed out by TQVCounter for 1, 2, 4 and 8 processes, all on one group or
// each on a group of its own, beside the disk's own limit measured the same way: a 4-byte
// write plus FlushFileBuffers in a loop, in a file on the same disk.
// Then the same under faults: 8 processes take FAULTCOUNT counters each from one group while a
// ninth is started again and again and killed while it holds that group's lock; every value
// handed out is collected and checked to be unique and without gaps.
//
//   qvcounter_bench DIR [COUNT [REPEATS [FAULTCOUNT]]]
//       runs every case in DIR, COUNT operations per process (1000), each case REPEATS times (3),
//       and prints the median: flush times on a shared disk vary a lot from run to run;
//       FAULTCOUNT counters per process in the run under faults (10000; 0 skips it).
//
// The processes are copies of this program; they wait for a common start signal so that
// process start-up stays outside the measured time.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "components/DebugSink.h"
#include "components/QVCounter.h"

namespace {

constexpr const char* ChildSwitch = "--bench-child";
constexpr int MaxProcesses = 8;

std::string ExePath()
{
    char path[MAX_PATH * 2] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

std::string GroupOf(int process) { return "Group" + std::to_string(process); }

bool WriteValues(const std::string& path, const std::vector<std::uint32_t>& values)
{
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    const DWORD bytes = static_cast<DWORD>(values.size() * sizeof(std::uint32_t));
    const bool ok = WriteFile(h, values.data(), bytes, &n, nullptr) && n == bytes;
    CloseHandle(h);
    return ok;
}

std::vector<std::uint32_t> ReadValues(const std::string& path)
{
    std::vector<std::uint32_t> values;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return values;
    LARGE_INTEGER size;
    if (GetFileSizeEx(h, &size)) {
        values.resize(static_cast<std::size_t>(size.QuadPart) / sizeof(std::uint32_t));
        DWORD n = 0;
        ReadFile(h, values.data(), static_cast<DWORD>(values.size() * sizeof(std::uint32_t)), &n, nullptr);
    }
    CloseHandle(h);
    return values;
}

// One worker: waits for the start signal, then takes COUNT counters or makes COUNT flushed
// 4-byte writes. Exit code 0 on success. Extra arguments: OUT, where a counter worker writes
// the values it took; and for a victim READY, signalled once it holds the group's lock after
// its COUNT counters, where it then stays until it is killed.
int Child(int argc, char** argv)
{
    const std::string mode = argv[0];
    const std::string file = argv[1];
    const std::string group = argv[2];
    const int count = std::atoi(argv[3]);
    const bool quiet = std::strcmp(argv[5], "quiet") == 0;
    const std::string out = argc > 6 ? argv[6] : "";
    HANDLE start = OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
    if (!start)
        return 2;
    dl::DebugSinkFunc previous;
    if (quiet)
        previous = dl::SetDebugSink([](const char*) {});

    if (mode == "counter" || mode == "victim") {
        TQVCounter counter;
        counter.SetCounterFileName(file);
        counter.CreateGroup = CREATE_Never;
        if (!counter.Open())
            return 3;
        WaitForSingleObject(start, INFINITE);
        std::vector<std::uint32_t> values;
        values.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            values.push_back(counter.GetNextCounter(group.c_str()));
            if (counter.LastError() != ERR_None)
                return 4;
        }
        if (!out.empty() && !WriteValues(out, values))
            return 5;
        if (mode == "counter")
            return 0;
        HANDLE ready = argc > 7 ? OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[7]) : nullptr;
        const int index = counter.GetGroupIndex(group, true);
        if (!ready || index < 0)
            return 6;
        const std::string held = "Lock Offset: " + std::to_string(4 + 44 * index + 40) + ", Size: 4";
        dl::ScopedDebugSink stop([&](const char* text) {
            if (held == text) {
                SetEvent(ready);
                Sleep(INFINITE);
            }
        });
        counter.GetNextCounter(group.c_str());
        return 7;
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

HANDLE StartChild(const std::string& mode, const std::string& file, const std::string& group, int count,
                  const std::string& startEvent, bool quiet, const std::string& extra = "")
{
    std::string cmd = "\"" + ExePath() + "\" " + ChildSwitch + " " + mode + " \"" + file + "\" " + group + " " +
                      std::to_string(count) + " " + startEvent + " " + (quiet ? "quiet" : "traced") + extra;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return nullptr;
    CloseHandle(pi.hThread);
    return pi.hProcess;
}

// Starts the processes, releases them together and returns the operations per second, or -1.
double Run(const std::string& mode, const std::string& file, int processes, bool oneGroup, int count, bool quiet)
{
    const std::string eventName = "qvc-bench-start-" + std::to_string(GetCurrentProcessId());
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    std::vector<HANDLE> children;
    for (int p = 0; p < processes; ++p) {
        const std::string group = mode == "counter" ? GroupOf(oneGroup ? 0 : p) : std::to_string(oneGroup ? 0 : p);
        HANDLE child = StartChild(mode, file, group, count, eventName, quiet);
        if (!child)
            return -1;
        children.push_back(child);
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
    for (int p = 0; p < MaxProcesses; ++p)
        if (counter.GetGroupIndex(GroupOf(p), false) < 0)
            return false;
    return true;
}

// 8 takers on one group while victims are killed holding its lock, one after another, until
// the takers are done. Prints the rate and whether the values handed out are exactly 1..N.
bool RunUnderFaults(const std::string& dir, const std::string& file, int count)
{
    constexpr int Takers = 8;
    constexpr int VictimTakes = 5;
    if (!PrepareCounterFile(file))
        return false;
    const std::string startName = "qvc-bench-faults-" + std::to_string(GetCurrentProcessId());
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, startName.c_str());
    std::vector<HANDLE> takers;
    for (int p = 0; p < Takers; ++p) {
        HANDLE child = StartChild("counter", file, GroupOf(0), count, startName, true,
                                  " \"" + dir + "\\taker" + std::to_string(p) + "\"");
        if (!child)
            return false;
        takers.push_back(child);
    }
    Sleep(1500);
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    SetEvent(start);

    int kills = 0, missed = 0;
    std::vector<std::string> victimFiles;
    while (WaitForMultipleObjects(Takers, takers.data(), TRUE, 0) == WAIT_TIMEOUT) {
        const std::string readyName = startName + "-ready-" + std::to_string(kills + missed);
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, readyName.c_str());
        const std::string out = dir + "\\victim" + std::to_string(kills + missed);
        HANDLE victim = StartChild("victim", file, GroupOf(0), VictimTakes, startName, true,
                                   " \"" + out + "\" " + readyName);
        if (!victim || !ready)
            return false;
        HANDLE waits[] = {ready, victim};
        const DWORD which = WaitForMultipleObjects(2, waits, FALSE, 120000);
        TerminateProcess(victim, 99);
        WaitForSingleObject(victim, 10000);
        (which == WAIT_OBJECT_0 ? kills : missed)++;
        victimFiles.push_back(out);
        CloseHandle(victim);
        CloseHandle(ready);
    }
    QueryPerformanceCounter(&t1);
    const double seconds = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);

    bool ok = true;
    std::vector<std::uint32_t> all;
    for (int p = 0; p < Takers; ++p) {
        DWORD code = 1;
        GetExitCodeProcess(takers[static_cast<std::size_t>(p)], &code);
        ok = ok && code == 0;
        CloseHandle(takers[static_cast<std::size_t>(p)]);
        const auto values = ReadValues(dir + "\\taker" + std::to_string(p));
        ok = ok && values.size() == static_cast<std::size_t>(count);
        all.insert(all.end(), values.begin(), values.end());
    }
    for (const auto& out : victimFiles) {
        const auto values = ReadValues(out);
        all.insert(all.end(), values.begin(), values.end());
        DeleteFileA(out.c_str());
    }
    CloseHandle(start);
    std::sort(all.begin(), all.end());
    bool exact = true;
    for (std::size_t i = 0; i < all.size(); ++i)
        exact = exact && all[i] == i + 1;
    TQVCounter after;
    after.SetCounterFileName(file);
    dl::ScopedDebugSink quiet([](const char*) {});
    const bool opens = after.Open();
    const std::uint32_t next = opens ? after.GetNextCounter(GroupOf(0).c_str()) : 0;
    std::printf("\n8 takers x %d counters on one group, a ninth process killed holding the lock:\n"
                "  %d kills (%d victims ended otherwise), %zu values handed out in %.1f s: %.0f counters/s\n"
                "  every value unique and 1..N without gaps: %s; takers all succeeded: %s;\n"
                "  the file opens afterwards: %s, next value %u (expected %zu)\n",
                count, kills, missed, all.size(), seconds, double(Takers) * count / seconds, exact ? "yes" : "NO",
                ok ? "yes" : "NO", opens ? "yes" : "NO", next, all.size() + 1);
    return ok && exact && opens && next == all.size() + 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 8 && std::strcmp(argv[1], ChildSwitch) == 0)
        return Child(argc - 2, argv + 2);
    if (argc < 2) {
        std::fprintf(stderr, "usage: qvcounter_bench DIR [COUNT [REPEATS [FAULTCOUNT]]]\n");
        return 1;
    }
    const std::string dir = argv[1];
    const int count = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int repeats = std::max(1, argc > 3 ? std::atoi(argv[3]) : 3);
    const int faultCount = argc > 4 ? std::atoi(argv[4]) : 10000;
    const std::string counterFile = dir + "\\bench.QCV";
    const std::string flushFile = dir + "\\flush.bin";

    std::printf("%d operations per process; operations per second over all processes, median of %d runs\n\n", count,
                repeats);
    std::printf("%-44s %10s %10s %10s %10s\n", "case", "1 proc", "2 procs", "4 procs", "8 procs");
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
        for (int processes : {1, 2, 4, MaxProcesses}) {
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
    DeleteFileA(flushFile.c_str());
    const bool faultsOk = faultCount <= 0 || RunUnderFaults(dir, counterFile, faultCount);
    DeleteFileA(counterFile.c_str());
    for (int p = 0; p < 8; ++p)
        DeleteFileA((dir + "\\taker" + std::to_string(p)).c_str());
    return faultsOk ? 0 : 3;
}
