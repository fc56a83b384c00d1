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
        main_->Show();
        Pump();
    }

    TDinglet* main_ = nullptr;
};
