// A hidden window that hands its messages to a function: the non-visual components (timer,
// tray icon) receive their timer ticks and notifications through one.
#pragma once
#include <windows.h>

#include <functional>

namespace ui {

class UtilityWindow {
public:
    using Handler = std::function<bool(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)>;

    // messageOnly windows are cheapest but hear no broadcasts; the tray icon needs those.
    explicit UtilityWindow(Handler handler, bool messageOnly = true);
    ~UtilityWindow();
    UtilityWindow(const UtilityWindow&) = delete;
    UtilityWindow& operator=(const UtilityWindow&) = delete;

    HWND Handle() const { return handle_; }

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    Handler handler_;
    HWND handle_ = nullptr;
};

} // namespace ui
