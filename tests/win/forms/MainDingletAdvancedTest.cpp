// The Advanced sheet in-process: the main window made hidden or shown, the list driven as the
// mouse and keyboard drive it, the handlers called, and the controls and the bag read back.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "forms/MainDinglet.h"

namespace {

using engine::TimerFields;

// One row of the list as the user sees it. The defaulted equality compares text and mark together,
// so a whole list can be checked with a single EXPECT_EQ.
struct Entry {
    std::string Text;
    bool Checked;
    bool operator==(const Entry&) const = default;
};

// Lets a failed comparison print readable rows: Entry{"Tea", true} comes out as "Tea" 1, since a
// bool streams as 1 or 0 by default. It stands in the same namespace as Entry so that
// argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const Entry& e) { return os << '"' << e.Text << "\" " << e.Checked; }

class AdvancedSheetTest : public MainWindowFixture {
protected:
    // The base goes first because the next line already uses main_. The Advanced page is then made
    // the active one, as the clicks and focus checks below work on its controls.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        main_->PageControl1.SetActivePage(&main_->AdvancedSheet);
        Pump();
    }

    engine::SettingsBag& Bag() { return main_->Engine.Settings().SavedSettings; }
    // Reads a numbered key as text, so Key("Name_", 3) looks up "Name_3". A missing key gives the
    // same empty string as a stored empty text, so an empty result cannot tell the two apart.
    // Flags written with SetSettingBool read back as "true" or "false".
    std::string Key(const char* stem, int n) { return Bag().GetSettingString(std::string(stem) + std::to_string(n), ""); }

    // Stores the timers and loads them as a start does.
    void UseTimers(const std::vector<TimerFields>& timers)
    {
        // A timer is spread over six keys that share its zero-based index, so the second one goes
        // to Name_1 up to Active_1. Keys with higher indexes from an earlier call are not removed;
        // they merely fall outside Count.
        for (size_t i = 0; i < timers.size(); ++i) {
            const TimerFields& t = timers[i];
            const std::string n = std::to_string(i);
            Bag().SetSettingString("Name_" + n, t.Name);
            Bag().SetSettingString("Minutes_" + n, t.Minutes);
            Bag().SetSettingString("Sound_" + n, t.Sound);
            Bag().SetSettingString("Text_" + n, t.Text);
            Bag().SetSettingBool("Reaccuring_" + n, t.Reaccuring);
            Bag().SetSettingBool("Active_" + n, t.Active);
        }
        // Written before the load below, which takes the number of timers from it. Five timers
        // give the indexes 0 to 4.
        Bag().SetSettingInt("Count", static_cast<int>(timers.size()));
        Bag().SetSettingBool("MinimizeOnTimerStart", false);   // countdowns here keep the window up
        // Writing to the bag alone does not refresh the table or the list. This handler does both,
        // and a test that edits the bag afterwards has to call it again or reload the single
        // timer.
        main_->PropsSaver1AfterLoadingProperties();
    }
    // Timers 0 to 4, each one different in every field.
    void UseFiveTimers()
    {
        // The values run in the order name, minutes, sound, text, Reaccuring, Active. Several
        // tests lean on two of them: Walk at index 2 is the one inactive timer, and Tea at index 1
        // has the shortest length.
        UseTimers({{"Basic", "5", "", "", true, true},
                   {"Tea", "3", "C:\\s\\tea.wav", "Tea is ready.", false, true},
                   {"Walk", "20", "", "Stretch.", true, false},
                   {"Call", "7", "C:\\s\\call.wav", "Call back.", false, true},
                   {"Pizza", "12", "C:\\my sounds\\bell.wav", "Pizza!", true, true}});
    }

    // Reads the list control itself rather than the table or the bag, so a comparison shows
    // whether the display followed the data. A row's position is also its timer number.
    std::vector<Entry> Entries()
    {
        std::vector<Entry> out;
        for (int i = 0; i < main_->Advanced.CheckBox.Count(); ++i)
            out.push_back({main_->Advanced.CheckBox.Item(i), main_->Advanced.CheckBox.Checked(i)});
        return out;
    }
    TimerFields Editor()
    {
        // Gathered as TimerFields so the editor can be compared with a literal or with an earlier
        // snapshot in one step. The sound comes from FileName(), which gives the path without the
        // quotes that Text() may hold around it.
        return {main_->Advanced.NameEdit.Text(), main_->Advanced.MinuteEdit.Text(), main_->Advanced.FilenameEdit.FileName(),
                main_->Advanced.TextEdit.Text(), main_->Advanced.Reaccuring.Checked(), main_->Advanced.ActiveEdit.Checked()};
    }
    // The state after a load, a commit or a delete: nothing selected, both buttons off and blank
    // fields. The minutes show "0" rather than an empty text.
    void ExpectEditorEmpty()
    {
        EXPECT_EQ(main_->Advanced.CheckBox.ItemIndex(), -1);
        EXPECT_FALSE(main_->Advanced.UpdateButton.Enabled());
        EXPECT_FALSE(main_->Advanced.DeleteButton.Enabled());
        EXPECT_EQ(Editor(), (TimerFields{"", "0", "", "", false, false}));
    }

