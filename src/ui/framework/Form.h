// The form base: one top-level window per object, its events, closing with a close action,
// modal display, and the table that places a form's controls.
#pragma once
#include <windows.h>

#include <exception>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/framework/Component.h"
#include "ui/system/Handles.h"
#include "ui/framework/WindowClass.h"

namespace ui {

class TControl;
class TPopupMenu;
class TWinContainer;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Modal results, the values of the standard dialog buttons.
enum : int { mrNone = 0, mrOk = IDOK, mrCancel = IDCANCEL, mrYes = IDYES, mrNo = IDNO };

// How the frame looks; sizes are 96-DPI pixels and are scaled when the window is made.
struct FormFrame {
    DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    DWORD ExStyle = 0;
    int Width = 0;   // outer size when OuterSize, else client size
    int Height = 0;
    bool OuterSize = true;
    bool Resizable = false;   // false: the tracking size is pinned to the window's size
    bool CenterOnDesktop = true;
    std::string FontFace = "MS Sans Serif";
    int FontHeight = -11;
    // The window and its controls are made when first needed (Show, or a Handle asked for),
    // not by CreateForm; until then the wrappers keep what is set on them.
    bool CreateWhenNeeded = false;
};

// A font as a form's table gives it: face and height in 96-DPI pixels (negative: character
// height, as fonts are given in points), made for the form's DPI by Form::MakeFont.
struct FontSpec {
    std::string Face = "MS Sans Serif";
    int Height = -11;
    bool Bold = false;
    bool Underline = false;
    BYTE CharSet = DEFAULT_CHARSET;
    // Only a TrueType face can be drawn turned (the captions of tabs on the left edge).
    bool TrueTypeOnly = false;
};

// One row of a form's control table: which control, where (96-DPI pixels, relative to its
// parent: the form, or a sheet) and its caption. The rows' order is the tab order.
struct ControlRow {
    TControl* Control;
    TControl* Parent;   // nullptr: the form itself; else a sheet (or, for a sheet, its page control)
    int Left, Top, Width, Height;
    const char* Caption = "";
};

class Form : public TComponent, public WindowObject {
public:
    // className is the window class, registered on first use ("TDinglet", "TDingletBox"...).
    explicit Form(const char* className, TComponent* owner = nullptr);
    ~Form() override;

    // The window; a form made when first needed is made by this question.
    HWND Handle() const;
    bool HandleAllocated() const { return handle_ != nullptr; }

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    void Show();
    void Hide();
    bool Visible() const;
    // Runs once, as the application's message loop begins, for the main form: shows it unless
    // the start asks it to stay hidden. A form whose start has steps of its own (a question,
    // a command it was started with) takes this over, so that they come in one order.
    virtual void StartUp(bool show)
    {
        if (show)
            Show();
    }
    void BringToFront();
    // Asks the form to close: close query, close event, then the close action.
    void Close();
    // Runs CloseQuery alone (the session end asks it too).
    bool CloseQuery();
    int ShowModal();
    bool Modal() const { return modal_; }
    int ModalResult = mrNone;

    // The buttons that Enter and Esc press.
    TControl* DefaultControl = nullptr;
    TControl* CancelControl = nullptr;
    // The control that takes the focus when the form is first shown.
    TControl* ActiveControl = nullptr;
    // When set, every show of the hidden form starts at ActiveControl again instead of the
    // control that had the focus when it was hidden.
    bool FocusActiveControlOnShow = false;

    int Dpi() const { return dpi_; }
    int Scale(int v) const { return MulDiv(v, dpi_, 96); }
    HFONT Font() const { return static_cast<HFONT>(font_.Get()); }
    // Every font of the form and its controls is made here, for the form's DPI.
    UniqueGdi MakeFont(const FontSpec& spec) const;
    // Runs when the form has been laid out again for a new DPI (moved to a monitor with another
    // scaling, or the scaling changed): the form reloads its pictures at their new sizes here.
    std::function<void()> OnDpiChanged;

