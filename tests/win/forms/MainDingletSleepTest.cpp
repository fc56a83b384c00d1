// The main window and the system's power messages: a wake-up counts at once the minutes the
// clock says have gone; the computer going to sleep counts nothing.
#include <string>

#include "MainWindowFixture.h"

namespace {

// A clock the test moves by hand.
class HandClock final : public engine::Clock {
public:
    std::uint64_t MonotonicMs() const override { return ms; }
    std::int64_t WallMs() const override { return 1'700'000'000'000 + static_cast<std::int64_t>(ms); }
    std::string LocalHourMinute(std::int64_t) const override { return "14:05"; }
    std::int64_t LocalOffsetMs(std::int64_t) const override { return 0; }
    std::uint64_t ms = 1'000'000;
};

class SleepTest : public MainWindowFixture {
protected:
    void TearDown() override
    {
        main_->Engine.Countdown().SetClock(nullptr);
        MainWindowFixture::TearDown();
    }
    HandClock clock_;
};

TEST_F(SleepTest, AWakeUpCountsTheMinutesGoneAtOnceAndGoingToSleepCountsNothing)
{
    struct Case {
        WPARAM event;
        const char* caption;
    };
    const Case cases[] = {
        {PBT_APMRESUMEAUTOMATIC, "Dinglet - Basic (2 Minutes Left.)"},
        {PBT_APMRESUMESUSPEND, "Dinglet - Basic (2 Minutes Left.)"},
        {PBT_APMSUSPEND, "Dinglet - Basic (5 Minutes Left.)"},
    };
    main_->Engine.Countdown().SetClock(&clock_);
    main_->Options.MinimizeOnStart.SetChecked(false);
    UserTypes(main_->Basic.TheCounter, "5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        main_->StartButtonClick();
        ASSERT_EQ(main_->Caption(), "Dinglet - Basic (5 Minutes Left.)");
        clock_.ms += 3 * engine::MinuteMs + 500;
        EXPECT_EQ(SendMessageA(main_->Handle(), WM_POWERBROADCAST, c.event, 0), TRUE);
        EXPECT_EQ(main_->Caption(), c.caption);
        main_->CancelButtonClick();
    }
}

} // namespace
