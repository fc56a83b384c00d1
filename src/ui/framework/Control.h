// The base of the visual controls: a wrapper that does not own its child window; the parent
// (a form or a container) hands the child's notifications back to it.
//
// Before and after the window: a wrapper may be set up before its form creates its window.
// What it keeps (enabled, visible, text, and each control's own settings: check state, range
// and position, images, hint, icon, font, lines) is answered from the wrapper and handed to the
// window when Create makes it. Everything else acts on a window (focus, list entries, pages) and
// needs one: called earlier it throws std::logic_error through RequireHandle, a programming
// error that the window layer's error boundary reports, never a silent no-op. A control that its
// form makes only when first needed (TWinContainer::CreateWhenNeeded, FormFrame) gets its window
// from Handle(); the check-list box keeps its entries until then.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

#include "ui/framework/WindowClass.h"

namespace ui {

class Form;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TControl : public WindowObject {
public:
    TControl() = default;
    ~TControl() override;

    // Makes the control. rect is in device pixels, relative to parent.
    virtual void Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id);

    // The window; a control its form makes only when first needed is made by this question.
    HWND Handle() const;
    // Whether the window exists, without making it.
    bool HandleAllocated() const { return handle_ != nullptr; }
    Form* OwnerForm() const { return form_; }
    int Id() const { return id_; }

    virtual bool Enabled() const;
    virtual void SetEnabled(bool enabled);
    virtual bool Visible() const;
    virtual void SetVisible(bool visible);
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    void SetFocus();           // needs the window
    bool Focused() const;      // needs the window
    int Width() const;
    int Height() const;
    // Buttons answer Enter themselves when focused; the form's default control takes it otherwise.
    virtual bool IsPushButton() const { return false; }
    // Performs the control's click action (the default and cancel roles use it).
    virtual void Click() {}
    // Widens the control, keeping its left edge, while its caption in the font it actually has
    // is wider than the table's width allows: the tables' sizes were drawn for a narrower face
    // than the one a machine may put in its place. Never narrower than the table's width.
    void FitCaption();
    // The form's DPI has changed: the control moves to rect (its table place at the new DPI,
    // device pixels), takes the form's new font and makes its own sizes and fonts again.
    virtual void DpiChanged(const RECT& rect);

    // The parent passes these back to the control that sent them. True: handled.
    virtual bool Command(WORD code);
    virtual bool Notify(NMHDR& header, LRESULT& result);
    virtual HBRUSH CtlColor(HDC dc);
    virtual bool DrawItem(const DRAWITEMSTRUCT& item);

    static TControl* FromHandle(HWND hwnd);

    std::string Name;

protected:
    virtual const char* WindowClass() const { return "STATIC"; }
    virtual DWORD WindowStyle() const { return 0; }
    virtual DWORD WindowExStyle() const { return 0; }
    // What the control draws beside its caption (a check box, a button's edges), in device
    // pixels; below zero when its text is content rather than a caption and does not size it.
    virtual int CaptionMargin() const { return -1; }
    // DrawText flags of the caption: an ampersand marks a mnemonic unless the control says not.
    virtual UINT CaptionFormat() const { return DT_SINGLELINE; }
    // Runs once the window exists, before it is shown.
    virtual void Created() {}
    // Controls that need their own window's messages subclass it and override WindowProc.
    void Subclass();
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void WindowAttached(HWND hwnd) override { handle_ = hwnd; }
    void WindowDetached() override { subclassed_ = false; }
    LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
    // The window, or std::logic_error naming the control and what was asked of it.
    HWND RequireHandle(const char* what) const;
    // True while the form holds the control to make its window when first needed.
    bool WindowPending() const { return pendingForm_ != nullptr; }

    HWND handle_ = nullptr;
    Form* form_ = nullptr;
    HWND parent_ = nullptr;
    RECT bounds_{};
    int id_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    std::string text_;

private:
    friend class Form;
    bool subclassed_ = false;
    Form* pendingForm_ = nullptr;   // the form that makes the window when it is first needed
};

// A window that holds other controls (a tab sheet): it passes its children's notifications
// back to them.
class TWinContainer : public TControl {
public:
    void Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id) override;
    // Set before the form is made: the container and the controls placed on it get their
    // windows when one of them is first needed (shown, or its Handle asked for), not with the
    // form. Until then the wrappers keep what is set on them (Control.h).
    bool CreateWhenNeeded = false;
    // Runs once the container's controls have their windows.
    std::function<void()> OnCreated;
    // The form calls this instead of Create when it puts the container off: what the container
    // must show before its window exists (a sheet's tab) is set up here.
    virtual void Reserve(Form& form, HWND parent, const std::string& caption, int id);

protected:
    const char* WindowClass() const override { return "TDlContainer"; }
    DWORD WindowStyle() const override { return WS_CLIPSIBLINGS; }
    DWORD WindowExStyle() const override { return WS_EX_CONTROLPARENT; }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return ContainerProc(msg, wParam, lParam); }
    virtual LRESULT ContainerProc(UINT msg, WPARAM wParam, LPARAM lParam);
};

// Shared by forms and containers: hands WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR* and WM_DRAWITEM
// back to the child control's wrapper. True when the wrapper handled it.
bool ReflectToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace ui
