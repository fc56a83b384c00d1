#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <tuple>

#include "engine/StoredText.h"

#include "FakeView.h"

using engine::DingletEngine;
using engine::TimerDeletion;
using engine::TimerListEntry;
using engine::TimerStructure;

namespace {

// The six stored values of timer n, in the order the sheets write them.
std::vector<std::string> TimerKeys(const engine::SettingsBag& bag, int n)
{
    std::vector<std::string> values;
    for (const char* stem : {"Name_", "Minutes_", "Sound_", "Text_", "Reaccuring_", "Active_"}) {
        const engine::DynProperty* p = bag.Find(engine::TimerKey(stem, n));
        values.push_back(p ? p->Value : "<absent>");
    }
    return values;
}

using Values = std::vector<std::string>;

} // namespace

TEST(FormatTimeLeft, Texts)
{
    const std::pair<std::int32_t, const char*> cases[] = {
        {1, "1 Minute Left."},
        {2, "2 Minutes Left."},
        {5, "5 Minutes Left."},
        {59, "59 Minutes Left."},
        {60, "1 Hours 0 Left."},
        {61, "1 Hours 1 Minute Left."},
        {119, "1 Hours 59 Minutes Left."},
        {120, "2 Hours 0 Left."},
        {125, "2 Hours 5 Minutes Left."},
        {0, "0 Left."},
        {-3, "-3 Left."},
        {-61, "-1 Left."},
        {INT32_MAX, "35791394 Hours 7 Minutes Left."},
    };
    for (const auto& [minutes, text] : cases)
        EXPECT_EQ(DingletEngine::FormatTimeLeft(minutes), text) << minutes;
}

TEST(TimerTable, FirstRunLoadsTimerZeroInactiveAndLeavesTheBagAsItWas)
{
    FakeView view;
    DingletEngine engine(view);
    const engine::SettingsBag before = engine.SavedSettings;

    const auto loaded = engine.AfterLoadingProperties();
    EXPECT_EQ(loaded.Entries, (std::vector<TimerListEntry>{{"Basic", true}}));
    EXPECT_EQ(loaded.Options, engine::OptionStates{});
    EXPECT_EQ(engine.Timers(), (std::vector<TimerStructure>{{0, 0, false, true}})) << "0 minutes is never active";
    EXPECT_EQ(engine.NextTimer(), -1);
    EXPECT_EQ(engine.SavedSettings, before);
    EXPECT_EQ(view.calls, 0) << "finding nothing with no countdown does nothing else";
}

TEST(TimerTable, LoadingBuildsEveryTimerAndPicksTheShortest)
{
    EngineFixture f({{"10"}, {"5", true, true}, {"5"}, {"3", false}, {"abc"}, {"0"}});
    EXPECT_EQ(f.engine.TimerCount(), 6);
    const std::vector<TimerStructure> expected = {
        {10, 10, true, false}, {5, 5, true, true}, {5, 5, true, false},
        {3, 0, false, false},  {0, 0, false, false}, {0, 0, false, false},
    };
    EXPECT_EQ(f.engine.Timers(), expected);
    EXPECT_EQ(f.engine.NextTimer(), 1) << "equal schedules keep the lower index";
    EXPECT_EQ(f.loaded.Entries[4], (TimerListEntry{"T4", true})) << "the check mark is the stored flag";
}

TEST(TimerTable, LoadingNamesMissingTimersAfterTheirKeysAndStoresTheRead)
{
    EngineFixture f({{"1"}});
    auto& bag = f.engine.SavedSettings;
    bag.SetSettingInt("Count", 3);
    bag.SetSettingString("Name_1", "");
    bag.SetSettingBool("AlwaysShowDingletText", true);
    bag.SetSettingString("TrueAnimatedRevolution", "yes");
    bag.SetSettingString("MinimizeOnTimerStart", "0");

    const auto loaded = f.engine.AfterLoadingProperties();
    EXPECT_EQ(loaded.Entries, (std::vector<TimerListEntry>{{"T0", true}, {"Name_1", false}, {"Name_2", false}}));
    EXPECT_EQ(loaded.Options, (engine::OptionStates{false, true, false, true}));
    ASSERT_NE(bag.Find("Name_2"), nullptr) << "reading an absent name keeps it in the bag";
    EXPECT_EQ(bag.Find("Name_2")->Value, "");
}

