// The settings bag kept in the registry: read once as the main window is created, written as it
// goes, at the end of a session, and shortly after each change. Every test here and in the
// other main-window tests starts from a first run: the stored value is taken away before each
// test and the one this prefix held is put back at the end.
#include <aclapi.h>

#include <functional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "UserInput.h"
#include "components/SystemClock.h"
#include "engine/CountdownState.h"
#include "engine/StoredText.h"
#include "forms/MainDinglet.h"

namespace {

const char* const kKey = "Software\\Quorvane\\Dinglets";
const char* const kParentKey = "Software\\Quorvane";
const char* const kValue = "DynProperties";
const char* const kBackup = "DynProperties.bak";

struct StoredValue {
    bool Exists = false;
    DWORD Type = REG_NONE;
    std::vector<BYTE> Data;

    bool operator==(const StoredValue&) const = default;
};

StoredValue ReadStored(const char* name = kValue)
{
    StoredValue v;
    DWORD size = 0;
    if (RegGetValueA(HKEY_CURRENT_USER, kKey, name, RRF_RT_ANY | RRF_NOEXPAND, &v.Type, nullptr, &size) !=
        ERROR_SUCCESS)
        return v;
    v.Exists = true;
    v.Data.resize(size);
    RegGetValueA(HKEY_CURRENT_USER, kKey, name, RRF_RT_ANY | RRF_NOEXPAND, &v.Type, v.Data.data(), &size);
    v.Data.resize(size);
    return v;
}

void WriteStored(const StoredValue& v, const char* name = kValue)
{
    if (!v.Exists) {
        RegDeleteKeyValueA(HKEY_CURRENT_USER, kKey, name);
        return;
    }
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name, 0, v.Type, v.Data.data(), static_cast<DWORD>(v.Data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Removes a value when a test ends, whatever the test left there.
struct DropValue {
    const char* name;
    ~DropValue() { RegDeleteKeyValueA(HKEY_CURRENT_USER, kKey, name); }
};

StoredValue Text(const std::string& text, DWORD type = REG_SZ)
{
    StoredValue v{true, type, {}};
    v.Data.assign(text.begin(), text.end());
    v.Data.push_back(0);
    return v;
}

// The stored text, or "<none>" when there is no string value.
std::string StoredText()
{
    const StoredValue v = ReadStored();
    if (!v.Exists || v.Type != REG_SZ || v.Data.empty())
        return "<none>";
    return std::string(reinterpret_cast<const char*>(v.Data.data()));
}

// Each test starts as a first run; what the prefix held comes back when the program ends.
class FirstRunEveryTest : public testing::EmptyTestEventListener {
    void OnTestProgramStart(const testing::UnitTest&) override
    {
        saved_ = ReadStored();
        savedBackup_ = ReadStored(kBackup);
    }
    void OnTestStart(const testing::TestInfo&) override
    {
        WriteStored(StoredValue{});
        WriteStored(StoredValue{}, kBackup);
    }
    void OnTestProgramEnd(const testing::UnitTest&) override
    {
        WriteStored(saved_);
        WriteStored(savedBackup_, kBackup);
    }
    StoredValue saved_, savedBackup_;
};
[[maybe_unused]] const bool kFirstRunEveryTest = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FirstRunEveryTest);
    return true;
}();

class SettingsTest : public AppTest {
protected:
    TDinglet* Create()
    {
        main_ = app_->CreateForm<TDinglet>();
        main_->Engine.Countdown().SetClock(nullptr);   // ticks by hand, as in the other forms tests
        return main_;
    }
    TDinglet* CreateAndShow()
    {
        Create();
        main_->StartUp(true);
        Pump();
        return main_;
    }
    // Lets the delayed save happen.
    void WaitForDelayedSave() { Pump(TDinglet::PropsSaveDelayMs + 600); }
    std::vector<std::string> ListEntries() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < main_->Advanced.CheckBox.Count(); ++i)
            entries.push_back(main_->Advanced.CheckBox.Item(i) + (main_->Advanced.CheckBox.Checked(i) ? " [x]" : " [ ]"));
        return entries;
    }
    engine::OptionStates Options() const
    {
        return {main_->Options.MinimizeOnStart.Checked(), main_->Options.AlwaysShowDingletText.Checked(),
                main_->Options.ShowTextIfMuted.Checked(), main_->Options.TrueAnimatedRevolution.Checked()};
    }
    // Where nothing can be written: the delayed save after a change fails quietly, the one at
    // the end says so, and the window still goes.
    void ExpectSavesToFailAfterChanging(ui::TCheckBox& box)
    {
        UserClicks(box);
        {
            BoxAnswerer answer("Dinglet", IDOK);
            WaitForDelayedSave();
            EXPECT_EQ(answer.Count(), 0) << answer.Text();
        }
        HWND window = main_->Handle();
        {
            BoxAnswerer answer("Dinglet", IDOK);
            app_->DestroyForms();
            EXPECT_EQ(answer.Count(), 1);
            EXPECT_EQ(answer.Text(), "Property reading value error.");
        }
        EXPECT_FALSE(IsWindow(window));
    }
    // The end of one run and the start of the next, with a new application object.
    void Restart()
    {
        AppTest::TearDown();
        AppTest::SetUp();
        main_ = nullptr;
    }

    TDinglet* main_ = nullptr;
};

