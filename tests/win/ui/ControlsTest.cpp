#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "ui/widgets/Controls.h"
#include "ui/framework/PopupMenu.h"
#include "ui/framework/Timer.h"

namespace {

using ControlsTest = AppTest;

TEST_F(ControlsTest, CheckListBoxRaisesEventsForTheUserOnly)
{
    ui::TCheckListBox list;
    TestForm form({{&list, nullptr, 8, 8, 150, 130}});
    int clicks = 0, checks = 0;
    list.OnClick = [&] { ++clicks; };
    list.OnClickCheck = [&] { ++checks; };

    // Program changes: none of them is the user's.
    list.Add("Basic", true);
    list.Add("Tea");
    list.Add("Walk", true);
    list.SetChecked(1, true);
    list.SetItemIndex(2);
    list.SetItem(2, "Long walk");
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(list.Item(2), "Long walk");
    EXPECT_TRUE(list.Checked(2));    // a new text keeps the mark and the selection
    EXPECT_EQ(list.ItemIndex(), 2);

    // A press at x within entry index, as the mouse makes it.
    auto press = [&](int index, int x) {
        RECT item;
        SendMessageA(list.Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        LPARAM at = MAKELPARAM(item.left + x, (item.top + item.bottom) / 2);
        SendMessageA(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(list.Handle(), WM_LBUTTONUP, 0, at);
    };
    // On entry 1's mark: selects it, then toggles the mark.
    press(1, 4);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_FALSE(list.Checked(1));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(clicks, 1);

    // On the text: selects without toggling.
    press(0, 80);
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_TRUE(list.Checked(0));
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(clicks, 2);

    // The space bar toggles the selected entry.
    SendMessageA(list.Handle(), WM_CHAR, ' ', 0);
    EXPECT_FALSE(list.Checked(0));
    EXPECT_EQ(checks, 2);
}

// A double click on an entry's text and the context menu on an entry name the entry; a double
// click on a mark only toggles it, and a right click selects the entry under it first, as the
// user's click does.
TEST_F(ControlsTest, CheckListBoxNamesTheEntryOfADoubleClickAndOfItsContextMenu)
{
    ui::TCheckListBox list;
    TestForm form({{&list, nullptr, 8, 8, 150, 130}});
    for (const char* name : {"Basic", "Tea", "Walk"})
        list.Add(name);
    std::vector<int> doubled, menus;
    int clicks = 0;
    list.OnDblClick = [&](int n) { doubled.push_back(n); };
    list.OnContextMenu = [&](int n, int, int) { menus.push_back(n); };
    list.OnClick = [&] { ++clicks; };
    auto at = [&](int index, int x) {
        RECT item;
        SendMessageA(list.Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return MAKELPARAM(item.left + x, (item.top + item.bottom) / 2);
    };
    SendMessageA(list.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at(1, 80));
    SendMessageA(list.Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, at(2, 4)); // on the mark
    EXPECT_EQ(doubled, std::vector<int>{1});
    EXPECT_TRUE(list.Checked(2));

    // The context menu at a screen point over entry 0 selects it and names it.
    const LPARAM client = at(0, 80);
    POINT screen{static_cast<short>(LOWORD(client)), static_cast<short>(HIWORD(client))};
    ClientToScreen(list.Handle(), &screen);
    const int clicksBefore = clicks;
    SendMessageA(list.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.Handle()), MAKELPARAM(screen.x, screen.y));
    EXPECT_EQ(menus, std::vector<int>{0});
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(clicks, clicksBefore + 1) << "the entry was selected as a click selects it";
    // The menu key: the selected entry.
    SendMessageA(list.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.Handle()), MAKELPARAM(-1, -1));
    EXPECT_EQ(menus, (std::vector<int>{0, 0}));
    // Below the entries: no entry, no menu.
    SendMessageA(list.Handle(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list.Handle()),
                 MAKELPARAM(screen.x, screen.y + 100));
    EXPECT_EQ(menus.size(), 2u);
    EXPECT_EQ(list.Item(0), "Basic") << "a note never changes an entry's text";
}

// A menu item with items of its own opens them as a submenu; the chosen command of any level is
// the one whose handler runs, and hidden items are left out at every level.
TEST_F(ControlsTest, APopupMenuBuildsSubmenusOfTheItemsUnderAnItem)
{
    ui::TPopupMenu menu;
    menu.Add("About", "&About");
    ui::TMenuItem& start = menu.Add("Start", "&Start");
    start.Items.emplace_back("Tea", "Tea (4 min)");
    start.Items.emplace_back("Hidden", "Hidden");
    start.Items.back().Visible = false;
    start.Items.emplace_back("Basic", "Basic (5 min)");
    start.Items.back().Items.emplace_back("Stop", "S&top");
    menu.Add("Quit", "&Quit");
    ui::UniqueMenu built = menu.BuildMenu();
    ASSERT_EQ(GetMenuItemCount(built.Get()), 3);
    HMENU sub = GetSubMenu(built.Get(), 1);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(GetMenuItemCount(sub), 2);
    char text[64] = {};
    GetMenuStringA(sub, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Tea (4 min)");
    HMENU subSub = GetSubMenu(sub, 1);
    ASSERT_NE(subSub, nullptr);
    GetMenuStringA(subSub, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "S&top");
    // Every command has its own number, in order, so the chosen one's handler is found.
    EXPECT_EQ(GetMenuItemID(built.Get(), 0) + 1, GetMenuItemID(sub, 0));
    EXPECT_EQ(GetMenuItemID(sub, 0) + 1, GetMenuItemID(subSub, 0));
    EXPECT_EQ(GetMenuItemID(subSub, 0) + 1, GetMenuItemID(built.Get(), 2));
}

// The list's key event sees a key before the list does: a key set to 0 goes no further, any
// other does what it always does, and an error in the handler stops at the window layer's
// boundary like an error in any other handler.
TEST_F(ControlsTest, CheckListBoxKeyDownSeesKeysFirst)
{
    ui::TCheckListBox list;
    TestForm form({{&list, nullptr, 8, 8, 150, 130}});
    for (const char* text : {"Basic", "Tea", "Walk"})
        list.Add(text);
    std::vector<WORD> seen;
    list.OnKeyDown = [&](WORD& key) {
        seen.push_back(key);
        if (key == VK_F2)
            throw std::runtime_error("Key failed");
        if (key == VK_HOME)
            key = 0;
    };
    list.SetItemIndex(1);
    SendMessageA(list.Handle(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(list.ItemIndex(), 2) << "a key the handler leaves is the list's";
    SendMessageA(list.Handle(), WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(list.ItemIndex(), 2) << "a key the handler swallows never reaches the list";
    BoxAnswerer box("Dinglet", IDOK);
    EXPECT_EQ(SendMessageA(list.Handle(), WM_KEYDOWN, VK_F2, 0), 0);
    EXPECT_EQ(box.Count(), 1);
    EXPECT_EQ(box.Text(), "Key failed.");
    EXPECT_EQ(seen, (std::vector<WORD>{VK_DOWN, VK_HOME, VK_F2}));
}

TEST_F(ControlsTest, UpDownWritesPlainDigitsAndStopsAtItsEnds)
{
    ui::TEdit edit;
    ui::TUpDown upDown;
    upDown.Associate(edit);
    upDown.SetRange(0, 10000);
    TestForm form({{&edit, nullptr, 72, 16, 49, 21, "0"}, {&upDown, nullptr, 121, 16, 15, 21}});
    std::vector<std::string> changes;
    edit.OnChange = [&] { changes.push_back(edit.Text()); };

    struct Case {
        int from;
        UINT key;
        const char* text;
    } cases[] = {
        {999, VK_UP, "1000"},     // no thousands separator
        {10000, VK_UP, "10000"},  // no wrap to the bottom
        {0, VK_DOWN, "0"},        // no wrap to the top
        {41, VK_DOWN, "40"},
    };
    for (const Case& c : cases) {
        upDown.SetPosition(c.from);
        SendMessageA(edit.Handle(), WM_KEYDOWN, c.key, 0);
        SendMessageA(edit.Handle(), WM_KEYUP, c.key, 0);
        EXPECT_EQ(edit.Text(), c.text) << c.from;
    }
    EXPECT_EQ(upDown.Position(), 40);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), "40");
}

TEST_F(ControlsTest, FileNameEditBrowsesWithItsSettingsAndQuotesNamesWithSpaces)
{
    ui::TFilenameEdit sound, strict;
    TestForm form({{&sound, nullptr, 8, 8, 185, 21}, {&strict, nullptr, 8, 40, 185, 21}});
    for (auto* e : {&sound, &strict}) {
        e->DefaultExt = "wav";
        e->Filter = "All files (*.*)|*.*|Wav Files|*.WAV";
        e->FilterIndex = 2;
        e->DialogTitle = "Find Sound";
    }
    strict.MustExist = true;
    sound.SetFileName("C:\\Sounds\\ding.wav");
    int changes = 0;
    sound.OnChange = [&] { ++changes; };

    OPENFILENAMEA seen{};
    std::string filter, initialFile, initialDir;
    const char* chosen = "C:\\My Sounds\\tea time.wav";
    ui::TFilenameEdit::OpenDialog = [&](OPENFILENAMEA& ofn) {
        seen = ofn;
        filter.assign(ofn.lpstrFilter, 37);
        initialFile = ofn.lpstrFile;
        initialDir = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : "";
        lstrcpyA(ofn.lpstrFile, chosen);
        return true;
    };
    EXPECT_TRUE(sound.Browse());
    EXPECT_EQ(filter, std::string("All files (*.*)\0*.*\0Wav Files\0*.WAV\0\0", 37));
    EXPECT_EQ(seen.nFilterIndex, 2u);
    EXPECT_STREQ(seen.lpstrTitle, "Find Sound");
    EXPECT_STREQ(seen.lpstrDefExt, "wav");
    EXPECT_EQ(initialFile, "ding.wav");
    EXPECT_EQ(initialDir, "C:\\Sounds");
    EXPECT_EQ(seen.hwndOwner, form.Handle());
    EXPECT_TRUE(seen.Flags & OFN_HIDEREADONLY);
    EXPECT_FALSE(seen.Flags & OFN_FILEMUSTEXIST);
    EXPECT_EQ(sound.Text(), "\"C:\\My Sounds\\tea time.wav\"");
    EXPECT_EQ(sound.FileName(), chosen);
    EXPECT_GE(changes, 1);

    strict.Browse();
    EXPECT_TRUE(seen.Flags & OFN_FILEMUSTEXIST);
    EXPECT_TRUE(seen.Flags & OFN_PATHMUSTEXIST);

    // Cancelled: the text stays.
    ui::TFilenameEdit::OpenDialog = [](OPENFILENAMEA&) { return false; };
    EXPECT_FALSE(sound.Browse());
    EXPECT_EQ(sound.FileName(), chosen);
    ui::TFilenameEdit::OpenDialog = [](OPENFILENAMEA& ofn) { return GetOpenFileNameA(&ofn) != FALSE; };

    // Names the user typed: quotes only around a name, nothing else removed.
    struct Case {
        const char* text;
        const char* name;
    } cases[] = {{"plain.wav", "plain.wav"}, {"\"a b.wav\"", "a b.wav"}, {"\"open.wav", "open.wav"}, {"", ""}};
    for (const Case& c : cases) {
        sound.SetText(c.text);
        EXPECT_EQ(sound.FileName(), c.name) << c.text;
    }
}

TEST_F(ControlsTest, ImageButtonTakesNoFocusAndIsNoTabStop)
{
    ui::TEdit edit;
    ui::TSpeedButton button;
    TestForm form({{&edit, nullptr, 8, 8, 80, 21}, {&button, nullptr, 100, 8, 23, 22}});
    int clicks = 0;
    // As the Delete button does: the click disables the button itself.
    button.OnClick = [&] {
        ++clicks;
        button.SetEnabled(false);
    };
    form.Show();
    edit.SetFocus();
    EXPECT_FALSE(GetWindowLongA(button.Handle(), GWL_STYLE) & WS_TABSTOP);

    auto press = [&](LPARAM down, LPARAM up) {
        SendMessageA(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, down);
        SendMessageA(button.Handle(), WM_LBUTTONUP, 0, up);
    };
    press(MAKELPARAM(5, 5), MAKELPARAM(60, 5));   // released outside: no click
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(GetFocus(), edit.Handle());
    press(MAKELPARAM(5, 5), MAKELPARAM(6, 6));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetFocus(), edit.Handle());
    EXPECT_FALSE(button.Enabled());
    press(MAKELPARAM(5, 5), MAKELPARAM(6, 6));    // disabled: nothing
    EXPECT_EQ(clicks, 1);

    button.SetEnabled(true);
    SendMessageA(button.Handle(), BM_CLICK, 0, 0);   // the program's click still works
    EXPECT_EQ(clicks, 2);
    button.SetEnabled(true);
    form.SelectNext();   // Tab from the edit passes the button by
    EXPECT_EQ(GetFocus(), edit.Handle());
}

TEST_F(ControlsTest, SettingsGivenBeforeTheWindowReachItAndWindowOnlyCallsThrow)
{
    ui::TCheckBox box;
    ui::TEdit edit;
    ui::TUpDown upDown;
    ui::TMemo memo;
    ui::TSpeedButton speed;
    ui::TImage image;
    ui::TCheckListBox list;
    ui::TPageControl pages;
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(32516));   // IDI_INFORMATION

    // Before the form makes the windows.
    struct Throwing {
        const char* what;
        std::function<void()> call;
    } throwing[] = {
        {"list Add", [&] { list.Add("Basic"); }},
        {"list Count", [&] { list.Count(); }},
        {"list Item", [&] { list.Item(0); }},
        {"list Checked", [&] { list.Checked(0); }},
        {"list SetItemIndex", [&] { list.SetItemIndex(0); }},
        {"list Clear", [&] { list.Clear(); }},
        {"pages ActivePage", [&] { pages.ActivePage(); }},
        {"edit SetFocus", [&] { edit.SetFocus(); }},
        {"edit Focused", [&] { edit.Focused(); }},
    };
    for (const Throwing& t : throwing)
        EXPECT_THROW(t.call(), std::logic_error) << t.what;
    box.SetChecked(true);
    edit.SetText("42");
    edit.SetEnabled(false);
    upDown.Associate(edit);
    upDown.SetRange(0, 50);
    upDown.SetPosition(70);
    memo.Add("first");
    speed.SetHint("Delete");
    image.SetIcon(icon);
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(upDown.Position(), 50);

    TestForm form({{&box, nullptr, 8, 8, 80, 17, "Box"},
                   {&edit, nullptr, 8, 30, 49, 21},
                   {&upDown, nullptr, 57, 30, 15, 21},
                   {&memo, nullptr, 8, 60, 150, 50},
                   {&speed, nullptr, 8, 120, 23, 22},
                   {&image, nullptr, 40, 120, 32, 32},
                   {&list, nullptr, 200, 8, 150, 100},
                   {&pages, nullptr, 200, 120, 150, 100}});
    EXPECT_EQ(SendMessageA(box.Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(edit.Handle()));
    EXPECT_EQ(edit.Text(), "50");   // the up-down wrote its kept position into its edit
    EXPECT_EQ(LOWORD(SendMessageA(upDown.Handle(), UDM_GETPOS32, 0, 0)), 50);
    EXPECT_EQ(memo.Text(), "first");
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(image.Handle(), STM_GETICON, 0, 0)), icon);
    EXPECT_EQ(speed.Hint(), "Delete");
    for (const Throwing& t : throwing)
        EXPECT_NO_THROW(t.call()) << t.what;
}

// A 100 ms timer running on a clock the test moves, from 1000, counting its ticks.
struct HandClockTimer {
    ui::TTimer timer;
    std::uint64_t now = 1000;
    int ticks = 0;
    HandClockTimer()
    {
        timer.Clock = [this] { return now; };
        timer.OnTimer = [this] { ++ticks; };
        timer.SetInterval(100);
        timer.SetEnabled(true);
    }
};

TEST_F(ControlsTest, TimerKeepsToItsScheduleWhenTicksComeLate)
{
    HandClockTimer hand;
    auto& [timer, now, ticks] = hand;
    EXPECT_EQ(timer.DueIn(), 100u);

    now = 1060;   // woken early: nothing yet
    timer.HandleTimerMessage();
    EXPECT_EQ(ticks, 0);

    now = 1130;   // 30 late: the next tick stays at 1200
    timer.HandleTimerMessage();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer.DueIn(), 70u);

