// The alarm that is hard to miss: the repeating sound and what ends it, and the countdown's
// progress as the taskbar button shows it.
#include <gtest/gtest.h>

#include <functional>

#include "ClockFixture.h"
#include "engine/StoredText.h"

namespace engine {
// Read as "Normal 2/3" in a failure.
void PrintTo(const CountdownProgress& p, std::ostream* os)
{
    static const char* const states[] = {"None", "Normal", "Paused"};
    *os << states[static_cast<int>(p.State)] << " " << p.Done << "/" << p.Total;
}
} // namespace engine

namespace {

using engine::CountdownProgress;
using engine::Countdown;
using engine::DingletEngine;
using engine::ProgressState;

// "Tea" rings at minute 1 with a.wav and no text; "Pasta" at minute 2 with b.wav. The repeat is
// on, so after minute 1 a.wav repeats while the countdown still runs.
struct RepeatFixture : ClockFixture {
    RepeatFixture() : ClockFixture({{"1", true, false, "Tea", "a.wav"}, {"2", true, false, "Pasta", "b.wav", "Drain"}})
    {
        view.showTextIfMuted = false;
        view.playableSounds = {"a.wav", "b.wav"};
        engine.Settings().SetRepeatSound(true);
        Start();
        RunUntil(Minute);
    }
    // The window's repeat timer comes due: what it played, "" for nothing.
    std::string RepeatTick()
    {
        const std::size_t before = view.played.size();
        clock.Pass(Countdown::RepeatGapMs);
        engine.Countdown().SoundRepeatTimer();
        return view.played.size() > before ? view.played.back() : "";
    }
};

TEST(RepeatingSound, RepeatsUntilTheAlarmIsSeenCancelledOrReplacedAndThirtyMinutesAtMost)
{
    struct Case {
        const char* what;
        std::function<void(RepeatFixture&)> act;
        const char* triedNext; // what the repeat timer's next tick plays, "" for nothing
        bool goesOn;
    };
    const Case cases[] = {
        {"left alone", [](RepeatFixture&) {}, "a.wav", true},
        {"Close or Snooze in the alert window", [](RepeatFixture& f) { f.engine.Countdown().AlertDismissed(); }, "", false},
        {"Cancel", [](RepeatFixture& f) { f.engine.Countdown().CancelButtonClick(); }, "", false},
        {"a cancel from the command line",
         [](RepeatFixture& f) { f.engine.Commands().RunCommand({engine::Command::Cancel, ""}); }, "", false},
        {"the option switched off", [](RepeatFixture& f) { f.engine.Settings().SetRepeatSound(false); }, "", false},
        // Pasta is the last timer: the countdown ends by itself and leaves its alarm ringing.
        {"a further firing plays its own sound", [](RepeatFixture& f) { f.RunUntil(2 * Minute); }, "b.wav", true},
        {"a pause leaves the alarm ringing", [](RepeatFixture& f) { f.engine.Countdown().PauseCountdown(); }, "a.wav", true},
        // Tried once more, and that failure ends it.
        {"a sound that no longer plays", [](RepeatFixture& f) { f.view.playableSounds.clear(); }, "a.wav", false},
        {"just under thirty minutes",
         [](RepeatFixture& f) { f.clock.Pass(30 * Minute - Countdown::RepeatGapMs - 1); }, "a.wav", true},
        {"thirty minutes", [](RepeatFixture& f) { f.clock.Pass(30 * Minute - Countdown::RepeatGapMs); }, "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RepeatFixture f;
        ASSERT_EQ(f.view.played, std::vector<std::string>{"a.wav"});
        ASSERT_TRUE(f.view.repeatArmed);
        c.act(f);
        EXPECT_EQ(f.RepeatTick(), c.triedNext);
        EXPECT_EQ(f.view.repeatArmed, c.goesOn);
        EXPECT_EQ(f.engine.Countdown().SoundRepeating(), c.goesOn);
        // A tick that was already on its way when the repeat ended plays nothing.
        if (!c.goesOn)
            EXPECT_EQ(f.RepeatTick(), "");
    }
}

TEST(RepeatingSound, EachRepeatWaitsItsGapAndTheRingingTimerComesUpInTheAlertWindow)
{
    RepeatFixture f;
    EXPECT_EQ(f.RepeatTick(), "a.wav");
    EXPECT_EQ(f.RepeatTick(), "a.wav");
    EXPECT_EQ(f.view.repeatDelays, std::vector<unsigned>(3, Countdown::RepeatGapMs));
    // Tea has no text and the options would show none: its name is what there is to close.
    EXPECT_EQ(f.view.alertLines, std::vector<std::string>{"Tea"});
    f.RunUntil(2 * Minute);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"Tea", "Drain"}));
}