TEST_F(SettingsTest, MissingValueKeepsTheBuiltInSettingsAndEmptyTextEmptiesThem)
{
    // No value: the first-run bag, unchanged by the load.
    Create();
    EXPECT_EQ(main_->Engine.Settings().SavedSettings, engine::SettingsBag());
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"Basic [x]"});
    EXPECT_EQ(Options(), engine::OptionStates{});
    Restart();

    // An empty string: an empty bag, after which everything reads its default.
    WriteStored(Text(""));
    Create();
    EXPECT_EQ(main_->Engine.Table().TimerCount(), 1);
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"Name_0 [ ]"});
    EXPECT_EQ(Options(), engine::OptionStates{});
    EXPECT_EQ(main_->Engine.Settings().SavedSettings.Find("Minutes_0")->Value, "") << "read, so created empty";
    EXPECT_EQ(main_->Engine.Settings().SavedSettings.Find("Sound_0"), nullptr) << "never read by the load";
}

TEST_F(SettingsTest, AStoredSnoozeLengthIsWhatTheOptionsRowShows)
{
    WriteStored(Text(R"("<PropertyName=SnoozeMinutes,Value=12>")"));
    Create();
    Pump();
    main_->PageControl1.SetActivePage(&main_->TabSheet1);
    Pump();
    ASSERT_TRUE(main_->SnoozeEdit.HandleAllocated());
    EXPECT_EQ(main_->SnoozeEdit.Text(), "12") << "read from its window";
}

TEST_F(SettingsTest, AwkwardNamesAndValuesComeBackInOrderAndAreWrittenBackUnchanged)
{
    std::string ctl, high;
    for (int c = 1; c < 0x20; ++c)
        ctl += static_cast<char>(c);
    for (int c = 0x80; c <= 0xFF; ++c)
        high += static_cast<char>(c);
    const std::vector<engine::DynProperty> awkward = {
        {"Count", "2"},
        {"Name_0", "Tea, \"strong\" = <ready>"},
        {"Name_1", " two  spaces "},
        {"Text_1", ""},
        {"odd=name<>", "=>\""},
        {"ctl" + ctl, ctl},
        {"high" + high, high},
        {"", ""},
        {"Sound_1", "C:\\Program Files\\a,b.wav"},
    };
    engine::SettingsBag bag;
    bag.Clear();
    for (const auto& p : awkward)
        bag.Append(p.PropertyName, p.Value);
    const std::string stored = engine::EncodeSettings(bag);
    ASSERT_NE(stored.find("\"<PropertyName=Text_1,Value=>\""), std::string::npos) << "an empty value is Value=";
    WriteStored(Text(stored));

    Create();
    const auto& loaded = main_->Engine.Settings().SavedSettings.DynProperties();
    ASSERT_GE(loaded.size(), awkward.size());
    EXPECT_EQ(std::vector<engine::DynProperty>(loaded.begin(), loaded.begin() + awkward.size()), awkward);
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"Tea, \"strong\" = <ready> [ ]", " two  spaces  [ ]"}));
    app_->DestroyForms();

    engine::SettingsBag written;
    engine::DecodeSettings(StoredText(), written);
    ASSERT_GE(written.Size(), awkward.size());
    EXPECT_EQ(std::vector<engine::DynProperty>(written.DynProperties().begin(),
                                               written.DynProperties().begin() + awkward.size()),
              awkward)
        << "the save keeps the order and touches none of these";
}

