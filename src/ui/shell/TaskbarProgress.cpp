#include "ui/shell/TaskbarProgress.h"

#include <objbase.h>

#include "ui/system/SystemLibrary.h"

namespace ui {

namespace {
// Spelled out rather than taken from a library, so nothing beyond ole32 is needed at run time.
const CLSID kTaskbarList = {0x56FDF344, 0xFD6D, 0x11D0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
const IID kTaskbarList3 = {0xEA1AFB91, 0x9E28, 0x4B86, {0x90, 0xE9, 0x9E, 0x9F, 0x8A, 0x5E, 0xEF, 0xAF}};
} // namespace

bool TTaskbarProgress::Attach()
{
    list_.Reset();
    // COM is loaded only by a taskbar that offers a button to show progress on.
    static const auto init = SystemFunction<decltype(::CoInitializeEx)>("ole32.dll", "CoInitializeEx");
    static const auto create = SystemFunction<decltype(::CoCreateInstance)>("ole32.dll", "CoCreateInstance");
    if (!init || !create)
        return false;
    if (!comStarted_) {
        const HRESULT started = init(nullptr, COINIT_APARTMENTTHREADED);
        // RPC_E_CHANGED_MODE: COM runs on this thread already, in a mode that is not ours to end.
        comStarted_ = SUCCEEDED(started);
        if (FAILED(started) && started != RPC_E_CHANGED_MODE)
            return false;
    }
    void* list = nullptr;
    if (FAILED(create(kTaskbarList, nullptr, CLSCTX_INPROC_SERVER, kTaskbarList3, &list)) || !list)
        return false;
    list_.Reset(static_cast<ITaskbarList3*>(list));
    if (FAILED(list_.Get()->HrInit())) {
        list_.Reset();
        return false;
    }
    return true;
}

void TTaskbarProgress::Release()
{
    list_.Reset();
    if (comStarted_) {
        static const auto uninit = SystemFunction<decltype(::CoUninitialize)>("ole32.dll", "CoUninitialize");
        if (uninit)
            uninit();
        comStarted_ = false;
    }
}

void TTaskbarProgress::Show(HWND button, State state, ULONGLONG done, ULONGLONG total)
{
    if (!list_ || !button)
        return;
    // Failures are left quiet: the button is a glance, the caption and the tip tell the same.
    switch (state) {
    case State::None: list_.Get()->SetProgressState(button, TBPF_NOPROGRESS); return;
    case State::Normal: list_.Get()->SetProgressState(button, TBPF_NORMAL); break;
    case State::Paused: list_.Get()->SetProgressState(button, TBPF_PAUSED); break;
    }
    list_.Get()->SetProgressValue(button, done, total);
}

} // namespace ui
