// The lock layer within one process: nested holds, refusals, releases, reuse of slots, the
// destructor sweep and their traces. A second component has a handle of its own, so it meets
// the first one's locks as another process would.
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace qvtest;
using Lines = std::vector<std::string>;

namespace {

class QVCounterLocks : public testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("locks.QCV");
    ProbedCounter c;
    ProbedCounter other;

    void SetUp() override
    {
        WriteAll(path, CounterFile({{"Default", 0}, {"Other", 0}}));
        for (ProbedCounter* k : {&c, &other}) {
            k->SetCounterFileName(path);
            ASSERT_TRUE(k->Open());
        }
        other.TimeOut = 1;
    }

    // Whether the other component can take the range now (and lets it go again).
    bool OtherCanLock(std::uint32_t offset, std::uint32_t size)
    {
        dl::ScopedDebugSink quiet([](const char*) {});
        if (!other.GetLock(offset, size))
            return false;
        other.ClearLock(offset);
        return true;
    }
};

} // namespace

TEST_F(QVCounterLocks, NestedHoldsAreCountedAndTheRangeStaysLockedUntilTheLastRelease)
{
    TraceCapture traces;
    ASSERT_TRUE(c.GetLock(0, 4));
    const int systemAttempts = c.Attempts;
    ASSERT_TRUE(c.GetLock(0, 4));
    EXPECT_EQ(c.Attempts, systemAttempts) << "the nested hold makes no system call";
    ASSERT_EQ(c.Locks.size(), 1u);
    EXPECT_EQ(c.Locks[0].Count, 2);
    EXPECT_EQ(traces.Take(), (Lines{"Lock Offset: 0, Size: 4", "Fake Lock Offset: 0, Size: 4, Counter: 2"}));
    EXPECT_FALSE(OtherCanLock(0, 4));
    EXPECT_EQ(other.LastError(), ERR_Locking);

    EXPECT_TRUE(c.ClearLock(0));
    EXPECT_EQ(traces.Take(), (Lines{"Fake Unlock Offset: 0, Size: 4, Count: 2"}));
    EXPECT_FALSE(OtherCanLock(0, 4));

    EXPECT_TRUE(c.ClearLock(0));
    EXPECT_EQ(traces.Take(), (Lines{"System Unlock Offset: 0, Size: 4, Count: 1"}));
    EXPECT_EQ(c.Locks[0].Count, 0);
    EXPECT_TRUE(OtherCanLock(0, 4));
    EXPECT_EQ(c.LastError(), ERR_None) << "the lock layer sets only ERR_Locking";
}

TEST_F(QVCounterLocks, AnotherSizeAtAHeldOffsetIsRefusedAndTheTableStaysAsItWas)
{
    ASSERT_TRUE(c.GetLock(0, 4));
    TraceCapture traces;
    EXPECT_FALSE(c.GetLock(0, 8));
    EXPECT_EQ(traces.Take(), (Lines{"Locked Region Overlaps.  Count: 1, Offset: 0, Old Size: 4, New Size: 8"}));
    ASSERT_EQ(c.Locks.size(), 1u);
    EXPECT_EQ(c.Locks[0].Count, 1);
    EXPECT_EQ(c.Locks[0].Size, 4u);
    EXPECT_EQ(c.LastError(), ERR_None);
}

TEST_F(QVCounterLocks, ReleasingARangeNotHeldChangesNothing)
{
    ASSERT_TRUE(c.GetLock(44, 4));
    TraceCapture traces;
    EXPECT_FALSE(c.ClearLock(0));
    EXPECT_FALSE(c.ClearLock(4000000000u));
    EXPECT_EQ(traces.Take(), (Lines{"Missing Lock in File: " + path + ", Group: Default, Offset: 0",
                                    "Missing Lock in File: " + path + ", Group: Default, Offset: 4000000000"}));
    EXPECT_EQ(c.Locks[0].Count, 1);
    EXPECT_FALSE(OtherCanLock(44, 4));
}