    now = 1450;   // two ticks missed: one is delivered, the grid holds
    timer.HandleTimerMessage();
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(timer.DueIn(), 50u);

    timer.SetEnabled(false);
    now = 2000;
    timer.HandleTimerMessage();
    EXPECT_EQ(ticks, 2);
}

TEST_F(ControlsTest, TimerEnabledAfterADelayKeepsItsIntervalFromThatFirstTick)
{
    HandClockTimer hand;
    auto& [timer, now, ticks] = hand;
    now = 1040;
    timer.EnableAfter(25);   // a running timer is set on the new grid, not its old one
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.DueIn(), 25u);

    now = 1065;
    timer.HandleTimerMessage();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timer.DueIn(), 100u);
}

TEST_F(ControlsTest, MemoKeepsEveryLineBeyondTheEditDefaultLimitWithTheNewestInView)
{
    ui::TMemo memo;
    TestForm form({{&memo, nullptr, 8, 8, 305, 89}});
    form.Show();
    std::string expected;
    for (int i = 0; i < 400; ++i) {   // about 42,000 characters
        const std::string line = std::string(100, 'a' + i % 26) + std::to_string(i);
        memo.Add(line);
        expected += (i ? "\r\n" : "") + line;
    }
    ASSERT_GT(expected.size(), 40000u);
    EXPECT_EQ(memo.Lines().size(), 400u);
    EXPECT_EQ(memo.Text(), expected);
    const auto first = SendMessageA(memo.Handle(), EM_GETFIRSTVISIBLELINE, 0, 0);
    EXPECT_GT(first, 390) << "the newest line is in view";
    memo.Clear();
    EXPECT_EQ(memo.Text(), "");
    memo.Add("again");
    EXPECT_EQ(memo.Text(), "again");
}

