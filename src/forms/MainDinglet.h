// The main window.
#pragma once
#include "ui/Form.h"

class TDinglet : public ui::Form {
public:
    TDinglet();
    ~TDinglet() override;
};

// The main window, set when the application creates it.
extern TDinglet* Dinglet;
