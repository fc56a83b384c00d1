#include "components/QVCounter.h"

#include <algorithm>
#include <cstring>

#include "ui/framework/Application.h"

namespace {

constexpr std::uint32_t MaxOffset = 0xFFFFFFFFu;

std::uint32_t DecodeU32(const unsigned char* b)
{
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

void EncodeU32(std::uint32_t v, unsigned char* b)
{
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

std::uint32_t RecordStart(std::uint64_t index)
{
    return static_cast<std::uint32_t>(TQVCounter::HeaderSize + TQVCounter::RecordSize * index);
}

// Releases a hold when the operation leaves early, also when an event handler throws.
class LockHold {
public:
    LockHold(TQVCounter& counter, std::uint32_t offset) : counter_(counter), offset_(offset) {}
    ~LockHold() { Release(); }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;
    void Release()
    {
        if (held_) {
            held_ = false;
            counter_.ClearLock(offset_);
        }
    }

private:
    TQVCounter& counter_;
    std::uint32_t offset_;
    bool held_ = true;
};

} // namespace

TQVCounter::TQVCounter(ui::TComponent* owner) : ui::TComponent(owner) {}

TQVCounter::~TQVCounter()
{
    SweepLocks();
    if (active_)
        Close();
}

std::string TQVCounter::CounterFileNameFor(const std::string& exePath)
{
    const auto slash = exePath.find_last_of("\\/:");
    const std::string name = slash == std::string::npos ? exePath : exePath.substr(slash + 1);
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c); });
    const auto ext = upper.find(".EXE");
    if (ext == std::string::npos)
        return "QCV";
    return name.substr(0, ext + 1) + "QCV";
}

void TQVCounter::SetActive(bool value)
{
    if (!value && active_)
        Close();
    else if (value && !active_)
        Open();
}

void TQVCounter::SetCounterFileName(const std::string& value)
{
    if (active_)
        Close();
    fileName_ = value;
    if (!fileName_.empty() && fileName_.find('.') == std::string::npos)
        fileName_ += ".QCV";
}

void TQVCounter::SetGroupName(const std::string& value)
{
    groupName_ = value.empty() ? "Default" : value;
}

bool TQVCounter::Open()
{
    if (active_)
        return true;
    GroupsLoaded = false;
    if (fileName_.empty())
        fileName_ = CounterFileNameFor(ui::TApplication::ExeName());

    DWORD disposition = OPEN_EXISTING;
    if (CreateCounterFile == CREATE_Missing)
        disposition = OPEN_ALWAYS;
    else if (CreateCounterFile == CREATE_Always)
        disposition = CREATE_ALWAYS;

    FileHandle.Reset(CreateFileA(fileName_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, disposition,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH | FILE_FLAG_RANDOM_ACCESS, nullptr));
    std::uint64_t length = 0;
    if (!FileHandle || !FileLength(length)) {
        FileHandle.Reset();
        lastError_ = ERR_OpeningFile;
        return false;
    }
    NewFile = length == 0;
    active_ = true;
    return LoadGroups();
}

void TQVCounter::Close()
{
    active_ = false;
    GroupsLoaded = false;
    NewFile = false;
    // Closing the handle drops every byte-range lock taken through it.
    FileHandle.Reset();
    lastError_ = ERR_None;
    Groups.clear();
    Locks.clear();
}