TEST_F(SettingsTest, WorkedExampleLoadsAndTheSaveWritesExactlyTheEncodedBag)
{
    WriteStored(Text(R"("<PropertyName=Count,Value=1>","<PropertyName=Sound_0,Value=>")"));
    Create();
    EXPECT_EQ(main_->Engine.Settings().SavedSettings.DynProperties()[0], (engine::DynProperty{"Count", "1"}));
    EXPECT_EQ(main_->Engine.Settings().SavedSettings.DynProperties()[1], (engine::DynProperty{"Sound_0", ""}));
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"Name_0 [ ]"}) << "a missing name shows as its key";

    // The sheet and the boxes as the user leaves them (the handlers write nothing yet: the
    // window was never shown).
    main_->Basic.TheCounter.SetText("5");
    main_->Basic.ActiveEditBasic.SetChecked(true);
    main_->Basic.ReaccuringEditBasic.SetChecked(false);
    main_->Options.MinimizeOnStart.SetChecked(false);
    main_->Options.AlwaysShowDingletText.SetChecked(true);
    app_->DestroyForms();

    // The load created the keys it read, in the order it read them; Text_0 is new at the save.
    EXPECT_EQ(StoredText(),
              R"("<PropertyName=Count,Value=1>","<PropertyName=Sound_0,Value=>","<PropertyName=Minutes_0,Value=5>",)"
              R"("<PropertyName=Active_0,Value=true>","<PropertyName=Reaccuring_0,Value=false>",)"
              R"("<PropertyName=Name_0,Value=>","<PropertyName=MinimizeOnTimerStart,Value=false>",)"
              R"("<PropertyName=AlwaysShowDingletText,Value=true>","<PropertyName=ShowTextIfMuted,Value=false>",)"
              R"("<PropertyName=TrueAnimatedRevolution,Value=false>","<PropertyName=Text_0,Value=>")");
}

TEST_F(SettingsTest, NamedTimerOfTheWorkedExampleAndACountBelowTheKeysPresent)
{
    // Count 2 with a name only for timer 1; then Count 1 with three timers' keys present.
    WriteStored(Text(R"("<PropertyName=Count,Value=2>","<PropertyName=Name_1,""Value=New Timer"">")"));
    Create();
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"Name_0 [ ]", "New Timer [ ]"}));
    Restart();

    engine::SettingsBag three;
    three.Clear();
    three.SetSettingInt("Count", 1);
    for (int n = 0; n < 3; ++n) {
        three.SetSettingString(engine::TimerKey("Name_", n), "T" + std::to_string(n));
        three.SetSettingString(engine::TimerKey("Minutes_", n), std::to_string(n + 3));
        three.SetSettingBool(engine::TimerKey("Active_", n), true);
    }
    WriteStored(Text(engine::EncodeSettings(three)));
    Create();
    EXPECT_EQ(main_->Engine.Table().TimerCount(), 1);
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"T0 [x]"});
    app_->DestroyForms();

    engine::SettingsBag written;
    engine::DecodeSettings(StoredText(), written);
    for (int n = 1; n < 3; ++n) {
        for (const char* stem : {"Name_", "Minutes_", "Active_"}) {
            const std::string key = engine::TimerKey(stem, n);
            ASSERT_NE(written.Find(key), nullptr) << key;
            EXPECT_EQ(written.Find(key)->Value, three.Find(key)->Value) << key;
        }
    }
}

TEST_F(SettingsTest, FirstRunThatChangedNothingStoresTheFlagsAsWords)
{
    CreateAndShow();
    app_->DestroyForms();
    engine::SettingsBag written;
    engine::DecodeSettings(StoredText(), written);
    const std::pair<const char*, const char*> flags[] = {
        {"MinimizeOnTimerStart", "true"}, {"AlwaysShowDingletText", "false"}, {"ShowTextIfMuted", "false"},
        {"TrueAnimatedRevolution", "false"}, {"Active_0", "true"}, {"Reaccuring_0", "true"},
    };
    for (const auto& [key, value] : flags) {
        ASSERT_NE(written.Find(key), nullptr) << key;
        EXPECT_EQ(written.Find(key)->Value, value) << key;
    }
    EXPECT_EQ(written.Find("Minutes_0")->Value, "0");
    EXPECT_EQ(written.Size(), engine::SettingsBag().Size()) << "nothing added to the first-run bag";
}

