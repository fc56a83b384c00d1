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

#include "E2E.h"

using namespace e2e;

namespace {

const char* const SettingsKey = "Software\\Quorvane\\Dinglets";
const char* const MainCaption = "Dinglet";
const char* const MainClass = "TDinglet";
const int TextX = 60;   // a click on an entry's text; its mark is at the left edge
const int MarkX = 5;

const std::string& Exe()
{
    static const std::string exe = Args().empty() ? std::string() : Args()[0];
    return exe;
}

struct Timer {
    std::string Name, Minutes, Sound, Text;
    bool Reaccuring = false, Active = false;
    bool operator==(const Timer&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Timer& t)
{
    return os << '{' << t.Name << ", " << t.Minutes << ", " << t.Sound << ", " << t.Text << ", " << t.Reaccuring
              << ", " << t.Active << '}';
}

// The running program's main window and the controls of its sheets, found as a user finds
// them: by the sheet's caption and the labels beside the fields.
class Dinglets {
public:
    explicit Dinglets(const EnvChanges& env = {}) : app_(App::Start(Exe(), {}, env))
    {
        main_ = app_.WaitWindow(MainCaption, MainClass);
        if (!main_)
            throw std::runtime_error("no main window");
        tabs_ = FindChild(main_, "SysTabControl32");
        OpenEverySheet(main_);
        basic_ = FindChild(main_, "TDlContainer", "Basic");
        advanced_ = FindChild(main_, "TDlContainer", "Advanced");
        options_ = FindChild(main_, "TDlContainer", "Options");
        List = FindChild(advanced_, "ListBox");
        Name = ControlRightOf(advanced_, "Name:", "Edit");
        Minutes = ControlRightOf(advanced_, "Minutes:", "Edit");
        Sound = ControlRightOf(advanced_, "Sound:", "Edit");
        Text = ControlRightOf(advanced_, "Text:", "Edit");
        UpDown = ControlRightOf(advanced_, "Minutes:", "msctls_updown32");
        Reaccuring = FindChild(advanced_, "Button", "Re-accuring");
        Active = FindChild(advanced_, "Button", "Active");
        Update = FindChild(advanced_, "Button", "&Update");
        New = FindChild(advanced_, "Button", "&New");
        // The image button without a caption, between Update and New.
        for (HWND b : Children(advanced_))
            if (ClassName(b) == "Button" && WindowText(b).empty() && GetParent(b) == advanced_)
                Delete = b;
        BasicMinutes = ControlRightOf(basic_, "Minutes:", "Edit");
        BasicSound = ControlRightOf(basic_, "Sound:", "Edit");
        BasicText = ControlRightOf(basic_, "Text:", "Edit");
        BasicReaccuring = FindChild(basic_, "Button", "Re-accuring");
        BasicActive = FindChild(basic_, "Button", "Active");
        Start = FindChild(main_, "Button", "&Start");
        Cancel = FindChild(main_, "Button", "&Cancel");
    }

    App& Program() { return app_; }
    HWND Main() const { return main_; }
    std::string Caption() const { return WindowText(main_); }

    // The arrow keys on the sheets' tabs, as the keyboard moves between them (they stop at
    // the first and the last tab).
    void ShowSheet(HWND sheet)
    {
        for (WPARAM key : {VK_LEFT, VK_LEFT, VK_RIGHT, VK_RIGHT}) {
            if (IsWindowVisible(sheet))
                return;
            PostKey(tabs_, key);
            WaitFor([&] { return IsWindowVisible(sheet) != FALSE; }, 500);
        }
    }
    void ShowAdvanced() { ShowSheet(advanced_); }
    void ShowOptions() { ShowSheet(options_); }
    void SetOption(const char* caption, bool on)
    {
        HWND box = FindChild(options_, "Button", caption);
        if (box && IsChecked(box) != on)
            Press(box);
    }

    std::vector<std::string> Entries() const { return ListItems(List); }
    bool Marked(int entry) const { return ListItemData(List, entry) == 1; }
    void Select(int entry) { ClickListItem(List, entry, TextX); }
    void ToggleMark(int entry) { ClickListItem(List, entry, MarkX); }

    Timer Editor() const
    {
        return {WindowText(Name), WindowText(Minutes), WindowText(Sound), WindowText(Text), IsChecked(Reaccuring),
                IsChecked(Active)};
    }
    void Fill(const Timer& t)
    {
        Type(Name, t.Name);
        Type(Minutes, t.Minutes);
        Type(Sound, t.Sound);
        Type(Text, t.Text);
        if (IsChecked(Reaccuring) != t.Reaccuring)
            Press(Reaccuring);
        if (IsChecked(Active) != t.Active)
            Press(Active);
    }
    // New, the editor filled, Update: a whole timer added as a user adds one.
    void AddTimer(const Timer& t)
    {
        Press(New);
        Fill(t);
        Press(Update);
    }

