/*
 * Drives the countdown one tick at a time, where a tick counts one minute, and checks the result
 * both in the engine and in the FakeView it draws on. No clock is set here, so time moves only
 * through the ticks. Due minutes are counted from Start, and a NextDue of 0 means the timer has
 * nothing due. Edits made between ticks move a due minute at once, but a timer fires only in a
 * tick. Options and answers are set on the view, which also records captions, sounds, alert lines
 * and questions. The last two tests check plain functions by table: the tick interval setting and
 * the time-left text.
 */
#include <gtest/gtest.h>

#include "FakeView.h"

namespace {

// The stopped look, shared by the tests that end or never begin a countdown. ElapsedMinutes is
// left out on purpose: Cancel keeps the old count, so a stopped engine need not read 0. Stopped,
// the caption and the tray hint differ; while counting they are the same text.
void ExpectIdle(const FakeView& view, const engine::DingletEngine& engine)
{
    EXPECT_FALSE(engine.Countdown().Running());
    EXPECT_TRUE(view.startEnabled);
    EXPECT_FALSE(view.cancelEnabled);
    EXPECT_FALSE(view.countDownTimer);
    EXPECT_FALSE(view.animated);
    EXPECT_EQ(view.caption, "Dinglet");
    EXPECT_EQ(view.trayHint, "Dinglet - Stopped");
}

} // namespace

TEST(Countdown, StartWithNothingPendingChangesNothingVisible)
{
    // Two ways of having nothing pending: an active timer of length 0, and a timer with a length
    // that is not active.
    EngineFixture f({{"0"}, {"5", false}});
    f.engine.Countdown().StartButtonClick();
    // The idle look is also what an untouched view shows, so ExpectIdle alone would miss a redraw
    // with the same values. The call counter catches it.
    EXPECT_EQ(f.view.calls, 0);
    ExpectIdle(f.view, f.engine);
}

TEST(Countdown, StartShowsTheNextTimerAndRunsTheCountdown)
{
    EngineFixture f({{"5", true, true, "Basic"}, {"9"}});
    f.engine.Countdown().StartButtonClick();
    EXPECT_TRUE(f.engine.Countdown().Running());
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 0u);
    EXPECT_EQ(f.view.caption, "Dinglet - Basic (5 Minutes Left.)");
    EXPECT_EQ(f.view.trayHint, f.view.caption);
    EXPECT_FALSE(f.view.startEnabled);
    EXPECT_TRUE(f.view.cancelEnabled);
    EXPECT_TRUE(f.view.countDownTimer);
    EXPECT_TRUE(f.view.animated);
    EXPECT_EQ(f.view.animationInterval, 150u);
    EXPECT_TRUE(f.view.inTray);
}

TEST(Countdown, StartReadsTheAnimationAndTrayOptionsThere)
{
    // The options are changed after the engine was built, so a value cached before Start would
    // fail here.
    EngineFixture f({{"5"}});
    f.view.trueAnimatedRevolution = true;
    f.view.minimizeOnStart = false;
    f.engine.Countdown().StartButtonClick();
    EXPECT_EQ(f.view.animationInterval, 7500u);
    EXPECT_FALSE(f.view.inTray);
}

TEST(Countdown, AOneMinuteTimerFiresAtTheFirstTickAndTheCountdownEnds)
{
    EngineFixture f({{"1", true, false, "Eggs"}});
    f.engine.Countdown().StartButtonClick();
    EXPECT_EQ(f.view.caption, "Dinglet - Eggs (1 Minute Left.)");
    f.Ticks(1);
    // A one-time timer that has fired goes back to 0. As no other timer is pending, the same tick
    // also ends the countdown.
    EXPECT_EQ(f.engine.Table().Timer(0).NextDue, 0u);
    ExpectIdle(f.view, f.engine);
}

