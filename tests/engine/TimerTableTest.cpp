#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <tuple>

#include "engine/StoredText.h"

#include "FakeView.h"

using engine::DingletEngine;
using engine::TimerTable;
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

TEST(TimerTable, FirstRunLoadsTimerZeroInactiveAndLeavesTheBagAsItWas)
{
    FakeView view;
    DingletEngine engine(view, view);
    const engine::SettingsBag before = engine.Settings().SavedSettings;

    const auto loaded = engine.AfterLoadingProperties();
    EXPECT_EQ(loaded.Entries, (std::vector<TimerListEntry>{{"Basic", true}}));
    EXPECT_EQ(loaded.Options, engine::OptionStates{});
    EXPECT_EQ(engine.Table().Timers(), (std::vector<TimerStructure>{{0, 0, false, true}})) << "0 minutes is never active";
    EXPECT_EQ(engine.Countdown().NextTimer(), -1);
    EXPECT_EQ(engine.Settings().SavedSettings, before);
    EXPECT_EQ(view.calls, 0) << "finding nothing with no countdown does nothing else";
}

TEST(TimerTable, LoadingBuildsEveryTimerAndPicksTheShortest)
{
    EngineFixture f({{"10"}, {"5", true, true}, {"5"}, {"3", false}, {"abc"}, {"0"}});
    EXPECT_EQ(f.engine.Table().TimerCount(), 6);
    const std::vector<TimerStructure> expected = {
        {10, 10, true, false}, {5, 5, true, true}, {5, 5, true, false},
        {3, 0, false, false},  {0, 0, false, false}, {0, 0, false, false},
    };
    EXPECT_EQ(f.engine.Table().Timers(), expected);
    EXPECT_EQ(f.engine.Countdown().NextTimer(), 1) << "equal schedules keep the lower index";
    EXPECT_EQ(f.loaded.Entries[4], (TimerListEntry{"T4", true})) << "the check mark is the stored flag";
}

TEST(TimerTable, LoadingNamesMissingTimersAfterTheirKeysAndStoresTheRead)
{
    EngineFixture f({{"1"}});
    auto& bag = f.engine.Settings().SavedSettings;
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
        f.engine.Settings().SavedSettings.SetSettingString("Count", count);
        const auto loaded = f.engine.AfterLoadingProperties();
        EXPECT_EQ(f.engine.Table().TimerCount(), 1) << count;
        EXPECT_EQ(loaded.Entries.size(), 1u);
        EXPECT_EQ(f.engine.Table().Timer(0), (TimerStructure{5, 5, true, false}));
        EXPECT_EQ(f.engine.Settings().SavedSettings.Find("Count")->Value, storedAfter) << count;
        EXPECT_EQ(f.engine.Settings().SavedSettings.GetSettingInt("Count", 1), f.engine.Table().TimerCount()) << count;
    }
}

TEST(TimerTable, ExtremeStoredCountsGiveAUsableTableOfAtMostTheCap)
{
    constexpr int cap = TimerTable::MaxLoadedTimers;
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
        auto& bag = f.engine.Settings().SavedSettings;
        bag.SetSettingString("Count", c.stored);
        // The last timer loaded is the one due first, so the choice is made over the whole table.
        bag.SetSettingString(engine::TimerKey("Minutes_", c.timers - 1), "2");
        bag.SetSettingBool(engine::TimerKey("Active_", c.timers - 1), true);

        const auto loaded = f.engine.AfterLoadingProperties();
        ASSERT_EQ(f.engine.Table().TimerCount(), c.timers) << c.stored;
        EXPECT_EQ(loaded.Entries.size(), static_cast<std::size_t>(c.timers));
        EXPECT_EQ(bag.Find("Count")->Value, c.storedAfter) << c.stored;
        EXPECT_EQ(f.engine.Countdown().NextTimer(), c.timers - 1) << c.stored;
        EXPECT_EQ(loaded.Entries.back().Name, c.timers == 1 ? "T0" : engine::TimerKey("Name_", c.timers - 1));

        // The table works as usual afterwards: below the cap a timer can be added and the count
        // follows; at the cap New is refused, since a load would drop the timer past it.
        const bool full = c.timers == cap;
        EXPECT_EQ(f.engine.Table().NewTimer(), full ? -1 : c.timers);
        EXPECT_EQ(bag.GetSettingInt("Count", 0), full ? cap : c.timers + 1) << c.stored;
    }
}

