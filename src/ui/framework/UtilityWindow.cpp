#include "ui/framework/UtilityWindow.h"

#include <stdexcept>

#include "ui/framework/WindowClass.h"

namespace ui {

namespace {
const char* const kClass = "TDlUtilityWindow";
}

UtilityWindow::UtilityWindow(Handler handler, bool messageOnly) : handler_(std::move(handler))
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterWindowClass({kClass, 0, nullptr, false, false});
    handle_ = CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 0, 0, messageOnly ? HWND_MESSAGE : nullptr, nullptr,
                              instance, CreationParam());
    if (!handle_)
        throw std::runtime_error("Cannot create a utility window");
}

UtilityWindow::~UtilityWindow()
{
    if (handle_) {
        DetachWindow(handle_);
        DestroyWindow(handle_);
    }
}

LRESULT UtilityWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (handler_ && handler_(msg, wParam, lParam, result))
        return result;
    return DefWindowProcA(handle_, msg, wParam, lParam);
}

} // namespace ui