    // A press and release of the left button on an entry: on its text, or on its mark.
    void ClickEntry(int index, bool onMark = false)
    {
        HWND list = main_->Advanced.CheckBox.Handle();
        RECT r{};
        // LB_GETITEMRECT gives client coordinates, which is what the mouse messages carry, and
        // LB_ERR for an index that is not in the list. A failed ASSERT leaves only this helper;
        // the calling test runs on.
        ASSERT_NE(SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)), LB_ERR);
        // Four pixels from the left edge lands on the mark and sixty lands on the text. The height
        // is the middle of the row: a top of 32 and a bottom of 48 would give 40.
        LPARAM at = MAKELPARAM(onMark ? r.left + 4 : r.left + 60, (r.top + r.bottom) / 2);
        // Press and release are both queued before the messages are processed, so the release is
        // already waiting when the list handles the press.
        PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(list, WM_LBUTTONUP, 0, at);
        app_->ProcessMessages();
    }
    void Press(HWND target, UINT msg, WPARAM key)
    {
        // Posted rather than sent, so the key travels through the application's message loop. A
        // sent message would go straight to the control's window procedure and pass by the loop,
        // where keys such as Tab can be turned into navigation.
        PostMessageA(target, msg, key, 0);
        app_->ProcessMessages();
    }
};

TEST_F(AdvancedSheetTest, SelectingAnEntryShowsItsStoredValuesAndFocusesTheName)
{
    UseFiveTimers();
    Bag().SetSettingString("Name_2", "");       // unnamed: listed and edited under its key text
    Bag().SetSettingString("Minutes_2", "");    // no length: "0"
    // The two edits above came after the first load, so a second one is needed before the list can
    // show the fallback name.
    main_->PropsSaver1AfterLoadingProperties();
    ExpectEditorEmpty();

    struct Case {
        int index;
        TimerFields shown;
    };
    // The cases are a plain timer, one with fallbacks for name and length, and one whose path has
    // a space. They run without clearing the editor in between, so each also checks that the
    // previous values are replaced: Tea's sound must give way to the empty one at index 2.
    for (const Case& c : {Case{1, {"Tea", "3", "C:\\s\\tea.wav", "Tea is ready.", false, true}},
                          Case{2, {"Name_2", "0", "", "Stretch.", true, false}},
                          Case{4, {"Pizza", "12", "C:\\my sounds\\bell.wav", "Pizza!", true, true}}}) {
        ClickEntry(c.index);
        EXPECT_EQ(main_->Advanced.CheckBox.ItemIndex(), c.index);
        EXPECT_EQ(Editor(), c.shown) << c.index;
        EXPECT_TRUE(main_->Advanced.UpdateButton.Enabled());
        EXPECT_TRUE(main_->Advanced.DeleteButton.Enabled());
        // Selecting moves the focus from the list to the name, so the user can type at once. Tests
        // that go on with list keys put the focus back themselves.
        EXPECT_EQ(GetFocus(), main_->Advanced.NameEdit.Handle());
    }
    // A name with a space is shown the way the browse dialog would put it.
    EXPECT_EQ(main_->Advanced.FilenameEdit.Text(), "\"C:\\my sounds\\bell.wav\"");
    EXPECT_EQ(Entries()[2].Text, "Name_2");
}

TEST_F(AdvancedSheetTest, SelectingAnotherEntryDiscardsWhatWasTyped)
{
    UseFiveTimers();
    ClickEntry(1);
    main_->Advanced.NameEdit.SetText("Coffee");
    main_->Advanced.MinuteEdit.SetText("99");
    main_->Advanced.ActiveEdit.SetChecked(false);
    // Moving to another entry loads that one's stored values over the typing. The click back on
    // entry 1 then reads the bag again, so "Coffee" and "99" are gone.
    ClickEntry(3);
    ClickEntry(1);
    EXPECT_EQ(Editor(), (TimerFields{"Tea", "3", "C:\\s\\tea.wav", "Tea is ready.", false, true}));
    // The editor could look right while the bag had been changed, so the stored values are checked
    // as well.
    EXPECT_EQ(Key("Name_", 1), "Tea");
    EXPECT_EQ(Key("Minutes_", 1), "3");
}

