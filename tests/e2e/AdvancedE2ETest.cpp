// The Advanced sheet as a user meets it: the real Dinglets.exe, its timer list and editor
// driven through their windows from this process.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Dinglets.h"

using namespace e2e;

namespace {

// The running program and its main window.
class Dinglets : public DingletWindow {
public:
    // The base is initialised before the member, so WaitMainWindow still gets a live app; only
    // then is it moved into app_.
    explicit Dinglets(App app) : DingletWindow(WaitMainWindow(app)), app_(std::move(app))
    {
        if (!Window)
            throw std::runtime_error("no main window");
    }

    App& Program() { return app_; }
    HWND Main() const { return Window; }
    void ShowAdvanced() const { ShowSheet(Advanced.Sheet); }
    void ShowOptions() const { ShowSheet(Options.Sheet); }
    bool Quit() { return QuitCleanly(app_, Window); }

private:
    App app_;
};

class AdvancedE2E : public FirstRunTest {
protected:
    // Starts the program with minutes of a few hundred milliseconds, on the Advanced sheet,
    // with the window kept up while a countdown runs.
    std::unique_ptr<Dinglets> Open(DWORD tickMs = 60000)
    {
        // The length of a minute is passed through the environment. The default of 60000 keeps a
        // running caption on its first count for the length of a short test; 300 or 400 lets a
        // countdown play out quickly.
        auto d = std::make_unique<Dinglets>(
            App::Start(Exe(), {}, EnvChanges{{"DINGLETS_TICK_MS", std::to_string(tickMs)}}));
        // The option is set first because its sheet has to be shown for it, and the tests expect
        // to begin on the Advanced sheet.
        d->ShowOptions();
        d->SetOption("Minimize On Timer Start", false);
        d->ShowAdvanced();
        if (!IsWindowVisible(d->Advanced.List))
            throw std::runtime_error("the Advanced sheet did not show");
        // The window in front, as it is for a user working in it.
        SetForegroundWindow(d->Main());
        // The result is not checked: if the window does not come to the front within three
        // seconds, the test goes on regardless.
        WaitFor([&] { return GetForegroundWindow() == d->Main(); }, 3000);
        return d;
    }
};

TEST_F(AdvancedE2E, NewThenANameTypedAndUpdateRenamesTheEntry)
{
    auto d = Open();
    Press(d->Advanced.New);
    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "New Timer"}));
    EXPECT_EQ(ListSelection(d->Advanced.List), 1);
    EXPECT_EQ(FocusOf(d->Main()), d->Advanced.Name);
    EXPECT_EQ(d->Editor(), (Timer{"New Timer", "0", "", "", false, false}));
    EXPECT_TRUE(IsWindowEnabled(d->Advanced.Update));
    EXPECT_TRUE(IsWindowEnabled(d->Advanced.Delete));

    // Types into whatever has the focus, not into the Name field by its handle, so the rename also
    // depends on New having moved the focus there.
    Type(FocusOf(d->Main()), "Laundry");
    Press(d->Advanced.Update);
    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Laundry"}));
    // Update drops the selection and empties the editor, so a test that wants to look at the entry
    // afterwards has to select it again.
    EXPECT_EQ(ListSelection(d->Advanced.List), -1);
    EXPECT_EQ(d->Editor(), (Timer{"", "0", "", "", false, false}));
    EXPECT_FALSE(IsWindowEnabled(d->Advanced.Update));
    EXPECT_FALSE(IsWindowEnabled(d->Advanced.Delete));
    d->Select(1);
    EXPECT_EQ(d->Editor().Name, "Laundry");
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, DeletingEntryTwoOfFiveMovesTheLastTimerIntoItsSlot)
{
    auto d = Open(300);
    // Entry 0 of the list is Basic, so timers[i] sits at entry i + 1: Walk is timers[1] at entry
    // 2, Pizza is timers[3] at entry 4.
    const std::vector<Timer> timers = {{"Tea", "3", "", "Tea is ready.", false, true},
                                       {"Walk", "20", "", "Stretch.", true, false},
                                       {"Call", "7", "C:\\s\\call.wav", "Call back.", false, true},
                                       {"Pizza", "2", "C:\\sounds\\bell.wav", "Pizza!", true, true}};
    for (const Timer& t : timers)
        d->AddTimer(t);
    ASSERT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Tea", "Walk", "Call", "Pizza"}));

    // Removing Walk from entry 2 brings Pizza there from entry 4, while Call stays at entry 3.
    // Closing the gap by shifting would give Tea, Call, Pizza instead.
    d->Select(2);
    Press(d->Advanced.Delete);
    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Tea", "Pizza", "Call"}));
    // Walk was inactive and Pizza is active, so a mark on entry 2 shows that the mark moved along
    // with the timer.
    EXPECT_TRUE(d->Marked(2));
    EXPECT_FALSE(IsWindowEnabled(d->Advanced.Delete));
    d->Select(2);
    EXPECT_EQ(d->Editor(), timers[3]);
    d->Select(3);
    EXPECT_EQ(d->Editor(), timers[2]);

    // The moved timer runs as itself from its new place: the shortest, it is next.
    Press(d->Start);
    EXPECT_TRUE(WaitFor([&] { return d->Caption() == "Dinglet - Pizza (2 Minutes Left.)"; }, 3000)) << d->Caption();
    Press(d->Cancel);
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, DeletedSlotsKeysStayStoredBesideTheLowerCount)
{
    auto d = Open();
    d->AddTimer({"Tea", "3", "", "", false, true});
    d->AddTimer({"Walk", "20", "", "", false, false});
    d->Select(1);
    Press(d->Advanced.Delete);
    ASSERT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Walk"}));
    // The program has to end before the registry is read, so that whatever it stores on its way
    // out is included.
    ASSERT_TRUE(d->Quit());

    // The old last index keeps its keys: Count alone says they no longer belong to a timer.
    const std::optional<std::string> stored = reg::ReadString(HKEY_CURRENT_USER, SettingsKey, SettingsValue);
    ASSERT_TRUE(stored.has_value());
    // Count is 2 for Basic and Walk. Walk was copied from index 2 to index 1, so its name and
    // minutes are expected under both.
    for (const char* element : {"\"<PropertyName=Count,Value=2>\"", "\"<PropertyName=Name_1,Value=Walk>\"",
                                "\"<PropertyName=Minutes_1,Value=20>\"", "\"<PropertyName=Name_2,Value=Walk>\"",
                                "\"<PropertyName=Minutes_2,Value=20>\""})
        EXPECT_NE(stored->find(element), std::string::npos) << element << " in " << *stored;
}