TEST(TimerTable, StoredCountBelowOneStillGivesTimerZero)
{
    // A count below one is written back as the one timer loaded; a text that does not read as
    // a number already reads as one and is left as stored.
    const std::pair<const char*, const char*> cases[] = {{"0", "1"}, {"-4", "1"}, {"", ""}, {"junk", "junk"}};
    for (const auto& [count, storedAfter] : cases) {
        EngineFixture f({{"5"}, {"7"}});
        f.engine.SavedSettings.SetSettingString("Count", count);
        const auto loaded = f.engine.AfterLoadingProperties();
        EXPECT_EQ(f.engine.TimerCount(), 1) << count;
        EXPECT_EQ(loaded.Entries.size(), 1u);
        EXPECT_EQ(f.engine.Timer(0), (TimerStructure{5, 5, true, false}));
        EXPECT_EQ(f.engine.SavedSettings.Find("Count")->Value, storedAfter) << count;
        EXPECT_EQ(f.engine.SavedSettings.GetSettingInt("Count", 1), f.engine.TimerCount()) << count;
    }
}

TEST(TimerTable, ExtremeStoredCountsGiveAUsableTableOfAtMostTheCap)
{
    constexpr int cap = DingletEngine::MaxLoadedTimers;
    const std::string capText = std::to_string(cap);
    struct Case {
        const char* stored;
        int timers;
        std::string storedAfter;
    };
    const Case cases[] = {
        {"2147483647", cap, capText}, {"20000", cap, capText}, {"10001", cap, capText},
        {"10000", cap, capText},      {"-5", 1, "1"},          {"-2147483648", 1, "1"},
        {"abc", 1, "abc"},
    };
    for (const Case& c : cases) {
        EngineFixture f({{"5"}});
        auto& bag = f.engine.SavedSettings;
        bag.SetSettingString("Count", c.stored);
        // The last timer loaded is the one due first, so the choice is made over the whole table.
        bag.SetSettingString(engine::TimerKey("Minutes_", c.timers - 1), "2");
        bag.SetSettingBool(engine::TimerKey("Active_", c.timers - 1), true);

        const auto loaded = f.engine.AfterLoadingProperties();
        ASSERT_EQ(f.engine.TimerCount(), c.timers) << c.stored;
        EXPECT_EQ(loaded.Entries.size(), static_cast<std::size_t>(c.timers));
        EXPECT_EQ(bag.Find("Count")->Value, c.storedAfter) << c.stored;
        EXPECT_EQ(f.engine.NextTimer(), c.timers - 1) << c.stored;
        EXPECT_EQ(loaded.Entries.back().Name, c.timers == 1 ? "T0" : engine::TimerKey("Name_", c.timers - 1));

        // The table works as usual afterwards: below the cap a timer can be added and the count
        // follows; at the cap New is refused, since a load would drop the timer past it.
        const bool full = c.timers == cap;
        EXPECT_EQ(f.engine.NewTimer(), full ? -1 : c.timers);
        EXPECT_EQ(bag.GetSettingInt("Count", 0), full ? cap : c.timers + 1) << c.stored;
    }
}

