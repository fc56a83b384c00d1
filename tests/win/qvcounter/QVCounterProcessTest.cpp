// Several processes on one counter file: lock waits against another process, workers sharing
// one group, and a worker killed while it holds a counter's lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "TestSupport.h"

using namespace qvtest;

namespace {

constexpr DWORD WorkerLimitMs = 90000;

// A process that holds a range of the file until Release (or its own 30 s limit).
class RangeHolder {
public:
    RangeHolder(const std::string& path, std::uint32_t offset, std::uint32_t size)
        : worker_({"hold", path, std::to_string(offset), std::to_string(size), ready_.Name(), release_.Name()})
    {
    }
    bool Holding() { return worker_.Started() && WaitForSingleObject(ready_.Handle(), 30000) == WAIT_OBJECT_0; }
    HANDLE ReleaseEvent() const { return release_.Handle(); }
    int Finish()
    {
        SetEvent(release_.Handle());
        return worker_.Wait(30000);
    }

private:
    NamedEvent ready_;
    NamedEvent release_;
    WorkerProcess worker_;
};

// Runs an action once from a thread timer, which only a message loop (the lock wait's) can fire.
std::function<void()> timerAction;
bool timerFired = false;

void CALLBACK RunTimerAction(HWND, UINT, UINT_PTR id, DWORD)
{
    KillTimer(nullptr, id);
    timerFired = true;
    timerAction();
}

bool RunDuringNextWait(std::function<void()> action)
{
    timerAction = std::move(action);
    timerFired = false;
    return SetTimer(nullptr, 0, 200, RunTimerAction) != 0;
}

// A one-group file whose counter another process holds locked.
class QVCounterWait : public testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("wait.QCV");
    std::unique_ptr<RangeHolder> holder;

    void HoldCounterAt(std::uint32_t value)
    {
        WriteAll(path, CounterFile({{"Default", value}}));
        holder = std::make_unique<RangeHolder>(path, 44, 4);
        ASSERT_TRUE(holder->Holding());
    }
};

std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::uint32_t> OneTo(std::uint32_t n)
{
    std::vector<std::uint32_t> v(n);
    std::iota(v.begin(), v.end(), 1u);
    return v;
}

} // namespace

TEST_F(QVCounterWait, TimeOutGivesUpAfter101AttemptsPerBatchAgainstAnotherProcess)
{
    ASSERT_NO_FATAL_FAILURE(HoldCounterAt(0));

    for (const auto& [timeOut, attempts] : {std::pair{1u, 202}, std::pair{2u, 303}}) {
        ProbedCounter c;
        c.SetCounterFileName(path);
        ASSERT_TRUE(c.Open());
        c.TimeOut = timeOut;
        TraceCapture traces;
        c.Attempts = 0;
        EXPECT_FALSE(c.GetLock(44, 4));
        EXPECT_EQ(c.Attempts, attempts) << "TimeOut " << timeOut;
        EXPECT_EQ(c.LastError(), ERR_Locking);
        EXPECT_EQ(traces.Take(), std::vector<std::string>{"Lock Offset: 44, Size: 4"});
        for (const auto& l : c.Locks)
            EXPECT_EQ(l.Count, 0);

        c.Attempts = 0;
        EXPECT_EQ(c.GetNextCounter(), 0u);
        EXPECT_EQ(c.LastError(), ERR_Locking);
        EXPECT_EQ(c.Attempts, attempts);
    }
    EXPECT_EQ(holder->Finish(), 0);
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 0}}));
}

TEST_F(QVCounterWait, TimeOutZeroWaitsWhileMessagesKeepFlowing)
{
    ASSERT_NO_FATAL_FAILURE(HoldCounterAt(41));

    ProbedCounter c;
    c.SetCounterFileName(path);
    ASSERT_TRUE(c.Open());
    // Only a timer message handled during the wait can let the holder go; a quit request
    // posted before must neither stop the timer nor be lost.
    ASSERT_TRUE(RunDuringNextWait([this] { SetEvent(holder->ReleaseEvent()); }));
    PostQuitMessage(7);
    EXPECT_EQ(c.GetNextCounter(), 42u);
    EXPECT_TRUE(timerFired);
    EXPECT_GT(c.Attempts, 1);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(holder->Finish(), 0);
}

TEST(QVCounterCreationRace, FirstGroupWrittenByAnotherOpenerMeanwhileServesThisOpenToo)
{
    // Both openers found the file empty; the other one writes the first group while this one
    // waits for the header to write its own.
    TempDir dir;
    const std::string path = dir.File("race.QCV");
    WriteAll(path, {});
    ProbedCounter other;
    other.SetCounterFileName(path);
    other.CreateGroup = CREATE_Never;
    ASSERT_FALSE(other.Open()) << "an empty file and no first group";
    ASSERT_TRUE(other.GetLock(0, 4));
    ASSERT_TRUE(RunDuringNextWait([&] {
        HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr);
        const Bytes first = CounterFile({{"Default", 0}});
        DWORD n = 0;
        WriteFile(h, first.data(), static_cast<DWORD>(first.size()), &n, nullptr);
        CloseHandle(h);
        other.ClearLock(0);
    }));

    ProbedCounter c;
    c.SetCounterFileName(path);
    EXPECT_TRUE(c.Open());
    EXPECT_TRUE(timerFired);
    EXPECT_EQ(c.LastError(), ERR_None);
    EXPECT_EQ(c.GetNextCounter(), 1u);
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 1}}));
}