bool TQVCounter::LoadGroups()
{
    GroupsLoaded = false;
    Groups.clear();
    std::uint64_t length = 0;
    if (!OpenFileLength(length))
        return false;
    // Another process that opened the same empty file may have written the first group in
    // the meantime; its group serves as well as ours would.
    if (length == 0 && !CreateNewGroup(nullptr) && lastError_ != ERR_GroupExists)
        return false;

    if (!GetLock(0, HeaderSize)) {
        lastError_ = ERR_Locking;
        return false;
    }
    LockHold header(*this, 0);
    unsigned char countBytes[4] = {};
    std::uint32_t got = 0;
    const bool countRead = ReadAt(0, countBytes, sizeof countBytes, got);
    // Creators append under the header lock, so length and count agree while it is held.
    const bool lengthRead = FileLength(length);
    header.Release();
    const auto count = static_cast<std::int32_t>(DecodeU32(countBytes));
    if (!countRead || !lengthRead || count < 1) {
        lastError_ = ERR_OpeningFile;
        return false;
    }
    // A damaged file whose count promises more names than it holds is refused as a whole:
    // guessing at its records could hand out a counter twice or append over a record.
    const std::uint64_t needed = RecordStart(0) + std::uint64_t(RecordSize) * std::uint64_t(count);
    if (needed > MaxOffset || needed - 4 > length) {
        lastError_ = ERR_OpeningFile;
        return false;
    }

    std::vector<GroupStruct> groups(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::uint32_t p = RecordStart(i);
        if (!GetLock(p, NameSize)) {
            lastError_ = ERR_Locking;
            return false;
        }
        char name[NameSize] = {};
        const bool ok = ReadAt(p, name, NameSize, got);
        ClearLock(p);
        if (!ok) {
            lastError_ = ERR_OpeningFile;
            return false;
        }
        groups[i].Name.assign(name, strnlen(name, NameSize));
        groups[i].Offset = p + NameSize;
    }
    Groups = std::move(groups);
    GroupsLoaded = true;
    lastError_ = ERR_None;
    return true;
}

int TQVCounter::FindGroup(const std::string& name) const
{
    for (std::size_t i = 0; i < Groups.size(); ++i)
        if (Groups[i].Name == name)
            return static_cast<int>(i);
    return -1;
}

int TQVCounter::GetGroupIndex(const std::string& groupName, bool LookupOnly)
{
    lastError_ = ERR_OpeningFile;
    if (!active_)
        return -1;
    if (!GroupsLoaded && !LoadGroups())
        return -1;
    lastError_ = ERR_GroupMissing;
    int index = FindGroup(groupName);
    if (LookupOnly)
        return index;
    if (index >= 0) {
        lastError_ = ERR_None;
        return index;
    }
    if (CreateGroup != CREATE_Never)
        CreateNewGroup(groupName.c_str());
    // Reloaded in every case: a group appended since the table was read, by another process
    // or by a direct CreateNewGroup, is in the file even when this call may not create one.
    if (!LoadGroups())
        return -1;
    index = FindGroup(groupName);
    lastError_ = index >= 0 ? ERR_None : ERR_GroupMissing;
    return index;
}

bool TQVCounter::CreateNewGroup(const char* groupName)
{
    std::uint64_t length = 0;
    if (!OpenFileLength(length))
        return false;
    const std::string name = groupName ? std::string(groupName) : groupName_;
    // A longer name could be stored only cut short, and would then never match its record:
    // every later lookup would append the group once more.
    if ((length == 0 && CreateGroup == CREATE_Never) || (!NewFile && CreateGroup == CREATE_OnNewFile) ||
        name.size() > NameSize) {
        lastError_ = ERR_GroupMissing;
        return false;
    }
    if (!GetLock(0, HeaderSize)) {
        lastError_ = ERR_Locking;
        return false;
    }
    LockHold header(*this, 0);
    if (!CreateNewGroupLocked(name))
        return false;
    header.Release();
    if (OnAfterCreateGroup)
        OnAfterCreateGroup(this, name.c_str(), lastCounter_);
    lastError_ = ERR_None;
    return true;
}

// The body of CreateNewGroup, run while the header is held.
bool TQVCounter::CreateNewGroupLocked(const std::string& name)
{
    std::uint64_t length = 0;
    if (!OpenFileLength(length))
        return false;
    if (length != 0) {
        // Appending needs the true record count: a table that cannot be read would put the new
        // record over an existing one.
        if (!LoadGroups())
            return false;
        if (GetGroupIndex(name, true) >= 0) {
            lastError_ = ERR_GroupExists;
            return false;
        }
    } else {
        Groups.clear();
    }
    const std::uint64_t count = Groups.size();
    if (RecordStart(0) + RecordSize * (count + 1) > MaxOffset) {
        lastError_ = ERR_GroupMissing;
        return false;
    }
    const std::uint32_t r = RecordStart(count);
    if (!GetLock(r, RecordSize)) {
        lastError_ = ERR_Locking;
        return false;
    }
    LockHold record(*this, r);

    lastCounter_ = 0;
    unsigned char field[RecordSize] = {};
    std::memcpy(field, name.data(), name.size());
    if (OnBeforeCreateGroup)
        OnBeforeCreateGroup(this, name.c_str(), lastCounter_);
    if (OnSQLCreateGroup)
        OnSQLCreateGroup(this, SQL.c_str(), name.c_str(), lastCounter_);
    if (OnAfterSQLCreateGroup)
        OnAfterSQLCreateGroup(this, SQL.c_str(), name.c_str(), lastCounter_);
    EncodeU32(lastCounter_, field + NameSize);

    // The record goes to disk before the count that makes it part of the file, so a creation
    // that fails or is cut short leaves the file as it was (bytes past the last record are not
    // a record and the next creation writes over them).
    unsigned char countBytes[4];
    EncodeU32(static_cast<std::uint32_t>(count + 1), countBytes);
    if (!WriteAt(r, field, RecordSize) || !FlushFileBuffers(FileHandle.Get()) ||
        !WriteAt(0, countBytes, sizeof countBytes) || !FlushFileBuffers(FileHandle.Get())) {
        lastError_ = ERR_GroupMissing;
        return false;
    }
    return true;
}