TEST(TimerTable, NewStopsAtTheMostALoadKeeps)
{
    constexpr int cap = DingletEngine::MaxLoadedTimers;
    EngineFixture f({{"5"}});
    auto& bag = f.engine.SavedSettings;
    bag.SetSettingInt("Count", cap - 1);
    f.engine.AfterLoadingProperties();
    EXPECT_EQ(f.engine.NewTimer(), cap - 1) << "the last one that fits";
    const std::size_t size = bag.Size();
    const std::vector<TimerStructure> timers = f.engine.Timers();
    EXPECT_EQ(f.engine.NewTimer(), -1);
    EXPECT_EQ(f.engine.TimerCount(), cap);
    EXPECT_EQ(f.engine.Timers(), timers);
    EXPECT_EQ(bag.Size(), size) << "no keys of a timer that was not added";
    EXPECT_EQ(bag.GetSettingInt("Count", 0), cap);

    // What was added is what the next start loads.
    EXPECT_EQ(f.engine.AfterLoadingProperties().Entries.back().Name, "New Timer");
    EXPECT_EQ(f.engine.TimerCount(), cap);
}

TEST(TimerTable, StoredCountBoundsTheTimersAndKeepsTheRestOfTheBag)
{
    EngineFixture f({{"5"}, {"7"}, {"9"}});
    f.engine.SavedSettings.SetSettingInt("Count", 2);
    const std::size_t size = f.engine.SavedSettings.Size();
    f.engine.AfterLoadingProperties();
    EXPECT_EQ(f.engine.TimerCount(), 2);
    EXPECT_EQ(f.engine.SavedSettings.Size(), size);
    EXPECT_EQ(f.engine.SavedSettings.Find("Minutes_2")->Value, "9");
}

TEST(TimerTable, LengthsThatAreNoLengthLeaveTheTimerInactive)
{
    // A negative length counts as none, so it can neither start nor hold a countdown.
    for (const char* minutes : {"0", "", "abc", "00", "-5", "-2147483648"}) {
        EngineFixture f({{minutes}});
        EXPECT_EQ(f.engine.Timer(0), (TimerStructure{0, 0, false, false})) << minutes;
        f.engine.StartButtonClick();
        EXPECT_FALSE(f.engine.Running()) << minutes;
    }
}

TEST(TimerTable, IndexesOutsideTheTableThrow)
{
    EngineFixture f({{"5"}, {"7"}});
    EXPECT_THROW(f.engine.Timer(-1), std::out_of_range);
    EXPECT_THROW(f.engine.Timer(2), std::out_of_range);
    EXPECT_THROW(f.engine.LoadTimer(2), std::out_of_range);
    EXPECT_THROW(f.engine.SetTimerReaccuring(-1, true), std::out_of_range);
    EXPECT_THROW(f.engine.DeleteTimer(2), std::out_of_range);
    EXPECT_EQ(f.engine.TimerCount(), 2) << "a refused index changes nothing";
    EXPECT_EQ(f.engine.SavedSettings.GetSettingInt("Count", 0), 2);

    DingletEngine empty(f.view);
    EXPECT_THROW(empty.LoadTimer(0), std::out_of_range) << "before the settings are loaded";
}

TEST(TimerTable, NewAppendsAnInactiveTimerOverLeftoverKeys)
{
    EngineFixture f({{"5"}});
    f.engine.SavedSettings.SetSettingString("Text_1", "left from a delete");
    f.engine.StartButtonClick();

    EXPECT_EQ(f.engine.NewTimer(), 1);
    EXPECT_TRUE(f.engine.Running()) << "New is allowed while a countdown runs";
    EXPECT_EQ(f.engine.Timer(1), TimerStructure{});
    EXPECT_EQ(f.engine.SavedSettings.GetSettingInt("Count", 0), 2);
    EXPECT_EQ(TimerKeys(f.engine.SavedSettings, 1), (Values{"New Timer", "0", "", "", "false", "false"}));
}

