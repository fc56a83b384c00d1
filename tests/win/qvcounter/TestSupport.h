// Scratch files, raw file contents, trace capture and worker processes for the counter tests.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "components/DebugSink.h"
#include "components/QVCounter.h"

namespace qvtest {

using Bytes = std::vector<unsigned char>;

// A private directory under the temporary path, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return dir_; }
    std::string File(const std::string& name) const { return dir_ + "\\" + name; }

private:
    std::string dir_;
};

Bytes ReadAll(const std::string& path);
void WriteAll(const std::string& path, const Bytes& bytes);
bool FileExists(const std::string& path);

// A counter file in the stored format, one record per (name, counter).
Bytes CounterFile(const std::vector<std::pair<std::string, std::uint32_t>>& groups);
std::uint32_t U32At(const Bytes& bytes, std::size_t offset);

// Collects every trace sent while it lives.
class TraceCapture {
public:
    TraceCapture();
    std::vector<std::string> Take();

private:
    std::vector<std::string> lines_;
    dl::ScopedDebugSink sink_;
};

// Exposes the component's private state, counts its lock attempts and can fail one of its writes.
class ProbedCounter : public TQVCounter {
public:
    using TQVCounter::TQVCounter;
    using TQVCounter::Groups;
    using TQVCounter::GroupsLoaded;
    using TQVCounter::Locks;
    using TQVCounter::NewFile;
    using TQVCounter::UseReturns;
    int Attempts = 0;
    int Writes = 0;
    int FailingWrite = 0; // the number of the write to fail, counting from 1; 0 fails none

protected:
    LockAttempt TryLockRange(std::uint32_t Offset, std::uint32_t Size) override
    {
        ++Attempts;
        return TQVCounter::TryLockRange(Offset, Size);
    }
    bool WriteAt(std::uint32_t offset, const void* buffer, std::uint32_t size) override
    {
        return ++Writes != FailingWrite && TQVCounter::WriteAt(offset, buffer, size);
    }
};

// A copy of this test executable started as a worker (see Workers.cpp).
class WorkerProcess {
public:
    explicit WorkerProcess(const std::vector<std::string>& args);
    ~WorkerProcess();
    WorkerProcess(const WorkerProcess&) = delete;
    WorkerProcess& operator=(const WorkerProcess&) = delete;
    bool Started() const { return process_ != nullptr; }
    HANDLE Handle() const { return process_; }
    // The exit code, or -1 when the worker did not end in time (it is then killed).
    int Wait(DWORD ms);
    void Kill();

private:
    HANDLE process_ = nullptr;
};

// A named manual-reset event that workers open by name.
class NamedEvent {
public:
    NamedEvent();
    ~NamedEvent();
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;
    const std::string& Name() const { return name_; }
    HANDLE Handle() const { return event_; }

private:
    std::string name_;
    HANDLE event_;
};

// Values a worker wrote, one 32-bit number after another.
std::vector<std::uint32_t> ReadValues(const std::string& path);

constexpr const char* WorkerSwitch = "--qvcounter-worker";
int RunWorker(int argc, char** argv);

} // namespace qvtest
