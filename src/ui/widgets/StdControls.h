// The plain controls of the window layer: buttons and check boxes with their shared click,
// edits, labels, the read-only memo, bevels and images. Each is a thin wrapper over a Windows
// control with named events; the forms place them through their control tables.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/widgets/CaretRest.h"
#include "ui/framework/Control.h"
#include "ui/system/FlagScope.h"
#include "ui/framework/Form.h"
#include "ui/system/Handles.h"

namespace ui {

// Cursors by the numbers forms store for them.
using TCursor = short;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHandPoint = -21;
HCURSOR CursorHandle(TCursor cursor);

// What every kind of button shares: a click, by the user or by the program, raises OnClick.
class TButtonControl : public TControl {
public:
    std::function<void()> OnClick;
    // Performs the click action, whatever started it.
    void Click() override
    {
        if (OnClick)
            OnClick();
    }
    bool Command(WORD code) override;

protected:
    const char* WindowClass() const override { return "BUTTON"; }
};

class TButton : public TButtonControl {
public:
    bool IsPushButton() const override { return true; }

protected:
    DWORD WindowStyle() const override { return WS_TABSTOP | BS_PUSHBUTTON; }
    int CaptionMargin() const override;
};

class TCheckBox : public TButtonControl {
public:
    bool Checked() const;
    // Raises nothing: OnClick is the user's. Where a change by the program should have the
    // click's effect, the caller runs the handler itself.
    void SetChecked(bool checked);

protected:
    DWORD WindowStyle() const override { return WS_TABSTOP | BS_AUTOCHECKBOX; }
    int CaptionMargin() const override;
    void Created() override;

private:
    bool checked_ = false;
};

class TEdit : public TControl {
public:
    // Raised by what the user types or pastes, and by the buddy up-down's arrows; never by
    // SetText, so that showing a value needs no flag to keep a handler from storing it back.
    std::function<void()> OnChange;
    void SetText(const std::string& text) override;
    bool Command(WORD code) override;

protected:
    const char* WindowClass() const override { return "EDIT"; }
    DWORD WindowStyle() const override { return WS_TABSTOP | ES_AUTOHSCROLL; }
    DWORD WindowExStyle() const override { return WS_EX_CLIENTEDGE; }
    void Created() override { Subclass(); }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Runs a change of the text that the program makes without raising OnChange.
    template <class Change>
    void Quietly(Change change)
    {
        FlagScope quiet(programChange_);
        change();
    }
    friend class TUpDown;

private:
    TCaretRest caretRest_;
    bool programChange_ = false;
};

class TLabel : public TControl {
public:
    // With no width in the table the label takes the size of its text, height included, and
    // again at every change of text or font; a label given a width keeps the table's size.
    COLORREF FontColor() const { return color_; }
    void SetFontColor(COLORREF color);
    // A label may carry a font of its own (the form's otherwise).
    void SetFont(const char* face, int height96, bool underline = false, bool bold = false);
    void SetFont(const FontSpec& spec);
    void SetText(const std::string& text) override;
    void DpiChanged(const RECT& rect) override;
    HBRUSH CtlColor(HDC dc) override;

protected:
    DWORD WindowStyle() const override { return SS_LEFT | SS_NOPREFIX | SS_NOTIFY; }
    // A label the table gives a width keeps it unless its text needs more; one without sizes
    // itself to its text (AutoSize).
    int CaptionMargin() const override { return autoSize_ ? -1 : 0; }
    UINT CaptionFormat() const override { return DT_SINGLELINE | DT_NOPREFIX; }
    void Created() override;
    void AutoSize();

    bool autoSize_ = false;
    COLORREF color_ = GetSysColor(COLOR_BTNTEXT);
    UniqueGdi font_;   // the label's own font, once SetFont has made one

private:
    void ApplyFont();
    bool ownFont_ = false;
    FontSpec fontSpec_;
};

// A label that keeps the table's size and breaks its text into lines within it: a message
// whose length the program does not know beforehand.
class TWrappingLabel : public TLabel {
protected:
    int CaptionMargin() const override { return -1; }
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
    void Created() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowLines();
    std::vector<std::string> lines_;
    TCaretRest caretRest_;
};

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
enum class TBevelStyle { bsLowered, bsRaised };

// Lines, boxes and frames: an owner-drawn static that draws its edges only. It is transparent,
// so its parent paints the inside and the controls placed over it show through, whatever their
// order. Shape and Style may change at any time; the next paint shows them.
class TBevel : public TControl {
public:
    TBevelShape Shape = TBevelShape::bsBox;
    TBevelStyle Style = TBevelStyle::bsLowered;
    bool DrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    DWORD WindowStyle() const override { return SS_OWNERDRAW; }
    DWORD WindowExStyle() const override { return WS_EX_TRANSPARENT; }
};

// An icon drawn at its own size (an SS_ICON static).
class TImage : public TControl {
public:
    void SetIcon(HICON icon);   // not owned
    HICON Icon() const { return icon_; }

protected:
    DWORD WindowStyle() const override { return SS_ICON; }
    void Created() override;

private:
    HICON icon_ = nullptr;
};

} // namespace ui