TEST(TimerTable, DeleteMovesTheLastTimerIntoTheFreedIndex)
{
    EngineFixture f({{"1"}, {"2"}, {"3"}, {"4"}, {"5", true, true, "Five", "five.wav", "ding"}});
    f.engine.StartButtonClick();
    f.engine.CancelButtonClick();
    // The record, not the bag, must travel: the two disagree here.
    f.engine.SetTimerReaccuring(4, false);
    f.engine.SavedSettings.SetSettingBool("Reaccuring_4", true);
    const TimerStructure last = f.engine.Timer(4);

    EXPECT_EQ(f.engine.DeleteTimer(2), TimerDeletion::Deleted);
    EXPECT_EQ(f.engine.TimerCount(), 4);
    EXPECT_EQ(f.engine.Timer(2), last);
    EXPECT_EQ(f.engine.Timer(3).Minutes, 4) << "the others keep their places";
    auto& bag = f.engine.SavedSettings;
    EXPECT_EQ(bag.GetSettingInt("Count", 0), 4);
    const Values five = {"Five", "5", "five.wav", "ding", "true", "true"};
    EXPECT_EQ(TimerKeys(bag, 2), five);
    EXPECT_EQ(TimerKeys(bag, 4), five) << "the old last index keeps its keys";

    EXPECT_EQ(f.engine.DeleteTimer(3), TimerDeletion::Deleted) << "the last entry is simply removed";
    EXPECT_EQ(f.engine.TimerCount(), 3);
    EXPECT_EQ(bag.Find("Name_3")->Value, "T3");
    EXPECT_EQ(bag.GetSettingInt("Count", 0), 3);
}

TEST(TimerTable, DeleteLeavesTimerZeroAndARunningCountdownAlone)
{
    EngineFixture f({{"1"}, {"2"}});
    const engine::SettingsBag before = f.engine.SavedSettings;
    EXPECT_EQ(f.engine.DeleteTimer(0), TimerDeletion::Ignored);
    EXPECT_EQ(f.engine.DeleteTimer(-1), TimerDeletion::Ignored) << "no entry selected";
    f.engine.StartButtonClick();
    EXPECT_EQ(f.engine.DeleteTimer(1), TimerDeletion::Refused);
    EXPECT_EQ(f.engine.TimerCount(), 2);
    EXPECT_EQ(f.engine.SavedSettings, before);
}

TEST(TimerTable, MoveTimerSettingCopiesOneKeyUnchanged)
{
    EngineFixture f({{"1"}, {" 07 "}});
    f.engine.MoveTimerSetting("Minutes_", 0, 1);
    EXPECT_EQ(f.engine.SavedSettings.Find("Minutes_0")->Value, " 07 ");
    f.engine.MoveTimerSetting("Name_", 0, 9);
    EXPECT_EQ(f.engine.SavedSettings.Find("Name_0")->Value, "") << "an absent source moves as empty";
}

TEST(TimerTable, BeforeSavingWritesTimerZeroAndTheOptions)
{
    FakeView view;
    DingletEngine engine(view);
    engine.BeforeSavingProperties({"", "", "C:\\a b.wav", "Tea", true, false}, {true, false, true, false});
    const std::vector<engine::DynProperty> expected = {
        {"MinimizeOnTimerStart", "true"}, {"AlwaysShowDingletText", "false"}, {"ShowTextIfMuted", "true"},
        {"TrueAnimatedRevolution", "false"}, {"Count", "1"}, {"Name_0", "Basic"}, {"Minutes_0", ""},
        {"Sound_0", "C:\\a b.wav"}, {"Text_0", "Tea"}, {"Active_0", "false"}, {"Reaccuring_0", "true"},
    };
    EXPECT_EQ(engine.SavedSettings.DynProperties(), expected);
}