TEST_F(AdvancedSheetTest, ChangesMadeByTheProgramRaiseNoListEvent)
{
    UseFiveTimers();
    // Setting the index from code moves the selection without running the click handler, so the
    // editor stays empty and Update stays off although an entry is selected.
    main_->Advanced.CheckBox.SetItemIndex(2);
    main_->Advanced.CheckBox.SetChecked(2, true);
    main_->Advanced.CheckBox.SetItem(2, "Renamed");
    EXPECT_EQ(main_->Advanced.NameEdit.Text(), "");
    EXPECT_FALSE(main_->Advanced.UpdateButton.Enabled());
    // Walk starts out inactive. Had SetChecked raised the toggle event, the stored flag would have
    // flipped to "true".
    EXPECT_EQ(Key("Active_", 2), "false");
}

TEST_F(AdvancedSheetTest, TheListIsDeafUntilTheWindowHasBeenShown)
{
    // The fixture's window has already been shown, so it is destroyed and a new form is made
    // without being shown. main_ must be replaced before its next use, as the old form is gone.
    app_->DestroyForms();
    main_ = app_->CreateForm<TDinglet>();   // made, never shown
    ASSERT_TRUE(main_->Initializing());
    main_->Advanced.CheckBox.SetItemIndex(0);
    // The handlers are called directly because the selection made by code raises no event. Entry 0
    // is a valid selection, so it is the initializing state that keeps them quiet.
    main_->Advanced.CheckBoxClick();
    main_->Advanced.CheckBoxClickCheck();
    EXPECT_EQ(main_->Advanced.NameEdit.Text(), "");
    EXPECT_FALSE(main_->Advanced.UpdateButton.Enabled());
    // A toggle that got through would have turned the stored flag off. The default of false makes
    // a missing key fail the check too.
    EXPECT_TRUE(main_->Engine.Settings().SavedSettings.GetSettingBool("Active_0", false));
}

TEST_F(AdvancedSheetTest, ToggleFlipsTheStoredFlagAndReloadsTheTimer)
{
    UseFiveTimers();
    struct Case {
        int index;
        bool mark;    // what the list shows before the toggle
        bool stored;  // what the bag holds
    };
    // The stored flag decides, also where the mark disagrees with it.
    for (const Case& c : {Case{3, true, true}, Case{2, false, false}, Case{1, false, true}}) {
        // The click comes first, since the toggle handler works on the selected entry. The mark
        // and the stored flag are set to the wanted combination only after that.
        ClickEntry(c.index);
        main_->Advanced.CheckBox.SetChecked(c.index, c.mark);
        Bag().SetSettingBool("Active_" + std::to_string(c.index), c.stored);
        // Brings the table in line with the flag just put in the bag. Without it the record could
        // already hold the expected result, and the last check would pass without any reload by
        // the toggle.
        main_->Engine.Table().LoadTimer(c.index);
        main_->Advanced.CheckBoxClickCheck();
        // In the last case the mark is off while the bag says on, and the result is "false": the
        // stored value was inverted. Inverting or copying the mark instead could not satisfy all
        // three cases.
        EXPECT_EQ(Key("Active_", c.index), c.stored ? "false" : "true") << c.index;
        EXPECT_EQ(main_->Advanced.ActiveEdit.Checked(), !c.stored);
        EXPECT_EQ(main_->Engine.Table().Timer(c.index).Active, !c.stored);
    }
}

TEST_F(AdvancedSheetTest, ClickingAMarkSelectsTheEntryAndTogglesIt)
{
    UseFiveTimers();
    // One click on the mark has two effects, the selection with its load of the editor and the
    // toggle. Walk begins inactive, so it ends up active.
    ClickEntry(2, true);
    EXPECT_EQ(main_->Advanced.CheckBox.ItemIndex(), 2);
    EXPECT_EQ(Key("Active_", 2), "true");
    EXPECT_TRUE(main_->Advanced.CheckBox.Checked(2));
    EXPECT_TRUE(main_->Advanced.ActiveEdit.Checked());
    // With no countdown started the current minute is 0, so a timer of 20 minutes that becomes
    // active is due at 0 + 20.
    EXPECT_EQ(main_->Engine.Table().Timer(2).NextDue, 20u);

    // The space bar toggles the selected entry's mark back.
    main_->Advanced.CheckBox.SetFocus();
    // The mark is toggled by the character message, so WM_CHAR is posted here and not a key press.
    Press(main_->Advanced.CheckBox.Handle(), WM_CHAR, ' ');
    EXPECT_EQ(Key("Active_", 2), "false");
    EXPECT_FALSE(main_->Advanced.CheckBox.Checked(2));
    // An inactive timer has no due minute, which the record shows as 0.
    EXPECT_EQ(main_->Engine.Table().Timer(2).NextDue, 0u);
}