TEST(RepeatingSound, OffAFiringPlaysOnceAsAlwaysAndTheSettingIsStoredOnlyOnceOn)
{
    ClockFixture f({{"1", true, true, "Tea", "a.wav", "Brewed"}});
    f.view.playableSounds = {"a.wav"};
    const std::string untouched = engine::EncodeSettings(f.engine.Settings().SavedSettings);
    f.engine.Settings().SetRepeatSound(false);
    EXPECT_EQ(engine::EncodeSettings(f.engine.Settings().SavedSettings), untouched);
    f.Start();
    f.RunUntil(Minute);
    f.engine.Countdown().SoundRepeatTimer(); // a stray tick changes nothing either
    EXPECT_EQ(f.view.played, std::vector<std::string>{"a.wav"});
    EXPECT_TRUE(f.view.repeatDelays.empty());
    EXPECT_TRUE(f.view.alertLines.empty());

    f.engine.Settings().SetRepeatSound(true);
    EXPECT_TRUE(f.engine.Settings().SavedSettings.Find("RepeatSound"));
    EXPECT_TRUE(f.engine.Settings().RepeatSound());
}

TEST(RepeatingSound, ASnoozedAlarmRingsAgainAndRepeats)
{
    RepeatFixture f;
    f.engine.Countdown().AlertDismissed();
    f.engine.Countdown().ReplayLastFired();
    EXPECT_TRUE(f.view.repeatArmed);
    EXPECT_EQ(f.RepeatTick(), "a.wav");
}

