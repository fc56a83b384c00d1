// The alert window: the reminder texts of fired timers, one line each, until it is closed.
#pragma once
#include <functional>

#include "ui/widgets/Controls.h"
#include "ui/framework/Form.h"

class TDingletBox : public ui::Form {
public:
    TDingletBox();

    ui::TMemo Events;
    ui::TButton Button1;

    void Button1Click();
    void FormClose(ui::TCloseAction& action);

    // Snooze: the window goes out of sight with its lines, and its owner brings it back later.
    ui::TButton SnoozeButton;
    void SnoozeButtonClick();
    std::function<void()> OnSnooze;
    // Close or Snooze: the user has seen the alarm.
    std::function<void()> OnDismiss;
};

// The alert window; the main window creates and destroys it.
extern TDingletBox* DingletBox;
