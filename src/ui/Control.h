// The base of the visual controls: a wrapper that does not own its child window; the parent
// (a form or a container) hands the child's notifications back to it.
//
// Before and after the window: a wrapper may be set up before its form creates its window.
// What it keeps (enabled, visible, text, and each control's own settings: check state, range
// and position, images, hint, icon, font, lines) is answered from the wrapper and handed to the
// window when Create makes it. Everything else acts on a window (focus, list entries, pages) and
// needs one: called earlier it throws std::logic_error through RequireHandle, a programming
// error that the window layer's error boundary reports, never a silent no-op.
#pragma once
#include <windows.h>

#include <string>

#include "ui/WindowClass.h"

namespace ui {

class Form;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TControl : public WindowObject {
public:
    TControl() = default;
    ~TControl() override;

    // Makes the control. rect is in device pixels, relative to parent.
    virtual void Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id);

    HWND Handle() const { return handle_; }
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

    HWND handle_ = nullptr;
    Form* form_ = nullptr;
    HWND parent_ = nullptr;
    RECT bounds_{};
    int id_ = 0;
    bool enabled_ = true;
    bool visible_ = true;
    std::string text_;

private:
    bool subclassed_ = false;
};

// A window that holds other controls (a tab sheet): it passes its children's notifications
// back to them.
class TWinContainer : public TControl {
public:
    void Create(Form& form, HWND parent, const RECT& rect, const std::string& caption, int id) override;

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
