#include "ui/UtilityWindow.h"

#include <stdexcept>

#include "ui/Form.h"
#include "ui/WindowClass.h"

namespace ui {

namespace {
const char* const kClass = "TDlUtilityWindow";
}

UtilityWindow::UtilityWindow(Handler handler, bool messageOnly) : handler_(std::move(handler))
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterWindowClass({kClass, WndProc, 0, nullptr, false, false});
    handle_ = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 0, 0, messageOnly ? HWND_MESSAGE : nullptr, nullptr,
                              instance, this);
    if (!handle_)
        throw std::runtime_error("Cannot create a utility window");
}

UtilityWindow::~UtilityWindow()
{
    if (handle_) {
        SetWindowLongPtrA(handle_, GWLP_USERDATA, 0);
        DestroyWindow(handle_);
    }
}

LRESULT CALLBACK UtilityWindow::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<UtilityWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<UtilityWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && self->handler_) {
        LRESULT result = 0;
        bool handled = false;
        LRESULT guarded = Guarded([&]() -> LRESULT {
            handled = self->handler_(msg, wParam, lParam, result);
            return result;
        });
        if (handled)
            return guarded;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

} // namespace ui