TEST_F(SettingsTest, ValueOfAnotherTypeIsReportedKeptAsideAtTheFirstWriteAndTheRunIsAFirstRun)
{
    // What a first run that changes nothing stores, to compare with.
    CreateAndShow();
    app_->DestroyForms();
    const std::string firstRun = StoredText();
    ASSERT_NE(firstRun, "<none>");
    Restart();

    const StoredValue wrong[] = {
        {true, REG_DWORD, {1, 0, 0, 0}},
        {true, REG_BINARY, {}},
        {true, REG_BINARY, {'"', '<', 'P', 0x01, 0xFF, 0}},
        {true, REG_MULTI_SZ, {'a', 0, 'b', 0, 0}},
        {true, REG_NONE, {}},
    };
    for (const StoredValue& value : wrong) {
        SCOPED_TRACE(value.Type);
        WriteStored(value);
        // An older copy is replaced.
        WriteStored(Text("older copy"), kBackup);
        // Shown once. In the run where the user changes nothing, the first write is the one at
        // the end; in the others it is the delayed one.
        const bool change = value.Type != REG_NONE;
        {
            BoxAnswerer answer("Dinglet", IDOK);
            CreateAndShow();
            EXPECT_EQ(answer.Count(), 1);
            EXPECT_EQ(answer.Text(), "Property assignation error.");
        }
        ASSERT_NE(main_->Handle(), nullptr);
        EXPECT_FALSE(app_->Terminated()) << "the program goes on";
        EXPECT_FALSE(main_->PropertiesLoaded());
        // The built-in bag and the boxes' built-in states; no timer table and an empty list.
        EXPECT_EQ(main_->Engine.Settings().SavedSettings, engine::SettingsBag());
        EXPECT_EQ(main_->Engine.Table().TimerCount(), 0);
        EXPECT_EQ(main_->Advanced.CheckBox.Count(), 0);
        EXPECT_EQ(Options(), engine::OptionStates{});
        EXPECT_EQ(ReadStored(), value) << "nothing written before the first save";
        EXPECT_EQ(ReadStored(kBackup), Text("older copy"));

        if (change) {
            // With no timers the sheet, the buttons and the pages still work without an error;
            // the changes reach the registry a moment later, the old value first.
            BoxAnswerer answer("Dinglet", IDOK);
            UserSetsChecked(main_->Options.MinimizeOnStart, false);
            UserTypes(main_->Basic.TheCounter, "5");
            UserTypes(main_->Basic.TextCompleted, "Tea");
            main_->StartButton.Click();
            main_->CancelButton.Click();
            main_->PageControl1.SetActivePage(&main_->AdvancedSheet);
            main_->PageControl1.SetActivePage(&main_->BasicSheet);
            WaitForDelayedSave();
            EXPECT_EQ(answer.Count(), 0) << answer.Text();
            EXPECT_EQ(ReadStored(kBackup), value);
            engine::SettingsBag delayed;
            engine::DecodeSettings(StoredText(), delayed);
            ASSERT_NE(delayed.Find("Minutes_0"), nullptr) << StoredText();
            EXPECT_EQ(delayed.Find("Minutes_0")->Value, "5");
            // Another copy now would keep this run's own settings, not the value it could not read.
            WriteStored(Text("marker"), kBackup);
        }
        {
            BoxAnswerer answer("Dinglet", IDOK);
            Restart();
            EXPECT_EQ(answer.Count(), 0) << answer.Text();
        }
        EXPECT_EQ(ReadStored(kBackup), change ? Text("marker") : value);
        if (!change) {
            EXPECT_EQ(StoredText(), firstRun) << "a first run's bag, byte for byte";
        }

        // The next start reads what was saved, without a word.
        {
            BoxAnswerer answer("Dinglet", IDOK);
            CreateAndShow();
            EXPECT_EQ(answer.Count(), 0) << answer.Text();
        }
        EXPECT_TRUE(main_->PropertiesLoaded());
        EXPECT_EQ(ListEntries(), std::vector<std::string>{"Basic [x]"});
        EXPECT_EQ(main_->Basic.TheCounter.Text(), change ? "5" : "0");
        EXPECT_EQ(main_->Basic.TextCompleted.Text(), change ? "Tea" : "");
        EXPECT_EQ(main_->Options.MinimizeOnStart.Checked(), !change);
        Restart();
        WriteStored(StoredValue{}, kBackup);
    }
}

TEST_F(SettingsTest, CopyKeepsTheBytesOfAStringListTheCodePageCannotHold)
{
    // Stored through the wide functions, as another program may have stored it.
    const wchar_t list[] = L"\u4E2D\u6587\0b\0";
    const std::vector<BYTE> bytes(reinterpret_cast<const BYTE*>(list), reinterpret_cast<const BYTE*>(list) + sizeof list);
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, L"Software\\Quorvane\\Dinglets", L"DynProperties", REG_MULTI_SZ,
                              bytes.data(), static_cast<DWORD>(bytes.size())),
              ERROR_SUCCESS);
    {
        BoxAnswerer answer("Dinglet", IDOK);
        CreateAndShow();
        EXPECT_EQ(answer.Count(), 1);
        Restart();
    }
    DWORD type = REG_NONE;
    std::vector<BYTE> copy(64);
    DWORD size = static_cast<DWORD>(copy.size());
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Quorvane\\Dinglets", L"DynProperties.bak",
                           RRF_RT_ANY | RRF_NOEXPAND, &type, copy.data(), &size),
              ERROR_SUCCESS);
    copy.resize(size);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    EXPECT_EQ(copy, bytes);
}

