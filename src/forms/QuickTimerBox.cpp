/*
 * Enter passes the typed line to OnStart: an empty answer hides the box, a reason stays below the
 * line until the text changes. Closing only hides the form, so Open resets both controls each
 * time.
 */
#include "forms/QuickTimerBox.h"

TQuickBox::TQuickBox() : ui::Form("TQuickBox")
{
    ui::FormFrame frame;
    frame.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    // Called up over another program's window, it must not fall behind it.
    frame.ExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    // Across, the controls need 8 + 284 + 8 = 300; down, they end at 36 + 26 = 62.
    frame.Width = 300;
    frame.Height = 66;
    frame.OuterSize = false;
    frame.CreateWhenNeeded = true;
    CreateForm(frame, {
        {&Line, nullptr, 8, 8, 284, 21},
        {&Message, nullptr, 8, 36, 284, 26},
    });
    SetCaption("Quick timer");
    ActiveControl = &Line;
    FocusActiveControlOnShow = true;
    KeyPreview = true;
    OnKeyPress = [this](char& key) {
        if (key == '\r') {
            key = 0;
            Submit();
        }
    };
    Line.OnChange = [this] { Message.SetText(""); };
}

void TQuickBox::Open()
{
    // Cleared before the hint is set: a change to the line can run OnChange, which blanks Message.
    Line.SetText("");
    Message.SetText("Type a name, a length or a time, then press Enter.");
    Show();
    BringToFront();
    SetFocus(Line.Handle());
}

void TQuickBox::Submit()
{
    // With no OnStart set, the reason is empty and the box hides as after a start.
    const std::string why = OnStart ? OnStart(Line.Text()) : "";
    if (!why.empty()) {
        Message.SetText(why);
        // Selects the whole line, so typing replaces the refused text.
        SendMessageA(Line.Handle(), EM_SETSEL, 0, -1);
        return;
    }
    Hide();
}

LRESULT TQuickBox::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Esc, from the dialog keys, closes the box with nothing started.
    if (msg == WM_COMMAND && LOWORD(wParam) == IDCANCEL && lParam == 0) {
        Hide();
        return 0;
    }
    return ui::Form::Dispatch(msg, wParam, lParam);
}
