// The one entry from the system into the window layer, and the registration of its window
// classes.
#pragma once
#include <windows.h>

namespace ui {

struct WindowClassSpec {
    const char* Name;
    UINT Style = 0;
    HBRUSH Background = nullptr;
    bool ProgramIcon = false;   // the program's icon, or the system's default one
    bool ArrowCursor = true;
};

// Registers a window class of this module, with the layer's entry as its procedure, once;
// later calls find it registered. False when the class could not be registered.
bool RegisterWindowClass(const WindowClassSpec& spec);

// What every window of the layer stands for: a form, a control, the application object, a
// utility window. The system reaches it through one of two entries, both of which find it
// the same way (a window property, which no window outside the layer carries, so a window of
// the system's own classes or of another module is never taken for one of ours) and run its
// WindowProc inside Guarded:
//   - ClassEntry, the procedure of every class RegisterWindowClass registers; the object
//     passed as CreateWindowEx's last argument (CreationParam) is tied to the window at
//     WM_NCCREATE;
//   - SubclassEntry, for windows of the system's classes (edits, list boxes), tied with
//     AttachWindow right after they are made and then subclassed with SubclassWindow.
// The tie is undone at WM_NCDESTROY, or earlier by DetachWindow when the object goes first.
class WindowObject {
public:
    WindowObject() = default;
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    // The object a window of the layer stands for; nullptr for any other window.
    static WindowObject* FromHandle(HWND hwnd);

protected:
    virtual ~WindowObject() = default;

    // Every message of the window; what it does not handle goes to the default procedure.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // The window is tied to the object (before its first handled message) and untied.
    virtual void WindowAttached(HWND) {}
    virtual void WindowDetached() {}

    // The last argument of CreateWindowEx for a window of a registered class.
    void* CreationParam() { return this; }
    // Ties a window of a system class to this object.
    void AttachWindow(HWND hwnd);
    // Routes the messages of an attached window of a system class through the entry; false
    // when the system refused.
    static bool SubclassWindow(HWND hwnd);
    // Unties the window from its object, which no message reaches any more.
    static void DetachWindow(HWND hwnd);

private:
    static LRESULT CALLBACK ClassEntry(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SubclassEntry(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);
    static LRESULT Enter(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool subclassed);
    friend bool RegisterWindowClass(const WindowClassSpec& spec);
};

} // namespace ui
