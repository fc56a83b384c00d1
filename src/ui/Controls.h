// The standard controls of the window layer. Each is a thin wrapper over a Windows control
// with named events; the forms place them through their control tables.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/Control.h"
#include "ui/Handles.h"

namespace ui {

// Cursors by the numbers forms store for them.
using TCursor = short;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHandPoint = -21;
HCURSOR CursorHandle(TCursor cursor);

class TButton : public TControl {
public:
    std::function<void()> OnClick;
    // Performs the click action, whatever started it.
    void Click() override
    {
        if (OnClick)
            OnClick();
    }
    bool IsPushButton() const override { return true; }
    bool Command(WORD code) override;

protected:
    const char* WindowClass() const override { return "BUTTON"; }
    DWORD WindowStyle() const override { return WS_TABSTOP | BS_PUSHBUTTON; }
};

class TEdit : public TControl {
public:
    std::function<void()> OnChange;
    bool Command(WORD code) override;

protected:
    const char* WindowClass() const override { return "EDIT"; }
    DWORD WindowStyle() const override { return WS_TABSTOP | ES_AUTOHSCROLL; }
    DWORD WindowExStyle() const override { return WS_EX_CLIENTEDGE; }
};

// Up-down buttons that write their position into an edit as plain digits and stop at the ends.
class TUpDown : public TControl {
public:
    void Associate(TEdit& edit) { buddy_ = &edit; }
    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const;
    void SetPosition(int position);

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override;
    void Created() override;

private:
    TEdit* buddy_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

class TCheckBox : public TControl {
public:
    std::function<void()> OnClick;
    bool Checked() const;
    // Raises OnClick when the state changes, as a click would; Updating-style flags of the
    // form keep handlers quiet where that is not wanted.
    void SetChecked(bool checked);
    bool Command(WORD code) override;
    void Click() override
    {
        if (OnClick)
            OnClick();
    }

protected:
    const char* WindowClass() const override { return "BUTTON"; }
    DWORD WindowStyle() const override { return WS_TABSTOP | BS_AUTOCHECKBOX; }
    void Created() override;

private:
    bool checked_ = false;
};

// A list box whose entries carry a check mark. A user's click on an entry raises OnClick, a
// toggle of a mark (mouse or space bar) raises OnClickCheck; changes the program makes raise
// neither.
class TCheckListBox : public TControl {
public:
    std::function<void()> OnClick;
    std::function<void()> OnClickCheck;

    int ItemHeight = 13;   // 96-DPI pixels
    int Count() const;
    int Add(const std::string& text, bool checked = false);
    void Delete(int index);
    void Clear();
    std::string Item(int index) const;
    void SetItem(int index, const std::string& text);
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    int ItemIndex() const;
    void SetItemIndex(int index);

    // The user's toggle of a mark, as the mouse and the space bar perform it.
    void ToggleByUser(int index);

    bool Command(WORD code) override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    const char* WindowClass() const override { return "LISTBOX"; }
    DWORD WindowStyle() const override
    {
        return WS_TABSTOP | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
    }
    DWORD WindowExStyle() const override { return WS_EX_CLIENTEDGE; }
    void Created() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int CheckWidth() const;
};

class TLabel : public TControl {
public:
    // Sizes itself to its text when the table gives it no width.
    COLORREF FontColor() const { return color_; }
    void SetFontColor(COLORREF color);
    // A label may carry a font of its own (the form's otherwise).
    void SetFont(const char* face, int height96, bool underline = false, bool bold = false);
    void SetText(const std::string& text) override;
    HBRUSH CtlColor(HDC dc) override;

protected:
    DWORD WindowStyle() const override { return SS_LEFT | SS_NOPREFIX | SS_NOTIFY; }
    void Created() override;
    void AutoSize();

