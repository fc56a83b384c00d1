// The About box: built from its control table; its keys and its Close button.
#include "forms/AboutForm.h"

#include "resources/resource.h"
#include "startup/Startup.h"

void TAnsiFontLabel::SetAnsiFont(const char* face, int height96, bool bold)
{
    SetFont(ui::FontSpec{face, height96, bold, false, ANSI_CHARSET});
}

namespace {
const COLORREF clTeal = RGB(0, 128, 128);

// The three links share one look: their own small font, blue, teal under the pointer, a hand.
void SetUpLink(TURLLabel& link, const char* target)
{
    link.URL = target;
    link.ColorMoveOver = clTeal;
    link.OverCursor = ui::crHandPoint;
    link.Underline = false;
}
} // namespace

TAboutBox::TAboutBox(ui::TComponent* owner) : ui::Form("TAboutBox", owner)
{
    Name = "AboutBox";
    Bevel1.Shape = ui::TBevelShape::bsBox;
    Bevel1.Style = ui::TBevelStyle::bsRaised;
    Bevel3.Shape = ui::TBevelShape::bsBox;
    Bevel3.Style = ui::TBevelStyle::bsLowered;
    Bevel4.Shape = ui::TBevelShape::bsTopLine;
    Bevel5.Shape = ui::TBevelShape::bsTopLine;
    Bevel2.Shape = ui::TBevelShape::bsFrame;
    Bevel2.Style = ui::TBevelStyle::bsRaised;
    SetUpLink(FCHome, UpdatePage);
    SetUpLink(URLLabel1, SupportMail);
    SetUpLink(Quorvane, MakerSite);
    // At rest the two upper links show the arrow; the maker's name keeps the default.
    FCHome.Cursor = ui::crArrow;
    URLLabel1.Cursor = ui::crArrow;

    ui::FormFrame frame;
    // No caption bar and no border: the bevels are the frame, Close is the way out.
    frame.Style = WS_POPUP;
    frame.Width = 385;
    frame.Height = 297;
    frame.OuterSize = false;
    frame.FontFace = "Arial";
    frame.FontHeight = -11;
    CreateForm(frame, {
        {&Bevel1, nullptr, 0, 0, 385, 297},
        {&Bevel3, nullptr, 1, 1, 383, 295},
        {&Image2, nullptr, 8, 13, 32, 32},
        {&Label5, nullptr, 44, 4, 168, 52, "Dinglets"},
        {&Label3, nullptr, 56, 56, 0, 0, "Version: "},
        {&VersionLabel, nullptr, 128, 56, 0, 0, "beta"},
        {&Bevel4, nullptr, 24, 80, 337, 17},
        {&Bevel5, nullptr, 24, 144, 337, 17},
        // The two long links take the width of their text (167 and 241 in MS Sans Serif), so a
        // wider substitute for that face cannot cut them short.
        {&FCHome, nullptr, 24, 160, 0, 0, "Check for new updates or Dinglets."},
        {&URLLabel1, nullptr, 24, 176, 0, 0, "Email a BUG report and/or a Enhancements report."},
        {&CloseButton, nullptr, 272, 232, 83, 25, "&Close"},
        {&Bevel2, nullptr, 4, 276, 377, 18},
        {&Label2, nullptr, 26, 278, 0, 0, "Copyright \u00A9 2026"},
        {&Quorvane, nullptr, 151, 278, 94, 13, "Quorvane."},
        {&Label1, nullptr, 258, 278, 0, 0, "All rights reserved."},
    });
    Label5.SetAnsiFont("Arial Black", -37);
    Label3.SetFont("Arial", -16, false, true);
    VersionLabel.SetFont("Arial", -16, false, true);
    for (TURLLabel* link : {&FCHome, &URLLabel1, &Quorvane})
        link->SetFont("MS Sans Serif", -11);

    LoadPicture();
    OnDpiChanged = [this] { LoadPicture(); };

    DefaultControl = &CloseButton;
    CancelControl = &CloseButton;
    ActiveControl = &CloseButton;
    CloseButton.OnClick = [this] { CloseButtonClick(); };
    KeyPreview = true;
    OnKeyPress = [this](char& key) { FormKeyPress(key); };

    VersionLabel.SetText(GlobalStartupStruct.FileVersion);
}

void TAboutBox::LoadPicture()
{
    ui::UniqueIcon icon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAINICON),
                                                      IMAGE_ICON, Scale(32), Scale(32), LR_DEFAULTCOLOR)));
    Image2.SetIcon(icon.Get());
    // The picture shows the new icon now: the old one may go.
    icon_ = std::move(icon);
}

void TAboutBox::CloseButtonClick() { Close(); }

void TAboutBox::FormKeyPress(char& key)
{
    if (key == '\r') {
        // A push button answers Enter itself (Close closes); anywhere else Enter moves on.
        ui::TControl* focused = ui::TControl::FromHandle(GetFocus());
        if (focused && focused->IsPushButton())
            return;
        SelectNext();
        key = 0;
    } else if (key == '\n') {
        SelectNext();
        CloseButton.Click();
        key = 0;
    }
}
