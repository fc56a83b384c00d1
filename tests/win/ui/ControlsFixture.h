// A small form to hold the controls under test.
#pragma once
#include <initializer_list>

#include "AppFixture.h"
#include "ui/framework/Form.h"

inline ui::FormFrame Frame(int width, int height)
{
    ui::FormFrame frame;
    frame.Width = width;
    frame.Height = height;
    return frame;
}

class TestForm : public ui::Form {
public:
    explicit TestForm(std::initializer_list<ui::ControlRow> rows) : ui::Form("TDlTestForm")
    {
        CreateForm(Frame(400, 300), rows);
    }
};