TEST_F(ControlsTest, CheckBoxClickIsTheUsersOnly)
{
    ui::TCheckBox box;
    TestForm form({{&box, nullptr, 8, 8, 120, 17, "Active"}});
    int clicks = 0;
    box.OnClick = [&] { ++clicks; };
    box.SetChecked(true);
    box.SetChecked(true);
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(clicks, 0) << "the program's change is no click";
    SendMessageA(box.Handle(), BM_CLICK, 0, 0);   // the user's click
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 1);
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
}

// What the program sets in an edit, directly, through the up-down or as a file name, raises
// nothing; typing, the arrows and a file chosen in the dialog raise the change once each.
TEST_F(ControlsTest, EditChangeIsTheUsersOnly)
{
    ui::TEdit edit;
    ui::TUpDown upDown;
    ui::TFilenameEdit sound;
    upDown.Associate(edit);
    upDown.SetRange(0, 100);
    TestForm form({{&edit, nullptr, 8, 8, 49, 21, "0"},
                   {&upDown, nullptr, 57, 8, 15, 21},
                   {&sound, nullptr, 8, 40, 185, 21}});
    std::vector<std::string> changes;
    edit.OnChange = [&] { changes.push_back(edit.Text()); };
    sound.OnChange = [&] { changes.push_back(sound.FileName()); };

    edit.SetText("12");
    upDown.SetPosition(30);
    sound.SetFileName("C:\\a b.wav");
    sound.SetText("b.wav");
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(edit.Text(), "30");
    EXPECT_EQ(sound.FileName(), "b.wav");

    SendMessageA(edit.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("7"));   // typed
    SendMessageA(edit.Handle(), WM_KEYDOWN, VK_UP, 0);                          // an arrow
    SendMessageA(edit.Handle(), WM_KEYUP, VK_UP, 0);
    const auto dialog = ui::TFilenameEdit::OpenDialog;
    ui::TFilenameEdit::OpenDialog = [](OPENFILENAMEA& ofn) {
        lstrcpyA(ofn.lpstrFile, "C:\\chosen.wav");
        return true;
    };
    EXPECT_TRUE(sound.Browse());
    ui::TFilenameEdit::OpenDialog = dialog;
    EXPECT_EQ(changes, (std::vector<std::string>{"7", "8", "C:\\chosen.wav"}));
}

