/*
 * Keeps the independently running timers in one vector, where a running life holds its due moment
 * with nothing left recorded, and a paused one holds what is left with no due moment. Starts from
 * a full length go through the same path as lives taken over midway, and pausing and resuming
 * convert between the two forms. TakeDue copies out the lives that have come due, then ends them
 * or moves them on. Pointers handed out lead into the vector, so they must not be kept across a
 * call that adds or removes lives.
 */
#include "engine/TimerLives.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {

// Where a life begins again: a life of the same timer (or one-off name) is replaced in its place
// in the order, so a restart keeps its tie-breaking rank.
template <class Same>
TimerLife& Place(std::vector<TimerLife>& lives, Same same)
{
    const auto it = std::find_if(lives.begin(), lives.end(), same);
    if (it != lives.end())
        return *it = TimerLife{};
    return lives.emplace_back();
}

// Ties go to the lower table index, one-offs (no index) after the listed timers, as the shared
// count fires a minute's timers in index order; the start order decides beyond.
int Rank(const TimerLife& life) { return life.Timer < 0 ? std::numeric_limits<int>::max() : life.Timer; }

// Two lives that tie on both moment and rank are equal here, so callers must keep the vector's
// order themselves.
bool Earlier(const TimerLife& a, const TimerLife& b)
{
    return a.DueMs != b.DueMs ? a.DueMs < b.DueMs : Rank(a) < Rank(b);
}

} // namespace

bool TimerLives::Start(int n, std::int64_t lengthMs, bool reaccuring, std::int64_t nowMs)
{
    return Adopt(n, lengthMs, reaccuring, lengthMs, false, nowMs);
}

bool TimerLives::Adopt(int n, std::int64_t lengthMs, bool reaccuring, std::int64_t leftMs, bool paused,
                       std::int64_t nowMs)
{
    // Checked before Place, which would already have wiped an existing life of this timer.
    if (n < 0 || lengthMs <= 0 || leftMs <= 0)
        return false;
    TimerLife& life = Place(lives_, [n](const TimerLife& l) { return l.Timer == n; });
    life.Timer = n;
    life.LengthMs = lengthMs;
    life.Reaccuring = reaccuring;
    life.Paused = paused;
    // With 90000 left at clock 10000, a running life gets DueMs 100000 and LeftMs 0; a paused one
    // gets LeftMs 90000 and DueMs 0.
    life.LeftMs = paused ? leftMs : 0;
    life.DueMs = paused ? 0 : nowMs + leftMs;
    return true;
}

bool TimerLives::Restore(const TimerLife& life)
{
    // Zero left is accepted for a paused life, unlike in Adopt, because Pause can leave exactly
    // that.
    if (life.Timer < 0 || life.LengthMs <= 0 || (life.Paused && life.LeftMs < 0))
        return false;
    Place(lives_, [&](const TimerLife& l) { return l.Timer == life.Timer; }) = life;
    return true;
}

bool TimerLives::StartOneOff(const std::string& name, std::int64_t lengthMs, std::int64_t nowMs)
{
    if (lengthMs <= 0)
        return false;
    // The blank life from Place already has index -1 and is neither paused nor re-occurring, so
    // three fields are enough.
    TimerLife& life = Place(lives_, [&](const TimerLife& l) { return l.Timer < 0 && l.Name == name; });
    life.Name = name;
    life.LengthMs = lengthMs;
    life.DueMs = nowMs + lengthMs;
    return true;
}

TimerLife* TimerLives::Life(int n)
{
    const auto it = std::find_if(lives_.begin(), lives_.end(), [n](const TimerLife& l) { return l.Timer == n; });
    // One-offs all carry -1, so without the check on n a negative index would find the first of
    // them.
    return n >= 0 && it != lives_.end() ? &*it : nullptr;
}

const TimerLife* TimerLives::Find(int n) const { return const_cast<TimerLives*>(this)->Life(n); }

const TimerLife* TimerLives::FindOneOff(const std::string& name) const
{
    const auto it = std::find_if(lives_.begin(), lives_.end(),
                                 [&](const TimerLife& l) { return l.Timer < 0 && l.Name == name; });
    return it != lives_.end() ? &*it : nullptr;
}

std::int64_t TimerLives::LeftMs(const TimerLife& life, std::int64_t nowMs)
{
    return life.Paused ? life.LeftMs : std::max<std::int64_t>(life.DueMs - nowMs, 0);
}