    // With KeyPreview the form sees character keys before its controls: OnKeyPress gets the
    // character (Enter as 13, Ctrl+Enter as 10) and swallows it by setting it to 0.
    bool KeyPreview = false;
    std::function<void(char& key)> OnKeyPress;
    // Moves the focus to the next (or previous) control in tab order, as Tab does.
    void SelectNext(bool forward = true);

    std::function<void()> OnCreate;
    std::function<void()> OnShow;
    std::function<void()> OnHide;
    std::function<void(bool& canClose)> OnCloseQuery;
    std::function<void(TCloseAction& action)> OnClose;
    std::function<void()> OnDestroy;

    // The menu that a right click on the form opens.
    TPopupMenu* PopupMenu = nullptr;

    // Runs OnCreate once; the application calls it when the form is made through CreateForm.
    void DoCreate();
    // Runs OnDestroy once: from the application before the form goes, or at the session end.
    void DoDestroy();

    // The window layer's error boundary: no exception leaves a window procedure.
    static void ReportException(const std::exception& e);
    // Runs after OnShow each time the form is shown (page controls show their sheet with it).
    void AddShowListener(std::function<void()> listener) { showListeners_.push_back(std::move(listener)); }

    // Finds the form that a window belongs to (the window itself or one of its children).
    static Form* FromHandle(HWND hwnd);

    // Makes the window of a control that this form put off, with the others made together
    // with it (the form's own window, or a container and the controls placed on it).
    void CreatePending(const TControl& control);

protected:
    // Creates the window (hidden) and then the controls of the table, in tab order.
    void CreateForm(const FormFrame& frame, std::initializer_list<ControlRow> controls);
    // The form's message dispatch; a form overrides it and calls Form::Dispatch for the rest.
    virtual LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    // The form's window procedure, entered through Guarded like every window of the layer.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void WindowAttached(HWND hwnd) override { handle_ = hwnd; }
    void WindowDetached() override { handle_ = nullptr; }
    // A table row whose window is made later, with the id it has in the table's order.
    struct PendingRow {
        ControlRow Row;
        int Id;
        TControl* Group;   // the container made with it; nullptr: the form's own window
    };
    void MakeWindow();
    // The window's outer size at a DPI: the table's size with the frame the system draws there.
    SIZE FrameSize(int dpi) const;
    // Where a table row's control goes at the form's DPI.
    RECT ScaledRect(const ControlRow& row) const;
    // Takes the new DPI's window rectangle and lays every made control out again for it.
    void ChangeDpi(int dpi, const RECT& window);
    // The caption's icons at the sizes the form's DPI asks for.
    void LoadCaptionIcons();
    void CreatePendingWindow();
    void CreateRows(const std::vector<ControlRow>& rows);
    void CreateRow(const ControlRow& row, int id);
    void Register();
    void PerformCloseAction(TCloseAction action);
    void SessionEnding();

    std::string className_;
    HWND handle_ = nullptr;
    int dpi_ = 96;
    UniqueGdi font_;
    FormFrame frame_;
    bool modal_ = false;
    bool shownOnce_ = false;
    bool destroyed_ = false;
    bool created_ = false;
    std::string caption_;
    HWND lastFocus_ = nullptr;
    int nextId_ = 100;
    SIZE fixedSize_{};
    std::vector<std::function<void()>> showListeners_;
    std::vector<PendingRow> pending_;
    bool windowPending_ = false;
    // The rows whose controls have windows, to lay out again when the DPI changes.
    std::vector<ControlRow> placed_;
    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;
};

// Runs a window procedure's body so that no exception leaves it: the error is reported in the
// application's standard error box and the message counts as handled.
template <class Body>
LRESULT Guarded(Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::exception& e) {
        Form::ReportException(e);
    } catch (...) {
        Form::ReportException(std::runtime_error("Unexpected error"));
    }
    return 0;
}

} // namespace ui