TEST(Countdown, AReoccurringTimerFiresEveryPeriodUntilCancel)
{
    EngineFixture f({{"2", true, true, "", "", "stretch"}});
    // The timer has a text but no sound, and without this option such a firing leaves no alert
    // line for the loop to see.
    f.view.showTextIfMuted = true;
    f.engine.Countdown().StartButtonClick();
    std::vector<std::uint32_t> firedAt;
    for (int tick = 1; tick <= 7; ++tick) {
        const std::size_t before = f.view.alertLines.size();
        f.Ticks(1);
        if (f.view.alertLines.size() > before)
            firedAt.push_back(f.engine.Countdown().ElapsedMinutes());
    }
    // After the firing at minute 6 the timer is due at 8, so at minute 7 the caption has one
    // minute left.
    EXPECT_EQ(firedAt, (std::vector<std::uint32_t>{2, 4, 6}));
    EXPECT_EQ(f.view.caption, "Dinglet - T0 (1 Minute Left.)");
    f.engine.Countdown().CancelButtonClick();
    ExpectIdle(f.view, f.engine);
}

TEST(Countdown, TimersDueInTheSameMinuteFireInOneTickLowestIndexFirst)
{
    // Timers 1 and 3 share minute 5, with a later timer before each of them, so index order cannot
    // be mistaken for list position or for the order of lengths.
    EngineFixture f({{"9"},
                     {"5", true, false, "", "one.wav", "first"},
                     {"7"},
                     {"5", true, false, "", "three.wav", "second"}});
    f.engine.Countdown().StartButtonClick();
    f.Ticks(4);
    EXPECT_TRUE(f.view.played.empty());
    f.Ticks(1);
    // The view records a sound when it is asked to play it, even if that fails. Neither file is in
    // playableSounds, which is why both texts appear as well.
    EXPECT_EQ(f.view.played, (std::vector<std::string>{"one.wav", "three.wav"}));
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"first", "second"})) << "sounds missing: texts shown";
    EXPECT_EQ(f.engine.Countdown().NextTimer(), 2);
    EXPECT_EQ(f.view.caption, "Dinglet - T2 (2 Minutes Left.)");
}

TEST(Countdown, ALengthenedRunningTimerKeepsTheMinutesAlreadyGone)
{
    EngineFixture f({{"10"}});
    f.engine.Countdown().StartButtonClick();
    f.Ticks(4);
    f.SetMinutes(0, "15");
    // The change of 5 is added to the old due minute: 10 + 5 = 15. Counting the new length from
    // the edit at minute 4 would give 19.
    EXPECT_EQ(f.NextDue(0), 15u);
    f.Ticks(1);
    EXPECT_EQ(f.view.caption, "Dinglet - T0 (10 Minutes Left.)");
    f.Ticks(9);
    EXPECT_TRUE(f.engine.Countdown().Running());
    f.Ticks(1);
    EXPECT_FALSE(f.engine.Countdown().Running()) << "fired at minute 15";
}

TEST(Countdown, AClearedThenRetypedTimerRunsItsFullLengthFromNow)
{
    // The 30-minute timer keeps something pending while timer 0 is cleared, so the countdown goes
    // on.
    EngineFixture f({{"10"}, {"30"}});
    f.engine.Countdown().StartButtonClick();
    f.Ticks(4);
    f.SetMinutes(0, "");
    EXPECT_FALSE(f.engine.Table().Timer(0).Active);
    EXPECT_EQ(f.engine.Countdown().NextTimer(), 1);
    f.SetMinutes(0, "1");
    f.SetMinutes(0, "15"); // typed one key at a time
    EXPECT_EQ(f.NextDue(0), 4u + 1u + 14u) << "the first keystroke scheduled it; the second lengthened it";
    // Clearing drops the old due minute, so the next text counts from minute 4 again instead of
    // adding a difference. Typed whole or key by key, 15 ends at minute 19.
    f.SetMinutes(0, "");
    f.SetMinutes(0, "15");
    EXPECT_EQ(f.NextDue(0), 4u + 15u);
    EXPECT_EQ(f.engine.Countdown().NextTimer(), 0);
}

