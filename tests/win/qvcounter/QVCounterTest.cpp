// The counter file: properties, the stored format, group creation rules, events and damaged files.
#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"

using namespace qvtest;

namespace {

// Each test gets its own empty directory, so no counter file carries over from one test to the
// next. dir must stay declared before path, because path's initializer calls dir.File. Counters
// made in a test body are destroyed before dir, which matters because leftover open handles would
// stop the directory from being removed.
class QVCounterFile : public testing::Test {
protected:
    TempDir dir;
    std::string path = dir.File("counter.QCV");

    // Returns a component that is named but still closed, so a test can change properties or
    // attach events before Open. CreateCounterFile keeps its CREATE_Missing default, so Open may
    // create the file whatever createGroup says.
    std::unique_ptr<ProbedCounter> Counter(QVCounterCreateState createGroup = CREATE_OnNewFile)
    {
        auto c = std::make_unique<ProbedCounter>();
        c->SetCounterFileName(path);
        c->CreateGroup = createGroup;
        return c;
    }
};

} // namespace

TEST(QVCounterProperties, NewComponentHasItsDefaultsAndOpensNothing)
{
    // Size and numeric values are pinned at compile time, so reordering either enum breaks the
    // build here rather than changing a value unnoticed.
    static_assert(sizeof(QVCounterCreateState) == 1 && sizeof(QVCounterErrorState) == 1);
    static_assert(CREATE_Never == 0 && CREATE_Missing == 1 && CREATE_Always == 2 && CREATE_OnNewFile == 3);
    static_assert(ERR_None == 0 && ERR_NotOpen == 1 && ERR_GroupMissing == 2 && ERR_OpeningFile == 3 &&
                  ERR_GetCounter == 4 && ERR_ReturnCounter == 5 && ERR_Locking == 6 && ERR_GroupExists == 7);
    ProbedCounter c;
    EXPECT_FALSE(c.Active());
    EXPECT_EQ(c.CreateCounterFile, CREATE_Missing);
    EXPECT_EQ(c.CreateGroup, CREATE_OnNewFile);
    EXPECT_EQ(c.FileName(), "");
    EXPECT_EQ(c.GroupName(), "Default");
    EXPECT_EQ(c.LastError(), ERR_None);
    // LastCounter reads 1 before anything was handed out, so it can't tell a caller whether a
    // counter has been issued.
    EXPECT_EQ(c.LastCounter(), 1u);
    EXPECT_EQ(c.TimeOut, 0u);
    EXPECT_EQ(c.SQL, "");
    EXPECT_FALSE(c.GroupsLoaded);
    EXPECT_FALSE(c.NewFile);
    EXPECT_FALSE(c.UseReturns);
    EXPECT_TRUE(c.Groups.empty());
    EXPECT_TRUE(c.Locks.empty());
    c.SetUseReturns(true);
    EXPECT_TRUE(c.UseReturns);
}

// The dot test covers the whole path, not just the last part: the dot in "C:\data.d\counter" is
// enough to keep QCV from being added. An empty name stays empty, which is what makes Open fall
// back to the executable's name.
TEST(QVCounterProperties, FileNameGetsQcvOnlyWithoutAnyDotAndEmptyGroupIsDefault)
{
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"counter", "counter.QCV"},
        {"C:\\data\\counter", "C:\\data\\counter.QCV"},
        {"C:\\data.d\\counter", "C:\\data.d\\counter"},
        {"counter.dat", "counter.dat"},
        {"", ""},
    };
    TQVCounter c;
    for (const auto& k : cases) {
        c.SetCounterFileName(k.given);
        EXPECT_EQ(c.FileName(), k.stored) << k.given;
    }
    c.SetGroupName("Orders");
    EXPECT_EQ(c.GroupName(), "Orders");
    c.SetGroupName("");
    EXPECT_EQ(c.GroupName(), "Default");
}