TEST_F(ControlsTest, PageControlShowsOneSheetAndRaisesItsShowEvent)
{
    ui::TPageControl pages;
    ui::TTabSheet one, two;
    ui::TEdit onTwo;
    TestForm form({{&pages, nullptr, 0, 0, 300, 160},
                   {&one, &pages, 0, 0, 0, 0, "One"},
                   {&two, &pages, 0, 0, 0, 0, "Two"},
                   {&onTwo, &two, 10, 10, 80, 21}});
    int shownOne = 0, shownTwo = 0;
    one.OnShow = [&] { ++shownOne; };
    two.OnShow = [&] { ++shownTwo; };
    EXPECT_EQ(pages.ActivePage(), &one);
    EXPECT_FALSE(two.Visible());

    form.Show();   // the form's first show shows its active sheet
    EXPECT_EQ(shownOne, 1);

    // The user picks the second tab.
    SendMessageA(pages.Handle(), TCM_SETCURSEL, 1, 0);
    NMHDR header{pages.Handle(), static_cast<UINT_PTR>(pages.Id()), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageA(form.Handle(), WM_NOTIFY, static_cast<WPARAM>(pages.Id()), reinterpret_cast<LPARAM>(&header));
    EXPECT_EQ(pages.ActivePage(), &two);
    EXPECT_TRUE(IsWindowVisible(two.Handle()));
    EXPECT_FALSE(IsWindowVisible(one.Handle()));
    EXPECT_TRUE(IsWindowVisible(onTwo.Handle()));
    EXPECT_EQ(shownTwo, 1);

    form.Hide();
    form.Show();   // shown again: the visible sheet hears it
    EXPECT_EQ(shownTwo, 2);
    EXPECT_EQ(shownOne, 1);
}

} // namespace

