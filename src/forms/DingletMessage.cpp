#include "forms/DingletMessage.h"

TDingletBox* DingletBox = nullptr;

TDingletBox::TDingletBox() : ui::Form("TDingletBox")
{
    ui::FormFrame frame;
    // A title bar without text, system menu or boxes: "&Close" is the way out.
    frame.Style = WS_POPUP | WS_CAPTION;
    frame.Width = 321;
    frame.Height = 137;
    frame.OuterSize = false;
    // Many runs never show an alert: the window is made by the first one.
    frame.CreateWhenNeeded = true;
    CreateForm(frame, {
        {&Events, nullptr, 8, 8, 305, 89},
        {&SnoozeButton, nullptr, 37, 104, 75, 25, "&Snooze"},
        {&Button1, nullptr, 120, 104, 75, 25, "&Close"},
    });
    Button1.OnClick = [this] { Button1Click(); };
    SnoozeButton.OnClick = [this] { SnoozeButtonClick(); };
    OnClose = [this](ui::TCloseAction& action) { FormClose(action); };
    // It comes forward by itself while the user may be typing elsewhere: every show starts on
    // the read-only memo, and Snooze and Close are neither the default nor the cancel button, so no Enter,
    // space or Esc meant for another program dismisses it with its lines.
    ActiveControl = &Events;
    FocusActiveControlOnShow = true;
}

void TDingletBox::Button1Click() { Close(); }

void TDingletBox::SnoozeButtonClick()
{
    // Hidden, not closed: closing is what empties it.
    Hide();
    if (OnDismiss)
        OnDismiss();
    if (OnSnooze)
        OnSnooze();
}

void TDingletBox::FormClose(ui::TCloseAction& action)
{
    if (OnDismiss)
        OnDismiss();
    Events.Clear();
    action = ui::TCloseAction::caHide;
}
