#include "forms/MainDinglet.h"

TDinglet* Dinglet = nullptr;

TDinglet::TDinglet() : ui::Form("TDinglet")
{
    Dinglet = this;
    ui::FormFrame frame;
    frame.Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    frame.Width = 443;
    frame.Height = 258;
    SetCaption("Dinglet");
    CreateForm(frame, {});
}

TDinglet::~TDinglet()
{
    if (Dinglet == this)
        Dinglet = nullptr;
}