TEST_F(AdvancedSheetTest, TogglingEntryZeroSetsTheBasicActiveBoxAndTheCountdownFollows)
{
    UseFiveTimers();
    // Only timer 0 is pending, so untoggling it ends the countdown at once.
    for (int i = 1; i < 5; ++i) {
        // The bag is changed first and the table reloaded from it afterwards. LoadTimer reads the
        // stored flag, so the other order would leave the timers pending.
        Bag().SetSettingBool("Active_" + std::to_string(i), false);
        main_->Engine.Table().LoadTimer(i);
    }
    // Timer 0 has to be active before the start. Otherwise nothing would be pending, and the click
    // on the mark would turn it on instead of off.
    UserSetsChecked(main_->Basic.ActiveEditBasic, true);
    main_->Engine.Countdown().StartButtonClick();
    ASSERT_TRUE(main_->Engine.Countdown().Running());
    ClickEntry(0, true);
    EXPECT_FALSE(main_->Basic.ActiveEditBasic.Checked());
    EXPECT_EQ(Key("Active_", 0), "false");
    // No tick runs between the click and this check, so the toggle itself must notice that nothing
    // is left to wait for.
    EXPECT_FALSE(main_->Engine.Countdown().Running());
    EXPECT_EQ(main_->Caption(), "Dinglet");

    // The same click in the other direction ticks both the stored flag and the box on the Basic
    // sheet again, so the two sheets agree either way.
    ClickEntry(0, true);
    EXPECT_TRUE(main_->Basic.ActiveEditBasic.Checked());
    EXPECT_EQ(Key("Active_", 0), "true");
}

TEST_F(AdvancedSheetTest, UpdateWritesTheSixKeysAndTheEntryThenEmptiesTheEditor)
{
    UseFiveTimers();
    ClickEntry(3);
    main_->Advanced.NameEdit.SetText("Call Anna");
    main_->Advanced.MinuteEdit.SetText("abc");   // stored as typed; loads as no length
    main_->Advanced.FilenameEdit.SetText("\"C:\\a b\\ring.wav\"");
    // The blanks at both ends are there to show that the text is stored without trimming.
    main_->Advanced.TextEdit.SetText(" call ");
    main_->Advanced.Reaccuring.SetChecked(true);
    main_->Advanced.ActiveEdit.SetChecked(true);
    main_->Advanced.UpdateButton.Click();

    EXPECT_EQ(Key("Name_", 3), "Call Anna");
    EXPECT_EQ(Key("Minutes_", 3), "abc");
    // The field was given a quoted path, but the bag holds it without the quotes.
    EXPECT_EQ(Key("Sound_", 3), "C:\\a b\\ring.wav");
    EXPECT_EQ(Key("Text_", 3), " call ");
    EXPECT_EQ(Key("Reaccuring_", 3), "true");
    EXPECT_EQ(Key("Active_", 3), "true");
    EXPECT_EQ(Entries()[3], (Entry{"Call Anna", true}));
    // "abc" counts as a length of 0, and a timer without a length is not active in the table. The
    // stored Active_3 still says "true" and the list still shows the mark: the record is derived
    // from the keys and does not write back to them.
    EXPECT_EQ(main_->Engine.Table().Timer(3), (engine::TimerStructure{0, 0, false, true}));
    ExpectEditorEmpty();
    // Committing turns the Update button off, so the focus moves on to the list, ready for the
    // next choice.
    EXPECT_EQ(GetFocus(), main_->Advanced.CheckBox.Handle());

    // Without a selection Update does nothing.
    main_->Advanced.UpdateButtonClick();
    // The handler was called directly because the button is disabled by now. With an index of -1
    // it must leave every entry as it was, which the last committed name stands for.
    EXPECT_EQ(Entries()[3].Text, "Call Anna");
}

TEST_F(AdvancedSheetTest, UpdateDuringACountdownMovesTheTimersNextMinute)
{
    UseFiveTimers();
    main_->Engine.Countdown().StartButtonClick();
    // Each call stands for one elapsed minute, so the test does not wait for the real timer.
    main_->Engine.Countdown().CountDownTimerTimer();
    main_->Engine.Countdown().CountDownTimerTimer();   // minute 2: Walk (20, inactive), Tea due at 3
    ClickEntry(2);
    main_->Advanced.ActiveEdit.SetChecked(true);
    main_->Advanced.UpdateButton.Click();
    // Walk was not pending before the commit, so it starts afresh at minute 2: 2 + 20 = 22.
    EXPECT_EQ(main_->Engine.Table().Timer(2).NextDue, 22u);   // full length from the current minute
    ClickEntry(1);
    main_->Advanced.MinuteEdit.SetText("10");
    main_->Advanced.UpdateButton.Click();
    // Tea was already counting, so the two minutes that have passed still count and 8 remain. A
    // fresh start from minute 2 would have given 12.
    EXPECT_EQ(main_->Engine.Table().Timer(1).NextDue, 10u);   // 3 + (10 - 3)
    // Ends the countdown, so the window is not torn down with one running.
    main_->Engine.Countdown().CancelButtonClick();
}

