// TQVCounter: per-group increasing counters kept in a small file that any number of processes
// may open at once. Every read-increment-write of a counter happens under an exclusive byte-range
// lock on that counter's four bytes, so no two callers of one group ever receive the same value.
//
// File layout (little-endian): a 32-bit signed group count N, then N records of a 40-byte
// zero-filled name and the group's 32-bit unsigned counter (the last value handed out).
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/Component.h"
#include "ui/system/Handles.h"

enum QVCounterCreateState : std::uint8_t {
    CREATE_Never = 0,
    CREATE_Missing = 1,
    CREATE_Always = 2,
    CREATE_OnNewFile = 3,
};

enum QVCounterErrorState : std::uint8_t {
    ERR_None = 0,
    ERR_NotOpen = 1,
    ERR_GroupMissing = 2,
    ERR_OpeningFile = 3,
    ERR_GetCounter = 4,
    ERR_ReturnCounter = 5,
    ERR_Locking = 6,
    ERR_GroupExists = 7,
};

struct GroupStruct {
    std::string Name;
    std::uint32_t Offset = 0; // file offset of the group's counter: record start + 40
};

struct LockRecordStruct {
    std::int32_t Count = 0; // holds of the range by this component; 0 marks a free slot
    std::uint32_t Offset = 0;
    std::uint32_t Size = 0;
};

class TQVCounter;
using TQVCounterEvent = std::function<void(TQVCounter* Sender, const char* GroupName, std::uint32_t Counter)>;
using TQVCreateGroupEvent = std::function<void(TQVCounter* Sender, const char* GroupName, std::uint32_t& Counter)>;
using TQVSQLCreateGroupEvent =
    std::function<void(TQVCounter* Sender, const char* SQL, const char* GroupName, std::uint32_t& Counter)>;

class TQVCounter : public ui::TComponent {
public:
    static constexpr std::uint32_t HeaderSize = 4;
    static constexpr std::uint32_t NameSize = 40;
    static constexpr std::uint32_t RecordSize = NameSize + 4;

    explicit TQVCounter(ui::TComponent* owner = nullptr);
    ~TQVCounter() override;

    // Events. The creation events may change Counter, the starting value of the new group.
    TQVCounterEvent OnNextCounter;
    TQVCounterEvent OnAfterCreateGroup;
    TQVCreateGroupEvent OnBeforeCreateGroup;
    TQVSQLCreateGroupEvent OnSQLCreateGroup;
    TQVSQLCreateGroupEvent OnAfterSQLCreateGroup;

    bool Active() const { return active_; }
    void SetActive(bool value);
    QVCounterCreateState CreateCounterFile = CREATE_Missing;
    QVCounterCreateState CreateGroup = CREATE_OnNewFile;
    const std::string& FileName() const { return fileName_; }
    void SetCounterFileName(const std::string& value);
    const std::string& GroupName() const { return groupName_; }
    void SetGroupName(const std::string& value);
    QVCounterErrorState LastError() const { return lastError_; }
    std::uint32_t LastCounter() const { return lastCounter_; }
    // Lock waits give up after 101 x (TimeOut + 1) failed attempts; 0 waits without limit.
    std::uint32_t TimeOut = 0;
    std::string SQL;
    void SetUseReturns(bool value) { UseReturns = value; }

    bool Open();
    void Close();
    bool LoadGroups();
    int GetGroupIndex(const std::string& groupName, bool LookupOnly);
    // A null name stands for the GroupName property.
    bool CreateNewGroup(const char* groupName = nullptr);
    std::uint32_t GetNextCounter(const char* groupName = nullptr);
    bool ReturnCounter(std::uint32_t Counter, const char* groupName = nullptr);

    // Exclusive byte-range locks through this component's handle; nested holds of one range
    // are counted rather than locked again.
    bool GetLock(std::uint32_t Offset, std::uint32_t Size);
    bool ClearLock(std::uint32_t Offset);

    // The counter file that belongs to an executable: TOOL.EXE gives TOOL.QCV.
    static std::string CounterFileNameFor(const std::string& exePath);

protected:
    enum class LockAttempt { Obtained, Busy, Failed };
    // One attempt that never blocks; Busy when another handle holds an overlapping range.
    virtual LockAttempt TryLockRange(std::uint32_t Offset, std::uint32_t Size);
    // Writes all of buffer at offset or reports failure.
    virtual bool WriteAt(std::uint32_t offset, const void* buffer, std::uint32_t size);

    ui::UniqueFile FileHandle;
    bool GroupsLoaded = false;
    bool NewFile = false;
    bool UseReturns = false;
    std::vector<GroupStruct> Groups;
    std::vector<LockRecordStruct> Locks;

private:
    LockRecordStruct* FindLock(std::uint32_t Offset);
    void SweepLocks();
    bool FileLength(std::uint64_t& length) const;
    // The length of the open file; false with ERR_NotOpen or ERR_OpeningFile otherwise.
    bool OpenFileLength(std::uint64_t& length);
    bool ReadAt(std::uint32_t offset, void* buffer, std::uint32_t size, std::uint32_t& got) const;
    int FindGroup(const std::string& name) const;
    bool CreateNewGroupLocked(const std::string& name);

    bool active_ = false;
    std::string fileName_;
    std::string groupName_ = "Default";
    QVCounterErrorState lastError_ = ERR_None;
    std::uint32_t lastCounter_ = 1;
};
