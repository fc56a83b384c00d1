// The application object: one per process. It owns the hidden top-level window of class
// "TApplication" that carries the application title (a second instance finds the first by it),
// creates the main form, runs the message loop and reports errors in the standard boxes.
#pragma once
#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/WindowClass.h"

namespace ui {

class Form;

class TApplication : public WindowObject {
public:
    TApplication();
    ~TApplication() override;

    // Registers the window classes, initialises the common controls and creates the hidden
    // application window.
    void Initialize();

    std::string Title() const;
    void SetTitle(const std::string& title);

    // Creates a form; the first one created becomes the main form. The application owns it.
    template <class T, class... Args>
    T* CreateForm(Args&&... args)
    {
        auto form = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = form.get();
        AdoptForm(std::move(form));
        return raw;
    }
    Form* MainForm() const { return mainForm_; }

    // Starts the main form, shown or left hidden as the start asks, and pumps messages until
    // the application ends.
    void Run(bool showMainForm);
    // Ends the message loop; closing the main form calls it.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Dispatches every pending message and returns (for waits that must keep the UI alive).
    void ProcessMessages();

    // A modal message box (MB_* flags); every window of the application is disabled while it
    // is open, as for any modal display. Returns the button id.
    int MessageBox(const std::string& text, const std::string& caption, UINT flags);
    // The standard error box: caption = Title, error icon, the message with a full stop added
    // when its last character is greater than '.'.
    void ShowException(const std::exception& e);
    static std::string ExceptionText(const std::string& message);

    // Called for every message taken from the queue before it is dispatched; set handled to
    // stop it there.
    std::function<void(MSG& msg, bool& handled)> OnMessage;

    HWND Handle() const { return handle_; }
    // Full path of the running executable.
    static std::string ExeName();

    void Minimize();
    void Restore();
    // Raised when the application window is restored from outside while the main form is
    // hidden: a second start of the program asks the running one to come back this way.
    std::function<void()> OnRestore;
    // The shell has made the application window's taskbar button (again, after the button was
    // away or the taskbar restarted): only from now on does the button take a progress.
    std::function<void()> OnTaskbarButtonCreated;

    // Waits for one message and handles it (hook, dialog keys, dispatch); false on WM_QUIT,
    // which it leaves in the queue for the outer loop.
    bool HandleMessage();
    // Shows the zero-sized application window, which carries the taskbar button.
    void ShowApplicationWindow();
    // Takes the taskbar button away (the program lives in the notification area meanwhile).
    // The window is left minimised, so a second start, which restores a minimised instance,
    // finds the way back.
    void HideApplicationWindow();
    // For a modal display: disables every enabled window of the application (the application
    // window and every form, listed or not, shown or hidden) except one, and returns them.
    std::vector<HWND> DisableTaskWindows(HWND except);
    // Enables again exactly the windows DisableTaskWindows disabled.
    static void EnableTaskWindows(const std::vector<HWND>& windows);
    // Destroys a form once the message that asked for it has been handled.
    void Release(Form* form);

    // Destroys the forms (newest first) and the application window.
    void DestroyForms();

private:
    void AdoptForm(std::unique_ptr<Form> form);
    // The hidden application window's procedure.
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void WindowAttached(HWND hwnd) override { window_ = hwnd; }
    void WindowDetached() override { window_ = nullptr; }

    void ProcessMessage(MSG& msg);
    // A form's key preview; true when it swallowed the key.
    static bool PreviewKey(Form& form, const MSG& msg);
    void DestroyReleased();

    HWND handle_ = nullptr;
    // The same window as its procedure knows it, also while it is being made and destroyed.
    HWND window_ = nullptr;
    std::vector<Form*> released_;
    std::string title_;
    std::vector<std::unique_ptr<Form>> forms_;
    Form* mainForm_ = nullptr;
    bool terminated_ = false;
    // Set while the application shows or restores its own window, which is no request from
    // outside.
    bool showingItself_ = false;
    // Whether the window was last sized minimised: only a window coming back from there is
    // restored, so the size the system gives it at its first show is no restore.
    bool minimised_ = false;
    UINT taskbarButtonCreated_ = 0;
};

// The process's application object.
extern TApplication* Application;

} // namespace ui
