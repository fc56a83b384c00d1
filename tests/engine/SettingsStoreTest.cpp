// The stored settings: the options through their rows, what a save writes, and the hook that
// lets an option take effect at once.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/SettingsStore.h"
#include "engine/StoredText.h"

#include "FakeView.h"

using engine::DingletEngine;
using engine::Option;

TEST(SettingsStore, BeforeSavingWritesTimerZeroAndTheOptions)
{
    // The store alone: a save needs no table and no window.
    engine::SettingsStore store;
    store.BeforeSavingProperties({"", "", "C:\\a b.wav", "Tea", true, false}, {true, false, true, false});
    const std::vector<engine::DynProperty> expected = {
        {"MinimizeOnTimerStart", "true"}, {"AlwaysShowDingletText", "false"}, {"ShowTextIfMuted", "true"},
        {"TrueAnimatedRevolution", "false"}, {"Count", "1"}, {"Name_0", "Basic"}, {"Minutes_0", ""},
        {"Sound_0", "C:\\a b.wav"}, {"Text_0", "Tea"}, {"Active_0", "false"}, {"Reaccuring_0", "true"},
    };
    EXPECT_EQ(store.SavedSettings.DynProperties(), expected);
}

TEST(SettingsStore, EachOptionHasOneKeyAndDefaultForLoadAndSave)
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
        DingletEngine engine(view, view);
        engine.Settings().SavedSettings.Clear();
        engine.Settings().SavedSettings.SetSettingBool(key, !byDefault);
        engine::OptionStates states = engine.AfterLoadingProperties().Options;
        for (const engine::OptionSetting& other : engine::OptionSettings)
            EXPECT_EQ(states[other.Id], other.Id == id ? !byDefault : other.Default) << key << " / " << other.Key;
        engine.Settings().BeforeSavingProperties({}, states);
        EXPECT_EQ(engine.Settings().SavedSettings.Find(key)->Value, byDefault ? "false" : "true");
    }
}

TEST(SettingsStore, ARunThatChangedNothingStoresFlagsAsWords)
{
    // The first-run bag, loaded, shown on the Basic sheet as it reads it, and saved.
    FakeView view;
    DingletEngine engine(view, view);
    engine.AfterLoadingProperties();
    engine.Settings().BeforeSavingProperties({"", "0", "", "", true, true}, engine::OptionStates{});
    EXPECT_EQ(engine::EncodeSettings(engine.Settings().SavedSettings),
              R"("<PropertyName=MinimizeOnTimerStart,Value=true>","<PropertyName=AlwaysShowDingletText,Value=false>",)"
              R"("<PropertyName=ShowTextIfMuted,Value=false>","<PropertyName=TrueAnimatedRevolution,Value=false>",)"
              R"("<PropertyName=Count,Value=1>","<PropertyName=Name_0,Value=Basic>","<PropertyName=Minutes_0,Value=0>",)"
              R"("<PropertyName=Sound_0,Value=>","<PropertyName=Text_0,Value=>","<PropertyName=Active_0,Value=true>",)"
              R"("<PropertyName=Reaccuring_0,Value=true>")");
}

// The new settings are absent from the bag until they differ from their defaults, so a run that
// leaves them alone stores exactly what it stored before they existed.
TEST(SettingsStore, SettingsAreStoredOnlyOnceChanged)
{
    EngineFixture f({{"5"}});
    auto& bag = f.engine.Settings().SavedSettings;
    const std::string before = engine::EncodeSettings(bag);
    EXPECT_TRUE(f.engine.Settings().CountWhileAsleep());
    EXPECT_TRUE(f.engine.Settings().KeepAwake());
    EXPECT_EQ(f.engine.Settings().SnoozeMinutes(), 5);
    f.engine.Settings().SetCountWhileAsleep(true);
    f.engine.Settings().SetKeepAwake(true);
    f.engine.Settings().SetSnoozeMinutes(5);
    EXPECT_EQ(engine::EncodeSettings(bag), before) << "defaults set: nothing stored";

    f.engine.Settings().SetCountWhileAsleep(false);
    ASSERT_NE(bag.Find("CountWhileAsleep"), nullptr);
    EXPECT_EQ(bag.Find("CountWhileAsleep")->Value, "false");
    EXPECT_FALSE(f.engine.Settings().CountWhileAsleep());
    f.engine.Settings().SetCountWhileAsleep(true);
    EXPECT_EQ(bag.Find("CountWhileAsleep")->Value, "true") << "once stored, it follows the box";
    EXPECT_TRUE(f.engine.Settings().CountWhileAsleep());

    f.engine.Settings().SetKeepAwake(false);
    EXPECT_EQ(bag.Find("KeepAwake")->Value, "false");
    EXPECT_FALSE(f.engine.Settings().KeepAwake());
}

TEST(SettingsStore, SnoozeMinutes)
{
    struct Case {
        const char* what;
        const char* stored; // null: absent
        std::int32_t set;   // 0: not set
        std::int32_t minutes;
        const char* storedAfter; // null: absent
    };
    const Case cases[] = {
        {"absent", nullptr, 0, 5, nullptr},
        {"set to the default", nullptr, 5, 5, nullptr},
        {"set", nullptr, 12, 12, "12"},
        {"set below the least", nullptr, -3, 1, "1"},
        {"set above the most", nullptr, 61, 60, "60"},
        {"stored back to the default", "12", 5, 5, "5"},
        {"stored, damaged", "soon", 0, 5, "soon"},
        {"stored, zero", "0", 0, 1, "0"},
        {"stored, too many", "1000", 0, 60, "1000"},
    };
    for (const Case& c : cases) {
        engine::SettingsStore store;
        auto& bag = store.SavedSettings;
        if (c.stored)
            bag.SetSettingString("SnoozeMinutes", c.stored);
        if (c.set)
            store.SetSnoozeMinutes(c.set);
        EXPECT_EQ(store.SnoozeMinutes(), c.minutes) << c.what;
        const engine::DynProperty* stored = bag.Find("SnoozeMinutes");
        EXPECT_EQ(stored ? stored->Value : "(absent)", c.storedAfter ? c.storedAfter : "(absent)") << c.what;
    }
}

// Each option set through the store is heard once, after it is stored, so that what the hook
// does reads the new value; one the store does not tell about could never take effect at once.
TEST(SettingsStore, EveryOptionSetIsHeardOnceAfterItIsStored)
{
    const std::pair<Option, std::int32_t> cases[] = {
        {Option::KeepAwake, 0},       {Option::KeepAwake, 1},        {Option::RepeatSound, 1},
        {Option::RepeatSound, 0},     {Option::CountWhileAsleep, 0}, {Option::ShowNotification, 0},
        {Option::SnoozeMinutes, 12},  {Option::SnoozeMinutes, 99},   {Option::MinimizeOnStart, 0},
    };
    for (const auto& [option, value] : cases) {
        engine::SettingsStore store;
        std::vector<std::pair<Option, std::int32_t>> heard;
        std::int32_t readInHook = -1;
        store.OnOptionSet = [&](Option o, std::int32_t v) {
            heard.emplace_back(o, v);
            readInHook = store.OptionValue(o);
        };
        store.SetOptionValue(option, value);
        ASSERT_EQ(heard.size(), 1u) << static_cast<int>(option) << " = " << value;
        EXPECT_EQ(heard[0], std::make_pair(option, value));
        EXPECT_EQ(readInHook, store.OptionValue(option)) << "the hook reads what is stored";
    }
    // Without a hook a store still stores.
    engine::SettingsStore alone;
    alone.SetKeepAwake(false);
    EXPECT_FALSE(alone.KeepAwake());
}