// The table fixes the odd cases. Directories are dropped for both kinds of slash, ".exe" matches
// in any case, "a.exe.exe" loses both endings, and a name without ".exe" such as "tool.com" yields
// a bare "QCV" with no stem or dot.
TEST(QVCounterProperties, FileNameDerivedFromTheExecutable)
{
    const struct {
        const char* exe;
        const char* counter;
    } cases[] = {
        {"C:\\tools\\TOOL.EXE", "TOOL.QCV"}, {"tool.exe", "tool.QCV"},     {"C:\\x.exe\\Run.Exe", "Run.QCV"},
        {"a.exe.exe", "a.QCV"},              {"C:\\bin\\tool.com", "QCV"}, {"/usr/bin/prog.exe", "prog.QCV"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(TQVCounter::CounterFileNameFor(k.exe), k.counter) << k.exe;

    // With no FileName, Open uses the executable's counter file in the current directory.
    TempDir dir;
    // The current directory belongs to the whole process, so it is saved here and restored at the
    // end. Until it is restored, Windows would refuse to remove dir.
    char previous[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.Path().c_str()));
    {
        TQVCounter c;
        EXPECT_TRUE(c.Open());
        // This expects the test program to be built as qvcounter_test.exe; renaming the target
        // breaks the test.
        EXPECT_EQ(c.FileName(), "qvcounter_test.QCV");
    }
    // 48 bytes are a 4-byte group count plus one record of a 40-byte name and a 4-byte counter.
    EXPECT_EQ(ReadAll(dir.File("qvcounter_test.QCV")).size(), 48u);
    SetCurrentDirectoryA(previous);
}

TEST_F(QVCounterFile, FreshFileHoldsOneDefaultGroupAndIs48BytesAfterTheFirstCounter)
{
    auto c = Counter();
    ASSERT_TRUE(c->Open());
    EXPECT_TRUE(c->Active());
    EXPECT_TRUE(c->NewFile);
    ASSERT_EQ(c->Groups.size(), 1u);
    EXPECT_EQ(c->Groups[0].Name, "Default");
    // Offset locates the group's counter, not its record: the count takes 4 bytes and the name 40,
    // so the first counter is at 44 and the next would be at 88.
    EXPECT_EQ(c->Groups[0].Offset, 44u);
    // Open alone already writes the Default record, with counter 0. GetNextCounter adds one and
    // returns the stored result, so the first value handed out is 1.
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 0}}));

    EXPECT_EQ(c->GetNextCounter(), 1u);
    EXPECT_EQ(c->LastError(), ERR_None);
    EXPECT_EQ(c->LastCounter(), 1u);
    const Bytes file = ReadAll(path);
    EXPECT_EQ(file.size(), 48u);
    EXPECT_EQ(file, CounterFile({{"Default", 1}}));
    EXPECT_EQ(c->GetNextCounter("Default"), 2u);

    // Closing drops the group table, and reopening reads it from the file again. That is why
    // counting resumes at 3, and why NewFile is now false: the file was no longer empty when
    // opened.
    c->SetActive(false);
    EXPECT_FALSE(c->Active());
    EXPECT_EQ(c->LastError(), ERR_None);
    EXPECT_TRUE(c->Groups.empty());
    c->SetActive(true);
    EXPECT_TRUE(c->Active());
    EXPECT_FALSE(c->NewFile);
    EXPECT_EQ(c->GetNextCounter(), 3u);
    // A new file name closes the file and leaves it closed.
    c->SetCounterFileName(dir.File("other"));
    EXPECT_FALSE(c->Active());
    EXPECT_FALSE(FileExists(dir.File("other.QCV")));
}