namespace {

class ModalForm : public ui::Form {
public:
    ModalForm() : ui::Form("TDlModalForm")
    {
        CreateForm(Frame(200, 120), {{&Ok, nullptr, 10, 10, 75, 25, "OK"}, {&Cancel, nullptr, 100, 10, 75, 25, "Cancel"}});
        Ok.OnClick = [this] { ModalResult = ui::mrOk; };
        Cancel.OnClick = [this] { Close(); };
        DefaultControl = &Ok;
        CancelControl = &Cancel;
        OnCloseQuery = [this](bool& canClose) { canClose = allowClose; ++queries; };
    }
    ui::TButton Ok, Cancel;
    bool allowClose = true;
    int queries = 0;
};

// Keys posted to the focused control of the modal form once its loop runs, one per tick.
struct ModalDriver {
    static inline std::vector<UINT> keys;
    static inline bool ownerEnabledMeanwhile = true;
    static inline int ticks = 0;
    // Windows whose state is noted at the first tick, while the display is open.
    static inline std::vector<HWND> watched;
    static inline std::vector<bool> watchedEnabled;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD)
    {
        auto* form = static_cast<ModalForm*>(ui::Form::FromHandle(GetActiveWindow()));
        if (!form)
            return;
        ownerEnabledMeanwhile = ownerEnabledMeanwhile && IsWindowEnabled(ui::Application->Handle());
        if (watchedEnabled.empty())
            for (HWND h : watched)
                watchedEnabled.push_back(IsWindowEnabled(h) != FALSE);
        if (keys.empty()) {
            // Out of keys: let the form close and ask once more.
            form->allowClose = true;
            form->Cancel.Click();
            KillTimer(nullptr, id);
            return;
        }
        HWND focus = GetFocus();
        PostMessageA(focus ? focus : form->Ok.Handle(), WM_KEYDOWN, keys.front(), 0);
        keys.erase(keys.begin());
        ++ticks;
    }
    static void Start(std::vector<UINT> k)
    {
        keys = std::move(k);
        ownerEnabledMeanwhile = true;
        watchedEnabled.clear();
        SetTimer(nullptr, 0, 50, Tick);
    }
};