TEST_F(AdvancedSheetTest, UpdateOnEntryZeroCopiesTheEditorIntoTheBasicSheet)
{
    UseFiveTimers();
    int basicClicks = 0;
    auto count = [&] { ++basicClicks; };
    // The counter takes the place of the sheet's own handlers, so from here on a change on the
    // Basic sheet is counted and no longer acted upon.
    main_->Basic.ReaccuringEditBasic.OnClick = count;
    main_->Basic.ActiveEditBasic.OnClick = count;
    main_->Basic.TheCounter.OnChange = count;
    main_->Basic.TextCompleted.OnChange = count;
    main_->Basic.SoundCompleted.OnChange = count;
    // Both boxes are ticked first so that the false values committed below are real changes.
    // Ticking them as a user raises the very events being counted, which is why the counter is
    // reset afterwards.
    UserSetsChecked(main_->Basic.ReaccuringEditBasic, true);
    UserSetsChecked(main_->Basic.ActiveEditBasic, true);
    basicClicks = 0;

    ClickEntry(0);
    main_->Advanced.NameEdit.SetText("Morning");
    main_->Advanced.MinuteEdit.SetText("25");
    main_->Advanced.FilenameEdit.SetText("C:\\s\\gong.wav");
    main_->Advanced.TextEdit.SetText("Stand up.");
    main_->Advanced.Reaccuring.SetChecked(false);
    main_->Advanced.ActiveEdit.SetChecked(false);
    main_->Advanced.UpdateButton.Click();

    EXPECT_EQ(main_->Basic.TheCounter.Text(), "25");
    EXPECT_EQ(main_->Basic.SoundCompleted.FileName(), "C:\\s\\gong.wav");
    EXPECT_EQ(main_->Basic.TextCompleted.Text(), "Stand up.");
    EXPECT_FALSE(main_->Basic.ReaccuringEditBasic.Checked());
    EXPECT_FALSE(main_->Basic.ActiveEditBasic.Checked());
    // The copy has to be made without change events. The real handlers treat a change on the Basic
    // sheet as the user's edit, which would store it again and empty the editor in the middle of
    // the commit.
    EXPECT_EQ(basicClicks, 0) << "the Basic sheet's handlers ran";
    EXPECT_EQ(Entries()[0], (Entry{"Morning", false}));
    EXPECT_EQ(Key("Minutes_", 0), "25");
}

// Both sheets can edit timer 0, so a change on one would leave stale values in the other's editor.
// Each kind of change is made twice, once with entry 0 in the editor and once with entry 3.
TEST_F(AdvancedSheetTest, ABasicChangeEmptiesAnEditorShowingTimerZeroOnly)
{
    UseFiveTimers();
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // The lambdas hold references and look up main_ when they are run. They work on the Basic
    // controls while the Advanced sheet is the active page.
    const std::vector<Change> changes = {
        {"minutes", [&] { UserTypes(main_->Basic.TheCounter, "9"); }},
        {"sound", [&] { UserTypes(main_->Basic.SoundCompleted, "C:\\s\\b.wav"); }},
        {"text", [&] { UserTypes(main_->Basic.TextCompleted, "Up."); }},
        {"re-occurring", [&] { UserClicks(main_->Basic.ReaccuringEditBasic); }},
        {"active", [&] { UserClicks(main_->Basic.ActiveEditBasic); }},
    };
    for (const Change& change : changes) {
        // The entry must be selected anew in each round, because the change before it may have
        // emptied the editor or left entry 3 selected.
        ClickEntry(0);
        main_->Advanced.NameEdit.SetText("typed");
        change.make();
        ExpectEditorEmpty();

        ClickEntry(3);
        main_->Advanced.NameEdit.SetText("typed");
        // The Basic sheet edits timer 0 alone, so the values shown for entry 3 are still current
        // and the uncommitted typing has to survive. For the two boxes this second click also
        // restores the state they had at the start of the round.
        change.make();
        EXPECT_EQ(main_->Advanced.CheckBox.ItemIndex(), 3) << change.what;
        EXPECT_EQ(main_->Advanced.NameEdit.Text(), "typed") << change.what;
        EXPECT_TRUE(main_->Advanced.UpdateButton.Enabled()) << change.what;
    }
}

TEST_F(AdvancedSheetTest, TheBasicActiveBoxSetsEntryZerosMark)
{
    UseFiveTimers();
    main_->PageControl1.SetActivePage(&main_->BasicSheet);
    // The box must start ticked, or setting it to false would change nothing and raise no event.
    ASSERT_TRUE(main_->Basic.ActiveEditBasic.Checked());
    UserSetsChecked(main_->Basic.ActiveEditBasic, false);
    EXPECT_FALSE(main_->Advanced.CheckBox.Checked(0));
    EXPECT_EQ(Key("Active_", 0), "false");
    UserSetsChecked(main_->Basic.ActiveEditBasic, true);
    EXPECT_TRUE(main_->Advanced.CheckBox.Checked(0));
    // The neighbouring entry is checked to show that the mark went to index 0 and not to the
    // selected or the next row.
    EXPECT_EQ(Entries()[1], (Entry{"Tea", true}));
}