TEST(QVCounterProcesses, FourWorkersOnOneGroupReceiveEachValueOnce)
{
    TempDir dir;
    const std::string path = dir.File("shared.QCV"); // missing: the workers race to create it
    constexpr int Workers = 4;
    constexpr int Each = 2000;
    std::vector<std::unique_ptr<WorkerProcess>> workers;
    for (int i = 0; i < Workers; ++i)
        workers.push_back(std::make_unique<WorkerProcess>(std::vector<std::string>{
            "take", path, "Default", std::to_string(Each), dir.File("out" + std::to_string(i))}));
    std::vector<std::uint32_t> all;
    for (int i = 0; i < Workers; ++i) {
        EXPECT_EQ(workers[static_cast<std::size_t>(i)]->Wait(WorkerLimitMs), 0) << "worker " << i;
        const auto values = ReadValues(dir.File("out" + std::to_string(i)));
        EXPECT_EQ(values.size(), std::size_t(Each));
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "each worker sees its values rise";
        all.insert(all.end(), values.begin(), values.end());
    }
    EXPECT_EQ(Sorted(all), OneTo(Workers * Each));
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", Workers * Each}}));
}

TEST(QVCounterProcesses, WorkerKilledWhileHoldingACounterLeavesTheOthersGoingWithoutRepeats)
{
    TempDir dir;
    const std::string path = dir.File("killed.QCV");
    WriteAll(path, CounterFile({{"Default", 0}, {"Orders", 0}}));
    constexpr int VictimTakes = 300;
    constexpr int Each = 1000;
    NamedEvent victimHolds;
    WorkerProcess victim({"victim", path, "Orders", std::to_string(VictimTakes), dir.File("victim"),
                          victimHolds.Name()});
    std::vector<std::unique_ptr<WorkerProcess>> others;
    for (int i = 0; i < 2; ++i)
        others.push_back(std::make_unique<WorkerProcess>(std::vector<std::string>{
            "take", path, "Orders", std::to_string(Each), dir.File("out" + std::to_string(i))}));

    ASSERT_EQ(WaitForSingleObject(victimHolds.Handle(), WorkerLimitMs), WAIT_OBJECT_0);
    Sleep(200); // the others are now waiting for the counter the victim holds
    victim.Kill();

    std::vector<std::uint32_t> all = ReadValues(dir.File("victim"));
    EXPECT_EQ(all.size(), std::size_t(VictimTakes));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(others[static_cast<std::size_t>(i)]->Wait(WorkerLimitMs), 0) << "worker " << i;
        const auto values = ReadValues(dir.File("out" + std::to_string(i)));
        EXPECT_EQ(values.size(), std::size_t(Each));
        all.insert(all.end(), values.begin(), values.end());
    }
    // The value the victim was about to take was never written, so nothing is skipped either.
    const std::uint32_t total = VictimTakes + 2 * Each;
    EXPECT_EQ(Sorted(all), OneTo(total));
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 0}, {"Orders", total}}));
}

TEST(QVCounterProcesses, EightWorkersOnOneGroupWhileAHolderIsKilledAgainAndAgain)
{
    // Eight takers share one group while, round after round, a ninth process takes a few
    // counters, locks the next one and is killed holding that lock. Nothing may be handed out
    // twice and nothing skipped: a killed holder never wrote the value it was about to take.
    // (bench/win runs the same with 10,000 counters per taker.)
    TempDir dir;
    const std::string path = dir.File("killed-again.QCV");
    WriteAll(path, CounterFile({{"Default", 0}}));
    constexpr int Takers = 8;
    constexpr int Each = 150;
    constexpr int Rounds = 4;
    constexpr int VictimTakes = 10;
    std::vector<std::unique_ptr<WorkerProcess>> takers;
    for (int i = 0; i < Takers; ++i)
        takers.push_back(std::make_unique<WorkerProcess>(std::vector<std::string>{
            "take", path, "Default", std::to_string(Each), dir.File("out" + std::to_string(i))}));

    std::vector<std::uint32_t> all;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(round);
        NamedEvent holds;
        const std::string out = dir.File("victim" + std::to_string(round));
        WorkerProcess victim({"victim", path, "Default", std::to_string(VictimTakes), out, holds.Name()});
        ASSERT_EQ(WaitForSingleObject(holds.Handle(), WorkerLimitMs), WAIT_OBJECT_0);
        victim.Kill();
        const auto values = ReadValues(out);
        EXPECT_EQ(values.size(), std::size_t(VictimTakes));
        all.insert(all.end(), values.begin(), values.end());
    }
    for (int i = 0; i < Takers; ++i) {
        EXPECT_EQ(takers[static_cast<std::size_t>(i)]->Wait(WorkerLimitMs), 0) << "taker " << i;
        const auto values = ReadValues(dir.File("out" + std::to_string(i)));
        EXPECT_EQ(values.size(), std::size_t(Each));
        all.insert(all.end(), values.begin(), values.end());
    }
    const std::uint32_t total = Takers * Each + Rounds * VictimTakes;
    EXPECT_EQ(Sorted(all), OneTo(total));
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", total}}));

    // The file still opens and goes on from where the survivors left it.
    TQVCounter after;
    after.SetCounterFileName(path);
    ASSERT_TRUE(after.Open());
    EXPECT_EQ(after.GetNextCounter(), total + 1);
}