TEST_F(AdvancedE2E, DeleteOnEntryZeroDoesNothing)
{
    auto d = Open();
    d->AddTimer({"Tea", "3", "", "", false, true});
    d->Select(0);
    // Delete stays enabled for entry 0, so the press really reaches the program and it is the
    // program that ignores it.
    ASSERT_TRUE(IsWindowEnabled(d->Advanced.Delete));
    Press(d->Advanced.Delete);
    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Tea"}));
    EXPECT_EQ(ListSelection(d->Advanced.List), 0);
    EXPECT_EQ(d->Editor().Name, "Basic");
    // A box that must not appear cannot be waited for; the pause gives a late one time to show.
    // #32770 is the system's dialog class, which message boxes use.
    Sleep(300);
    EXPECT_EQ(d->Program().Window("Unable to Delete", "#32770"), nullptr);
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, DeleteWhileRunningIsRefusedAndChangesNothing)
{
    auto d = Open();
    d->AddTimer({"Tea", "3", "", "", false, true});
    Press(d->Start);
    ASSERT_TRUE(WaitFor([&] { return d->Caption() == "Dinglet - Tea (3 Minutes Left.)"; }, 3000)) << d->Caption();
    d->Select(1);
    Click(d->Advanced.Delete);   // the refusal is modal
    HWND box = WaitMessageBox(d->Program(), "Unable to Delete");
    ASSERT_NE(box, nullptr);
    const MessageBoxInfo info = ReadMessageBox(box);
    EXPECT_EQ(info.Text, "Can't Delete while Dinglets are running!");
    EXPECT_EQ(info.Buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(info.HasIcon);
    ASSERT_TRUE(ClickButton(box, "OK"));
    // Either a destroyed or a merely hidden box counts as closed.
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 3000));

    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Tea"}));
    EXPECT_EQ(ListSelection(d->Advanced.List), 1);
    EXPECT_EQ(d->Editor().Name, "Tea");
    // A minute lasts 60000 ms here, so the count is still 3 after the box has been answered.
    EXPECT_EQ(d->Caption(), "Dinglet - Tea (3 Minutes Left.)");
    Press(d->Cancel);
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, TogglingEntryZerosMarkSetsBasicActiveAndStopsItsCountdown)
{
    auto d = Open();
    d->Select(0);
    // FillEditor alone changes no timer; Update applies the values. Basic must be active before
    // Start, as its countdown is the one to be stopped.
    d->FillEditor({"Basic", "5", "", "", true, true});
    Press(d->Advanced.Update);
    ASSERT_TRUE(IsChecked(d->Basic.Active));
    Press(d->Start);
    ASSERT_TRUE(WaitFor([&] { return d->Caption() == "Dinglet - Basic (5 Minutes Left.)"; }, 3000)) << d->Caption();

    d->ToggleMark(0);
    EXPECT_FALSE(d->Marked(0));
    EXPECT_FALSE(IsChecked(d->Basic.Active));
    EXPECT_FALSE(IsChecked(d->Advanced.Active));   // the editor shows entry 0, which the click selected
    // Timer 0 was the only one pending: the countdown ends.
    EXPECT_TRUE(WaitFor([&] { return d->Caption() == "Dinglet"; }, 3000)) << d->Caption();
    EXPECT_TRUE(IsWindowEnabled(d->Start));

    d->ToggleMark(0);
    EXPECT_TRUE(d->Marked(0));
    EXPECT_TRUE(IsChecked(d->Basic.Active));
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, UpdateOnEntryZeroFillsTheBasicSheet)
{
    auto d = Open();
    d->Select(0);
    const Timer edited{"Morning", "25", "C:\\s\\gong.wav", "Stand up.", false, false};
    d->FillEditor(edited);
    Press(d->Advanced.Update);
    EXPECT_EQ(d->Entries(), std::vector<std::string>{"Morning"});
    EXPECT_FALSE(d->Marked(0));
    EXPECT_EQ(WindowText(d->Basic.Minutes), "25");
    EXPECT_EQ(WindowText(d->Basic.Sound), "C:\\s\\gong.wav");
    EXPECT_EQ(WindowText(d->Basic.Text), "Stand up.");
    EXPECT_FALSE(IsChecked(d->Basic.Reaccuring));
    EXPECT_FALSE(IsChecked(d->Basic.Active));
    // Update cleared the editor, so selecting entry 0 again compares what was stored, not what was
    // typed.
    d->Select(0);
    EXPECT_EQ(d->Editor(), edited);
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, TypingThenSelectingAnotherEntryDiscardsTheTyping)
{
    auto d = Open();
    d->AddTimer({"Tea", "3", "", "Tea is ready.", false, true});
    d->Select(1);
    Type(d->Advanced.Name, "Coffee");
    Type(d->Advanced.Minutes, "99");
    // Update is never pressed. Leaving entry 1 and coming back reloads the editor from the timer,
    // which still holds Tea and 3.
    d->Select(0);
    d->Select(1);
    EXPECT_EQ(d->Editor(), (Timer{"Tea", "3", "", "Tea is ready.", false, true}));
    EXPECT_EQ(d->Entries()[1], "Tea");
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, MinutesUpDownStopsAt1000)
{
    auto d = Open();
    d->Select(0);
    // Starting at 999, the first click reaches 1000 and the next two must leave it there;
    // overshooting or wrapping round would change the text.
    Type(d->Advanced.Minutes, "999");
    RECT r{};
    GetClientRect(d->Advanced.UpDown, &r);
    for (int i = 0; i < 3; ++i)
        ClickAt(d->Advanced.UpDown, r.right / 2, r.bottom / 4);   // the upper arrow
    EXPECT_EQ(WindowText(d->Advanced.Minutes), "1000");
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, ThreeNamedTimersFireEachAtItsMinuteNamedInTheCaption)
{
    auto d = Open(400);
    d->ShowOptions();
    d->SetOption("Always Show Dinglet Text", true);
    d->ShowAdvanced();
    d->AddTimer({"Tea", "1", "", "Tea is ready.", false, true});
    d->AddTimer({"Walk", "2", "", "Stretch your legs.", false, true});
    d->AddTimer({"Call", "4", "", "Call the office back.", false, true});

    // What the window says after each minute, with the alert window's lines at that moment.
    auto alertText = [&] { return AlertText(d->Program()); };
    std::vector<std::pair<std::string, std::string>> seen;
    Press(d->Start);
    // The idle caption ends the loop, so the countdown has to be under way at the first reading.
    // Looking every 10 ms gives about 40 readings for each 400 ms minute, enough to catch every
    // caption.
    WaitFor([&] {
        const std::string before = alertText();
        const std::string caption = d->Caption();
        // The alert text is read on both sides of the caption. If Tea fires in between, the two
        // texts differ and the pair is dropped, since it would join one minute's caption to
        // another's alerts.
        if (alertText() != before)
            return false;   // a timer fired between the two readings: look again
        // Only a change of caption adds an entry, so repeated readings within a minute collapse
        // into one.
        if (seen.empty() || seen.back().first != caption)
            seen.emplace_back(caption, before);
        return caption == "Dinglet";
    }, 15000, 10);

    // The timers end at minutes 1, 2 and 4. Once Tea fires, Walk has 2 - 1 = 1 minute left; once
    // Walk fires, Call has 4 - 2 = 2, then 1. Each alert adds its line below the earlier ones.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Dinglet - Tea (1 Minute Left.)", ""},
        {"Dinglet - Walk (1 Minute Left.)", "Tea is ready."},
        {"Dinglet - Call (2 Minutes Left.)", "Tea is ready.\r\nStretch your legs."},
        {"Dinglet - Call (1 Minute Left.)", "Tea is ready.\r\nStretch your legs."},
        {"Dinglet", "Tea is ready.\r\nStretch your legs.\r\nCall the office back."},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(d->Quit());
}

} // namespace