TEST_F(AdvancedSheetTest, NewAppendsAnInactiveTimerSelectedAndReadyToName)
{
    UseFiveTimers();
    // An earlier delete left keys at index 5; New overwrites them.
    Bag().SetSettingString("Name_5", "Old");
    Bag().SetSettingString("Minutes_5", "9");
    Bag().SetSettingString("Sound_5", "C:\\old.wav");
    // If New left this flag alone, the new entry would appear as an active timer.
    Bag().SetSettingBool("Active_5", true);
    main_->Engine.Countdown().StartButtonClick();   // New works during a countdown too
    // Entry 1 is left with uncommitted typing. New selects its own entry, so the typing is dropped
    // like that of a change of selection, and Name_1 below is still "Tea".
    ClickEntry(1);
    main_->Advanced.NameEdit.SetText("typed, not committed");

    main_->Advanced.NewButton.Click();
    // The new timer takes the old count as its index: with timers 0 to 4 present it becomes number
    // 5 and the count goes to 6.
    EXPECT_EQ(main_->Engine.Table().TimerCount(), 6);
    EXPECT_EQ(Bag().GetSettingString("Count", ""), "6");
    // The leftover sound, length and flag must all have been overwritten, because the fields read
    // back are those of a blank timer.
    EXPECT_EQ(main_->Engine.Table().ReadTimerFields(5), (TimerFields{"New Timer", "0", "", "", false, false}));
    // A new timer has no length yet, so its record equals a default one and has no effect on the
    // running countdown.
    EXPECT_EQ(main_->Engine.Table().Timer(5), engine::TimerStructure{});
    EXPECT_EQ(Entries().back(), (Entry{"New Timer", false}));
    EXPECT_EQ(main_->Advanced.CheckBox.ItemIndex(), 5);
    EXPECT_EQ(Editor(), (TimerFields{"New Timer", "0", "", "", false, false}));
    EXPECT_TRUE(main_->Advanced.UpdateButton.Enabled());
    EXPECT_TRUE(main_->Advanced.DeleteButton.Enabled());
    EXPECT_EQ(GetFocus(), main_->Advanced.NameEdit.Handle());
    EXPECT_EQ(Key("Name_", 1), "Tea");
    EXPECT_TRUE(main_->Engine.Countdown().Running());

    main_->Advanced.NameEdit.SetText("Laundry");
    // New has stored the timer already. This commit only renames it, in the bag and in the list,
    // and the number of entries stays the same.
    main_->Advanced.UpdateButton.Click();
    EXPECT_EQ(Entries().back(), (Entry{"Laundry", false}));
    EXPECT_EQ(Key("Name_", 5), "Laundry");
    main_->Engine.Countdown().CancelButtonClick();
}

TEST_F(AdvancedSheetTest, NewWhileAnotherSheetShowsLeavesTheFocusAlone)
{
    main_->PageControl1.SetActivePage(&main_->BasicSheet);
    main_->Basic.TheCounter.SetFocus();
    main_->Advanced.NewButtonClick();
    // The five timers are not loaded here. A first run has timer 0 alone, so the new entry gets
    // index 1.
    EXPECT_EQ(main_->Advanced.CheckBox.ItemIndex(), 1);
    EXPECT_EQ(main_->Advanced.NameEdit.Text(), "New Timer");
    // The name field lies on a page that is not showing, so New must not move the focus there and
    // take it from the user's field.
    EXPECT_EQ(GetFocus(), main_->Basic.TheCounter.Handle());
}

TEST_F(AdvancedSheetTest, NewAtTheMostTimersAStartLoadsIsRefusedAndChangesNothing)
{
    // Taken from the table so that the test fills it exactly. The message and the stored count
    // below spell the same number out as 10000.
    constexpr int cap = engine::TimerTable::MaxLoadedTimers;
    UseFiveTimers();
    // The table full; a list of that many entries would only make the test slow, so the list
    // keeps its five.
    Bag().SetSettingInt("Count", cap);
    // Called on the engine rather than on the window, so the table is loaded with the new count
    // while the list is not refilled.
    main_->Engine.AfterLoadingProperties();
    ASSERT_EQ(main_->Engine.Table().TimerCount(), cap);
    ClickEntry(2);
    main_->Advanced.NameEdit.SetText("typed, not committed");
    const std::vector<Entry> before = Entries();
    const TimerFields shown = Editor();
    // An append would write keys for index 10000. Comparing the size of the bag finds such keys
    // without naming each one.
    const std::size_t size = Bag().Size();
    {
        // The answerer has to exist before the click, because a message box holds up the caller
        // until someone answers it. The braces end its life once the box has been dealt with.
        BoxAnswerer answer("Unable to Add", IDOK);
        main_->Advanced.NewButton.Click();
        EXPECT_EQ(answer.Count(), 1);
        EXPECT_EQ(answer.Text(), "Can't add a timer: Dinglets keeps at most 10000 timers.");
    }
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(main_->Engine.Table().TimerCount(), cap);
    EXPECT_EQ(Bag().GetSettingString("Count", ""), "10000");
    EXPECT_EQ(Bag().Size(), size);
    EXPECT_EQ(main_->Advanced.CheckBox.ItemIndex(), 2);
    EXPECT_EQ(Editor(), shown) << "the typing in the editor is kept";
    EXPECT_TRUE(main_->Advanced.UpdateButton.Enabled());
}