// Three components with different CreateGroup values share one file, each with its own handle and
// group table. This checks both who may add a group and whether the others notice it.
TEST_F(QVCounterFile, UnknownGroupIsCreatedOnlyWhereCreateGroupAllowsIt)
{
    WriteAll(path, CounterFile({{"Default", 5}}));
    const Bytes before = ReadAll(path);

    auto onNewFile = Counter(CREATE_OnNewFile);
    // Failure has two return values: 0 when the component is not open, 0xFFFFFFFF when the group
    // is missing and may not be created.
    EXPECT_EQ(onNewFile->GetNextCounter("Other"), 0u) << "not open yet";
    EXPECT_EQ(onNewFile->LastError(), ERR_NotOpen);
    ASSERT_TRUE(onNewFile->Open());
    EXPECT_EQ(onNewFile->GetNextCounter("Other"), 0xFFFFFFFFu);
    EXPECT_EQ(onNewFile->LastError(), ERR_GroupMissing);
    // Calling CreateNewGroup directly does not get round CREATE_OnNewFile: the file already held a
    // record when this component opened it.
    EXPECT_FALSE(onNewFile->CreateNewGroup("Other"));
    EXPECT_EQ(onNewFile->LastError(), ERR_GroupMissing);
    EXPECT_EQ(ReadAll(path), before);

    auto never = Counter(CREATE_Never);
    ASSERT_TRUE(never->Open());
    EXPECT_EQ(never->GetNextCounter("Other"), 0xFFFFFFFFu);
    EXPECT_EQ(never->LastError(), ERR_GroupMissing);
    EXPECT_EQ(ReadAll(path), before);

    auto missing = Counter(CREATE_Missing);
    ASSERT_TRUE(missing->Open());
    // The new group is stored with counter 0 and then incremented in the same call, hence 1.
    EXPECT_EQ(missing->GetNextCounter("Other"), 1u);
    EXPECT_EQ(missing->LastError(), ERR_None);
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 5}, {"Other", 1}}));

    // A direct creation on a non-empty file is allowed even with CREATE_Never, and the group
    // is found at once although this component loaded its table before.
    EXPECT_TRUE(never->CreateNewGroup("Third"));
    EXPECT_EQ(never->GetNextCounter("Third"), 1u);
    // The OnNewFile component finds the groups the others added since it opened.
    EXPECT_EQ(onNewFile->GetNextCounter("Other"), 2u);
    // Indexes follow record order from 0, so the third record is 2. Passing false would permit
    // creation, but the group is found first.
    EXPECT_EQ(onNewFile->GetGroupIndex("Third", false), 2);
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 5}, {"Other", 2}, {"Third", 1}}));
}

TEST_F(QVCounterFile, OnNewFileCreatesGroupsOnlyInTheFileThisOpenFoundEmpty)
{
    auto c = Counter(CREATE_OnNewFile);
    ASSERT_TRUE(c->Open());
    // The permission comes from the file having been empty at Open, so it still holds after
    // Default has been written and the file is no longer empty.
    EXPECT_EQ(c->GetNextCounter("Second"), 1u);
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 0}, {"Second", 1}}));

    // CREATE_Never gives an empty file no first group.
    WriteAll(dir.File("empty.QCV"), {});
    TQVCounter never;
    never.SetCounterFileName(dir.File("empty.QCV"));
    never.CreateGroup = CREATE_Never;
    // Open reports failure here, yet the component stays active: the file itself opened and only
    // the group is missing. A caller can't take a false result to mean that the file is closed.
    EXPECT_FALSE(never.Open());
    EXPECT_TRUE(never.Active());
    EXPECT_EQ(never.LastError(), ERR_GroupMissing);
    EXPECT_TRUE(ReadAll(dir.File("empty.QCV")).empty());
}

TEST_F(QVCounterFile, CreateAlwaysEmptiesTheFileAtEveryOpen)
{
    WriteAll(path, CounterFile({{"Default", 5}, {"Other", 7}}));
    auto c = Counter();
    c->CreateCounterFile = CREATE_Always;
    // The second round finds counter 1 on disk, so a file that was kept would give 2. Getting 1
    // again shows that every Open empties it, not just the first.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(c->Open());
        EXPECT_TRUE(c->NewFile);
        EXPECT_EQ(c->GetNextCounter(), 1u);
        EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 1}}));
        c->Close();
    }
}

TEST_F(QVCounterFile, MissingOrUnopenableFileFailsWithOpeningFile)
{
    const std::string missing = dir.File("missing.QCV");
    // CREATE_OnNewFile is a rule for groups; as CreateCounterFile it creates no file and behaves
    // like CREATE_Never.
    for (QVCounterCreateState mode : {CREATE_Never, CREATE_OnNewFile}) {
        TQVCounter c;
        c.SetCounterFileName(missing);
        c.CreateCounterFile = mode;
        EXPECT_FALSE(c.Open());
        EXPECT_FALSE(c.Active());
        EXPECT_EQ(c.LastError(), ERR_OpeningFile);
        EXPECT_EQ(c.GetNextCounter(), 0u);
        // The later call replaces the error, so ERR_OpeningFile has to be read before anything
        // else is called.
        EXPECT_EQ(c.LastError(), ERR_NotOpen);
        EXPECT_FALSE(FileExists(missing));
    }

    // A path through a missing directory, and a file another handle holds without sharing.
    WriteAll(path, CounterFile({{"Default", 0}}));
    // Share mode 0 makes every other open of this file fail while the handle lives. It has to be
    // closed before the fixture can delete the file.
    HANDLE exclusive = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    for (const std::string& name : {dir.File("none\\counter.QCV"), path}) {
        TQVCounter c;
        c.SetCounterFileName(name);
        EXPECT_FALSE(c.Open()) << name;
        EXPECT_FALSE(c.Active());
        EXPECT_EQ(c.LastError(), ERR_OpeningFile);
    }
    CloseHandle(exclusive);
}