bool TimerLives::Pause(int n, std::int64_t nowMs)
{
    TimerLife* life = Life(n);
    if (!life || life->Paused)
        return false;
    // Must come before Paused is set, since LeftMs then returns the stored field instead of
    // counting from DueMs.
    life->LeftMs = LeftMs(*life, nowMs);
    life->DueMs = 0;
    life->Paused = true;
    return true;
}

bool TimerLives::Resume(int n, std::int64_t nowMs)
{
    TimerLife* life = Life(n);
    if (!life || !life->Paused)
        return false;
    life->DueMs = nowMs + life->LeftMs;
    life->LeftMs = 0;
    life->Paused = false;
    return true;
}

bool TimerLives::PauseAll(std::int64_t nowMs)
{
    bool changed = false;
    for (TimerLife& life : lives_)
        if (!life.Paused) {
            life.LeftMs = LeftMs(life, nowMs);
            life.DueMs = 0;
            life.Paused = changed = true;
        }
    return changed;
}

// Also resumes lives that were paused one by one before a PauseAll; nothing records which call
// paused them.
bool TimerLives::ResumeAll(std::int64_t nowMs)
{
    bool changed = false;
    for (TimerLife& life : lives_)
        if (life.Paused) {
            life.DueMs = nowMs + life.LeftMs;
            life.LeftMs = 0;
            life.Paused = false;
            changed = true;
        }
    return changed;
}

bool TimerLives::Stop(int n)
{
    const auto it = std::find_if(lives_.begin(), lives_.end(), [n](const TimerLife& l) { return l.Timer == n; });
    if (n < 0 || it == lives_.end())
        return false;
    lives_.erase(it);
    return true;
}

std::vector<DueLife> TimerLives::TakeDue(std::int64_t nowMs)
{
    std::vector<DueLife> due;
    // The copies are taken before the pass below changes DueMs, so each keeps the moment it was
    // due.
    for (const TimerLife& life : lives_)
        if (!life.Paused && life.DueMs <= nowMs)
            due.push_back({life, life.DueMs});
    std::stable_sort(due.begin(), due.end(), [](const DueLife& a, const DueLife& b) { return Earlier(a.Life, b.Life); });
    // A life due at 1000 with length 400, taken at 1900, moves by (900 / 400 + 1) * 400 = 1200 to
    // 2200. One due exactly now moves a full length. The division relies on LengthMs being
    // positive, which every way of storing a length checks.
    std::erase_if(lives_, [&](TimerLife& life) {
        if (life.Paused || life.DueMs > nowMs)
            return false;
        if (!life.Reaccuring)
            return true;
        // Once however far behind: the first period that ends after now.
        life.DueMs += ((nowMs - life.DueMs) / life.LengthMs + 1) * life.LengthMs;
        return false;
    });
    return due;
}

const TimerLife* TimerLives::NextDue() const
{
    const TimerLife* next = nullptr;
    // Replaced only by a strictly earlier life, so a full tie stays with the first in the vector,
    // as in TakeDue's stable sort.
    for (const TimerLife& life : lives_)
        if (!life.Paused && (!next || Earlier(life, *next)))
            next = &life;
    return next;
}

bool TimerLives::AnyRunning() const
{
    return std::any_of(lives_.begin(), lives_.end(), [](const TimerLife& l) { return !l.Paused; });
}

void TimerLives::LengthChanged(int n, std::int64_t lengthMs)
{
    TimerLife* life = Life(n);
    if (!life)
        return;
    if (lengthMs <= 0) {
        // Stop erases the element that life points to, so nothing may use it afterwards.
        Stop(n);
        return;
    }
    // Taken before the old length is overwritten. Going from 600000 to 900000 makes a running life
    // due 300000 later; shortening can put its moment in the past, and the next TakeDue then
    // returns it.
    const std::int64_t change = lengthMs - life->LengthMs;
    life->LengthMs = lengthMs;
    if (life->Paused)
        life->LeftMs = std::max<std::int64_t>(life->LeftMs + change, 0);
    else
        life->DueMs += change;
}

void TimerLives::ReaccuringChanged(int n, bool reaccuring)
{
    if (TimerLife* life = Life(n))
        life->Reaccuring = reaccuring;
}

} // namespace engine
