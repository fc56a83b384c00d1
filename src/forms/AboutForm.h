// The About box: the program's name and version, links to the maker's update page and support
// address, and the maker's notice. The main window makes a fresh one for each showing.
#pragma once
#include "components/URLLabel.h"
#include "ui/framework/Component.h"
#include "ui/widgets/Controls.h"
#include "ui/framework/Form.h"
#include "ui/system/Handles.h"

// A label whose font is taken from the ANSI character set rather than the system's default:
// the product name's face is picked for its Western glyphs.
class TAnsiFontLabel : public ui::TLabel {
public:
    void SetAnsiFont(const char* face, int height96, bool bold = false);
};

class TAboutBox : public ui::Form {
public:
    explicit TAboutBox(ui::TComponent* owner = nullptr);

    // Where the links lead.
    static constexpr const char* MakerSite = "https://www.quorvane.com/";
    static constexpr const char* UpdatePage = "https://www.quorvane.com/dinglets/updates/";
    static constexpr const char* SupportMail = "mailto:support@quorvane.com?subject=Bugs%20and%20Enhancements";

    ui::TBevel Bevel1;
    ui::TBevel Bevel3;
    ui::TImage Image2;
    TAnsiFontLabel Label5;
    ui::TLabel Label3;
    ui::TLabel VersionLabel;
    ui::TBevel Bevel4;
    ui::TBevel Bevel5;
    TURLLabel FCHome;
    TURLLabel URLLabel1;
    ui::TButton CloseButton;
    ui::TBevel Bevel2;
    ui::TLabel Label2;
    TURLLabel Quorvane;
    ui::TLabel Label1;

    void CloseButtonClick();
    // Enter moves on from anything but a push button; Ctrl+Enter moves on and closes.
    void FormKeyPress(char& key);

private:
    // The program's picture at the size the box's DPI asks for.
    void LoadPicture();
    ui::UniqueIcon icon_;
};