// Handlers append to calls, and the whole list is compared at the end, so a missing, repeated or
// reordered event fails the test.
TEST_F(QVCounterFile, CreationEventsRunInOrderAndChooseTheStartingCounter)
{
    auto c = Counter(CREATE_Missing);
    c->SQL = "select max(id) from orders";
    std::vector<std::string> calls;
    // Adds up Count rather than counting entries, since an entry whose Count is 0 holds no lock.
    auto locksHeld = [&] {
        int held = 0;
        for (const auto& l : c->Locks)
            held += l.Count;
        return held;
    };
    c->OnBeforeCreateGroup = [&](TQVCounter* sender, const char* group, std::uint32_t& counter) {
        EXPECT_EQ(sender, c.get());
        calls.push_back("before " + std::string(group) + " " + std::to_string(counter) + " held " +
                        std::to_string(locksHeld()));
        // The counter arrives by reference, so this assignment replaces the proposed 0. The later
        // events then see 1000, and 1000 is what the new record stores.
        counter = 1000;
    };
    c->OnSQLCreateGroup = [&](TQVCounter*, const char* sql, const char* group, std::uint32_t& counter) {
        calls.push_back("sql " + std::string(sql) + " " + group + " " + std::to_string(counter));
    };
    c->OnAfterSQLCreateGroup = [&](TQVCounter*, const char* sql, const char* group, std::uint32_t& counter) {
        calls.push_back("aftersql " + std::string(sql) + " " + group + " " + std::to_string(counter));
    };
    c->OnAfterCreateGroup = [&](TQVCounter*, const char* group, std::uint32_t counter) {
        calls.push_back("after " + std::string(group) + " " + std::to_string(counter) + " held " +
                        std::to_string(locksHeld()));
    };
    c->OnNextCounter = [&](TQVCounter*, const char* group, std::uint32_t counter) {
        calls.push_back("next " + std::string(group) + " " + std::to_string(counter) + " held " +
                        std::to_string(locksHeld()));
    };
    ASSERT_TRUE(c->Open());
    // Creation sets LastCounter to the starting value although nobody was handed 1000; the first
    // counter issued is 1001.
    EXPECT_EQ(c->LastCounter(), 1000u);
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 1000}}));
    EXPECT_EQ(c->GetNextCounter(), 1001u);
    // The held numbers show that OnBeforeCreateGroup runs inside the locks, while
    // OnAfterCreateGroup and OnNextCounter run after they are released. A slow handler for the
    // first therefore keeps other users of the file waiting.
    const std::vector<std::string> expected = {
        "before Default 0 held 2", // the header and the new record
        "sql select max(id) from orders Default 1000",
        "aftersql select max(id) from orders Default 1000",
        "after Default 1000 held 0",
        "next Default 1001 held 0",
    };
    EXPECT_EQ(calls, expected);
}

TEST_F(QVCounterFile, ExistingGroupIsRefusedAndTheFileStaysAsItWas)
{
    WriteAll(path, CounterFile({{"Default", 3}, {"Other", 9}}));
    const Bytes before = ReadAll(path);
    auto c = Counter(CREATE_Missing);
    bool raised = false;
    c->OnBeforeCreateGroup = [&](TQVCounter*, const char*, std::uint32_t&) { raised = true; };
    ASSERT_TRUE(c->Open());
    EXPECT_FALSE(c->CreateNewGroup("Other"));
    EXPECT_EQ(c->LastError(), ERR_GroupExists);
    EXPECT_FALSE(c->CreateNewGroup(nullptr)) << "the GroupName property, Default";
    EXPECT_EQ(c->LastError(), ERR_GroupExists);
    // The check for an existing name comes before OnBeforeCreateGroup, so a refused creation never
    // triggers a handler's side effects.
    EXPECT_FALSE(raised);
    EXPECT_EQ(ReadAll(path), before);
    // The refusal path must give back its locks too, or other processes would be shut out of those
    // ranges.
    for (const auto& l : c->Locks)
        EXPECT_EQ(l.Count, 0);
}