// Deleting fills the gap with the last timer instead of shifting the rest. Of Basic, Tea, Walk,
// Call, Pizza, removing Walk at index 2 gives Basic, Tea, Pizza, Call. Removing index 4 just drops
// the last one and moves nothing.
TEST_F(AdvancedSheetTest, DeleteMovesTheLastTimerIntoTheFreedSlot)
{
    struct Case {
        int selected;
        std::vector<Entry> entries;
    };
    for (const Case& c : {Case{2, {{"Basic", true}, {"Tea", true}, {"Pizza", true}, {"Call", true}}},
                          Case{4, {{"Basic", true}, {"Tea", true}, {"Walk", false}, {"Call", true}}}}) {
        // The round before deleted a timer, so all five are stored and loaded again.
        UseFiveTimers();
        // A past countdown left the records with positions of their own.
        main_->Engine.Countdown().StartButtonClick();
        // Four ticks end at minute 4, past Tea's 3 and before Basic's 5.
        for (int i = 0; i < 4; ++i)
            main_->Engine.Countdown().CountDownTimerTimer();
        main_->Engine.Countdown().CancelButtonClick();
        // The last record is copied before the delete, since index 4 lies beyond the count
        // afterwards.
        const engine::TimerStructure last = main_->Engine.Table().Timer(4);
        const TimerFields lastFields = main_->Engine.Table().ReadTimerFields(4);
        // Guards the comparison further down: a NextDue of 0 is also what a blank record holds, so
        // a match would then prove little.
        ASSERT_NE(last.NextDue, 0u);

        ClickEntry(c.selected);
        main_->Advanced.DeleteButton.Click();
        EXPECT_EQ(Entries(), c.entries) << c.selected;
        EXPECT_EQ(main_->Engine.Table().TimerCount(), 4);
        EXPECT_EQ(Bag().GetSettingString("Count", ""), "4");
        // When the last timer itself is deleted there is no freed slot to look at.
        if (c.selected < 4) {
            // The record is compared whole, so the move has to carry NextDue along with the stored
            // fields.
            EXPECT_EQ(main_->Engine.Table().Timer(c.selected), last);
            EXPECT_EQ(main_->Engine.Table().ReadTimerFields(c.selected), lastFields);
        }
        // The old last keys stay in the bag, unchanged.
        EXPECT_EQ(Key("Name_", 4), "Pizza");
        EXPECT_EQ(Key("Sound_", 4), "C:\\my sounds\\bell.wav");
        // Call keeps its own index in both cases, which shows that the entries behind the gap did
        // not shift.
        EXPECT_EQ(Key("Name_", 3), "Call");
        ExpectEditorEmpty();
    }
}

TEST_F(AdvancedSheetTest, DeleteIgnoresEntryZeroAndNoSelection)
{
    UseFiveTimers();
    const std::vector<Entry> before = Entries();
    ClickEntry(0);
    EXPECT_TRUE(main_->Advanced.DeleteButton.Enabled());   // enabled, but timer 0 stays
    main_->Advanced.DeleteButton.Click();
    // Clears the selection from code, and the handler is then called directly, so the delete meets
    // an index of -1 whatever the button's state.
    main_->Advanced.CheckBox.SetItemIndex(-1);
    main_->Advanced.DeleteButtonClick();
    // One snapshot serves for both attempts, as neither may change a row.
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(main_->Engine.Table().TimerCount(), 5);
    EXPECT_EQ(main_->Advanced.CheckBox.ItemIndex(), -1);
}