    bool Quit()
    {
        DWORD code = 999;
        return app_.CloseAndWait(main_, 10000, &code) && code == 0;
    }

    HWND List{}, Name{}, Minutes{}, Sound{}, Text{}, UpDown{}, Reaccuring{}, Active{}, Update{}, New{}, Delete{};
    HWND BasicMinutes{}, BasicSound{}, BasicText{}, BasicReaccuring{}, BasicActive{}, Start{}, Cancel{};

private:
    App app_;
    HWND main_{}, tabs_{}, basic_{}, advanced_{}, options_{};
};

class AdvancedE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Exe().empty()) << "the path of Dinglets.exe is the first argument";
        ASSERT_FALSE(NamedMutexExists("Dinglets")) << "a Dinglets instance is already running in this prefix";
        // Every test starts from the first-run settings; the prefix's own come back afterwards.
        reg::DeleteValue(HKEY_CURRENT_USER, SettingsKey, "DynProperties");
    }

    // Starts the program with minutes of a few hundred milliseconds, on the Advanced sheet,
    // with the window kept up while a countdown runs.
    std::unique_ptr<Dinglets> Open(DWORD tickMs = 60000)
    {
        auto d = std::make_unique<Dinglets>(EnvChanges{{"DINGLETS_TICK_MS", std::to_string(tickMs)}});
        d->ShowOptions();
        d->SetOption("Minimize On Timer Start", false);
        d->ShowAdvanced();
        if (!IsWindowVisible(d->List))
            throw std::runtime_error("the Advanced sheet did not show");
        // The window in front, as it is for a user working in it.
        SetForegroundWindow(d->Main());
        WaitFor([&] { return GetForegroundWindow() == d->Main(); }, 3000);
        return d;
    }

    reg::ValueGuard settingsGuard{HKEY_CURRENT_USER, SettingsKey, "DynProperties"};
};