TEST_F(QVCounterLocks, FreedEntriesAreReused)
{
    {
        dl::ScopedDebugSink quiet([](const char*) {});
        for (std::uint32_t offset : {0u, 4u, 44u, 48u, 4000000000u}) {
            ASSERT_TRUE(c.GetLock(offset, 4));
            ASSERT_TRUE(c.ClearLock(offset));
        }
        EXPECT_EQ(c.Locks.size(), 1u);
        ASSERT_TRUE(c.GetLock(0, 4));
        ASSERT_TRUE(c.GetLock(44, 4));
        ASSERT_TRUE(c.ClearLock(0));
        ASSERT_TRUE(c.GetLock(88, 4));
    }
    ASSERT_EQ(c.Locks.size(), 2u);
    EXPECT_EQ(c.Locks[0].Offset, 88u) << "the first free slot";
    EXPECT_EQ(c.Locks[1].Offset, 44u);
}

TEST_F(QVCounterLocks, DestructorReleasesEveryRangeStillHeld)
{
    auto doomed = std::make_unique<ProbedCounter>();
    doomed->SetCounterFileName(path);
    ASSERT_TRUE(doomed->Open());
    TraceCapture traces;
    ASSERT_TRUE(doomed->GetLock(0, 4));
    ASSERT_TRUE(doomed->GetLock(0, 4));
    ASSERT_TRUE(doomed->GetLock(44, 4));
    ASSERT_TRUE(doomed->GetLock(4000000000u, 4));
    ASSERT_TRUE(doomed->ClearLock(4000000000u));
    traces.Take();
    doomed.reset();
    EXPECT_EQ(traces.Take(), (Lines{
                                 "Lock Offset Active: 0, Size: 4, Count: 2",
                                 "System Unlock Offset: 0, Size: 4, Count: 1",
                                 "Lock Offset Active: 44, Size: 4, Count: 1",
                                 "System Unlock Offset: 44, Size: 4, Count: 1",
                             }));
    EXPECT_TRUE(OtherCanLock(0, 4));
    EXPECT_TRUE(OtherCanLock(44, 4));
}

TEST_F(QVCounterLocks, OperationsLeaveNoHoldsAndMeetOtherHoldersWithErrLocking)
{
    {
        TraceCapture traces;
        EXPECT_EQ(c.GetNextCounter("Other"), 1u);
        EXPECT_EQ(traces.Take(), (Lines{"Lock Offset: 88, Size: 4", "System Unlock Offset: 88, Size: 4, Count: 1"}));
    }
    ASSERT_TRUE(c.GetLock(88, 4));
    other.TimeOut = 1;
    other.CreateGroup = CREATE_Missing;
    {
        dl::ScopedDebugSink quiet([](const char*) {});
        EXPECT_EQ(other.GetNextCounter("Other"), 0u);
        EXPECT_EQ(other.LastError(), ERR_Locking);
        EXPECT_EQ(other.GetNextCounter("Default"), 1u) << "another group's counter is free";
        ASSERT_TRUE(c.GetLock(0, 4));
        EXPECT_FALSE(other.CreateNewGroup("Third"));
        EXPECT_EQ(other.LastError(), ERR_Locking);
        EXPECT_FALSE(other.LoadGroups());
        EXPECT_EQ(other.LastError(), ERR_Locking);
    }
    for (const auto& l : other.Locks)
        EXPECT_EQ(l.Count, 0);
}

TEST(QVCounterLockWait, ClosedComponentFailsAtOnceInsteadOfWaitingForever)
{
    ProbedCounter c; // TimeOut 0: a wait without limit
    TraceCapture traces;
    EXPECT_FALSE(c.GetLock(0, 4));
    EXPECT_EQ(c.Attempts, 1);
    EXPECT_EQ(c.LastError(), ERR_Locking);
    EXPECT_EQ(traces.Take(), (Lines{"Lock Offset: 0, Size: 4"}));
    EXPECT_TRUE(c.Locks.empty());
}