// Snoozed at minute 1 (the countdown runs on for Pasta): the alarm comes back when the snooze
// is over, unless something ends the snooze first.
TEST(Snooze, ComesBackUnlessCloseCancelOrTheCloseOfTheProgramEndsIt)
{
    struct Case {
        const char* what;
        std::function<void(RepeatFixture&)> act;
        bool comesBack;
    };
    const Case cases[] = {
        {"left alone", [](RepeatFixture&) {}, true},
        {"Cancel", [](RepeatFixture& f) { f.engine.Countdown().CancelButtonClick(); }, false},
        {"a cancel from the command line",
         [](RepeatFixture& f) { EXPECT_EQ(f.engine.Commands().RunCommand({engine::Command::Cancel, ""}), ""); }, false},
        {"the close of the program", [](RepeatFixture& f) { f.engine.Countdown().FormClose(); }, false},
        {"the close of the program after the countdown ended",
         [](RepeatFixture& f) {
             f.SetActive(1, false);
             ASSERT_FALSE(f.engine.Countdown().Running());
             f.engine.Countdown().FormClose();
         },
         false},
        {"a Close of the alert window brought back meanwhile", [](RepeatFixture& f) { f.engine.Countdown().AlertDismissed(); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RepeatFixture f;
        f.view.alertShown = true;
        f.view.PressAlertSnooze();
        f.engine.Countdown().AlertSnoozed();
        EXPECT_FALSE(f.engine.Countdown().SoundRepeating()) << "a snoozed alarm is silent until it comes back";
        EXPECT_GE(f.view.soundStops, 1);
        ASSERT_TRUE(f.view.snoozeArmed);
        EXPECT_EQ(f.view.snoozeDelays, std::vector<unsigned>{f.engine.Countdown().SnoozeDelayMs()});
        c.act(f);
        EXPECT_EQ(f.view.snoozeArmed, c.comesBack);
        EXPECT_EQ(f.engine.Countdown().SnoozePending(), c.comesBack);
        const std::size_t played = f.view.played.size();
        // The snooze timer's tick, also one already on its way when the snooze ended.
        f.engine.Countdown().SnoozeTimer();
        EXPECT_FALSE(f.view.snoozeArmed);
        EXPECT_EQ(f.view.alertShown, c.comesBack);
        EXPECT_EQ(f.view.played.size(), played + (c.comesBack ? 1 : 0));
        EXPECT_EQ(f.engine.Countdown().SoundRepeating(), c.comesBack) << "the alarm that came back rings again";
    }
}

// A ringing timer without a name or a text still has a line in the alert window, so Close
// stops it.
TEST(RepeatingSound, ATimerWithoutNameOrTextShowsItsSoundFilesNameOrTimer)
{
    struct Case {
        const char* sound;
        const char* line;
    };
    for (const Case& c : {Case{"C:\\Sounds\\gong.wav", "gong.wav"}, Case{"chime.wav", "chime.wav"},
                          Case{"Z:/tmp/bell.wav", "bell.wav"}, Case{"C:\\Sounds\\", "Timer"}}) {
        SCOPED_TRACE(c.sound);
        ClockFixture f({{"1", true, false, "", c.sound}});
        f.engine.Settings().SavedSettings.SetSettingString("Name_0", "");
        f.view.showTextIfMuted = false;
        f.view.playableSounds = {c.sound};
        f.engine.Settings().SetRepeatSound(true);
        f.Start();
        f.RunUntil(Minute);
        EXPECT_TRUE(f.engine.Countdown().SoundRepeating());
        EXPECT_EQ(f.view.alertLines, std::vector<std::string>{c.line});
    }
}

// A re-occurring timer firing each minute while its alarm rings unseen: the thirty minutes count
// from the first ring, and a firing after them plays once until the alert is seen.
TEST(RepeatingSound, AReoccurringTimerKeepsTheLimitOfTheRingItFiresInto)
{
    ClockFixture f({{"1", true, true, "", "a.wav"}});
    f.engine.Settings().SavedSettings.SetSettingString("Name_0", "");
    f.view.showTextIfMuted = false;
    f.view.playableSounds = {"a.wav"};
    f.engine.Settings().SetRepeatSound(true);
    f.Start();
    f.RunUntil(Minute);
    ASSERT_TRUE(f.engine.Countdown().SoundRepeating());
    f.RunUntil(30 * Minute + 30000);
    ASSERT_EQ(f.view.alertLines.size(), 30u);
    EXPECT_TRUE(f.engine.Countdown().SoundRepeating());
    // The ring began at minute 1: the firing at minute 31 comes when its time is over.
    for (const std::int64_t minute : {31, 32}) {
        SCOPED_TRACE(minute);
        const std::size_t played = f.view.played.size();
        f.RunUntil(minute * Minute + 30000);
        EXPECT_EQ(f.view.played.size(), played + 1) << "the firing plays once";
        EXPECT_FALSE(f.engine.Countdown().SoundRepeating()) << "the firings restarted the thirty minutes";
        EXPECT_FALSE(f.view.repeatArmed);
        EXPECT_EQ(f.view.alertLines.back(), "a.wav") << "with its line to close";
    }
    // Seen: the next firing rings anew.
    f.engine.Countdown().AlertDismissed();
    f.RunUntil(33 * Minute + 30000);
    EXPECT_TRUE(f.engine.Countdown().SoundRepeating());
}

TEST(TaskbarProgress, MinutesGoneOfTheNextTimersPeriodAtEachMinuteAndAfterAnEdit)
{
    // Short, re-occurring every 3 minutes; Long, once at minute 8.
    ClockFixture f({{"3", true, true, "Short"}, {"8", true, false, "Long"}});
    const auto normal = [](std::uint32_t done, std::uint32_t total) {
        return CountdownProgress{ProgressState::Normal, done, total};
    };
    f.Start();
    std::vector<CountdownProgress> expected = {normal(0, 3)};
    EXPECT_EQ(f.view.progress, expected);
    f.RunUntil(7 * Minute);
    // Short's periods 0-3 and 3-6; from minute 6 Long, due at 8, comes before Short's 9.
    expected.insert(expected.end(), {normal(1, 3), normal(2, 3), normal(0, 3), normal(1, 3), normal(2, 3),
                                     normal(6, 8), normal(7, 8)});
    EXPECT_EQ(f.view.progress, expected);

    // At minute 7 Long is edited to 20 minutes: Short's period 6-9 is next again. Then Short is
    // edited to 10 minutes: its period is 6 to 16, a minute of it gone. An edit that changes
    // nothing shown hands nothing on.
    f.engine.Settings().SavedSettings.SetSettingString("Minutes_1", "20");
    f.engine.Table().LoadTimer(1);
    expected.push_back(normal(1, 3));
    f.engine.Settings().SavedSettings.SetSettingString("Minutes_0", "10");
    f.engine.Table().LoadTimer(0);
    expected.push_back(normal(1, 10));
    f.engine.Settings().SavedSettings.SetSettingString("Text_0", "edited");
    f.engine.Table().LoadTimer(0);
    EXPECT_EQ(f.view.progress, expected);

    // Paused and resumed on the same minute; then Cancel clears it.
    f.engine.Countdown().PauseCountdown();
    expected.push_back({ProgressState::Paused, 1, 10});
    f.engine.Countdown().ResumeCountdown();
    expected.push_back(normal(1, 10));
    f.engine.Countdown().CancelButtonClick();
    expected.push_back({});
    EXPECT_EQ(f.view.progress, expected);
    EXPECT_EQ(f.engine.Countdown().Progress(), CountdownProgress{});
}

TEST(TaskbarProgress, ClearedWhenTheCountdownEndsByItself)
{
    ClockFixture f({{"2", true, false, "Once"}});
    f.Start();
    f.RunUntil(2 * Minute);
    EXPECT_FALSE(f.engine.Countdown().Running());
    const std::vector<CountdownProgress> expected = {
        {ProgressState::Normal, 0, 2}, {ProgressState::Normal, 1, 2}, {}};
    EXPECT_EQ(f.view.progress, expected);
}

} // namespace