TEST_F(AdvancedE2E, NewThenANameTypedAndUpdateRenamesTheEntry)
{
    auto d = Open();
    Press(d->New);
    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "New Timer"}));
    EXPECT_EQ(ListSelection(d->List), 1);
    EXPECT_EQ(FocusOf(d->Main()), d->Name);
    EXPECT_EQ(d->Editor(), (Timer{"New Timer", "0", "", "", false, false}));
    EXPECT_TRUE(IsWindowEnabled(d->Update));
    EXPECT_TRUE(IsWindowEnabled(d->Delete));

    Type(FocusOf(d->Main()), "Laundry");
    Press(d->Update);
    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Laundry"}));
    EXPECT_EQ(ListSelection(d->List), -1);
    EXPECT_EQ(d->Editor(), (Timer{"", "0", "", "", false, false}));
    EXPECT_FALSE(IsWindowEnabled(d->Update));
    EXPECT_FALSE(IsWindowEnabled(d->Delete));
    d->Select(1);
    EXPECT_EQ(d->Editor().Name, "Laundry");
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, DeletingEntryTwoOfFiveMovesTheLastTimerIntoItsSlot)
{
    auto d = Open(300);
    const std::vector<Timer> timers = {{"Tea", "3", "", "Tea is ready.", false, true},
                                       {"Walk", "20", "", "Stretch.", true, false},
                                       {"Call", "7", "C:\\s\\call.wav", "Call back.", false, true},
                                       {"Pizza", "2", "C:\\sounds\\bell.wav", "Pizza!", true, true}};
    for (const Timer& t : timers)
        d->AddTimer(t);
    ASSERT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Tea", "Walk", "Call", "Pizza"}));

    d->Select(2);
    Press(d->Delete);
    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Tea", "Pizza", "Call"}));
    EXPECT_TRUE(d->Marked(2));
    EXPECT_FALSE(IsWindowEnabled(d->Delete));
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
    Press(d->Delete);
    ASSERT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Walk"}));
    ASSERT_TRUE(d->Quit());

    // The old last index keeps its keys: Count alone says they no longer belong to a timer.
    const std::optional<std::string> stored = reg::ReadString(HKEY_CURRENT_USER, SettingsKey, "DynProperties");
    ASSERT_TRUE(stored.has_value());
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
    ASSERT_TRUE(IsWindowEnabled(d->Delete));
    Press(d->Delete);
    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Tea"}));
    EXPECT_EQ(ListSelection(d->List), 0);
    EXPECT_EQ(d->Editor().Name, "Basic");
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
    Click(d->Delete);   // the refusal is modal
    HWND box = WaitMessageBox(d->Program(), "Unable to Delete");
    ASSERT_NE(box, nullptr);
    const MessageBoxInfo info = ReadMessageBox(box);
    EXPECT_EQ(info.Text, "Can't Delete while Dinglets are running!");
    EXPECT_EQ(info.Buttons, std::vector<std::string>{"OK"});
    EXPECT_FALSE(info.HasIcon);
    ASSERT_TRUE(ClickButton(box, "OK"));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, 3000));

    EXPECT_EQ(d->Entries(), (std::vector<std::string>{"Basic", "Tea"}));
    EXPECT_EQ(ListSelection(d->List), 1);
    EXPECT_EQ(d->Editor().Name, "Tea");
    EXPECT_EQ(d->Caption(), "Dinglet - Tea (3 Minutes Left.)");
    Press(d->Cancel);
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, TogglingEntryZerosMarkSetsBasicActiveAndStopsItsCountdown)
{
    auto d = Open();
    d->Select(0);
    d->Fill({"Basic", "5", "", "", true, true});
    Press(d->Update);
    ASSERT_TRUE(IsChecked(d->BasicActive));
    Press(d->Start);
    ASSERT_TRUE(WaitFor([&] { return d->Caption() == "Dinglet - Basic (5 Minutes Left.)"; }, 3000)) << d->Caption();

    d->ToggleMark(0);
    EXPECT_FALSE(d->Marked(0));
    EXPECT_FALSE(IsChecked(d->BasicActive));
    EXPECT_FALSE(IsChecked(d->Active));   // the editor shows entry 0, which the click selected
    // Timer 0 was the only one pending: the countdown ends.
    EXPECT_TRUE(WaitFor([&] { return d->Caption() == "Dinglet"; }, 3000)) << d->Caption();
    EXPECT_TRUE(IsWindowEnabled(d->Start));

    d->ToggleMark(0);
    EXPECT_TRUE(d->Marked(0));
    EXPECT_TRUE(IsChecked(d->BasicActive));
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, UpdateOnEntryZeroFillsTheBasicSheet)
{
    auto d = Open();
    d->Select(0);
    const Timer edited{"Morning", "25", "C:\\s\\gong.wav", "Stand up.", false, false};
    d->Fill(edited);
    Press(d->Update);
    EXPECT_EQ(d->Entries(), std::vector<std::string>{"Morning"});
    EXPECT_FALSE(d->Marked(0));
    EXPECT_EQ(WindowText(d->BasicMinutes), "25");
    EXPECT_EQ(WindowText(d->BasicSound), "C:\\s\\gong.wav");
    EXPECT_EQ(WindowText(d->BasicText), "Stand up.");
    EXPECT_FALSE(IsChecked(d->BasicReaccuring));
    EXPECT_FALSE(IsChecked(d->BasicActive));
    d->Select(0);
    EXPECT_EQ(d->Editor(), edited);
    EXPECT_TRUE(d->Quit());
}

TEST_F(AdvancedE2E, TypingThenSelectingAnotherEntryDiscardsTheTyping)
{
    auto d = Open();
    d->AddTimer({"Tea", "3", "", "Tea is ready.", false, true});
    d->Select(1);
    Type(d->Name, "Coffee");
    Type(d->Minutes, "99");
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
    Type(d->Minutes, "999");
    RECT r{};
    GetClientRect(d->UpDown, &r);
    for (int i = 0; i < 3; ++i)
        ClickAt(d->UpDown, r.right / 2, r.bottom / 4);   // the upper arrow
    EXPECT_EQ(WindowText(d->Minutes), "1000");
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
    auto alertText = [&] {
        HWND box = d->Program().Window("", "TDingletBox");
        return box ? WindowText(FindChild(box, "Edit")) : std::string();
    };
    std::vector<std::pair<std::string, std::string>> seen;
    Press(d->Start);
    WaitFor([&] {
        const std::string before = alertText();
        const std::string caption = d->Caption();
        if (alertText() != before)
            return false;   // a timer fired between the two readings: look again
        if (seen.empty() || seen.back().first != caption)
            seen.emplace_back(caption, before);
        return caption == "Dinglet";
    }, 15000, 10);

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