TEST(Countdown, ActivatingDuringACountdownSchedulesFromTheCurrentMinute)
{
    EngineFixture f({{"20"}, {"6", false}});
    f.engine.Countdown().StartButtonClick();
    f.Ticks(3);
    f.SetActive(1, true);
    // Due at the current minute plus the full length, 3 + 6 = 9, which is ahead of timer 0 at 20.
    EXPECT_EQ(f.NextDue(1), 9u);
    EXPECT_EQ(f.engine.Countdown().NextTimer(), 1);
}

TEST(Countdown, UncheckingTheLastPendingTimerStopsTheCountdownAtOnce)
{
    EngineFixture f({{"20"}, {"6"}});
    f.engine.Countdown().StartButtonClick();
    f.Ticks(2);
    f.SetActive(0, false);
    EXPECT_TRUE(f.engine.Countdown().Running());
    // No tick follows: the edit itself has to notice that nothing is pending and stop the
    // countdown.
    f.SetActive(1, false);
    ExpectIdle(f.view, f.engine);
}

TEST(Countdown, CancelThenStartBeginsAfresh)
{
    EngineFixture f({{"10", true, true}, {"4"}});
    f.engine.Countdown().StartButtonClick();
    // At minute 6 timer 1 has fired and is finished, while timer 0 still waits for minute 10.
    // Start must therefore reset both the count and the due minutes.
    f.Ticks(6);
    f.engine.Countdown().CancelButtonClick();
    ExpectIdle(f.view, f.engine);
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 6u) << "Cancel leaves the count as it was";

    f.engine.Countdown().StartButtonClick();
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 0u);
    EXPECT_EQ(f.NextDue(0), 10u);
    EXPECT_EQ(f.NextDue(1), 4u) << "the finished timer runs again";
    EXPECT_EQ(f.view.caption, "Dinglet - T1 (4 Minutes Left.)");
}

TEST(Countdown, ATickAfterTheCountdownStoppedDoesNothing)
{
    EngineFixture f({{"1"}});
    // Called with no countdown running, as a late timer event would be. It must neither count a
    // minute nor touch the view.
    f.engine.Countdown().CountDownTimerTimer();
    EXPECT_EQ(f.engine.Countdown().ElapsedMinutes(), 0u);
    EXPECT_EQ(f.view.calls, 0);
}

TEST(Countdown, WhetherAFiredTimerShowsItsText)
{
    // The text appears if it is always to be shown, if a named sound fails to play, or if there is
    // no sound and the muted option is on. An empty text is never shown, whatever the options.
    struct Case {
        const char* what;
        const char* sound;
        bool playable;
        const char* text;
        bool showTextIfMuted;
        bool alwaysShow;
        bool shown;
    };
    const Case cases[] = {
        {"missing sound shows the text", "gone.wav", false, "tea", false, false, true},
        {"played sound, options off: sound only", "bell.wav", true, "tea", false, false, false},
        {"played sound, always show", "bell.wav", true, "tea", false, true, true},
        {"played sound, show if muted does not apply", "bell.wav", true, "tea", true, false, false},
        {"no sound, show if muted", "", false, "tea", true, false, true},
        {"no sound, defaults: nothing at all", "", false, "tea", false, false, false},
        {"no sound, always show", "", false, "tea", false, true, true},
        {"empty text shows nothing", "gone.wav", false, "", true, true, false},
    };
    for (const Case& c : cases) {
        EngineFixture f({{"1", true, false, "", c.sound, c.text}});
        if (c.playable)
            f.view.playableSounds.insert(c.sound);
        f.view.showTextIfMuted = c.showTextIfMuted;
        f.view.alwaysShowDingletText = c.alwaysShow;
        f.engine.Countdown().StartButtonClick();
        f.Ticks(1);
        // A named sound is asked for whether or not it can be played, but an empty name must not
        // reach the view as a sound.
        EXPECT_EQ(f.view.played, *c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{}) << c.what;
        EXPECT_EQ(f.view.alertLines, c.shown ? std::vector<std::string>{c.text} : std::vector<std::string>{})
            << c.what;
    }
}

