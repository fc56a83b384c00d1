// The notification that follows a shown alert line: when it is asked for, with what, and the
// setting that turns it off, stored only once it is changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeView.h"
#include "engine/StoredText.h"

namespace {

TEST(Notification, FollowsEveryShownLineWhileTheOptionIsOn)
{
    struct Case {
        const char* what;
        const char* sound;
        bool playable;
        const char* text;
        bool alwaysShow;
        bool optionOff;
        std::vector<std::string> notifications;
    };
    const Case cases[] = {
        {"text shown: name and text", "", false, "tea", true, false, {"Kettle: tea"}},
        {"sound missing: its text, and the notification", "gone.wav", false, "tea", false, false, {"Kettle: tea"}},
        {"option off: the line alone", "", false, "tea", true, true, {}},
        {"sound played, text not shown: nothing", "bell.wav", true, "tea", false, false, {}},
        {"empty text: nothing", "gone.wav", false, "", true, false, {}},
    };
    for (const Case& c : cases) {
        EngineFixture f({{"1", true, false, "Kettle", c.sound, c.text}});
        if (c.playable)
            f.view.playableSounds.insert(c.sound);
        f.view.alwaysShowDingletText = c.alwaysShow;
        if (c.optionOff)
            f.engine.Settings().SetShowNotification(false);
        f.engine.Countdown().StartButtonClick();
        f.Ticks(1);
        EXPECT_EQ(f.view.notifications, c.notifications) << c.what;
    }
}

TEST(Notification, TimersDueTogetherEachNotifyUnderTheirOwnNameAfterTheirLine)
{
    struct Recording : FakeView {
        std::vector<std::string> order;
        void AddAlertLine(const std::string& text) override
        {
            FakeView::AddAlertLine(text);
            order.push_back("line " + text);
        }
        void NotifyTimerFired(const std::string& name, const std::string& text) override
        {
            FakeView::NotifyTimerFired(name, text);
            order.push_back("notify " + name + ": " + text);
        }
    };
    EngineFixtureOf<Recording> f({{"2", true, false, "Tea", "", "brew"}, {"2", true, false, "Eggs", "", "boil"}});
    f.view.alwaysShowDingletText = true;
    f.engine.Countdown().StartButtonClick();
    f.Ticks(2);
    EXPECT_EQ(f.view.order,
              (std::vector<std::string>{"line brew", "notify Tea: brew", "line boil", "notify Eggs: boil"}));
}

TEST(Notification, TheOptionIsReadWhenATimerFires)
{
    EngineFixture f({{"1", true, true, "Kettle", "", "tea"}});
    f.view.alwaysShowDingletText = true;
    f.engine.Countdown().StartButtonClick();
    f.engine.Settings().SetShowNotification(false);
    f.Ticks(1);
    f.engine.Settings().SetShowNotification(true);
    f.Ticks(1);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"tea", "tea"}));
    EXPECT_EQ(f.view.notifications, std::vector<std::string>{"Kettle: tea"});
}

TEST(Notification, TheSettingIsStoredOnlyOnceSwitchedOff)
{
    EngineFixture f({{"5"}});
    auto& bag = f.engine.Settings().SavedSettings;
    const std::string before = engine::EncodeSettings(bag);
    EXPECT_TRUE(f.engine.Settings().ShowNotification());
    f.engine.Settings().SetShowNotification(true);
    EXPECT_EQ(engine::EncodeSettings(bag), before) << "the default set: nothing stored";

    f.engine.Settings().SetShowNotification(false);
    ASSERT_NE(bag.Find("ShowNotification"), nullptr);
    EXPECT_EQ(bag.Find("ShowNotification")->Value, "false");
    EXPECT_FALSE(f.engine.Settings().ShowNotification());
    f.engine.Settings().SetShowNotification(true);
    EXPECT_EQ(bag.Find("ShowNotification")->Value, "true") << "once stored, it follows the box";
    EXPECT_TRUE(f.engine.Settings().ShowNotification());

    bag.SetSettingString("ShowNotification", "no");
    EXPECT_FALSE(f.engine.Settings().ShowNotification()) << "a stored value is read as any stored flag is";
}

} // namespace