    bool autoSize_ = false;
    COLORREF color_ = GetSysColor(COLOR_BTNTEXT);
    UniqueGdi font_;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
enum class TBevelStyle { bsLowered, bsRaised };

// A bevel has no window: its parent paints it under the windows placed on it.
class TBevel : public TControl {
public:
    TBevelShape Shape = TBevelShape::bsBox;
    TBevelStyle Style = TBevelStyle::bsLowered;
    bool IsGraphic() const override { return true; }
    void PaintGraphic(HDC dc) override;
};

// An image without a window, painted by its parent: an icon drawn at its own size.
class TImage : public TControl {
public:
    void SetIcon(HICON icon);   // not owned
    bool IsGraphic() const override { return true; }
    void PaintGraphic(HDC dc) override;

private:
    HICON icon_ = nullptr;
};

// A read-only multi-line edit with a vertical scroll bar, kept as lines.
class TMemo : public TControl {
public:
    void Add(const std::string& line);
    void Clear();
    const std::vector<std::string>& Lines() const { return lines_; }
    HBRUSH CtlColor(HDC dc) override;

protected:
    const char* WindowClass() const override { return "EDIT"; }
    DWORD WindowStyle() const override
    {
        return WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL;
    }
    DWORD WindowExStyle() const override { return WS_EX_CLIENTEDGE; }

private:
    void ShowLines();
    std::vector<std::string> lines_;
};

// A small flat button showing an image (another when disabled), with a tooltip; it takes no
// part in the tab order.
class TSpeedButton : public TControl {
public:
    std::function<void()> OnClick;
    void SetImages(HICON normal, HICON disabled);   // not owned
    void SetHint(const std::string& hint);
    std::string Hint() const { return hint_; }
    void Click() override
    {
        if (OnClick)
            OnClick();
    }
    bool Command(WORD code) override;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;
    void SetEnabled(bool enabled) override;

protected:
    const char* WindowClass() const override { return "BUTTON"; }
    DWORD WindowStyle() const override { return BS_OWNERDRAW; }
    void Created() override;

private:
    HICON normal_ = nullptr;
    HICON disabled_ = nullptr;
    std::string hint_;
    HWND tooltip_ = nullptr;
};

// An edit for a file name with a browse button that opens the standard Open dialog.
class TFilenameEdit : public TEdit {
public:
    std::string DefaultExt;
    std::string Filter = "All files (*.*)|*.*";   // pairs of description|pattern
    int FilterIndex = 1;
    std::string DialogTitle;
    bool HideReadOnly = true;
    bool MustExist = false;   // an existing file in an existing folder

    // The file name: the text without the double quotes that surround a name with a space.
    std::string FileName() const;
    void SetFileName(const std::string& name);
    // Opens the dialog; a chosen file replaces the text. True when a file was chosen.
    bool Browse();
    // The dialog itself; tests put their own here.
    static std::function<bool(OPENFILENAMEA&)> OpenDialog;

    void Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id) override;
    void SetEnabled(bool enabled) override;
    void SetVisible(bool visible) override;
    HWND ButtonHandle() const { return button_.Handle(); }

private:
    class BrowseButton : public TButton {
    protected:
        DWORD WindowStyle() const override { return BS_PUSHBUTTON; }
    };
    BrowseButton button_;
};

class TTabSheet;

// Tabs on the left edge, several rows allowed, highlighted under the mouse. Its sheets are the
// windows that hold the pages' controls.
class TPageControl : public TControl {
public:
    std::function<void()> OnChange;
    const std::vector<TTabSheet*>& Sheets() const { return sheets_; }
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* sheet);
    bool Notify(NMHDR& header, LRESULT& result) override;
    void AddSheet(TTabSheet* sheet);
    // The form calls this when it is shown: the visible sheet is shown with it.
    void FormShown();

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override;
    DWORD WindowExStyle() const override { return WS_EX_CONTROLPARENT; }
    void Created() override;

private:
    RECT PageRect() const;
    void ShowOnly(int index);
    std::vector<TTabSheet*> sheets_;
    UniqueGdi verticalFont_;
};

class TTabSheet : public TWinContainer {
public:
    // Runs each time the sheet becomes visible.
    std::function<void()> OnShow;
    void Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id) override;
    TPageControl* PageControl() const { return pageControl_; }

private:
    TPageControl* pageControl_ = nullptr;
};

} // namespace ui