TEST(Countdown, OptionsAreReadWhenATimerFires)
{
    EngineFixture f({{"1", true, true, "", "", "tea"}});
    f.engine.Countdown().StartButtonClick();
    f.Ticks(1);
    // The first firing, with the options off, showed nothing. The single line expected below must
    // come from the second firing, so the option is not fixed at Start.
    f.view.alwaysShowDingletText = true;
    f.Ticks(1);
    EXPECT_EQ(f.view.alertLines, std::vector<std::string>{"tea"});
}

TEST(Countdown, AnUnnamedTimerShowsAnEmptyNameInTheCaption)
{
    EngineFixture f({{"3"}});
    // A timer set up without a name appears as T0 in the other captions, so the empty name is put
    // straight into the settings. The caption then keeps both blanks around it.
    f.engine.Settings().SavedSettings.SetSettingString("Name_0", "");
    f.engine.Countdown().StartButtonClick();
    EXPECT_EQ(f.view.caption, "Dinglet -  (3 Minutes Left.)");
}

TEST(Countdown, CloseQuestion)
{
    EngineFixture f({{"5"}});
    EXPECT_TRUE(f.engine.Countdown().FormCloseQuery());
    EXPECT_TRUE(f.view.questions.empty()) << "no countdown, no question";

    f.engine.Countdown().StartButtonClick();
    f.view.answerYes = false;
    // FormCloseQuery only asks and reports the answer. Neither answer stops the countdown; that is
    // left to FormClose, so a close that is called off loses nothing.
    EXPECT_FALSE(f.engine.Countdown().FormCloseQuery());
    EXPECT_EQ(f.view.questions,
              std::vector<std::string>{
                  "Dinglets are Running: You are currently running a dinglet, do you really wish to exit?"});
    EXPECT_TRUE(f.engine.Countdown().Running());
    EXPECT_TRUE(f.view.inTray) << "No leaves the window where it was";

    f.view.answerYes = true;
    EXPECT_TRUE(f.engine.Countdown().FormCloseQuery());
    EXPECT_TRUE(f.engine.Countdown().Running()) << "the countdown stops when the close goes ahead";
    f.engine.Countdown().FormClose();
    ExpectIdle(f.view, f.engine);
}

