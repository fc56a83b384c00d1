// A main window stand-in that remembers what the countdown showed it and asked of it, both as
// its view and as its services, so a test can read the caption, the buttons, the alert lines
// and the sounds the way a user would see them.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/DingletEngine.h"

struct FakeView : engine::DingletView, engine::DingletServices {
    // What the window starts with.
    bool startEnabled = true;
    bool cancelEnabled = false;
    bool countDownTimer = false;
    std::string caption = "Dinglet";
    std::string trayHint = "Dinglet - Stopped";
    bool animated = false;
    unsigned animationInterval = 0;
    bool inTray = false;

    // Option check boxes as the user left them (the defaults of a first run).
    bool minimizeOnStart = true;
    bool trueAnimatedRevolution = false;
    bool alwaysShowDingletText = false;
    bool showTextIfMuted = false;

    std::set<std::string> playableSounds;
    bool answerYes = true;

    std::vector<std::string> played; // every sound tried, in order, played or not
    std::vector<std::string> alertLines;
    std::vector<std::string> questions;
    int calls = 0; // any call at all that changes what the user sees

    void SetButtons(bool start, bool cancel) override { ++calls, startEnabled = start, cancelEnabled = cancel; }
    void SetCountDownTimer(bool enabled) override { ++calls, countDownTimer = enabled; }
    void SetCaption(const std::string& text) override { ++calls, caption = text; }
    void SetTrayHint(const std::string& text) override { ++calls, trayHint = text; }
    void StartAnimation(unsigned intervalMs) override { ++calls, animated = true, animationInterval = intervalMs; }
    void StopAnimation() override { ++calls, animated = false; }
    bool PlaySoundFile(const std::string& path) override
    {
        ++calls;
        played.push_back(path);
        return playableSounds.count(path) != 0;
    }
    void AddAlertLine(const std::string& text) override { ++calls, alertLines.push_back(text); }
    void MinimizeToTray() override { ++calls, inTray = true; }
    bool AskYesNo(const std::string& text, const std::string& caption_) override
    {
        ++calls;
        questions.push_back(caption_ + ": " + text);
        return answerYes;
    }
    // What the countdown asked of the timer and of the system beyond the calls above.
    std::vector<unsigned> armedDelays; // the first delay of every ArmCountDownTimer
    bool keepAwake = false;
    std::vector<bool> keepAwakeRequests;

    void ArmCountDownTimer(unsigned firstDelayMs) override
    {
        ++calls, countDownTimer = true, armedDelays.push_back(firstDelayMs);
    }
    void KeepSystemAwake(bool awake) override { keepAwake = awake, keepAwakeRequests.push_back(awake); }
    // The system's notification sound, played for each warning.
    int notificationSounds = 0;
    void PlayNotificationSound() override { ++notificationSounds; }
    // Every notification asked for, as "name: text".
    std::vector<std::string> notifications;
    void NotifyTimerFired(const std::string& name, const std::string& text) override
    {
        notifications.push_back(name + ": " + text);
    }

    // The alert window as the command line finds it, and its buttons pressed from there.
    bool alertShown = false;
    int snoozePresses = 0;
    int closePresses = 0;
    bool AlertShown() const override { return alertShown; }
    void PressAlertSnooze() override { ++snoozePresses, alertShown = false; }
    void PressAlertClose() override { ++closePresses, alertShown = false; }

    // The repeat timer as the window keeps it (armed or not, every delay asked for), and every
    // progress the taskbar button was given.
    bool repeatArmed = false;
    std::vector<unsigned> repeatDelays;
    std::vector<engine::CountdownProgress> progress;
    void ArmSoundRepeat(unsigned delayMs) override { repeatArmed = true, repeatDelays.push_back(delayMs); }
    void StopSoundRepeat() override { repeatArmed = false; }
    int soundStops = 0;
    void StopSound() override { ++soundStops; }
    // The snooze timer as the window keeps it; the alert window comes back when it has lines.
    bool snoozeArmed = false;
    std::vector<unsigned> snoozeDelays;
    void ArmSnooze(unsigned delayMs) override { snoozeArmed = true, snoozeDelays.push_back(delayMs); }
    void StopSnooze() override { snoozeArmed = false; }
    bool ShowSnoozedAlert() override
    {
        if (alertShown || alertLines.empty())
            return false;
        return alertShown = true;
    }
    void ShowProgress(const engine::CountdownProgress& p) override { progress.push_back(p); }

    bool OptionChecked(engine::Option option) const override
    {
        switch (option) {
        case engine::Option::MinimizeOnStart: return minimizeOnStart;
        case engine::Option::TrueAnimatedRevolution: return trueAnimatedRevolution;
        case engine::Option::AlwaysShowDingletText: return alwaysShowDingletText;
        case engine::Option::ShowTextIfMuted: return showTextIfMuted;
        default: break; // the others are the bag's
        }
        return false;
    }
};

// A timer as the sheets would store it.
struct TimerSetup {
    TimerSetup(std::string minutes_, bool active_ = true, bool reaccuring_ = false, std::string name_ = "",
               std::string sound_ = "", std::string text_ = "")
        : minutes(std::move(minutes_)), active(active_), reaccuring(reaccuring_), name(std::move(name_)),
          sound(std::move(sound_)), text(std::move(text_))
    {
    }
    std::string minutes;
    bool active;
    bool reaccuring;
    std::string name; // empty: "T" and the index
    std::string sound;
    std::string text;
};

// An engine whose bag holds exactly the given timers, loaded as after a start of the program.
template <class View>
struct EngineFixtureOf {
    View view;
    engine::DingletEngine engine{view, view};
    engine::LoadedSettings loaded;

    explicit EngineFixtureOf(const std::vector<TimerSetup>& timers)
    {
        auto& bag = engine.Settings().SavedSettings;
        bag.Clear();
        bag.SetSettingInt("Count", static_cast<int>(timers.size()));
        for (std::size_t i = 0; i < timers.size(); ++i) {
            const int n = static_cast<int>(i);
            const TimerSetup& t = timers[i];
            bag.SetSettingString(engine::TimerKey("Name_", n), t.name.empty() ? "T" + std::to_string(n) : t.name);
            bag.SetSettingString(engine::TimerKey("Minutes_", n), t.minutes);
            bag.SetSettingString(engine::TimerKey("Sound_", n), t.sound);
            bag.SetSettingString(engine::TimerKey("Text_", n), t.text);
            bag.SetSettingBool(engine::TimerKey("Active_", n), t.active);
            bag.SetSettingBool(engine::TimerKey("Reaccuring_", n), t.reaccuring);
        }
        loaded = engine.AfterLoadingProperties();
    }

    // What the sheets do when the user changes a timer.
    void SetMinutes(int n, const std::string& text)
    {
        engine.Settings().SavedSettings.SetSettingString(engine::TimerKey("Minutes_", n), text);
        engine.Table().LoadTimer(n);
    }
    void SetActive(int n, bool active)
    {
        engine.Settings().SavedSettings.SetSettingBool(engine::TimerKey("Active_", n), active);
        engine.Table().LoadTimer(n);
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            engine.Countdown().CountDownTimerTimer();
    }
    std::uint32_t NextDue(int n) const { return engine.Table().Timer(n).NextDue; }
};

using EngineFixture = EngineFixtureOf<FakeView>;