TEST_F(QVCounterFile, GroupNamesUpTo40CharactersAreStoredLongerOnesRefused)
{
    const std::string forty(40, 'N');
    const std::string fortyOne(41, 'N');
    WriteAll(path, CounterFile({{"Default", 0}}));
    auto c = Counter(CREATE_Missing);
    ASSERT_TRUE(c->Open());
    EXPECT_EQ(c->GetNextCounter(forty.c_str()), 1u);
    // The second call must find the group that the first one created. With no terminating zero in
    // the field, the comparison has to stop at 40 characters instead of running on into the
    // counter bytes.
    EXPECT_EQ(c->GetNextCounter(forty.c_str()), 2u);
    const Bytes stored = ReadAll(path);
    EXPECT_EQ(stored, CounterFile({{"Default", 0}, {forty, 2}})) << "40 characters fill the field, no zero";

    // The long name starts with the same 40 characters, so cutting it down would match the
    // existing group and return 3. It is refused as missing instead, even under CREATE_Missing.
    EXPECT_EQ(c->GetNextCounter(fortyOne.c_str()), 0xFFFFFFFFu);
    EXPECT_EQ(c->LastError(), ERR_GroupMissing);
    EXPECT_FALSE(c->CreateNewGroup(fortyOne.c_str()));
    EXPECT_EQ(c->LastError(), ERR_GroupMissing);
    EXPECT_EQ(ReadAll(path), stored);
}

// Counting is modulo 2^32: 0xFFFFFFFE is followed by 0xFFFFFFFF, 0 and 1. The first two of these
// equal the failure results, so a caller must look at LastError to tell a counter from an error.
TEST_F(QVCounterFile, CounterWrapsFrom0xFFFFFFFFTo0)
{
    WriteAll(path, CounterFile({{"Default", 0xFFFFFFFEu}}));
    auto c = Counter();
    ASSERT_TRUE(c->Open());
    EXPECT_EQ(c->GetNextCounter(), 0xFFFFFFFFu);
    EXPECT_EQ(c->LastError(), ERR_None) << "a real counter, not the missing-group result";
    EXPECT_EQ(c->GetNextCounter(), 0u);
    EXPECT_EQ(c->LastError(), ERR_None);
    EXPECT_EQ(c->GetNextCounter(), 1u);
}

TEST_F(QVCounterFile, LookupsAndReturnsReportWithoutTouchingTheFile)
{
    WriteAll(path, CounterFile({{"Default", 4}, {"Other", 8}}));
    const Bytes before = ReadAll(path);
    auto c = Counter(CREATE_Missing);

    // On a closed component this lookup reports ERR_OpeningFile, whereas the calls below report
    // ERR_NotOpen.
    EXPECT_EQ(c->GetGroupIndex("Other", false), -1);
    EXPECT_EQ(c->LastError(), ERR_OpeningFile) << "inactive";
    EXPECT_FALSE(c->LoadGroups());
    EXPECT_EQ(c->LastError(), ERR_NotOpen);
    EXPECT_FALSE(c->ReturnCounter(1));
    EXPECT_EQ(c->LastError(), ERR_NotOpen);
    EXPECT_FALSE(c->CreateNewGroup("New"));
    EXPECT_EQ(c->LastError(), ERR_NotOpen);

    ASSERT_TRUE(c->Open());
    EXPECT_EQ(c->GetGroupIndex("Other", true), 1);
    EXPECT_EQ(c->LastError(), ERR_GroupMissing) << "a lookup-only search leaves this either way";
    EXPECT_EQ(c->GetGroupIndex("Nowhere", true), -1);
    EXPECT_EQ(c->GetGroupIndex("other", false), 2) << "names are case-sensitive: a new group";
    EXPECT_EQ(c->LastError(), ERR_None);
    const Bytes withThird = ReadAll(path);
    // Exactly one record of 40 + 4 bytes was added.
    EXPECT_EQ(withThird.size(), before.size() + 44);

    c->CreateGroup = CREATE_Never;
    // This failing call plants ERR_GroupMissing so that the next check can show ReturnCounter
    // leaves LastError alone. ReturnCounter answers true, but 12345 is not stored anywhere in the
    // file.
    EXPECT_EQ(c->GetNextCounter("Nowhere"), 0xFFFFFFFFu);
    EXPECT_TRUE(c->ReturnCounter(12345, "Other"));
    EXPECT_EQ(c->LastError(), ERR_GroupMissing) << "left as it was";
    EXPECT_EQ(ReadAll(path), withThird);
}