TEST_F(ControlsTest, ModalDisplayEndsWithTheResultOfItsButtons)
{
    ModalForm form;
    ModalDriver::Start({VK_RETURN});   // Enter presses the default button
    EXPECT_EQ(form.ShowModal(), ui::mrOk);
    EXPECT_FALSE(ModalDriver::ownerEnabledMeanwhile);   // the application was disabled meanwhile
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(IsWindowEnabled(app_->Handle()));

    // Esc asks to close; refused twice, the display goes on until the close is allowed.
    form.allowClose = false;
    form.queries = 0;
    ModalDriver::Start({VK_ESCAPE, VK_ESCAPE});
    EXPECT_EQ(form.ShowModal(), ui::mrCancel);
    EXPECT_EQ(form.queries, 3);
}

TEST_F(ControlsTest, ModalDisplayDisablesUnlistedFormsAndEnablesOnlyWhatItDisabled)
{
    // Forms made outside the application's list, as the alert window is: one shown, one hidden,
    // one that the program had disabled itself.
    ui::TButton a, b, c;
    TestForm shown({{&a, nullptr, 8, 8, 75, 25, "A"}});
    TestForm hidden({{&b, nullptr, 8, 8, 75, 25, "B"}});
    TestForm disabled({{&c, nullptr, 8, 8, 75, 25, "C"}});
    shown.Show();
    EnableWindow(disabled.Handle(), FALSE);
    ModalForm modal;
    ModalDriver::watched = {shown.Handle(), hidden.Handle(), disabled.Handle(), app_->Handle(), modal.Handle()};
    ModalDriver::Start({VK_RETURN});
    EXPECT_EQ(modal.ShowModal(), ui::mrOk);
    EXPECT_EQ(ModalDriver::watchedEnabled, (std::vector<bool>{false, false, false, false, true}));
    EXPECT_TRUE(IsWindowEnabled(shown.Handle()));
    EXPECT_TRUE(IsWindowEnabled(hidden.Handle()));
    EXPECT_FALSE(IsWindowEnabled(disabled.Handle()));
    EXPECT_TRUE(IsWindowEnabled(app_->Handle()));
    ModalDriver::watched.clear();
}

} // namespace