std::uint32_t TQVCounter::GetNextCounter(const char* groupName)
{
    if (!active_) {
        lastError_ = ERR_NotOpen;
        return 0;
    }
    if (!GroupsLoaded && !LoadGroups()) {
        lastError_ = ERR_OpeningFile;
        return 0;
    }
    const std::string name = groupName ? std::string(groupName) : groupName_;
    const int index = GetGroupIndex(name, false);
    if (index < 0) {
        lastError_ = ERR_GroupMissing;
        return 0xFFFFFFFFu;
    }
    const std::uint32_t offset = Groups[static_cast<std::size_t>(index)].Offset;
    if (!GetLock(offset, 4)) {
        lastError_ = ERR_Locking;
        return 0;
    }
    LockHold hold(*this, offset);
    FlushFileBuffers(FileHandle.Get());
    // Bytes missing at the end of the file read as zeros.
    unsigned char bytes[4] = {};
    std::uint32_t got = 0;
    if (!ReadAt(offset, bytes, sizeof bytes, got)) {
        lastError_ = ERR_GetCounter;
        return 0;
    }
    const std::uint32_t next = DecodeU32(bytes) + 1;
    EncodeU32(next, bytes);
    // A value that did not reach the file would be handed out again: it is not handed out, and
    // LastCounter keeps the last value that was.
    if (!WriteAt(offset, bytes, sizeof bytes) || !FlushFileBuffers(FileHandle.Get())) {
        lastError_ = ERR_GetCounter;
        return 0;
    }
    lastCounter_ = next;
    hold.Release();
    if (OnNextCounter)
        OnNextCounter(this, name.c_str(), lastCounter_);
    lastError_ = ERR_None;
    return lastCounter_;
}

bool TQVCounter::ReturnCounter(std::uint32_t /*Counter*/, const char* /*groupName*/)
{
    // Counters are never taken back; the call only confirms that the file is usable.
    if (!active_) {
        lastError_ = ERR_NotOpen;
        return false;
    }
    return GroupsLoaded || LoadGroups();
}

bool TQVCounter::OpenFileLength(std::uint64_t& length)
{
    if (!active_) {
        lastError_ = ERR_NotOpen;
        return false;
    }
    if (!FileLength(length)) {
        lastError_ = ERR_OpeningFile;
        return false;
    }
    return true;
}

bool TQVCounter::FileLength(std::uint64_t& length) const
{
    LARGE_INTEGER size;
    if (!FileHandle || !GetFileSizeEx(FileHandle.Get(), &size) || size.QuadPart < 0)
        return false;
    length = static_cast<std::uint64_t>(size.QuadPart);
    return true;
}

bool TQVCounter::ReadAt(std::uint32_t offset, void* buffer, std::uint32_t size, std::uint32_t& got) const
{
    OVERLAPPED at = {};
    at.Offset = offset;
    DWORD n = 0;
    got = 0;
    if (!ReadFile(FileHandle.Get(), buffer, size, &n, &at)) {
        // A positioned read that starts at or past the end reports end of file: nothing read.
        if (GetLastError() != ERROR_HANDLE_EOF)
            return false;
        n = 0;
    }
    got = n;
    return true;
}

bool TQVCounter::WriteAt(std::uint32_t offset, const void* buffer, std::uint32_t size)
{
    OVERLAPPED at = {};
    at.Offset = offset;
    DWORD n = 0;
    return WriteFile(FileHandle.Get(), buffer, size, &n, &at) && n == size;
}