TEST(TimerTable, NewStopsAtTheMostALoadKeeps)
{
    constexpr int cap = TimerTable::MaxLoadedTimers;
    EngineFixture f({{"5"}});
    auto& bag = f.engine.Settings().SavedSettings;
    bag.SetSettingInt("Count", cap - 1);
    f.engine.AfterLoadingProperties();
    EXPECT_EQ(f.engine.Table().NewTimer(), cap - 1) << "the last one that fits";
    const std::size_t size = bag.Size();
    const std::vector<TimerStructure> timers = f.engine.Table().Timers();
    EXPECT_EQ(f.engine.Table().NewTimer(), -1);
    EXPECT_EQ(f.engine.Table().TimerCount(), cap);
    EXPECT_EQ(f.engine.Table().Timers(), timers);
    EXPECT_EQ(bag.Size(), size) << "no keys of a timer that was not added";
    EXPECT_EQ(bag.GetSettingInt("Count", 0), cap);

    // What was added is what the next start loads.
    EXPECT_EQ(f.engine.AfterLoadingProperties().Entries.back().Name, "New Timer");
    EXPECT_EQ(f.engine.Table().TimerCount(), cap);
}

TEST(TimerTable, StoredCountBoundsTheTimersAndKeepsTheRestOfTheBag)
{
    EngineFixture f({{"5"}, {"7"}, {"9"}});
    f.engine.Settings().SavedSettings.SetSettingInt("Count", 2);
    const std::size_t size = f.engine.Settings().SavedSettings.Size();
    f.engine.AfterLoadingProperties();
    EXPECT_EQ(f.engine.Table().TimerCount(), 2);
    EXPECT_EQ(f.engine.Settings().SavedSettings.Size(), size);
    EXPECT_EQ(f.engine.Settings().SavedSettings.Find("Minutes_2")->Value, "9");
}

TEST(TimerTable, LengthsThatAreNoLengthLeaveTheTimerInactive)
{
    // A negative length counts as none, so it can neither start nor hold a countdown.
    for (const char* minutes : {"0", "", "abc", "00", "-5", "-2147483648"}) {
        EngineFixture f({{minutes}});
        EXPECT_EQ(f.engine.Table().Timer(0), (TimerStructure{0, 0, false, false})) << minutes;
        f.engine.Countdown().StartButtonClick();
        EXPECT_FALSE(f.engine.Countdown().Running()) << minutes;
    }
}

TEST(TimerTable, IndexesOutsideTheTableThrow)
{
    EngineFixture f({{"5"}, {"7"}});
    EXPECT_THROW(f.engine.Table().Timer(-1), std::out_of_range);
    EXPECT_THROW(f.engine.Table().Timer(2), std::out_of_range);
    EXPECT_THROW(f.engine.Table().LoadTimer(2), std::out_of_range);
    EXPECT_THROW(f.engine.Table().SetTimerReaccuring(-1, true), std::out_of_range);
    EXPECT_THROW(f.engine.Table().DeleteTimer(2), std::out_of_range);
    EXPECT_EQ(f.engine.Table().TimerCount(), 2) << "a refused index changes nothing";
    EXPECT_EQ(f.engine.Settings().SavedSettings.GetSettingInt("Count", 0), 2);

    DingletEngine empty(f.view, f.view);
    EXPECT_THROW(empty.Table().LoadTimer(0), std::out_of_range) << "before the settings are loaded";
}

