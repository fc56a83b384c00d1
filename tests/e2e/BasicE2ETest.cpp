// The Basic sheet as a user meets it in the real Dinglets.exe: a running timer retyped through
// its minutes field and stepped with its arrows, every key and click a message of its own, the
// schedule read from the caption after the next tick.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Dinglets.h"

using namespace e2e;

namespace {

// One countdown minute: long enough for a few keys to land inside one minute.
const DWORD Minute = 2000;

// What a user does to the minutes field and its arrows.
enum class Act { SelectAll, CaretToEnd, Key, Up, Down };
struct Step {
    Act act;
    WPARAM key = 0;
};
Step Key(WPARAM key) { return {Act::Key, key}; }
Step Do(Act act) { return {act}; }

std::string Left(int minutes)
{
    return "Dinglet - Basic (" + std::to_string(minutes) + (minutes == 1 ? " Minute" : " Minutes") + " Left.)";
}

class BasicE2E : public FirstRunTest {
protected:
    // Runs the step on the Basic sheet's minutes field: a double click on the number selects
    // it, a click at the right end puts the caret behind it, a key goes to the field as the
    // keyboard sends it, a click on an arrow steps the value.
    static void Perform(const DingletWindow& w, const Step& step)
    {
        RECT edit{}, arrows{};
        GetClientRect(w.Basic.Minutes, &edit);
        GetClientRect(w.Basic.UpDown, &arrows);
        switch (step.act) {
        case Act::Key: PostKey(w.Basic.Minutes, step.key); break;
        case Act::SelectAll: DoubleClickAt(w.Basic.Minutes, 4, edit.bottom / 2); break;
        case Act::CaretToEnd: ClickAt(w.Basic.Minutes, edit.right - 2, edit.bottom / 2); break;
        case Act::Up: ClickAt(w.Basic.UpDown, arrows.right / 2, arrows.bottom / 4); break;
        case Act::Down: ClickAt(w.Basic.UpDown, arrows.right / 2, arrows.bottom * 3 / 4); break;
        }
    }

    ScratchDir scratch{"basic"};
};

TEST_F(BasicE2E, ARunningTimerRetypedOrSteppedKeepsItsScheduleThroughEveryValueItPasses)
{
    struct Case {
        const char* name;
        const char* minutes;
        bool reaccuring;
        int atMinute;              // the edit comes after this tick
        std::vector<Step> steps;
        const char* text;          // the field's text afterwards
        int leftAfterNextTick;     // the caption's time left once the next tick has come
    };
    const std::vector<Case> cases = {
        // NextDue 10 -> 1 -> 15: 10 minutes left at minute 5.
        {"10 minutes, at minute 4 the number selected and 15 typed", "10", false, 4,
         {Do(Act::SelectAll), Key('1'), Key('5')}, "15", 10},
        // NextDue 10 -> 1 -> 12: 5 minutes left at minute 7.
        {"10 minutes, at minute 6 Backspace then 2", "10", false, 6, {Do(Act::CaretToEnd), Key(VK_BACK), Key('2')},
         "12", 5},
        // Fired at 30, due again at 60 -> 32 -> 50: 14 minutes left at minute 36.
        {"30 re-occurring, at minute 35 the number selected and 20 typed", "30", true, 35,
         {Do(Act::SelectAll), Key('2'), Key('0')}, "20", 14},
        // Down to the count and back: NextDue 5 -> 4 -> 3 -> 4 -> 5: 1 minute left at minute 4.
        {"5 minutes, at minute 3 the arrows twice down and twice up", "5", false, 3,
         {Do(Act::Down), Do(Act::Down), Do(Act::Up), Do(Act::Up)}, "5", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreSettings({{"Basic", c.minutes, "", "", c.reaccuring, true}}, {{"MinimizeOnTimerStart", "false"}});
        App app = App::Start(Exe(), {}, {{"DINGLETS_TICK_MS", std::to_string(Minute)}, {"TEMP", scratch.Path()},
                                         {"TMP", std::nullopt}});
        DingletWindow w(WaitMainWindow(app));
        ASSERT_TRUE(w.Complete());
        ASSERT_TRUE(Press(w.Start));

        const int length = std::stoi(c.minutes);
        const int due = c.reaccuring ? (c.atMinute / length + 1) * length : length;
        const std::string before = Left(due - c.atMinute);
        ASSERT_TRUE(WaitFor([&] { return w.Caption() == before; }, (c.atMinute + 10) * Minute)) << w.Caption();
        for (const Step& step : c.steps)
            Perform(w, step);
        ASSERT_TRUE(WaitFor([&] { return WindowText(w.Basic.Minutes) == c.text; }, 5000))
            << WindowText(w.Basic.Minutes);
        // The edit belongs to this minute only while no tick came in between.
        ASSERT_EQ(w.Caption(), before) << "a tick came during the edit: the machine is too slow for this minute";

        ASSERT_TRUE(WaitFor([&] { return w.Caption() != before; }, 10 * Minute));
        EXPECT_EQ(w.Caption(), Left(c.leftAfterNextTick));
        Press(w.Cancel);
        EXPECT_TRUE(QuitCleanly(app, w.Window));
    }
}

} // namespace