namespace {

TEST_F(ControlsTest, KeyPreviewSeesEnterBeforeTheDialogKeysAndCanSwallowIt)
{
    ui::TEdit first, second;
    ui::TButton ok;
    TestForm form({{&first, nullptr, 8, 8, 80, 21}, {&second, nullptr, 8, 40, 80, 21}, {&ok, nullptr, 8, 80, 75, 25, "OK"}});
    int okClicks = 0;
    ok.OnClick = [&] { ++okClicks; };
    form.DefaultControl = &ok;
    std::vector<int> seen;
    form.KeyPreview = true;
    form.OnKeyPress = [&](char& key) {
        seen.push_back(key);
        if (key == '\r') {   // Enter moves on instead of pressing the default button
            form.SelectNext();
            key = 0;
        }
    };
    form.Show();
    first.SetFocus();
    PostMessageA(first.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    PostMessageA(first.Handle(), WM_CHAR, 'x', 0);
    app_->ProcessMessages();
    EXPECT_EQ(seen, (std::vector<int>{'\r', 'x'}));
    EXPECT_EQ(okClicks, 0);
    EXPECT_EQ(GetFocus(), second.Handle());
    EXPECT_EQ(first.Text(), "x");   // a key left alone reaches the control

    form.KeyPreview = false;   // without the preview Enter presses the default button
    PostMessageA(second.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    app_->ProcessMessages();
    EXPECT_EQ(okClicks, 1);
}

} // namespace

TEST_F(ControlsTest, HotKeyBoxRaisesItsChangeForTheUserOnlyAndNamesItsKey)
{
    ui::THotKey box;
    const WORD ctrlAltQ = MAKEWORD('Q', HOTKEYF_CONTROL | HOTKEYF_ALT);
    box.SetKey(ctrlAltQ); // kept until the window is made
    TestForm form({{&box, nullptr, 8, 8, 120, 21}});
    int changes = 0;
    box.OnChange = [&] { ++changes; };
    EXPECT_EQ(box.Key(), ctrlAltQ);
    EXPECT_EQ(static_cast<WORD>(SendMessageA(box.Handle(), HKM_GETHOTKEY, 0, 0)), ctrlAltQ);
    box.SetKey(MAKEWORD(VK_F9, HOTKEYF_SHIFT));
    Pump();
    EXPECT_EQ(changes, 0) << "the program's own change raised the user's";
    // A key the user presses reaches the parent as a change.
    SendMessageA(box.Handle(), HKM_SETHOTKEY, ctrlAltQ, 0);
    SendMessageA(form.Handle(), WM_COMMAND, MAKEWPARAM(box.Id(), EN_CHANGE), reinterpret_cast<LPARAM>(box.Handle()));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(box.Key(), ctrlAltQ);

    EXPECT_EQ(ui::HotKeyText(ctrlAltQ), "Ctrl+Alt+Q");
    EXPECT_EQ(ui::HotKeyText(0), "");
    EXPECT_EQ(ui::HotKeyModifiers(ctrlAltQ), static_cast<UINT>(MOD_CONTROL | MOD_ALT));
    EXPECT_EQ(ui::HotKeyModifiers(MAKEWORD(VK_F9, HOTKEYF_SHIFT)), static_cast<UINT>(MOD_SHIFT));
}