TEST_F(AdvancedSheetTest, DeleteWhileRunningIsRefusedAndChangesNothing)
{
    UseFiveTimers();
    main_->Engine.Countdown().StartButtonClick();
    ClickEntry(2);
    const std::vector<Entry> before = Entries();
    const TimerFields shown = Editor();
    {
        // The refusal is shown in a message box that waits for OK, so the answerer is set up
        // before the click. Its count also shows that the user is told once.
        BoxAnswerer answer("Unable to Delete", IDOK);
        main_->Advanced.DeleteButton.Click();
        EXPECT_EQ(answer.Count(), 1);
        EXPECT_EQ(answer.Text(), "Can't Delete while Dinglets are running!");
    }
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(main_->Engine.Table().TimerCount(), 5);
    EXPECT_EQ(Key("Name_", 2), "Walk");
    // A refused delete keeps the selection and the editor, unlike one that succeeds, which empties
    // both.
    EXPECT_EQ(main_->Advanced.CheckBox.ItemIndex(), 2);
    EXPECT_EQ(Editor(), shown);
    EXPECT_TRUE(main_->Engine.Countdown().Running());
    main_->Engine.Countdown().CancelButtonClick();
}

TEST_F(AdvancedSheetTest, KeyboardAloneEditsCommitsAndDeletes)
{
    UseFiveTimers();
    HWND list = main_->Advanced.CheckBox.Handle();
    main_->Advanced.CheckBox.SetFocus();
    // The keys are addressed to the list's handle, so the second press reaches the list even if
    // the first selection has moved the focus.
    Press(list, WM_KEYDOWN, VK_DOWN);   // the first press puts the selection on an entry
    Press(list, WM_KEYDOWN, VK_DOWN);
    const int selected = main_->Advanced.CheckBox.ItemIndex();
    // Timer 0 cannot be deleted, and the steps below are meant for an ordinary entry, so the test
    // stops here if the selection has not gone past it.
    ASSERT_GT(selected, 0);
    EXPECT_EQ(main_->Advanced.NameEdit.Text(), Entries()[static_cast<size_t>(selected)].Text);

    // Tab walks the editor in order and ends on New (Delete is no tab stop).
    main_->Advanced.CheckBox.SetFocus();
    std::vector<HWND> order;
    for (int i = 0; i < 10; ++i) {
        // Each Tab goes to whichever control has the focus at that moment, so the recorded handles
        // follow the real order. Ten presses match the ten controls expected.
        Press(GetFocus(), WM_KEYDOWN, VK_TAB);
        order.push_back(GetFocus());
    }
    // The time of day and the warning follow the field on their line.
    EXPECT_EQ(order, (std::vector<HWND>{main_->Advanced.NameEdit.Handle(), main_->Advanced.MinuteEdit.Handle(),
                                        main_->Advanced.AtEdit.Handle(), main_->Advanced.FilenameEdit.Handle(),
                                        main_->Advanced.TextEdit.Handle(), main_->Advanced.WarnEdit.Handle(),
                                        main_->Advanced.Reaccuring.Handle(), main_->Advanced.ActiveEdit.Handle(),
                                        main_->Advanced.UpdateButton.Handle(), main_->Advanced.NewButton.Handle()}));

    // Enter in the editor commits it.
    main_->Advanced.NameEdit.SetFocus();
    main_->Advanced.NameEdit.SetText("Renamed");
    Press(main_->Advanced.NameEdit.Handle(), WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Key("Name_", selected), "Renamed");
    EXPECT_EQ(Entries()[static_cast<size_t>(selected)].Text, "Renamed");
    EXPECT_EQ(GetFocus(), list);

    // The Delete key in the list deletes the selected entry.
    const int count = main_->Advanced.CheckBox.Count();
    // The commit emptied the editor and cleared the selection, so the list needs another key press
    // before there is an entry to delete.
    Press(list, WM_KEYDOWN, VK_DOWN);
    ASSERT_GE(main_->Advanced.CheckBox.ItemIndex(), 0);
    // Selecting can hand the focus to the name field, where Delete would mean a character of the
    // text. The list takes it back first.
    main_->Advanced.CheckBox.SetFocus();
    Press(list, WM_KEYDOWN, VK_DELETE);
    // The list and the table are both checked, since they are separate copies and have to shrink
    // together.
    EXPECT_EQ(main_->Advanced.CheckBox.Count(), count - 1);
    EXPECT_EQ(main_->Engine.Table().TimerCount(), count - 1);
}

// Entry 0 of a first run is enough here, because the limits belong to the field and not to a
// timer. The end values are approached from one step away: 999 goes to 1000 and the two further
// presses leave it there; 1 goes to 0 and stays.
TEST_F(AdvancedSheetTest, MinutesUpDownStopsAt1000)
{
    ClickEntry(0);
    main_->Advanced.MinuteEdit.SetText("999");
    main_->Advanced.MinuteEdit.SetFocus();
    for (int i = 0; i < 3; ++i)
        Press(main_->Advanced.MinuteEdit.Handle(), WM_KEYDOWN, VK_UP);
    EXPECT_EQ(main_->Advanced.MinuteEdit.Text(), "1000");
    main_->Advanced.MinuteEdit.SetText("1");
    for (int i = 0; i < 3; ++i)
        Press(main_->Advanced.MinuteEdit.Handle(), WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(main_->Advanced.MinuteEdit.Text(), "0");
}

} // namespace