TEST(TimerTable, NewAppendsAnInactiveTimerOverLeftoverKeys)
{
    EngineFixture f({{"5"}});
    f.engine.Settings().SavedSettings.SetSettingString("Text_1", "left from a delete");
    f.engine.Countdown().StartButtonClick();

    EXPECT_EQ(f.engine.Table().NewTimer(), 1);
    EXPECT_TRUE(f.engine.Countdown().Running()) << "New is allowed while a countdown runs";
    EXPECT_EQ(f.engine.Table().Timer(1), TimerStructure{});
    EXPECT_EQ(f.engine.Settings().SavedSettings.GetSettingInt("Count", 0), 2);
    EXPECT_EQ(TimerKeys(f.engine.Settings().SavedSettings, 1), (Values{"New Timer", "0", "", "", "false", "false"}));
}

TEST(TimerTable, DeleteMovesTheLastTimerIntoTheFreedIndex)
{
    EngineFixture f({{"1"}, {"2"}, {"3"}, {"4"}, {"5", true, true, "Five", "five.wav", "ding"}});
    f.engine.Countdown().StartButtonClick();
    f.engine.Countdown().CancelButtonClick();
    // The record, not the bag, must travel: the two disagree here.
    f.engine.Table().SetTimerReaccuring(4, false);
    f.engine.Settings().SavedSettings.SetSettingBool("Reaccuring_4", true);
    const TimerStructure last = f.engine.Table().Timer(4);

    EXPECT_EQ(f.engine.Table().DeleteTimer(2), TimerDeletion::Deleted);
    EXPECT_EQ(f.engine.Table().TimerCount(), 4);
    EXPECT_EQ(f.engine.Table().Timer(2), last);
    EXPECT_EQ(f.engine.Table().Timer(3).Minutes, 4) << "the others keep their places";
    auto& bag = f.engine.Settings().SavedSettings;
    EXPECT_EQ(bag.GetSettingInt("Count", 0), 4);
    const Values five = {"Five", "5", "five.wav", "ding", "true", "true"};
    EXPECT_EQ(TimerKeys(bag, 2), five);
    EXPECT_EQ(TimerKeys(bag, 4), five) << "the old last index keeps its keys";

    EXPECT_EQ(f.engine.Table().DeleteTimer(3), TimerDeletion::Deleted) << "the last entry is simply removed";
    EXPECT_EQ(f.engine.Table().TimerCount(), 3);
    EXPECT_EQ(bag.Find("Name_3")->Value, "T3");
    EXPECT_EQ(bag.GetSettingInt("Count", 0), 3);
}

TEST(TimerTable, DeleteLeavesTimerZeroAndARunningCountdownAlone)
{
    EngineFixture f({{"1"}, {"2"}});
    const engine::SettingsBag before = f.engine.Settings().SavedSettings;
    EXPECT_EQ(f.engine.Table().DeleteTimer(0), TimerDeletion::Ignored);
    EXPECT_EQ(f.engine.Table().DeleteTimer(-1), TimerDeletion::Ignored) << "no entry selected";
    f.engine.Countdown().StartButtonClick();
    EXPECT_EQ(f.engine.Table().DeleteTimer(1), TimerDeletion::Refused);
    EXPECT_EQ(f.engine.Table().TimerCount(), 2);
    EXPECT_EQ(f.engine.Settings().SavedSettings, before);
}

TEST(TimerTable, MoveTimerSettingCopiesOneKeyUnchanged)
{
    EngineFixture f({{"1"}, {" 07 "}});
    f.engine.Table().MoveTimerSetting("Minutes_", 0, 1);
    EXPECT_EQ(f.engine.Settings().SavedSettings.Find("Minutes_0")->Value, " 07 ");
    f.engine.Table().MoveTimerSetting("Name_", 0, 9);
    EXPECT_EQ(f.engine.Settings().SavedSettings.Find("Name_0")->Value, "") << "an absent source moves as empty";
}

