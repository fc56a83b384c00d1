// Timers due at a time of day and warned ahead, in the real Dinglets.exe with short minutes: a
// timer at a time a few minutes ahead counts the minutes to it and fires then, and a warned timer
// shows its warning line in the alert window before it fires.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Dinglets.h"

using namespace e2e;

namespace {

class DueE2E : public DingletsTest {
protected:
    void StartWith(const std::vector<std::pair<std::string, std::string>>& options, const char* tickMs)
    {
        StoreSettings({{"Tea", "4", "", "Tea is ready.", false, true}}, options);
        app_ = std::make_unique<App>(App::Start(Exe(), {}, {{"DINGLETS_TICK_MS", tickMs}}));
        main_ = WaitMainWindow(*app_);
        ASSERT_TRUE(main_);
        window_ = std::make_unique<DingletWindow>(main_);
        ASSERT_TRUE(window_->Complete());
    }
    void TearDown() override
    {
        if (app_ && app_->Running()) {
            if (IsWindowEnabled(window_->Cancel))
                Press(window_->Cancel);
            DWORD code = 999;
            EXPECT_TRUE(app_->CloseAndWait(main_, 10000, &code));
            EXPECT_EQ(code, 0u);
        }
    }

    std::unique_ptr<App> app_;
    HWND main_ = nullptr;
    std::unique_ptr<DingletWindow> window_;
};

// The local time a few minutes from now, "HH:MM", early enough in its minute that the program,
// started a moment later, counts the same whole minutes to it.
std::string LocalTimeMinutesAhead(int minutes)
{
    SYSTEMTIME now{};
    for (GetLocalTime(&now); now.wSecond >= 55; GetLocalTime(&now))
        Sleep(250);
    const int minuteOfDay = (now.wHour * 60 + now.wMinute + minutes) % (24 * 60);
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", minuteOfDay / 60, minuteOfDay % 60);
    return text;
}

} // namespace

TEST_F(DueE2E, ATimerAtATimeAFewMinutesAheadCountsTheMinutesToItAndFiresThen)
{
    const std::string at = LocalTimeMinutesAhead(3);
    StartWith({{"At_0", at}, {"AlwaysShowDingletText", "true"}, {"MinimizeOnTimerStart", "false"}}, "700");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Press(window_->Start));
    // Its own four minutes count for nothing: the time of day decides.
    EXPECT_TRUE(WaitFor([&] { return window_->Caption() == "Dinglet - Tea (3 Minutes Left.)"; }, 3000))
        << window_->Caption();
    EXPECT_TRUE(WaitFor([&] { return AlertLines(*app_) == std::vector<std::string>{"Tea is ready."}; }))
        << AlertText(*app_);
    EXPECT_TRUE(WaitFor([&] { return window_->Caption() == "Dinglet"; })) << "the countdown ended";
}

TEST_F(DueE2E, AWarnedTimerShowsItsWarningLineThenFires)
{
    StartWith({{"Warn_0", "2"}, {"AlwaysShowDingletText", "true"}, {"MinimizeOnTimerStart", "false"}}, "700");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Press(window_->Start));
    EXPECT_TRUE(WaitFor([&] { return AlertLines(*app_) == std::vector<std::string>{"Tea: 2 minutes left."}; }))
        << AlertText(*app_);
    EXPECT_TRUE(WaitFor([&] {
        return AlertLines(*app_) == std::vector<std::string>{"Tea: 2 minutes left.", "Tea is ready."};
    })) << AlertText(*app_);
}