// Each case breaks the count or its agreement with the file size. CREATE_Missing is used so that
// refusals come from the damage and not from the creation rule.
TEST_F(QVCounterFile, DamagedFilesAreRefusedWithoutChangeOrCrash)
{
    Bytes zeroCount = CounterFile({{"Default", 3}});
    zeroCount[0] = 0;
    Bytes negative = CounterFile({{"Default", 3}});
    // The count is little-endian, so byte 3 is its top byte: 1 becomes 0x80000001, which is
    // negative when read as signed.
    negative[3] = 0x80;
    Bytes truncated = CounterFile({{"A", 1}, {"B", 2}, {"C", 3}});
    truncated.resize(4 + 44 + 20); // count 3, one record and a half name
    Bytes huge = CounterFile({{"Default", 3}});
    // The bytes FF FF FF 7F give 0x7FFFFFFF. Multiplied by 44 this no longer fits in 32 bits, so a
    // size check done in 32-bit arithmetic would wrap.
    huge[0] = huge[1] = huge[2] = 0xFF;
    huge[3] = 0x7F;
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"count 0", zeroCount},       {"negative count", negative}, {"two bytes", {1, 0}},
        {"count 3, 1.5 records", truncated}, {"count 0x7FFFFFFF", huge},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        WriteAll(path, k.bytes);
        auto c = Counter(CREATE_Missing);
        EXPECT_FALSE(c->Open());
        // Unlike a file that can't be opened, a damaged one leaves the component active. Later
        // calls then report ERR_OpeningFile again instead of ERR_NotOpen.
        EXPECT_TRUE(c->Active());
        EXPECT_EQ(c->LastError(), ERR_OpeningFile);
        EXPECT_EQ(c->GetNextCounter(), 0u);
        EXPECT_EQ(c->LastError(), ERR_OpeningFile);
        EXPECT_FALSE(c->CreateNewGroup("New"));
        EXPECT_EQ(c->LastError(), ERR_OpeningFile);
        EXPECT_FALSE(c->ReturnCounter(1));
        EXPECT_EQ(ReadAll(path), k.bytes);
        for (const auto& l : c->Locks)
            EXPECT_EQ(l.Count, 0);
    }
}

TEST_F(QVCounterFile, ShortLastCounterAndBytesPastTheLastRecordAreTolerated)
{
    // The last counter cut to two bytes: the missing bytes read as zero.
    Bytes cut = CounterFile({{"Default", 0x0105}});
    // 0x0105 is stored as 05 01 00 00, so the cut removes two zero bytes and the value survives.
    // The next write puts the file back to 48 bytes.
    cut.resize(cut.size() - 2);
    WriteAll(path, cut);
    {
        // The inner scope closes this component before WriteAll runs again, because WriteAll opens
        // the file without sharing.
        auto c = Counter();
        ASSERT_TRUE(c->Open());
        EXPECT_EQ(c->GetNextCounter(), 0x0106u);
        EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 0x0106}}));
    }
    // A record past the count (a creation that never finished) is not a group; the next
    // creation takes its place.
    Bytes abandoned = CounterFile({{"Default", 7}, {"Ghost", 99}});
    // Lowering the count from 2 to 1 leaves Ghost's bytes in place at offset 48 but outside the
    // table. Next is later written over them and starts from 0, not from 99.
    abandoned[0] = 1;
    WriteAll(path, abandoned);
    auto c = Counter(CREATE_Missing);
    ASSERT_TRUE(c->Open());
    EXPECT_EQ(c->GetGroupIndex("Ghost", true), -1);
    EXPECT_EQ(c->GetNextCounter("Next"), 1u);
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 7}, {"Next", 1}}));
}