// What an edit does to a running timer's schedule: the time left moves by exactly the change of
// length, also through values the count has passed, and the next tick fires whatever is due by
// then. Timer 1 (100 minutes) stands for the rest of the list.
TEST(Countdown, EditedLengthsReschedule)
{
    struct Case {
        const char* what;
        std::int32_t length;
        bool reaccuring;
        int ticks;
        std::vector<const char*> typed; // the minutes text after each keystroke or arrow step
        // The due minute after the edits and before the tick. It may lie at or below the count,
        // which means overdue; 0 means finished.
        std::uint32_t nextDue;
        bool firesAtNextTick;
        std::uint32_t nextDueAfterTick;
    };
    // A reoccurring 4 at minute 6 is due at 8; cut to 1 it moves to 8 - 3 = 5, fires at minute 7
    // and steps on to 8, the first period after the count. A finished timer counts its change from
    // 0: 3 made 10 gives 7, past minute 5 and so pending again, while 3 made 8 gives only 5 and
    // stays finished.
    const Case cases[] = {
        {"lengthened: the change is added", 10, false, 4, {"15"}, 15, false, 15},
        {"shortened, still ahead", 10, false, 4, {"7"}, 7, false, 7},
        {"shortened to the next minute", 10, false, 6, {"7"}, 7, true, 0},
        {"cut to the minutes gone: due now", 10, false, 6, {"6"}, 6, true, 0},
        {"cut below the minutes gone: due now", 10, false, 6, {"2"}, 2, true, 0},
        {"reoccurring, cut below its period so far", 4, true, 6, {"1"}, 5, true, 8},
        {"10 at minute 4, typed 15 through 1", 10, false, 4, {"1", "15"}, 15, false, 15},
        {"10 at minute 6, Backspace then 12 through 1", 10, false, 6, {"1", "12"}, 12, false, 12},
        {"30 reoccurring at minute 35, typed 20 through 2", 30, true, 35, {"2", "20"}, 50, false, 50},
        {"10 at minute 4, arrows down to 3 and back up to 6", 10, false, 4,
         {"9", "8", "7", "6", "5", "4", "3", "4", "5", "6"}, 6, false, 6},
        {"reoccurring overdue by periods: next period after the count", 30, true, 35, {"2"}, 32, true, 38},
        {"finished, lengthened past the minutes gone: pending again", 3, false, 5, {"10"}, 7, false, 7},
        {"finished, lengthened to the minutes gone: stays finished", 3, false, 5, {"8"}, 0, false, 0},
        {"finished, lengthened too little: stays finished", 3, false, 5, {"7"}, 0, false, 0},
        {"finished, shortened: stays finished", 3, false, 5, {"2"}, 0, false, 0},
    };
    for (const Case& c : cases) {
        EngineFixture f({{std::to_string(c.length), true, c.reaccuring, "", "", "due"}, {"100"}});
        f.view.showTextIfMuted = true;
        f.engine.Countdown().StartButtonClick();
        f.Ticks(c.ticks);
        // Drops the lines of firings before the edit, so that the count below covers the one tick
        // after it. The 100-minute timer has no text and adds none.
        f.view.alertLines.clear();
        for (const char* text : c.typed)
            f.SetMinutes(0, text);
        EXPECT_EQ(f.NextDue(0), c.nextDue) << c.what;
        // An overdue timer still counts as the next one, as its due minute is the lowest. Only a
        // finished timer 0 gives way to timer 1.
        EXPECT_EQ(f.engine.Countdown().NextTimer(), c.nextDue != 0 ? 0 : 1) << c.what;

        f.Ticks(1);
        EXPECT_EQ(f.view.alertLines.size(), c.firesAtNextTick ? 1u : 0u) << c.what;
        EXPECT_EQ(f.NextDue(0), c.nextDueAfterTick) << c.what;
        // The expected caption follows whichever timer is left: timer 0 if it is still pending,
        // otherwise the one due at 100. Both lie after the count, so the unsigned subtraction does
        // not wrap.
        const bool zeroPending = c.nextDueAfterTick != 0;
        const std::uint32_t due = zeroPending ? c.nextDueAfterTick : 100;
        EXPECT_EQ(f.view.caption, "Dinglet - T" + std::string(zeroPending ? "0" : "1") + " (" +
                                      engine::Countdown::FormatTimeLeft(
                                          static_cast<std::int32_t>(due - f.engine.Countdown().ElapsedMinutes())) +
                                      ")")
            << c.what;
    }
}

