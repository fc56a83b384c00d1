// The taskbar button's progress through the shell's ITaskbarList3. The interface exists only
// on systems whose taskbar shows progress, and only once the shell has made the button; without
// it nothing is shown and nothing fails.
#pragma once
#include <windows.h>
#include <shobjidl.h>

#include "ui/system/Handles.h"

namespace ui {

struct TaskbarListTraits {
    using Type = ITaskbarList3*;
    static Type Invalid() { return nullptr; }
    static void Close(Type list) { list->Release(); }
};

class TTaskbarProgress {
public:
    enum class State { None, Normal, Paused };

    TTaskbarProgress() = default;
    ~TTaskbarProgress() { Release(); }
    TTaskbarProgress(const TTaskbarProgress&) = delete;
    TTaskbarProgress& operator=(const TTaskbarProgress&) = delete;

    // The shell made the button: a fresh interface, as one taken before a restart of the
    // taskbar no longer reaches it. False when the system has none.
    bool Attach();
    // Gives the interface back (with the window that showed it).
    void Release();
    bool Attached() const { return static_cast<bool>(list_); }
    // Shows done of total on the button of `button`; None takes the progress away.
    void Show(HWND button, State state, ULONGLONG done, ULONGLONG total);

private:
    UniqueHandle<TaskbarListTraits> list_;
    // Whether Attach started COM on this thread, which Release then ends again.
    bool comStarted_ = false;
};

} // namespace ui