TEST_F(QVCounterFile, FailedWritesHandNothingOutAndAddNoGroup)
{
    WriteAll(path, CounterFile({{"Default", 10}}));
    const Bytes before = ReadAll(path);
    auto c = Counter(CREATE_Missing);
    bool created = false;
    c->OnAfterCreateGroup = [&](TQVCounter*, const char*, std::uint32_t) { created = true; };
    ASSERT_TRUE(c->Open());

    for (int failing : {1, 2}) { // the new record, then the count that makes it part of the file
        SCOPED_TRACE(failing);
        // Writes keeps counting across calls, so it is reset to make FailingWrite relative to the
        // next call. A failing WriteAt returns false without writing anything.
        c->Writes = 0;
        c->FailingWrite = failing;
        EXPECT_FALSE(c->CreateNewGroup("New"));
        EXPECT_EQ(c->LastError(), ERR_GroupMissing);
        EXPECT_FALSE(created);
        const Bytes after = ReadAll(path);
        // When the second write fails, the new record is already on disk behind the old ones. The
        // file may thus be longer, and only its first 48 bytes are compared.
        EXPECT_EQ(Bytes(after.begin(), after.begin() + 48), before) << "count and records as they were";
        EXPECT_EQ(c->GetGroupIndex("New", true), -1);
    }

    c->Writes = 0;
    c->FailingWrite = 1;
    // Advancing a counter takes a write as well; if that fails, the result is 0 with
    // ERR_GetCounter.
    EXPECT_EQ(c->GetNextCounter(), 0u);
    EXPECT_EQ(c->LastError(), ERR_GetCounter);
    const Bytes afterCounter = ReadAll(path);
    EXPECT_EQ(Bytes(afterCounter.begin(), afterCounter.begin() + 48), before);
    // Writes is incremented before the comparison, so it is at least 1 and 0 matches no write.
    c->FailingWrite = 0;
    EXPECT_EQ(c->GetNextCounter(), 11u) << "the value that was not stored is handed out now, once";
    EXPECT_EQ(c->GetNextCounter("New"), 1u);
    EXPECT_EQ(ReadAll(path), CounterFile({{"Default", 11}, {"New", 1}}));
    for (const auto& l : c->Locks)
        EXPECT_EQ(l.Count, 0);
}

TEST_F(QVCounterFile, LastCounterKeepsTheLastValueHandedOutWhenAWriteFails)
{
    WriteAll(path, CounterFile({{"Default", 10}}));
    auto c = Counter(CREATE_Missing);
    ASSERT_TRUE(c->Open());
    // Moves LastCounter to 11, so the check after the failure can't pass on the initial 1.
    ASSERT_EQ(c->GetNextCounter(), 11u);
    c->Writes = 0;
    c->FailingWrite = 1;
    EXPECT_EQ(c->GetNextCounter(), 0u);
    EXPECT_EQ(c->LastError(), ERR_GetCounter);
    // LastCounter may change only after the new value is stored; otherwise it would show 12 here,
    // and 12 would then be issued as if for the second time.
    EXPECT_EQ(c->LastCounter(), 11u) << "12 never reached the file";
    c->FailingWrite = 0;
    EXPECT_EQ(c->GetNextCounter(), 12u);
    EXPECT_EQ(c->LastCounter(), 12u);
}

TEST(QVCounterLifetime, OwnerDestroysTheCounterAndItsFileIsReleased)
{
    TempDir dir;
    const std::string path = dir.File("owned.QCV");
    auto owner = std::make_unique<ui::TComponent>();
    // The owner deletes the component, so the test must not.
    auto* c = new TQVCounter(owner.get());
    c->SetCounterFileName(path);
    ASSERT_TRUE(c->Open());
    // Bytes 44 to 47 are the Default counter. The lock is left held on purpose, so destruction has
    // to cope with an outstanding lock.
    ASSERT_TRUE(c->GetLock(44, 4));
    owner.reset();
    // With share mode 0 this open succeeds only if no other handle to the file is left.
    HANDLE exclusive = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(exclusive, INVALID_HANDLE_VALUE) << "the counter's handle is closed";
    CloseHandle(exclusive);
}