TEST(TimerTable, EditorReadsStoredValuesWithTheirDefaults)
{
    EngineFixture f({{"5", true, true, "Tea", "a.wav", "brew"}});
    f.engine.Table().NewTimer();
    auto& bag = f.engine.Settings().SavedSettings;
    for (const char* stem : {"Name_", "Minutes_", "Reaccuring_", "Active_"})
        bag.SetSettingString(engine::TimerKey(stem, 1), "");
    EXPECT_EQ(f.engine.Table().ReadTimerFields(0), (engine::TimerFields{"Tea", "5", "a.wav", "brew", true, true}));
    EXPECT_EQ(f.engine.Table().ReadTimerFields(1), (engine::TimerFields{"Name_1", "0", "", "", false, false}));
    EXPECT_THROW(f.engine.Table().ReadTimerFields(2), std::out_of_range);
}

TEST(TimerTable, UpdateStoresTheEditorAsTypedAndReloadsTheTimer)
{
    EngineFixture f({{"20"}, {"9"}});
    f.engine.Countdown().StartButtonClick();
    f.Ticks(2);
    f.engine.Table().UpdateTimer(1, {"", " 12", "b c.wav", "", true, true});
    EXPECT_EQ(TimerKeys(f.engine.Settings().SavedSettings, 1), (Values{"", " 12", "b c.wav", "", "true", "true"}));
    EXPECT_EQ(f.engine.Table().Timer(1), (TimerStructure{12, 12, true, true})) << "lengthened by 3 while running";

    const std::size_t size = f.engine.Settings().SavedSettings.Size();
    EXPECT_THROW(f.engine.Table().UpdateTimer(2, {}), std::out_of_range);
    EXPECT_EQ(f.engine.Settings().SavedSettings.Size(), size) << "nothing stored for a timer that does not exist";
}

TEST(TimerTable, ToggleFlipsTheStoredFlagAndReschedules)
{
    EngineFixture f({{"20"}, {"9", false}});
    f.engine.Countdown().StartButtonClick();
    f.Ticks(3);
    EXPECT_TRUE(f.engine.Table().ToggleTimerActive(1));
    EXPECT_EQ(f.engine.Settings().SavedSettings.Find("Active_1")->Value, "true");
    EXPECT_EQ(f.NextDue(1), 12u);
    EXPECT_FALSE(f.engine.Table().ToggleTimerActive(1));
    EXPECT_EQ(f.NextDue(1), 0u);
    EXPECT_EQ(f.engine.Countdown().NextTimer(), 0);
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
        f.engine.Countdown().StartButtonClick();
        f.Ticks(4);
        f.engine.Table().SetTimerField(1, c.field, c.given);
        EXPECT_EQ(TimerKeys(f.engine.Settings().SavedSettings, 1), c.stored) << static_cast<int>(c.field);
        EXPECT_EQ(f.engine.Table().Timer(1), c.record) << static_cast<int>(c.field);
        EXPECT_EQ(f.engine.Countdown().NextTimer(), c.nextTimer) << static_cast<int>(c.field);
        EXPECT_EQ(f.engine.Table().Timer(0), (TimerStructure{8, 8, true, false})) << "the other timers stay";
    }
}

TEST(TimerTable, TheBasicSheetReadsTimerZeroWithItsOwnDefaults)
{
    EngineFixture f({{"5", true, true, "Tea", "a.wav", "brew"}});
    EXPECT_EQ(f.engine.Table().ReadBasicSheetFields(), (engine::TimerFields{"", "5", "a.wav", "brew", true, true}))
        << "no name field on that sheet";
    auto& bag = f.engine.Settings().SavedSettings;
    for (const char* stem : {"Minutes_", "Sound_", "Text_", "Reaccuring_", "Active_"})
        bag.SetSettingString(engine::TimerKey(stem, 0), "");
    EXPECT_EQ(f.engine.Table().ReadBasicSheetFields(), (engine::TimerFields{"", "0", "", "", true, true}));
    EXPECT_EQ(f.engine.Table().ReadTimerFields(0), (engine::TimerFields{"Tea", "0", "", "", false, false}))
        << "where the engine reads a missing flag as off";
}