// A key under a volatile parent cannot be made, so nothing can be written there.
class UnwritableKey {
public:
    UnwritableKey()
    {
        RegDeleteTreeA(HKEY_CURRENT_USER, kParentKey);
        HKEY key = nullptr;
        RegCreateKeyExA(HKEY_CURRENT_USER, kParentKey, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr);
        RegCloseKey(key);
    }
    ~UnwritableKey() { RegDeleteTreeA(HKEY_CURRENT_USER, kParentKey); }
    UnwritableKey(const UnwritableKey&) = delete;
    UnwritableKey& operator=(const UnwritableKey&) = delete;
};

TEST_F(SettingsTest, ValueThatCannotBeWrittenIsReportedAndTheWindowStillGoes)
{
    UnwritableKey unwritable;
    HKEY probe = nullptr;
    ASSERT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &probe, nullptr),
              ERROR_SUCCESS)
        << "this registry lets a lasting key be made under a volatile one";

    {
        BoxAnswerer answer("Dinglet", IDOK);
        CreateAndShow();
        EXPECT_EQ(answer.Count(), 0) << "a key that cannot be opened reads as no value, quietly";
    }
    EXPECT_TRUE(main_->PropertiesLoaded());
    EXPECT_EQ(ListEntries(), std::vector<std::string>{"Basic [x]"});

    ExpectSavesToFailAfterChanging(main_->Options.AlwaysShowDingletText);
    EXPECT_EQ(Dinglet, nullptr);
}

// The settings key with a list of rights that lets this user read it and give it its rights
// back, but not set its values.
class ReadOnlyKey {
public:
    ReadOnlyKey()
    {
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, READ_CONTROL | WRITE_DAC, &key) != ERROR_SUCCESS)
            return;
        DWORD size = 0;
        RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, nullptr, &size);
        original_.resize(size);
        if (RegGetKeySecurity(key, DACL_SECURITY_INFORMATION, original_.data(), &size) == ERROR_SUCCESS) {
            HANDLE token = nullptr;
            OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
            BYTE user[256] = {};
            DWORD length = 0;
            GetTokenInformation(token, TokenUser, user, sizeof user, &length);
            CloseHandle(token);
            EXPLICIT_ACCESSA access = {};
            access.grfAccessPermissions = KEY_READ | WRITE_DAC;
            access.grfAccessMode = SET_ACCESS;
            access.grfInheritance = NO_INHERITANCE;
            access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
            access.Trustee.ptstrName = static_cast<LPSTR>(reinterpret_cast<TOKEN_USER*>(user)->User.Sid);
            PACL acl = nullptr;
            if (SetEntriesInAclA(1, &access, nullptr, &acl) == ERROR_SUCCESS) {
                SECURITY_DESCRIPTOR sd;
                InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
                SetSecurityDescriptorDacl(&sd, TRUE, acl, FALSE);
                applied_ = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, &sd) == ERROR_SUCCESS;
                LocalFree(acl);
            }
        }
        RegCloseKey(key);
    }
    ~ReadOnlyKey()
    {
        HKEY key = nullptr;
        if (applied_ && RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
            RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, original_.data());
            RegCloseKey(key);
        }
    }
    ReadOnlyKey(const ReadOnlyKey&) = delete;
    ReadOnlyKey& operator=(const ReadOnlyKey&) = delete;
    bool Applied() const { return applied_; }

private:
    std::vector<BYTE> original_;
    bool applied_ = false;
};

TEST_F(SettingsTest, KeyTheUserMayOnlyReadStillLoadsAndTheSaveReportsThatItCannotWrite)
{
    // A value that loads, and one of another type: neither is written over, nor copied aside.
    const StoredValue values[] = {
        Text(R"("<PropertyName=Count,Value=2>","<PropertyName=Name_1,""Value=New Timer"">",)"
             R"("<PropertyName=AlwaysShowDingletText,Value=true>")"),
        {true, REG_DWORD, {1, 0, 0, 0}},
    };
    for (const StoredValue& value : values) {
        SCOPED_TRACE(value.Type);
        WriteStored(value);
        const bool readable = value.Type == REG_SZ;
        {
            ReadOnlyKey readOnly;
            ASSERT_TRUE(readOnly.Applied());
            HKEY probe = nullptr;
            ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &probe), ERROR_ACCESS_DENIED)
                << "this registry does not enforce the key's rights";
            {
                BoxAnswerer answer("Dinglet", IDOK);
                CreateAndShow();
                EXPECT_EQ(answer.Count(), readable ? 0 : 1);
                if (!readable) {
                    EXPECT_EQ(answer.Text(), "Property assignation error.");
                }
            }
            EXPECT_EQ(main_->PropertiesLoaded(), readable);
            EXPECT_EQ(ListEntries(), readable ? (std::vector<std::string>{"Name_0 [ ]", "New Timer [ ]"})
                                              : std::vector<std::string>{});
            EXPECT_EQ(main_->Options.AlwaysShowDingletText.Checked(), readable);

            ExpectSavesToFailAfterChanging(main_->Options.ShowTextIfMuted);
            Restart();
        }
        EXPECT_EQ(ReadStored(), value);
        EXPECT_FALSE(ReadStored(kBackup).Exists);
    }
}

