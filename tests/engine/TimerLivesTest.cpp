#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/TimerLives.h"

using engine::DueLife;
using engine::TimerLife;
using engine::TimerLives;

namespace {

// What a take handed over, as "timer@dueMs" (a one-off by its name), in the order handed.
std::string Taken(const std::vector<DueLife>& due)
{
    std::string text;
    for (const DueLife& d : due) {
        if (!text.empty())
            text += ' ';
        text += (d.Life.Timer < 0 ? d.Life.Name : std::to_string(d.Life.Timer)) + "@" + std::to_string(d.DueMs);
    }
    return text;
}

} // namespace

// Each life keeps its own moment: what it has left and when it fires follow its own start and
// its own pauses, never another's.
TEST(TimerLives, EachLifeCountsFromItsOwnStartAndItsOwnPauses)
{
    struct Step {
        std::int64_t atMs;
        std::function<void(TimerLives&, std::int64_t)> act;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::int64_t askAtMs;
        std::vector<std::int64_t> left; // of timers 0 and 1, -1 for no life
    };
    const auto start = [](int n, std::int64_t len) {
        return [=](TimerLives& l, std::int64_t now) { ASSERT_TRUE(l.Start(n, len, false, now)); };
    };
    const auto pause = [](int n) { return [=](TimerLives& l, std::int64_t now) { ASSERT_TRUE(l.Pause(n, now)); }; };
    const auto resume = [](int n) { return [=](TimerLives& l, std::int64_t now) { ASSERT_TRUE(l.Resume(n, now)); }; };
    const std::vector<Case> cases = {
        {"one life", {{1000, start(0, 180000)}}, 51000, {130000, -1}},
        {"two starts apart", {{0, start(0, 180000)}, {50000, start(1, 180000)}}, 60000, {120000, 170000}},
        {"a pause keeps what is left", {{0, start(0, 180000)}, {30000, pause(0)}}, 500000, {150000, -1}},
        {"a pause of one leaves the other", {{0, start(0, 180000)}, {0, start(1, 60000)}, {30000, pause(0)}}, 40000,
         {150000, 20000}},
        {"resume counts the rest from then", {{0, start(0, 180000)}, {30000, pause(0)}, {90000, resume(0)}}, 100000,
         {140000, -1}},
        {"a restart begins the full length again", {{0, start(0, 180000)}, {100000, start(0, 180000)}}, 110000,
         {170000, -1}},
        {"a restart of a paused one runs", {{0, start(0, 180000)}, {10000, pause(0)}, {20000, start(0, 60000)}}, 30000,
         {50000, -1}},
        {"due and not yet taken: nothing left", {{0, start(1, 1000)}}, 5000, {-1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimerLives lives;
        for (const Step& step : c.steps)
            step.act(lives, step.atMs);
        for (int n = 0; n < 2; ++n) {
            const TimerLife* life = lives.Find(n);
            EXPECT_EQ(life ? TimerLives::LeftMs(*life, c.askAtMs) : -1, c.left[static_cast<std::size_t>(n)])
                << "timer " << n;
        }
    }
}

// A take hands over every life due by then in the order they were due, each once however far
// behind, and leaves the rest; a re-occurring one goes on with its next period after now.
TEST(TimerLives, ATakeFiresWhatIsDueInOrderEachOnce)
{
    struct Case {
        const char* name;
        std::function<void(TimerLives&)> set;
        std::int64_t takeAtMs;
        std::string taken;
        std::vector<int> left; // the timers whose lives remain, in order
        std::int64_t nextDueMs; // of the life due next, -1 for none
    };
    const std::vector<Case> cases = {
        {"not yet due", [](TimerLives& l) { l.Start(0, 1000, false, 0); }, 999, "", {0}, 1000},
        {"due to the millisecond", [](TimerLives& l) { l.Start(0, 1000, false, 0); }, 1000, "0@1000", {}, -1},
        {"in order of due, not of start",
         [](TimerLives& l) {
             l.Start(0, 5000, false, 0);
             l.Start(1, 2000, false, 1000);
             l.Start(2, 9000, false, 0);
         },
         6000, "1@3000 0@5000", {2}, 9000},
        {"the lower index first on a tie",
         [](TimerLives& l) {
             l.Start(3, 2000, false, 0);
             l.StartOneOff("eggs", 2000, 0);
             l.Start(1, 1000, false, 1000);
         },
         2000, "1@2000 3@2000 eggs@2000", {}, -1},
        {"re-occurring: once, then its next period after now",
         [](TimerLives& l) { l.Start(0, 1000, true, 0); }, 3500, "0@1000", {0}, 4000},
        {"re-occurring exactly on a period's end", [](TimerLives& l) { l.Start(0, 1000, true, 0); }, 2000, "0@1000",
         {0}, 3000},
        {"a paused one is never due",
         [](TimerLives& l) {
             l.Start(0, 1000, false, 0);
             l.Pause(0, 500);
         },
         10000, "", {0}, -1},
        {"one paused when already due fires when resumed",
         [](TimerLives& l) {
             l.Start(0, 1000, false, 0);
             l.Pause(0, 1500);
             l.Resume(0, 8000);
         },
         8000, "0@8000", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimerLives lives;
        c.set(lives);
        EXPECT_EQ(Taken(lives.TakeDue(c.takeAtMs)), c.taken);
        std::vector<int> left;
        for (const TimerLife& life : lives.All())
            left.push_back(life.Timer);
        EXPECT_EQ(left, c.left);
        const TimerLife* next = lives.NextDue();
        EXPECT_EQ(next ? next->DueMs : -1, c.nextDueMs);
        EXPECT_TRUE(lives.TakeDue(c.takeAtMs).empty()) << "a second take at the same moment fires again";
    }
}

// Pause, resume and stop say whether they did anything, so a command can be refused; the
// whole countdown's pause and resume reach every life.
TEST(TimerLives, PauseResumeAndStopAnswerForTheLifeNamed)
{
    TimerLives lives;
    EXPECT_FALSE(lives.Pause(0, 0)) << "no life";
    EXPECT_FALSE(lives.Stop(0)) << "no life";
    EXPECT_FALSE(lives.Start(0, 0, false, 0)) << "no length";
    EXPECT_FALSE(lives.Start(-1, 1000, false, 0)) << "a listed timer has an index";
    EXPECT_TRUE(lives.Empty());

    ASSERT_TRUE(lives.Start(0, 10000, false, 0));
    ASSERT_TRUE(lives.Start(1, 10000, false, 0));
    EXPECT_FALSE(lives.Resume(0, 100)) << "running";
    EXPECT_TRUE(lives.Pause(0, 100));
    EXPECT_FALSE(lives.Pause(0, 200)) << "already paused";
    EXPECT_FALSE(lives.AllPaused());
    EXPECT_TRUE(lives.Pause(1, 300));
    EXPECT_TRUE(lives.AllPaused());
    EXPECT_FALSE(lives.AnyRunning());

    EXPECT_TRUE(lives.ResumeAll(1000));
    EXPECT_FALSE(lives.ResumeAll(1000)) << "nothing was paused";
    EXPECT_EQ(lives.Find(0)->DueMs, 1000 + 9900);
    EXPECT_EQ(lives.Find(1)->DueMs, 1000 + 9700);
    EXPECT_TRUE(lives.PauseAll(2000));
    EXPECT_EQ(lives.Find(0)->LeftMs, 8900);

    EXPECT_TRUE(lives.Stop(0));
    EXPECT_EQ(lives.Find(0), nullptr);
    EXPECT_NE(lives.Find(1), nullptr) << "stopping one ends no other";
    EXPECT_TRUE(lives.Stop(1));
    EXPECT_TRUE(lives.Empty());
    EXPECT_FALSE(lives.AllPaused()) << "nothing at all is not paused";
}

// A one-off is known by its name and is never taken for a listed timer, nor one for it.
TEST(TimerLives, AOneOffIsKnownByItsNameAlone)
{
    TimerLives lives;
    ASSERT_TRUE(lives.StartOneOff("eggs", 4000, 0));
    ASSERT_TRUE(lives.StartOneOff("tea", 9000, 0));
    ASSERT_TRUE(lives.StartOneOff("eggs", 4000, 3000)); // again from its full length
    EXPECT_EQ(lives.All().size(), 2u);
    ASSERT_NE(lives.FindOneOff("eggs"), nullptr);
    EXPECT_EQ(lives.FindOneOff("eggs")->DueMs, 7000);
    EXPECT_EQ(lives.FindOneOff("Eggs"), nullptr) << "names are compared exactly";
    EXPECT_EQ(lives.Find(-1), nullptr) << "a one-off is no listed timer";
    EXPECT_FALSE(lives.Stop(-1));
    EXPECT_EQ(Taken(lives.TakeDue(10000)), "eggs@7000 tea@9000");
}

// An edit of a running timer's length moves its life by the change, as in the shared count: the
// time left changes by exactly that, and its next period is the new length.
TEST(TimerLives, ALengthEditMovesTheLifeByTheChange)
{
    struct Case {
        const char* name;
        bool paused;
        std::int64_t newLengthMs;
        std::int64_t leftMs; // at 4000; -1 when the life ended
    };
    const std::vector<Case> cases = {
        {"longer", false, 15000, 11000},   {"shorter", false, 8000, 4000},  {"cut below what has gone", false, 3000, 0},
        {"paused, longer", true, 15000, 11000}, {"paused, cut below", true, 3000, 0}, {"no length", false, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimerLives lives;
        ASSERT_TRUE(lives.Start(0, 10000, true, 0));
        if (c.paused)
            ASSERT_TRUE(lives.Pause(0, 4000));
        lives.LengthChanged(0, c.newLengthMs);
        const TimerLife* life = lives.Find(0);
        EXPECT_EQ(life ? TimerLives::LeftMs(*life, 4000) : -1, c.leftMs);
        if (life)
            EXPECT_EQ(life->LengthMs, c.newLengthMs);
    }
}

// Taken out of the shared count, a timer goes on with what it had left there, and re-occurs
// with its full length.
TEST(TimerLives, AnAdoptedTimerGoesOnWithWhatItHadLeft)
{
    TimerLives lives;
    EXPECT_FALSE(lives.Adopt(0, 60000, true, 0, false, 0)) << "nothing left";
    ASSERT_TRUE(lives.Adopt(0, 60000, true, 25000, false, 1000));
    ASSERT_TRUE(lives.Adopt(1, 60000, false, 40000, true, 1000));
    EXPECT_EQ(TimerLives::LeftMs(*lives.Find(1), 90000), 40000) << "adopted paused, it stays so";
    EXPECT_EQ(Taken(lives.TakeDue(26000)), "0@26000");
    ASSERT_NE(lives.Find(0), nullptr);
    EXPECT_EQ(lives.Find(0)->DueMs, 86000);
}
