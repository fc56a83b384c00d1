// A small form to hold the controls under test.
#pragma once
#include <initializer_list>

#include "AppFixture.h"
#include "ui/Form.h"

class TestForm : public ui::Form {
public:
    explicit TestForm(std::initializer_list<ui::ControlRow> rows) : ui::Form("TDlTestForm")
    {
        ui::FormFrame frame;
        frame.Width = 400;
        frame.Height = 300;
        CreateForm(frame, rows);
    }
};
