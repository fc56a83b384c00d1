// The real main window, made and shown the way the program makes it, for the forms' tests.
#pragma once
#include "AppFixture.h"
#include "UserInput.h"
#include "forms/MainDinglet.h"

class MainWindowFixture : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        main_ = app_->CreateForm<TDinglet>();
        // The tests deliver the ticks by hand: each one is a minute, whatever the clock says.
        main_->Engine.Countdown().SetClock(nullptr);
        main_->StartUp(true);
        Pump();
    }

    TDinglet* main_ = nullptr;
};