TEST_F(SettingsTest, ChangesReachTheStoredValueAMomentLaterAsTheEndWouldWriteThem)
{
    CreateAndShow();
    WaitForDelayedSave();
    EXPECT_EQ(StoredText(), "<none>") << "nothing changed, nothing written";
    EXPECT_FALSE(main_->PropsSaveTimer.Enabled()) << "no timer runs while nothing changes";

    // An Options box: it has no place in the bag until a save.
    UserSetsChecked(main_->Options.TrueAnimatedRevolution, true);
    EXPECT_TRUE(main_->PropsSaveTimer.Enabled());
    WaitForDelayedSave();
    EXPECT_FALSE(main_->PropsSaveTimer.Enabled());
    engine::SettingsBag written;
    engine::DecodeSettings(StoredText(), written);
    EXPECT_EQ(written.Find("TrueAnimatedRevolution")->Value, "true");

    // A change of the bag, as the sheets make them.
    main_->Engine.Settings().SavedSettings.SetSettingString("Name_0", "Tea, \"now\"");
    WaitForDelayedSave();
    const std::string delayed = StoredText();
    engine::DecodeSettings(delayed, written);
    EXPECT_EQ(written.Find("Name_0")->Value, "Tea, \"now\"");

    // Worked out on a copy: the bag a running countdown reads keeps its values until the end,
    // even where the Basic sheet would store another.
    main_->Engine.Settings().SavedSettings.SetSettingString("Text_0", "Tea");
    WaitForDelayedSave();
    EXPECT_EQ(main_->Engine.Settings().SavedSettings.Find("Text_0")->Value, "Tea");
    EXPECT_EQ(StoredText(), delayed) << "the sheet's text is what a save stores";

    // Exactly what the save at the end writes with nothing changed since.
    app_->DestroyForms();
    EXPECT_EQ(StoredText(), delayed);
}

TEST_F(SettingsTest, DelayedSaveWritesOnlyWhenTheTextDiffers)
{
    CreateAndShow();
    UserSetsChecked(main_->Options.AlwaysShowDingletText, true);
    WaitForDelayedSave();
    ASSERT_NE(StoredText(), "<none>");

    // Another program's text in the value: a change that leaves our text as written before
    // does not write again, so the value shows whether a write happened.
    WriteStored(Text("marker"));
    UserSetsChecked(main_->Options.AlwaysShowDingletText, false);
    UserSetsChecked(main_->Options.AlwaysShowDingletText, true);
    WaitForDelayedSave();
    EXPECT_EQ(StoredText(), "marker");

    main_->Engine.Settings().SavedSettings.SetSettingString("Name_0", "Tea");
    WaitForDelayedSave();
    EXPECT_NE(StoredText(), "marker");

    // The end of the run always writes.
    WriteStored(Text("marker"));
    app_->DestroyForms();
    EXPECT_NE(StoredText(), "marker");
}