TEST(TimerTable, AFieldOfTimerZeroWithoutATableGoesToTheBagAlone)
{
    FakeView view;
    DingletEngine engine(view, view); // as after a load that failed: no table
    engine.Table().SetTimerField(0, engine::TimerField::Minutes, {"", "15", "", "", false, false});
    engine.Table().SetTimerField(0, engine::TimerField::Reaccuring, {"", "", "", "", false, false});
    EXPECT_EQ(engine.Settings().SavedSettings.GetSettingString("Minutes_0", ""), "15");
    EXPECT_EQ(engine.Settings().SavedSettings.GetSettingString("Reaccuring_0", ""), "false");
    EXPECT_EQ(engine.Table().TimerCount(), 0);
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
        {"one field", [](DingletEngine& e) { e.Table().SetTimerField(1, TimerField::Text, {"", "", "", "x"}); },
         {{Kind::Field, 1, TimerField::Text}}},
        {"a field without a record", [](DingletEngine& e) { e.Table().SetTimerField(7, TimerField::Text, {}); }, {}},
        {"a toggle", [](DingletEngine& e) { e.Table().ToggleTimerActive(2); }, {{Kind::Field, 2, TimerField::Active}}},
        {"an update, field by field in the rows' order",
         [](DingletEngine& e) { e.Table().UpdateTimer(0, {"A", "1", "", "", true, true}); },
         {{Kind::Field, 0, TimerField::Name},
          {Kind::Field, 0, TimerField::Minutes},
          {Kind::Field, 0, TimerField::Sound},
          {Kind::Field, 0, TimerField::Text},
          {Kind::Field, 0, TimerField::Reaccuring},
          {Kind::Field, 0, TimerField::Active}}},
        {"a new timer", [](DingletEngine& e) { e.Table().NewTimer(); }, {{Kind::Added, 3}}},
        {"a delete that moves the last", [](DingletEngine& e) { e.Table().DeleteTimer(1); },
         {{Kind::Deleted, 1, TimerField::Name, 2}}},
        {"a delete of the last", [](DingletEngine& e) { e.Table().DeleteTimer(2); }, {{Kind::Deleted, 2, TimerField::Name, -1}}},
        {"a delete of timer 0", [](DingletEngine& e) { e.Table().DeleteTimer(0); }, {}},
    };
    for (const Case& c : cases) {
        EngineFixture f({{"5", true, false}, {"10", false, false}, {"15", true, true}});
        std::vector<TableChange> first, second;
        f.engine.Table().ListenToTable([&](const TableChange& change) { first.push_back(change); });
        f.engine.Table().ListenToTable([&](const TableChange& change) { second.push_back(change); });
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

// A table needs no countdown: it reads its records, finds names through the services' comparison
// and moves records on a delete, while the due minutes, which only a countdown sets, stay unset.
TEST(TimerTable, ATableAloneKeepsItsRecordsWithoutSchedulingThem)
{
    struct NamesByLength : FakeView {
        bool NamesMatch(const std::string& a, const std::string& b) const override { return a.size() == b.size(); }
    };
    engine::SettingsStore store;
    NamesByLength services;
    TimerTable table(store, services);
    std::vector<engine::TableChange> heard;
    table.ListenToTable([&](const engine::TableChange& change) { heard.push_back(change); });

    auto& bag = store.SavedSettings;
    bag.Clear();
    bag.SetSettingInt("Count", 3);
    for (int n = 0; n < 3; ++n) {
        bag.SetSettingString(engine::TimerKey("Name_", n), std::string(static_cast<std::size_t>(n + 1), 'x'));
        bag.SetSettingString(engine::TimerKey("Minutes_", n), std::to_string(n + 4));
        bag.SetSettingBool(engine::TimerKey("Active_", n), true);
    }
    const std::vector<TimerListEntry> entries = table.Load();
    ASSERT_EQ(table.TimerCount(), 3);
    EXPECT_EQ(entries, (std::vector<TimerListEntry>{{"x", true}, {"xx", true}, {"xxx", true}}));
    EXPECT_EQ(heard, (std::vector<engine::TableChange>{{engine::TableChange::Kind::Loaded}}));
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(table.Timer(n).Minutes, n + 4) << n;
        EXPECT_TRUE(table.Timer(n).Active) << n;
        EXPECT_EQ(table.Timer(n).NextDue, 0u) << "no countdown, no due minute: " << n;
    }

    EXPECT_EQ(table.FindTimerByName("ab"), 1) << "compared by the services, not by the table";
    EXPECT_EQ(table.FindTimerByName("abcd"), -1);

    table.LoadTimer(2);
    EXPECT_EQ(table.Timer(2).NextDue, 0u);
    EXPECT_EQ(table.DeleteTimer(1), TimerDeletion::Deleted) << "nothing holds the indexes";
    ASSERT_EQ(table.TimerCount(), 2);
    EXPECT_EQ(table.Timer(1).Minutes, 6) << "the last timer fills the freed index";
    EXPECT_EQ(bag.Find("Name_1")->Value, "xxx");
    EXPECT_EQ(bag.Find("Count")->Value, "2");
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
    const std::string untouched = engine::EncodeSettings(f.engine.Settings().SavedSettings);
    // Every way the table writes, with neither field set: the stored text stays as it was.
    f.engine.Table().UpdateTimer(1, f.engine.Table().ReadTimerFields(1));
    f.engine.Table().SetTimerField(0, TimerField::At, {});
    f.engine.Table().SetTimerField(0, TimerField::Warn, {});
    engine::TimerFields cleared = f.engine.Table().ReadTimerFields(2);
    cleared.Warn = "";
    f.engine.Table().UpdateTimer(2, cleared);
    EXPECT_EQ(engine::EncodeSettings(f.engine.Settings().SavedSettings), untouched);
    const int added = f.engine.Table().NewTimer();
    for (const char* stem : {"At_", "Warn_"})
        EXPECT_EQ(f.engine.Settings().SavedSettings.Find(engine::TimerKey(stem, added)), nullptr) << stem << added;

    // Set, they are stored; a time as the user's format gives it is stored in 24 hours.
    engine::TimerFields tea = f.engine.Table().ReadTimerFields(0);
    tea.At = "2:30 pm";
    tea.Warn = "2";
    f.engine.Table().UpdateTimer(0, tea);
    EXPECT_EQ(StoredValue(f.engine.Settings().SavedSettings, "At_0"), "14:30");
    EXPECT_EQ(StoredValue(f.engine.Settings().SavedSettings, "Warn_0"), "2");
    EXPECT_EQ(f.engine.Table().ReadTimerFields(0).At, "14:30");
    // Cleared again, they stay stored as cleared: the timer has had them.
    tea.At = "";
    tea.Warn = "0";
    f.engine.Table().UpdateTimer(0, tea);
    EXPECT_EQ(StoredValue(f.engine.Settings().SavedSettings, "At_0"), "");
    EXPECT_EQ(StoredValue(f.engine.Settings().SavedSettings, "Warn_0"), "0");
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
            f.engine.Settings().SavedSettings.SetSettingString("At_1", c.deletedAt);
        if (c.lastAt)
            f.engine.Settings().SavedSettings.SetSettingString("At_2", c.lastAt);
        ASSERT_EQ(f.engine.Table().DeleteTimer(1), TimerDeletion::Deleted) << c.what;
        EXPECT_EQ(StoredValue(f.engine.Settings().SavedSettings, "At_1"), c.movedAt ? c.movedAt : "<absent>") << c.what;
        EXPECT_EQ(f.engine.Settings().SavedSettings.Find("At_2") != nullptr, c.lastAt != nullptr) << c.what;
        EXPECT_EQ(f.engine.Settings().SavedSettings.Find("Warn_1"), nullptr) << c.what;
    }
}
