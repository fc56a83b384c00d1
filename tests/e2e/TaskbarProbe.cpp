// Records, from inside the program, what it shows on its taskbar button. The button's progress
// goes through a COM object of the program's own thread, which another process cannot watch, so
// an end-to-end test hooks this library into the program's window thread (SetWindowsHookEx with
// WH_CALLWNDPROC) and sends the main window the message "Dinglets.TaskbarProbe": from then on the
// program's thread makes this recorder whenever it asks for the shell's taskbar list, and every
// call the program makes on it is appended, one a line, to the file named by DL_TASKBAR_RECORD in
// the program's environment.
#include <windows.h>
#include <shobjidl.h>

#include <cstdio>

// A COM interface has no destructor in its table: the objects below end themselves in Release.
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"

namespace {

const CLSID kTaskbarList = {0x56FDF344, 0xFD6D, 0x11D0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
const IID kTaskbarList3 = {0xEA1AFB91, 0x9E28, 0x4B86, {0x90, 0xE9, 0x9E, 0x9F, 0x8A, 0x5E, 0xEF, 0xAF}};
const IID kTaskbarList2 = {0x602D4995, 0xB13A, 0x429B, {0xA6, 0x6E, 0x19, 0x35, 0xE4, 0x4F, 0x43, 0x17}};
const IID kTaskbarList1 = {0x56FDF342, 0xFD6D, 0x11D0, {0x95, 0x8A, 0x00, 0x60, 0x97, 0xC9, 0xA0, 0x90}};
const IID kUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

void Record(const char* line)
{
    char path[MAX_PATH] = {};
    if (!GetEnvironmentVariableA("DL_TASKBAR_RECORD", path, sizeof path))
        return;
    if (FILE* f = std::fopen(path, "ab")) {
        std::fprintf(f, "%s\n", line);
        std::fclose(f);
    }
}

const char* StateName(TBPFLAG state)
{
    switch (state) {
    case TBPF_NOPROGRESS: return "none";
    case TBPF_INDETERMINATE: return "indeterminate";
    case TBPF_NORMAL: return "normal";
    case TBPF_ERROR: return "error";
    case TBPF_PAUSED: return "paused";
    }
    return "?";
}

class Recorder final : public ITaskbarList3 {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, kUnknown) || IsEqualIID(iid, kTaskbarList1) || IsEqualIID(iid, kTaskbarList2) ||
            IsEqualIID(iid, kTaskbarList3)) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --refs_;
        if (left == 0) {
            Record("Release");
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE HrInit() override
    {
        Record("HrInit");
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetProgressValue(HWND, ULONGLONG done, ULONGLONG total) override
    {
        char line[64];
        std::snprintf(line, sizeof line, "SetProgressValue %llu %llu", done, total);
        Record(line);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetProgressState(HWND, TBPFLAG state) override
    {
        char line[64];
        std::snprintf(line, sizeof line, "SetProgressState %s", StateName(state));
        Record(line);
        return S_OK;
    }
    // Nothing else of the button is the program's business; a call would be recorded by name.
    HRESULT STDMETHODCALLTYPE AddTab(HWND) override { return Other("AddTab"); }
    HRESULT STDMETHODCALLTYPE DeleteTab(HWND) override { return Other("DeleteTab"); }
    HRESULT STDMETHODCALLTYPE ActivateTab(HWND) override { return Other("ActivateTab"); }
    HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND) override { return Other("SetActiveAlt"); }
    HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND, BOOL) override { return Other("MarkFullscreenWindow"); }
    HRESULT STDMETHODCALLTYPE RegisterTab(HWND, HWND) override { return Other("RegisterTab"); }
    HRESULT STDMETHODCALLTYPE UnregisterTab(HWND) override { return Other("UnregisterTab"); }
    HRESULT STDMETHODCALLTYPE SetTabOrder(HWND, HWND) override { return Other("SetTabOrder"); }
    HRESULT STDMETHODCALLTYPE SetTabActive(HWND, HWND, DWORD) override { return Other("SetTabActive"); }
    HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND, UINT, LPTHUMBBUTTON) override
    {
        return Other("ThumbBarAddButtons");
    }
    HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND, UINT, LPTHUMBBUTTON) override
    {
        return Other("ThumbBarUpdateButtons");
    }
    HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND, HIMAGELIST) override { return Other("ThumbBarSetImageList"); }
    HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND, HICON, LPCWSTR) override { return Other("SetOverlayIcon"); }
    HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND, LPCWSTR) override { return Other("SetThumbnailTooltip"); }
    HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND, RECT*) override { return Other("SetThumbnailClip"); }

private:
    HRESULT Other(const char* name)
    {
        Record(name);
        return S_OK;
    }
    ULONG refs_ = 1;
};

class Factory final : public IClassFactory {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (IsEqualIID(iid, kUnknown) || IsEqualIID(iid, kClassFactory)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Lives as long as the process: the registration keeps it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override
    {
        *out = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* recorder = new Recorder;
        const HRESULT hr = recorder->QueryInterface(iid, out);
        recorder->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

Factory factory;

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK TaskbarProbeHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (sent->message == RegisterWindowMessageA("Dinglets.TaskbarProbe")) {
            // The program's thread: a class registered here is found before the system's by
            // every request of this process.
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            DWORD cookie = 0;
            const HRESULT hr = CoRegisterClassObject(kTaskbarList, &factory, CLSCTX_INPROC_SERVER,
                                                     REGCLS_MULTIPLEUSE, &cookie);
            Record(SUCCEEDED(hr) ? "probe" : "probe refused");
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
