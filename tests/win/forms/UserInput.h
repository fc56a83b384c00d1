// The user's input, for the forms' tests.
#pragma once
#include <windows.h>

#include <string>

#include "ui/widgets/Controls.h"

// What the user's typing and clicking make a control send. The setters of the window layer
// raise no events, so a test that stands for the user goes through the window instead.
inline void UserTypes(ui::TEdit& edit, const std::string& text)
{
    SendMessageA(edit.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
// A click on the box: its mark flips and its parent hears of it, as from the mouse.
inline void UserClicks(ui::TCheckBox& box)
{
    const HWND h = box.Handle();
    SendMessageA(h, BM_SETCHECK, box.Checked() ? BST_UNCHECKED : BST_CHECKED, 0);
    SendMessageA(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
}
// Clicks the box if it does not show the state yet.
inline void UserSetsChecked(ui::TCheckBox& box, bool checked)
{
    if (box.Checked() != checked)
        UserClicks(box);
}
