// The lock layer of TQVCounter. Byte-range locks are not re-entrant (a second lock of the same
// range through one handle fails), so the component keeps a table of what it holds and counts
// nested holds itself. Every lock and unlock leaves a one-line trace.
#include "components/DebugSink.h"
#include "components/QVCounter.h"

#include <string>

namespace {

using std::to_string;

// Runs whatever the user interface has queued, so that a window stays responsive while a lock
// is waited for. Works before or without any window layer. A quit request is kept back until
// the wait ends: left in the queue it would shadow every timer and input message after it.
class MessagePump {
public:
    MessagePump() = default;
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;
    ~MessagePump()
    {
        if (quit_)
            PostQuitMessage(exitCode_);
    }

    void ProcessPendingMessages()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit_ = true;
                exitCode_ = static_cast<int>(msg.wParam);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

private:
    bool quit_ = false;
    int exitCode_ = 0;
};

} // namespace

LockRecordStruct* TQVCounter::FindLock(std::uint32_t Offset)
{
    for (auto& lock : Locks)
        if (lock.Count > 0 && lock.Offset == Offset)
            return &lock;
    return nullptr;
}

TQVCounter::LockAttempt TQVCounter::TryLockRange(std::uint32_t Offset, std::uint32_t Size)
{
    OVERLAPPED at = {};
    at.Offset = Offset;
    if (LockFileEx(FileHandle.Get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, Size, 0, &at))
        return LockAttempt::Obtained;
    const DWORD error = GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? LockAttempt::Busy : LockAttempt::Failed;
}

bool TQVCounter::GetLock(std::uint32_t Offset, std::uint32_t Size)
{
    if (LockRecordStruct* held = FindLock(Offset)) {
        if (held->Size != Size) {
            dl::DebugTrace("Locked Region Overlaps.  Count: " + to_string(held->Count) + ", Offset: " +
                           to_string(Offset) + ", Old Size: " + to_string(held->Size) + ", New Size: " +
                           to_string(Size));
            return false;
        }
        ++held->Count;
        dl::DebugTrace("Fake Lock Offset: " + to_string(Offset) + ", Size: " + to_string(Size) +
                       ", Counter: " + to_string(held->Count));
        return true;
    }

    // No pause between attempts: the message processing is the only breather. A failure other
    // than contention (no file open, say) would never clear, so it ends the wait at once.
    std::uint32_t attempts = 0;
    std::uint32_t batches = 0;
    LockAttempt attempt;
    MessagePump pump;
    do {
        attempt = TryLockRange(Offset, Size);
        if (TimeOut > 0 && ++attempts > 100) {
            attempts = 0;
            ++batches;
        }
        pump.ProcessPendingMessages();
    } while (attempt == LockAttempt::Busy && batches <= TimeOut);

    dl::DebugTrace("Lock Offset: " + to_string(Offset) + ", Size: " + to_string(Size));
    if (attempt != LockAttempt::Obtained) {
        lastError_ = ERR_Locking;
        return false;
    }
    for (auto& lock : Locks) {
        if (lock.Count == 0) {
            lock = {1, Offset, Size};
            return true;
        }
    }
    Locks.push_back({1, Offset, Size});
    return true;
}

bool TQVCounter::ClearLock(std::uint32_t Offset)
{
    LockRecordStruct* held = FindLock(Offset);
    if (!held) {
        dl::DebugTrace("Missing Lock in File: " + fileName_ + ", Group: " + groupName_ + ", Offset: " +
                       to_string(Offset));
        return false;
    }
    std::string text = "Unlock Offset: " + to_string(held->Offset) + ", Size: " + to_string(held->Size) +
                       ", Count: " + to_string(held->Count);
    --held->Count;
    bool released = true;
    if (held->Count > 0) {
        text = "Fake " + text;
    } else {
        text = "System " + text;
        OVERLAPPED at = {};
        at.Offset = held->Offset;
        released = UnlockFileEx(FileHandle.Get(), 0, held->Size, 0, &at) != FALSE;
    }
    dl::DebugTrace(text);
    return released;
}

void TQVCounter::SweepLocks()
{
    for (std::size_t i = 0; i < Locks.size(); ++i) {
        if (Locks[i].Count <= 0)
            continue;
        dl::DebugTrace("Lock Offset Active: " + to_string(Locks[i].Offset) + ", Size: " + to_string(Locks[i].Size) +
                       ", Count: " + to_string(Locks[i].Count));
        Locks[i].Count = 1;
        ClearLock(Locks[i].Offset);
    }
}
