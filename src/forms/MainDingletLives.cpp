// Timers that run on their own: the one-shot that fires them by the clock, and each timer's own
// commands in the tray's Start submenu and the Advanced list.
#include "forms/MainDinglet.h"

namespace {

using Run = engine::Countdown::TimerRun;

// A name as a menu shows it: an ampersand would otherwise underline the letter after it.
std::string MenuText(const std::string& text)
{
    std::string shown;
    for (char c : text) {
        if (c == '&')
            shown += '&';
        shown += c;
    }
    return shown;
}

const engine::Countdown::RunningTimer* RunningOf(const std::vector<engine::Countdown::RunningTimer>& timers,
                                                      int n)
{
    for (const auto& t : timers)
        if (t.Timer == n)
            return &t;
    return nullptr;
}

} // namespace

std::string TimerMenuCaption(engine::DingletEngine& engine, int n)
{
    const std::string name = engine.Settings().SavedSettings.GetSettingString(engine::TimerKey(engine::keys::NameStem, n), "");
    return MenuText(name) + " (" + std::to_string(engine.Table().Timer(n).Minutes) + " min)";
}

std::vector<ui::TMenuItem> TimerMenuItems(engine::DingletEngine& engine, int n)
{
    const Run state = engine.Countdown().TimerState(n);
    std::vector<ui::TMenuItem> items;
    items.emplace_back("TimerStart", state == Run::Stopped ? "&Start" : "Start &again",
                       [&engine, n] { engine.Countdown().StartOnItsOwn(n); });
    items.back().Enabled = engine.Table().Timer(n).Minutes > 0;
    if (state == Run::Stopped)
        return items;
    // The item does what it said when the menu opened, as the tray's Pause does.
    if (state == Run::Paused)
        items.emplace_back("TimerResume", "&Resume", [&engine, n] { engine.Countdown().ResumeTimer(n); });
    else
        items.emplace_back("TimerPause", "&Pause", [&engine, n] { engine.Countdown().PauseTimer(n); });
    items.emplace_back("TimerStop", "S&top", [&engine, n] { engine.Countdown().StopTimer(n); });
    return items;
}

std::string TimerListNote(engine::DingletEngine& engine, int n)
{
    const auto timers = engine.Countdown().RunningTimers();
    const auto* timer = RunningOf(timers, n);
    if (!timer)
        return {};
    std::string note = std::to_string(timer->MinutesLeft) + " min";
    if (timer->State == Run::Paused)
        note += " (paused)";
    return note;
}

void TDinglet::UpdateTimerItems()
{
    // Every timer with its length; a running one opens its own commands, a stopped one starts.
    ui::TMenuItem* start = PopupMenu1.Find("PopupStart");
    start->Items.clear();
    for (int n = 0; n < Engine.Table().TimerCount(); ++n) {
        std::vector<ui::TMenuItem> actions = TimerMenuItems(Engine, n);
        ui::TMenuItem item("PopupStart" + std::to_string(n), TimerMenuCaption(Engine, n), actions.front().OnClick);
        item.Enabled = actions.front().Enabled;
        if (actions.size() > 1)
            item.Items = std::move(actions);
        start->Items.push_back(std::move(item));
    }
}

void TDinglet::SetUpLives()
{
    PopupMenu1.InsertAfter("N1", "PopupStart", "&Start");
    PopupMenu1.InsertAfter("PopupStart", "PopupStartLine", "-");
    LifeTimer.OnTimer = [this] {
        // One shot: the engine arms it again for the next moment a life fires or moves on.
        LifeTimer.SetEnabled(false);
        Engine.Countdown().LifeTimerTimer();
    };
}

void TDinglet::ArmLifeTimer(unsigned delayMs)
{
    // A new delay counts from now, also on a timer already running.
    LifeTimer.SetInterval(delayMs);
    LifeTimer.SetEnabled(true);
}

void TDinglet::StopLifeTimer() { LifeTimer.SetEnabled(false); }