// An edit leaves timer 2 behind the count; at the next tick it fires together with timer 1,
// which comes due that minute, lowest index first, and neither fires again in that tick.
TEST(Countdown, ATimerLeftOverdueFiresAtTheNextTickInIndexOrder)
{
    // Timer 0 is never due here. It shows that the firing order comes from the due timers'
    // indexes, as timer 1 fires before timer 2 although timer 2 was due earlier.
    EngineFixture f({{"100"},
                     {"5", true, true, "", "", "on time"},
                     {"10", true, true, "", "", "overdue"}});
    f.view.showTextIfMuted = true;
    f.engine.Countdown().StartButtonClick();
    f.Ticks(4);
    f.SetMinutes(2, "1"); // NextDue 10 - 9 = 1, three minutes behind
    EXPECT_EQ(f.NextDue(2), 1u);
    EXPECT_EQ(f.engine.Countdown().NextTimer(), 2);
    EXPECT_TRUE(f.view.alertLines.empty()) << "nothing fires at the edit";
    f.Ticks(1);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"on time", "overdue"}));
    EXPECT_EQ(f.NextDue(1), 10u);
    // Timer 2 was due at 1 with a period of 1. It passed several periods by minute 5 yet gives one
    // alert, then skips to 6 instead of making up the missed ones.
    EXPECT_EQ(f.NextDue(2), 6u) << "the first minute of its period after the count";
    EXPECT_EQ(f.view.caption, "Dinglet - T2 (1 Minute Left.)");
    f.Ticks(1);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"on time", "overdue", "overdue"}));
}

TEST(Countdown, ATimerCutBelowTheMinutesGoneFiresAndReleasesTheOthers)
{
    EngineFixture f({{"10", true, false, "", "", "cut"}, {"8", true, false, "", "", "later"}});
    f.view.showTextIfMuted = true;
    f.engine.Countdown().StartButtonClick();
    f.Ticks(6);
    // Moves the due minute from 10 to 3 while the count stands at 6. Left unfired, the timer would
    // stay the next one and hold the caption at a time below zero.
    f.SetMinutes(0, "3");
    EXPECT_EQ(f.engine.Countdown().NextTimer(), 0);
    f.Ticks(1);
    EXPECT_EQ(f.view.alertLines, std::vector<std::string>{"cut"});
    EXPECT_EQ(f.view.caption, "Dinglet - T1 (1 Minute Left.)") << "never negative time";
    f.Ticks(1);
    EXPECT_EQ(f.view.alertLines, (std::vector<std::string>{"cut", "later"}));
    ExpectIdle(f.view, f.engine);
}

TEST(Countdown, ReoccurringFlagFromTheBasicSheetChangesOnlyWhatHappensAfterFiring)
{
    EngineFixture f({{"2"}, {"9"}});
    f.engine.Countdown().StartButtonClick();
    // The flag is read when the timer fires, so the due minute stays at 2. At that tick the timer
    // is set to 4 instead of being finished.
    f.engine.Table().SetTimerReaccuring(0, true);
    EXPECT_EQ(f.NextDue(0), 2u);
    f.Ticks(2);
    EXPECT_EQ(f.NextDue(0), 4u);
}

TEST(Countdown, TickIntervalSetting)
{
    // Only plain digits with a value from 1 to 2147483647 are taken, leading zeros included.
    // Anything else, unset and empty too, falls back to 60000 ms, so a bad setting still gives a
    // usable interval.
    struct Case {
        const char* setting;
        unsigned ms;
    };
    const Case cases[] = {
        {nullptr, 60000},      {"", 60000},           {"250", 250},       {"1", 1},
        {"0", 60000},          {"-5", 60000},         {"+5", 60000},      {" 5", 60000},
        {"5 ", 60000},         {"5ms", 60000},        {"0x10", 60000},    {"2147483647", 2147483647u},
        {"2147483648", 60000}, {"99999999999999999999", 60000},           {"007", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::TickInterval(c.setting), c.ms) << (c.setting ? c.setting : "(unset)");
}

TEST(FormatTimeLeft, Texts)
{
    // Minutes are split by 60 with C++ rounding toward zero, so -61 leaves -1, and the hours part
    // appears only when it is above 0. The word Minute is dropped for a rest of 0 or less, and
    // Hours does not change for 1. At the top of the range, 35791394 * 60 + 7 = 2147483647.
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
        EXPECT_EQ(engine::Countdown::FormatTimeLeft(minutes), text) << minutes;
}
