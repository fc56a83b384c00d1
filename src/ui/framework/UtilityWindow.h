// A hidden window that hands its messages to a function: the non-visual components (timer,
// tray icon) receive their timer ticks and notifications through one.
#pragma once
#include <windows.h>

#include <functional>

#include "ui/framework/WindowClass.h"

namespace ui {

class UtilityWindow : public WindowObject {
public:
    using Handler = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    // messageOnly windows are cheapest but hear no broadcasts; the tray icon needs those.
    explicit UtilityWindow(Handler handler, bool messageOnly = true);
    ~UtilityWindow() override;

    HWND Handle() const { return handle_; }

private:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void WindowAttached(HWND hwnd) override { handle_ = hwnd; }
    Handler handler_;
    HWND handle_ = nullptr;
};

} // namespace ui