TEST(TimerTable, EachOptionHasOneKeyAndDefaultForLoadAndSave)
{
    const std::tuple<engine::Option, const char*, bool> expected[] = {
        {engine::Option::MinimizeOnStart, "MinimizeOnTimerStart", true},
        {engine::Option::AlwaysShowDingletText, "AlwaysShowDingletText", false},
        {engine::Option::ShowTextIfMuted, "ShowTextIfMuted", false},
        {engine::Option::TrueAnimatedRevolution, "TrueAnimatedRevolution", false},
    };
    ASSERT_EQ(engine::OptionSettings.size(), std::size(expected));
    const engine::OptionStates defaults;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& [id, key, byDefault] = expected[i];
        const engine::OptionSetting& option = engine::OptionSettings[i];
        EXPECT_EQ(option.Id, id) << key;
        EXPECT_EQ(option.Key, key);
        EXPECT_EQ(option.Default, byDefault) << key;
        EXPECT_EQ(defaults[id], byDefault) << key;

        // Only this option set: it alone reads as set, after loading and in the stored form.
        FakeView view;
        DingletEngine engine(view);
        engine.SavedSettings.Clear();
        engine.SavedSettings.SetSettingBool(key, !byDefault);
        engine::OptionStates states = engine.AfterLoadingProperties().Options;
        for (const engine::OptionSetting& other : engine::OptionSettings)
            EXPECT_EQ(states[other.Id], other.Id == id ? !byDefault : other.Default) << key << " / " << other.Key;
        engine.BeforeSavingProperties({}, states);
        EXPECT_EQ(engine.SavedSettings.Find(key)->Value, byDefault ? "false" : "true");
    }
}

TEST(TimerTable, ARunThatChangedNothingStoresFlagsAsWords)
{
    // The first-run bag, loaded, shown on the Basic sheet as it reads it, and saved.
    FakeView view;
    DingletEngine engine(view);
    engine.AfterLoadingProperties();
    engine.BeforeSavingProperties({"", "0", "", "", true, true}, engine::OptionStates{});
    EXPECT_EQ(engine::EncodeSettings(engine.SavedSettings),
              R"("<PropertyName=MinimizeOnTimerStart,Value=true>","<PropertyName=AlwaysShowDingletText,Value=false>",)"
              R"("<PropertyName=ShowTextIfMuted,Value=false>","<PropertyName=TrueAnimatedRevolution,Value=false>",)"
              R"("<PropertyName=Count,Value=1>","<PropertyName=Name_0,Value=Basic>","<PropertyName=Minutes_0,Value=0>",)"
              R"("<PropertyName=Sound_0,Value=>","<PropertyName=Text_0,Value=>","<PropertyName=Active_0,Value=true>",)"
              R"("<PropertyName=Reaccuring_0,Value=true>")");
}

TEST(TimerTable, EditorReadsStoredValuesWithTheirDefaults)
{
    EngineFixture f({{"5", true, true, "Tea", "a.wav", "brew"}});
    f.engine.NewTimer();
    auto& bag = f.engine.SavedSettings;
    for (const char* stem : {"Name_", "Minutes_", "Reaccuring_", "Active_"})
        bag.SetSettingString(engine::TimerKey(stem, 1), "");
    EXPECT_EQ(f.engine.ReadTimerFields(0), (engine::TimerFields{"Tea", "5", "a.wav", "brew", true, true}));
    EXPECT_EQ(f.engine.ReadTimerFields(1), (engine::TimerFields{"Name_1", "0", "", "", false, false}));
    EXPECT_THROW(f.engine.ReadTimerFields(2), std::out_of_range);
}

TEST(TimerTable, UpdateStoresTheEditorAsTypedAndReloadsTheTimer)
{
    EngineFixture f({{"20"}, {"9"}});
    f.engine.StartButtonClick();
    f.Ticks(2);
    f.engine.UpdateTimer(1, {"", " 12", "b c.wav", "", true, true});
    EXPECT_EQ(TimerKeys(f.engine.SavedSettings, 1), (Values{"", " 12", "b c.wav", "", "true", "true"}));
    EXPECT_EQ(f.engine.Timer(1), (TimerStructure{12, 12, true, true})) << "lengthened by 3 while running";

    const std::size_t size = f.engine.SavedSettings.Size();
    EXPECT_THROW(f.engine.UpdateTimer(2, {}), std::out_of_range);
    EXPECT_EQ(f.engine.SavedSettings.Size(), size) << "nothing stored for a timer that does not exist";
}

