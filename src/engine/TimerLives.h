// Timers that each run on their own beside the shared count: one started when the kettle boils,
// another forty minutes earlier, one paused while the rest go on. Each life keeps its own moment
// by the clock and its own length, so it fires its full length after it was started, to the
// millisecond, whatever the shared count's minute is doing. Portable and without a view: the
// countdown decides what a firing shows, this only keeps the times.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One timer's own life.
struct TimerLife {
    int Timer = -1;       // its index in the timer table; -1 for a one-off that is in no list
    std::string Name;     // a one-off's name; a listed timer's name is the table's, read when shown
    std::int64_t LengthMs = 0; // its full length, > 0
    bool Reaccuring = false;   // after firing it begins its length again from the moment it was due
    bool Paused = false;
    // While running: the clock time it fires at. While paused: what it has left, >= 0.
    std::int64_t DueMs = 0;
    std::int64_t LeftMs = 0;

    bool operator==(const TimerLife&) const = default;
};

// A life that came due, as TakeDue hands it over.
struct DueLife {
    TimerLife Life;      // as it was when due (a re-occurring one has moved on in the table)
    std::int64_t DueMs;  // when it was due by the clock
};

// The lives, in the order they were started. Every call takes the clock time it acts at
// (monotonic milliseconds); none reads a clock itself, so tests give the moments by hand. A
// listed timer has at most one life; a one-off is known by its name, compared exactly.
class TimerLives {
public:
    const std::vector<TimerLife>& All() const { return lives_; }
    bool Empty() const { return lives_.empty(); }

    // Starts listed timer n on its own, lengthMs from now (a life it had begins again from its
    // full length). False, changing nothing, when lengthMs is not positive.
    bool Start(int n, std::int64_t lengthMs, bool reaccuring, std::int64_t nowMs);
    // Starts a one-off of that name (its life by the same name begins again).
    bool StartOneOff(const std::string& name, std::int64_t lengthMs, std::int64_t nowMs);
    // Takes a timer out of the shared count with what it has left there: it goes on (or stays
    // paused) with leftMs, and its next period, when it re-occurs, is lengthMs again. False when
    // either is not positive.
    bool Adopt(int n, std::int64_t lengthMs, bool reaccuring, std::int64_t leftMs, bool paused, std::int64_t nowMs);

    // Puts a life back as it was kept (a running one may be due already, in the past); it
    // replaces one of the same timer. False when it could not have been kept: no length, no
    // index, or less than nothing left while paused.
    bool Restore(const TimerLife& life);

    // The life of listed timer n, or of the one-off of that name; null when there is none.
    const TimerLife* Find(int n) const;
    const TimerLife* FindOneOff(const std::string& name) const;
    // What a life has left at nowMs: never below 0 (a life due and not yet taken has 0).
    static std::int64_t LeftMs(const TimerLife& life, std::int64_t nowMs);

    // Pause keeps what is left; resume counts it from now. False when there is no such life or
    // it is already in that state. A life paused when already due (the caller had not taken it)
    // keeps 0 left and comes due the moment it resumes.
    bool Pause(int n, std::int64_t nowMs);
    bool Resume(int n, std::int64_t nowMs);
    // Every life at once; true when any changed.
    bool PauseAll(std::int64_t nowMs);
    bool ResumeAll(std::int64_t nowMs);
    // Ends the life; false when there is none.
    bool Stop(int n);
    void Clear() { lives_.clear(); }

    // Every running life due by nowMs, in the order they were due (the lower table index, then
    // the earlier start, first on ties), each once however long ago: one that re-occurs moves on
    // to the first period ending after nowMs, the rest are ended.
    std::vector<DueLife> TakeDue(std::int64_t nowMs);

    // The running life due first (ties as TakeDue orders them); null when none runs.
    const TimerLife* NextDue() const;
    bool AnyRunning() const;
    bool AllPaused() const { return !lives_.empty() && !AnyRunning(); }

    // Listed timer n's length became lengthMs: a life of it moves by the change, as a running
    // timer of the shared count does, and re-occurs with the new length. A length that is not
    // positive ends the life.
    void LengthChanged(int n, std::int64_t lengthMs);
    void ReaccuringChanged(int n, bool reaccuring);

private:
    TimerLife* Life(int n);
    std::vector<TimerLife> lives_;
};

} // namespace engine