// The session's end is not the user closing the window: a running countdown asks nothing and is
// kept beside the settings, both written before the process may go.
TEST_F(SettingsTest, SessionEndDuringACountdownAsksNothingAndKeepsTheCountdown)
{
    const char* const stateValue = TDinglet::CountdownStateValue;
    const DropValue dropState{stateValue};
    CreateAndShow();
    TSystemClock clock;
    main_->Engine.Countdown().SetClock(&clock);   // a countdown is kept only when it is counted by a clock
    main_->Options.ShowTextIfMuted.SetChecked(true);
    auto& engine = main_->Engine;
    engine.Settings().SavedSettings.SetSettingString("Minutes_0", "5");
    engine.Table().LoadTimer(0);
    engine.Countdown().StartButtonClick();
    ASSERT_TRUE(engine.Countdown().Running());
    main_->PropsSaveTimer.SetEnabled(false);   // only the session end may write from here on

    // Asked whether the session may end: yes, with no question, and nothing written yet.
    {
        BoxAnswerer answer("Dinglets are Running", IDNO);
        EXPECT_EQ(SendMessageA(main_->Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
        EXPECT_EQ(answer.Count(), 0);
    }
    // A session end called off changes nothing.
    SendMessageA(main_->Handle(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_EQ(StoredText(), "<none>");
    EXPECT_FALSE(ReadStored(stateValue).Exists);
    EXPECT_TRUE(engine.Countdown().Running());
    EXPECT_FALSE(app_->Terminated());

    // The session ends: the settings and the countdown are written before the process may go.
    const std::string kept = engine::WriteCountdownState(*engine.Countdown().CurrentCountdownState());
    SendMessageA(main_->Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    engine::SettingsBag written;
    engine::DecodeSettings(StoredText(), written);
    ASSERT_NE(written.Find("ShowTextIfMuted"), nullptr);
    EXPECT_EQ(written.Find("ShowTextIfMuted")->Value, "true");
    EXPECT_EQ(written.Find("Minutes_0")->Value, main_->Basic.TheCounter.Text());
    EXPECT_TRUE(app_->Terminated());
    const StoredValue state = ReadStored(stateValue);
    ASSERT_TRUE(state.Exists) << "the countdown was not kept";
    const auto read = engine::ReadCountdownState(reinterpret_cast<const char*>(state.Data.data()), clock.WallMs());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->NextDue, std::vector<std::uint32_t>{5});
    EXPECT_EQ(read->ElapsedMinutes, 0u);

    WriteStored(Text("marker"));
    app_->DestroyForms();
    EXPECT_EQ(StoredText(), "marker") << "saved once, at the session end";
    EXPECT_TRUE(ReadStored(stateValue).Exists) << "the close after the session's end keeps the countdown";
}

// What belongs together is stored by one save: after a change that makes the state kept before
// impossible (a New, a length cut below the time left), the save that stores the settings also
// stores the countdown that fits them, so that a kill right after it leaves a countdown the next
// start offers with the new settings. A run that starts no countdown never stores one.
TEST_F(SettingsTest, TheSaveAfterAnEditDuringACountdownStoresTheSettingsAndTheCountdownTogether)
{
    const char* const stateValue = TDinglet::CountdownStateValue;
    const DropValue dropState{stateValue};
    TSystemClock clock;
    struct Case {
        const char* what;
        std::function<void(TDinglet&)> edit;
        std::vector<std::uint32_t> nextDue;
        int count;
    };
    const Case cases[] = {
        {"a New", [](TDinglet& m) { m.Advanced.NewButtonClick(); }, {30, 0}, 2},
        {"a length cut from 30 to 10", [](TDinglet& m) { UserTypes(m.Basic.TheCounter, "10"); }, {10}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteStored(StoredValue{});
        WriteStored(StoredValue{}, stateValue);
        CreateAndShow();
        main_->Engine.Countdown().SetClock(&clock);
        main_->Options.MinimizeOnStart.SetChecked(false);
        UserTypes(main_->Basic.TheCounter, "30");
        WaitForDelayedSave();
        EXPECT_FALSE(ReadStored(stateValue).Exists) << "a run with no countdown keeps none";
        main_->StartButtonClick();
        ASSERT_TRUE(main_->Engine.Countdown().Running());
        WaitForDelayedSave();
        ASSERT_TRUE(ReadStored(stateValue).Exists) << "the countdown was not kept";

        c.edit(*main_);
        ASSERT_TRUE(main_->PropsSaveTimer.Enabled());
        // The save the edit set on its way, and nothing else: the process may be killed after it.
        main_->PropsSaveTimer.OnTimer();
        engine::SettingsBag written;
        engine::DecodeSettings(StoredText(), written);
        ASSERT_NE(written.Find("Count"), nullptr) << StoredText();
        EXPECT_EQ(written.Find("Count")->Value, std::to_string(c.count));
        EXPECT_EQ(written.Find("Minutes_0")->Value, main_->Basic.TheCounter.Text());
        const StoredValue state = ReadStored(stateValue);
        ASSERT_TRUE(state.Exists);
        const auto read = engine::ReadCountdownState(reinterpret_cast<const char*>(state.Data.data()), clock.WallMs());
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->NextDue, c.nextDue) << "the countdown stored beside the settings is not theirs";

        // Killed here: what the next start finds is what the save left.
        const StoredValue settingsLeft = ReadStored(), stateLeft = state;
        main_->CancelButtonClick();
        Restart();
        WriteStored(settingsLeft);
        WriteStored(stateLeft, stateValue);
        Create();
        main_->Engine.Countdown().SetClock(&clock);
        BoxAnswerer answer("Dinglet", IDYES);
        main_->StartUp(true);
        EXPECT_EQ(answer.Count(), 1) << "the kept countdown was not offered";
        EXPECT_TRUE(main_->Engine.Countdown().Running());
        EXPECT_EQ(main_->Engine.Table().TimerCount(), c.count);
        main_->CancelButtonClick();
        app_->DestroyForms();
        Restart();
    }
}

// Start-up in one order, hidden in the notification area as at log-on: the countdown the last
// run kept is asked about at once, with the window still hidden; a switch handed over while the
// question is open waits for the answer, and is carried out on the countdown taken up; once
// start-up is done, a change is stored although the window never showed.
TEST_F(SettingsTest, AHiddenStartAsksAtOnceAndCarriesOutWhatCameMeanwhileAfterTheAnswer)
{
    const char* const stateValue = TDinglet::CountdownStateValue;
    const DropValue dropState{stateValue};
    TSystemClock clock;
    // A countdown of 5 minutes, kept as a run that was killed during it keeps it.
    CreateAndShow();
    main_->Engine.Countdown().SetClock(&clock);
    main_->Options.MinimizeOnStart.SetChecked(false);
    UserTypes(main_->Basic.TheCounter, "5");
    main_->StartButtonClick();
    ASSERT_TRUE(main_->Engine.Countdown().Running());
    const std::string kept = engine::WriteCountdownState(*main_->Engine.Countdown().CurrentCountdownState());
    main_->CancelButtonClick();
    app_->DestroyForms();
    WriteStored(Text(kept), stateValue);

    Create();
    main_->Engine.Countdown().SetClock(&clock);
    bool hiddenWhileAsked = false, takenWhileAsked = false, runningWhileAsked = true;
    BoxAnswerer answer("Dinglet", IDYES);
    answer.WhileOpen = [&](HWND) {
        hiddenWhileAsked = !IsWindowVisible(main_->Handle());
        const std::string line = std::string("Dinglets.exe /pause") + '\0';
        COPYDATASTRUCT data{engine::CommandLineCopyDataId, static_cast<DWORD>(line.size()), const_cast<char*>(line.data())};
        takenWhileAsked = main_->ReceiveCommandLine(&data);
        Pump();
        runningWhileAsked = main_->Engine.Countdown().Running();
    };
    main_->StartUp(false);
    EXPECT_EQ(answer.Count(), 1) << "the kept countdown was not offered at start-up";
    EXPECT_NE(answer.Text().find("Continue it?"), std::string::npos) << answer.Text();
    EXPECT_TRUE(hiddenWhileAsked);
    EXPECT_TRUE(takenWhileAsked);
    EXPECT_FALSE(runningWhileAsked);
    EXPECT_TRUE(main_->Engine.Countdown().Running()) << "Yes did not take the countdown up";
    EXPECT_TRUE(main_->Engine.Countdown().Paused()) << "the switch handed over during the question was not carried out after it";
    EXPECT_FALSE(IsWindowVisible(main_->Handle()));
    EXPECT_TRUE(main_->TrayIcon.Active());
    EXPECT_FALSE(main_->Initializing());

    main_->SnoozeEdit.SetText("12");
    main_->SnoozeEditChange();
    WaitForDelayedSave();
    engine::SettingsBag written;
    engine::DecodeSettings(StoredText(), written);
    ASSERT_NE(written.Find("SnoozeMinutes"), nullptr) << StoredText();
    EXPECT_EQ(written.Find("SnoozeMinutes")->Value, "12");
    // The Basic sheet was never shown: what is stored for it is what was loaded.
    ASSERT_NE(written.Find("Minutes_0"), nullptr) << StoredText();
    EXPECT_EQ(written.Find("Minutes_0")->Value, "5");
    main_->CancelButtonClick();
}

// The two boxes of time across sleep show what is stored, and only switching one off stores it.
TEST_F(SettingsTest, SleepBoxesShowTheStoredStatesAndStoreOnlyAChange)
{
    struct Case {
        const char* stored;     // the options part of the stored text
        bool countWhileAsleep, keepAwake;
    };
    const Case cases[] = {
        {"", true, true},
        {"CountWhileAsleep=false", false, true},
        {"KeepAwake=false", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::SettingsBag bag;
        if (*c.stored) {
            const std::string assignment = c.stored;
            const auto eq = assignment.find('=');
            bag.SetSettingBool(assignment.substr(0, eq), assignment.substr(eq + 1) == "true");
        }
        const std::string text = engine::EncodeSettings(bag);
        WriteStored(Text(text));
        CreateAndShow();
        EXPECT_EQ(main_->Options.CountWhileAsleep.Checked(), c.countWhileAsleep);
        EXPECT_EQ(main_->Options.KeepAwake.Checked(), c.keepAwake);
        WaitForDelayedSave();
        EXPECT_EQ(StoredText(), text) << "showing the stored states writes nothing";

        main_->PageControl1.SetActivePage(&main_->TabSheet1);   // the sheet's boxes get their windows
        Pump();
        UserClicks(main_->Options.KeepAwake);
        EXPECT_EQ(main_->Engine.Settings().KeepAwake(), !c.keepAwake);
        WaitForDelayedSave();
        engine::SettingsBag written;
        engine::DecodeSettings(StoredText(), written);
        ASSERT_NE(written.Find("KeepAwake"), nullptr);
        EXPECT_EQ(written.Find("KeepAwake")->Value, c.keepAwake ? "false" : "true");
        Restart();
    }
}

} // namespace