TEST(TimerTable, ToggleFlipsTheStoredFlagAndReschedules)
{
    EngineFixture f({{"20"}, {"9", false}});
    f.engine.StartButtonClick();
    f.Ticks(3);
    EXPECT_TRUE(f.engine.ToggleTimerActive(1));
    EXPECT_EQ(f.engine.SavedSettings.Find("Active_1")->Value, "true");
    EXPECT_EQ(f.NextDue(1), 12u);
    EXPECT_FALSE(f.engine.ToggleTimerActive(1));
    EXPECT_EQ(f.NextDue(1), 0u);
    EXPECT_EQ(f.engine.NextTimer(), 0);
}

// Storing one field of a running timer: the key as given, and the record changed only as far as
// the field's row says.
TEST(TimerTable, EachFieldStoresItsKeyAndChangesTheRecordByItsRow)
{
    struct Case {
        engine::TimerField field;
        engine::TimerFields given;
        Values stored;
        TimerStructure record;
        int nextTimer;
    };
    // Timer 1 is 10 minutes, active, not re-occurring, at minute 4 of a countdown; timer 0 is due
    // at minute 8.
    const Case cases[] = {
        {engine::TimerField::Name, {"Tea", "", "", "", false, false}, {"Tea", "10", "", "", "false", "true"},
         {10, 10, true, false}, 0},
        {engine::TimerField::Minutes, {"", "3", "", "", false, false}, {"T1", "3", "", "", "false", "true"},
         {3, 3, true, false}, 1},
        {engine::TimerField::Sound, {"", "", "a b.wav", "", false, false}, {"T1", "10", "a b.wav", "", "false", "true"},
         {10, 10, true, false}, 0},
        {engine::TimerField::Text, {"", "", "", " up ", false, false}, {"T1", "10", "", " up ", "false", "true"},
         {10, 10, true, false}, 0},
        {engine::TimerField::Reaccuring, {"", "", "", "", true, false}, {"T1", "10", "", "", "true", "true"},
         {10, 10, true, true}, 0},
        {engine::TimerField::Active, {"", "", "", "", false, false}, {"T1", "10", "", "", "false", "false"},
         {10, 0, false, false}, 0},
    };
    for (const Case& c : cases) {
        EngineFixture f({{"8"}, {"10"}});
        f.engine.StartButtonClick();
        f.Ticks(4);
        f.engine.SetTimerField(1, c.field, c.given);
        EXPECT_EQ(TimerKeys(f.engine.SavedSettings, 1), c.stored) << static_cast<int>(c.field);
        EXPECT_EQ(f.engine.Timer(1), c.record) << static_cast<int>(c.field);
        EXPECT_EQ(f.engine.NextTimer(), c.nextTimer) << static_cast<int>(c.field);
        EXPECT_EQ(f.engine.Timer(0), (TimerStructure{8, 8, true, false})) << "the other timers stay";
    }
}

TEST(TimerTable, TheBasicSheetReadsTimerZeroWithItsOwnDefaults)
{
    EngineFixture f({{"5", true, true, "Tea", "a.wav", "brew"}});
    EXPECT_EQ(f.engine.ReadBasicSheetFields(), (engine::TimerFields{"", "5", "a.wav", "brew", true, true}))
        << "no name field on that sheet";
    auto& bag = f.engine.SavedSettings;
    for (const char* stem : {"Minutes_", "Sound_", "Text_", "Reaccuring_", "Active_"})
        bag.SetSettingString(engine::TimerKey(stem, 0), "");
    EXPECT_EQ(f.engine.ReadBasicSheetFields(), (engine::TimerFields{"", "0", "", "", true, true}));
    EXPECT_EQ(f.engine.ReadTimerFields(0), (engine::TimerFields{"Tea", "0", "", "", false, false}))
        << "where the engine reads a missing flag as off";
}

