// A focused edit stops costing wake-ups once nobody uses it: its caret rests after the time-out
// and blinks again at the next input.
#include <windows.h>

#include "ControlsFixture.h"
#include "ui/widgets/Controls.h"

namespace {

const UINT kSysTimer = 0x0118;   // WM_SYSTIMER: the system's caret blink

// Counts the blink messages the thread's queue hands to one window.
class BlinkCounter {
public:
    explicit BlinkCounter(HWND window)
    {
        window_ = window;
        count_ = 0;
        hook_ = SetWindowsHookExA(WH_GETMESSAGE, Hook, nullptr, GetCurrentThreadId());
    }
    ~BlinkCounter() { UnhookWindowsHookEx(hook_); }
    // The blinks seen while messages run for ms.
    int Over(DWORD ms)
    {
        count_ = 0;
        AppTest_Pump(ms);
        return count_;
    }
    static void (*AppTest_Pump)(DWORD);

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam)
    {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == kSysTimer && msg->hwnd == window_)
            ++count_;
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static HWND window_;
    static int count_;
    HHOOK hook_;
};
void (*BlinkCounter::AppTest_Pump)(DWORD) = nullptr;
HWND BlinkCounter::window_ = nullptr;
int BlinkCounter::count_ = 0;

class CaretRestTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ui::TCaretRest::ForcedTimeout = 1500;
        BlinkCounter::AppTest_Pump = [](DWORD ms) { Pump(ms); };
    }
    void TearDown() override
    {
        ui::TCaretRest::ForcedTimeout = 0;
        AppTest::TearDown();
    }
};

TEST_F(CaretRestTest, FocusedEditAndMemoStopBlinkingAfterTheTimeOutAndBlinkAgainOnInput)
{
    ASSERT_GE(GetCaretBlinkTime(), 100u);
    ASSERT_LE(GetCaretBlinkTime(), 600u);   // two or more blinks in 1.2 s
    ui::TEdit edit;
    ui::TMemo memo;
    ui::TButton button;
    TestForm form({{&edit, nullptr, 8, 8, 80, 21}, {&memo, nullptr, 8, 40, 200, 80}, {&button, nullptr, 8, 130, 75, 25, "OK"}});
    form.Show();
    for (ui::TControl* control : {static_cast<ui::TControl*>(&edit), static_cast<ui::TControl*>(&memo)}) {
        SCOPED_TRACE(control == &edit ? "edit" : "memo");
        HWND window = control->Handle();
        BlinkCounter blinks(window);
        control->SetFocus();
        EXPECT_GE(blinks.Over(1200), 2) << "blinks while in use";
        EXPECT_LE(blinks.Over(1000), 2) << "the time-out ends within this second";
        EXPECT_EQ(blinks.Over(1500), 0) << "resting";

        SendMessageA(window, WM_KEYDOWN, VK_RIGHT, 0);   // a key
        EXPECT_GE(blinks.Over(1200), 2) << "blinks again after a key";
        blinks.Over(1000);
        EXPECT_EQ(blinks.Over(1500), 0) << "rests again";

        SetWindowTextA(window, "5");   // the program's change, as the up-down arrows make it
        EXPECT_GE(blinks.Over(1200), 2) << "blinks again after its text changed";

        button.SetFocus();   // the focus goes and comes back before the time-out
        control->SetFocus();
        EXPECT_GE(blinks.Over(1200), 2) << "blinks at once when the focus comes back";
        blinks.Over(1000);
        button.SetFocus();   // and leaves while resting: the next focus starts blinking
        control->SetFocus();
        EXPECT_GE(blinks.Over(1200), 2) << "blinks after a focus that left while resting";
    }
}

} // namespace