TEST(TimerTable, AFieldOfTimerZeroWithoutATableGoesToTheBagAlone)
{
    FakeView view;
    DingletEngine engine(view); // as after a load that failed: no table
    engine.SetTimerField(0, engine::TimerField::Minutes, {"", "15", "", "", false, false});
    engine.SetTimerField(0, engine::TimerField::Reaccuring, {"", "", "", "", false, false});
    EXPECT_EQ(engine.SavedSettings.GetSettingString("Minutes_0", ""), "15");
    EXPECT_EQ(engine.SavedSettings.GetSettingString("Reaccuring_0", ""), "false");
    EXPECT_EQ(engine.TimerCount(), 0);
    EXPECT_EQ(view.calls, 0);
}

TEST(TimerTable, EveryChangeOfTheTableIsAnnouncedOnceToEachListener)
{
    using engine::TableChange;
    using engine::TimerField;
    using Kind = TableChange::Kind;
    struct Case {
        const char* what;
        std::function<void(DingletEngine&)> change;
        std::vector<TableChange> heard;
    };
    const std::vector<Case> cases = {
        {"a load", [](DingletEngine& e) { e.AfterLoadingProperties(); }, {{Kind::Loaded}}},
        {"one field", [](DingletEngine& e) { e.SetTimerField(1, TimerField::Text, {"", "", "", "x"}); },
         {{Kind::Field, 1, TimerField::Text}}},
        {"a field without a record", [](DingletEngine& e) { e.SetTimerField(7, TimerField::Text, {}); }, {}},
        {"a toggle", [](DingletEngine& e) { e.ToggleTimerActive(2); }, {{Kind::Field, 2, TimerField::Active}}},
        {"an update, field by field in the rows' order",
         [](DingletEngine& e) { e.UpdateTimer(0, {"A", "1", "", "", true, true}); },
         {{Kind::Field, 0, TimerField::Name},
          {Kind::Field, 0, TimerField::Minutes},
          {Kind::Field, 0, TimerField::Sound},
          {Kind::Field, 0, TimerField::Text},
          {Kind::Field, 0, TimerField::Reaccuring},
          {Kind::Field, 0, TimerField::Active}}},
        {"a new timer", [](DingletEngine& e) { e.NewTimer(); }, {{Kind::Added, 3}}},
        {"a delete that moves the last", [](DingletEngine& e) { e.DeleteTimer(1); },
         {{Kind::Deleted, 1, TimerField::Name, 2}}},
        {"a delete of the last", [](DingletEngine& e) { e.DeleteTimer(2); }, {{Kind::Deleted, 2, TimerField::Name, -1}}},
        {"a delete of timer 0", [](DingletEngine& e) { e.DeleteTimer(0); }, {}},
    };
    for (const Case& c : cases) {
        EngineFixture f({{"5", true, false}, {"10", false, false}, {"15", true, true}});
        std::vector<TableChange> first, second;
        f.engine.ListenToTable([&](const TableChange& change) { first.push_back(change); });
        f.engine.ListenToTable([&](const TableChange& change) { second.push_back(change); });
        c.change(f.engine);
        EXPECT_EQ(first, c.heard) << c.what;
        EXPECT_EQ(second, c.heard) << c.what;
    }
}

TEST(TimerTable, TheRowsKeepTheOrdersTheStoredTextKeeps)
{
    // The before-save copy of timer 0 and a delete's moves each have their own order.
    std::vector<std::string_view> saved, moved;
    for (const engine::TimerFieldRow* row : engine::FieldsSavedFromBasic)
        saved.push_back(row->Stem);
    for (const engine::TimerFieldRow* row : engine::FieldsMovedByDelete)
        moved.push_back(row->Stem);
    EXPECT_EQ(saved, (std::vector<std::string_view>{"Minutes_", "Sound_", "Text_", "Active_", "Reaccuring_"}));
    EXPECT_EQ(moved,
              (std::vector<std::string_view>{"Name_", "Minutes_", "Text_", "Sound_", "Reaccuring_", "Active_"}));
}

// A stored value as it is, without the read that would make an absent name.
static std::string StoredValue(const engine::SettingsBag& bag, const char* key)
{
    const engine::DynProperty* p = bag.Find(key);
    return p ? p->Value : "<absent>";
}

TEST(TimerTable, ATimeOfDayAndAWarningAreStoredOnlyOnceATimerHasThem)
{
    using engine::TimerField;
    EngineFixture f({{"5", true, false, "Tea"}, {"10", false, false, "Eggs"}, {"15", true, true, "Rice"}});
    const std::string untouched = engine::EncodeSettings(f.engine.SavedSettings);
    // Every way the table writes, with neither field set: the stored text stays as it was.
    f.engine.UpdateTimer(1, f.engine.ReadTimerFields(1));
    f.engine.SetTimerField(0, TimerField::At, {});
    f.engine.SetTimerField(0, TimerField::Warn, {});
    engine::TimerFields cleared = f.engine.ReadTimerFields(2);
    cleared.Warn = "";
    f.engine.UpdateTimer(2, cleared);
    EXPECT_EQ(engine::EncodeSettings(f.engine.SavedSettings), untouched);
    const int added = f.engine.NewTimer();
    for (const char* stem : {"At_", "Warn_"})
        EXPECT_EQ(f.engine.SavedSettings.Find(engine::TimerKey(stem, added)), nullptr) << stem << added;

    // Set, they are stored; a time as the user's format gives it is stored in 24 hours.
    engine::TimerFields tea = f.engine.ReadTimerFields(0);
    tea.At = "2:30 pm";
    tea.Warn = "2";
    f.engine.UpdateTimer(0, tea);
    EXPECT_EQ(StoredValue(f.engine.SavedSettings, "At_0"), "14:30");
    EXPECT_EQ(StoredValue(f.engine.SavedSettings, "Warn_0"), "2");
    EXPECT_EQ(f.engine.ReadTimerFields(0).At, "14:30");
    // Cleared again, they stay stored as cleared: the timer has had them.
    tea.At = "";
    tea.Warn = "0";
    f.engine.UpdateTimer(0, tea);
    EXPECT_EQ(StoredValue(f.engine.SavedSettings, "At_0"), "");
    EXPECT_EQ(StoredValue(f.engine.SavedSettings, "Warn_0"), "0");
}

TEST(TimerTable, ADeleteMovesATimeOfDayAndAWarningOnlyWhereATimerHasThem)
{
    struct Case {
        const char* what;
        const char* lastAt; // nullptr: the last timer has none
        const char* deletedAt;
        const char* movedAt; // what the freed index then holds; nullptr: nothing
    };
    const Case cases[] = {
        {"neither has one", nullptr, nullptr, nullptr},
        {"the last has one", "07:15", nullptr, "07:15"},
        {"only the deleted had one", nullptr, "09:00", ""},
        {"both", "07:15", "09:00", "07:15"},
    };
    for (const Case& c : cases) {
        EngineFixture f({{"5", true}, {"10", false}, {"15", true}});
        if (c.deletedAt)
            f.engine.SavedSettings.SetSettingString("At_1", c.deletedAt);
        if (c.lastAt)
            f.engine.SavedSettings.SetSettingString("At_2", c.lastAt);
        ASSERT_EQ(f.engine.DeleteTimer(1), TimerDeletion::Deleted) << c.what;
        EXPECT_EQ(StoredValue(f.engine.SavedSettings, "At_1"), c.movedAt ? c.movedAt : "<absent>") << c.what;
        EXPECT_EQ(f.engine.SavedSettings.Find("At_2") != nullptr, c.lastAt != nullptr) << c.what;
        EXPECT_EQ(f.engine.SavedSettings.Find("Warn_1"), nullptr) << c.what;
    }
}
