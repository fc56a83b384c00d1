#include "ui/framework/Application.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>

#include "ui/system/FlagScope.h"
#include "ui/framework/Form.h"
#include "ui/framework/WindowClass.h"

namespace ui {

TApplication* Application = nullptr;

namespace {
const char* const kAppClass = "TApplication";
const UINT kReleaseMessage = WM_APP + 0x100;
const UINT kRestoreMessage = WM_APP + 0x101;
} // namespace

TApplication::TApplication()
{
    if (!Application)
        Application = this;
}

TApplication::~TApplication()
{
    DestroyForms();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    if (handle_)
        return;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                             ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);

    // Before the window exists: the shell may tell it of its button as soon as it shows.
    taskbarButtonCreated_ = RegisterWindowMessageA("TaskbarButtonCreated");
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterWindowClass({kAppClass, 0, nullptr, true, true}))
        throw std::runtime_error("Cannot register the application window class");
    // A zero-sized captioned popup in the middle of the screen: it owns the forms, so it is the
    // one window with a taskbar button, and that button shows the application title.
    handle_ = CreateWindowExA(0, kAppClass, title_.c_str(),
                              WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                              GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                              nullptr, nullptr, instance, CreationParam());
    if (!handle_)
        throw std::runtime_error("Cannot create the application window");
}

std::string TApplication::Title() const { return title_; }

void TApplication::SetTitle(const std::string& title)
{
    title_ = title;
    if (handle_)
        SetWindowTextA(handle_, title.c_str());
}

void TApplication::AdoptForm(std::unique_ptr<Form> form)
{
    Form* raw = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_)
        mainForm_ = raw;
    raw->DoCreate();
}

void TApplication::Run(bool showMainForm)
{
    if (mainForm_)
        mainForm_->StartUp(showMainForm);
    while (!terminated_) {
        if (!HandleMessage())
            break;
    }
    terminated_ = true;
    // The quit that ended the loop must not stay queued: a box shown while the forms go (a
    // failed save) would take it and close before the user could read it.
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    DestroyForms();
}

bool TApplication::HandleMessage()
{
    MSG msg;
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) {
        if (got == 0)
            PostQuitMessage(static_cast<int>(msg.wParam));
        terminated_ = true;
        return false;
    }
    ProcessMessage(msg);
    return true;
}

void TApplication::ProcessMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            terminated_ = true;
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ProcessMessage(msg);
    }
}

void TApplication::ProcessMessage(MSG& msg)
{
    // The hook and the key preview run the program's handlers before any window procedure
    // does, so they pass the same error boundary: an error there is reported and the loop goes
    // on, instead of leaving the loop and ending the program in the middle of its work.
    bool handled = false;
    const bool reached = Guarded([&] {
        if (OnMessage)
            OnMessage(msg, handled);
        if (!handled && msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
            HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
            Form* form = root ? Form::FromHandle(root) : nullptr;
            // Tab, Enter and Esc work on every form as they do in a dialog box.
            handled = form && (PreviewKey(*form, msg) || IsDialogMessageA(root, &msg));
        }
        return LRESULT{1};
    }) != 0;
    // A message whose handler failed has been answered by the error box: it goes no further.
    if (handled || !reached)
        return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

bool TApplication::PreviewKey(Form& form, const MSG& msg)
{
    if (!form.KeyPreview || !form.OnKeyPress)
        return false;
    char key = 0;
    // Enter is seen as it goes down: the dialog-key handling would otherwise take it first.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN)
        key = GetKeyState(VK_CONTROL) < 0 ? '\n' : '\r';
    else if (msg.message == WM_CHAR && msg.wParam != '\r' && msg.wParam != '\n')
        key = static_cast<char>(msg.wParam);
    if (!key)
        return false;
    form.OnKeyPress(key);
    return key == 0;
}

void TApplication::Terminate()
{
    if (!terminated_) {
        terminated_ = true;
        PostQuitMessage(0);
    }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, UINT flags)
{
    HWND active = GetActiveWindow();
    HWND owner = active ? active : handle_;
    // The box disables its owner only; the other windows (the alert window among them) must
    // not take clicks while it waits for its answer either.
    std::vector<HWND> disabled = DisableTaskWindows(nullptr);
    int answer = ::MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
    EnableTaskWindows(disabled);
    if (active && IsWindow(active))
        SetActiveWindow(active);
    return answer;
}

std::string TApplication::ExceptionText(const std::string& message)
{
    std::string text = message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

void TApplication::ShowException(const std::exception& e)
{
    MessageBox(ExceptionText(e.what()), title_, MB_OK | MB_ICONERROR);
}

std::string TApplication::ExeName()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

void TApplication::ShowApplicationWindow()
{
    FlagScope own(showingItself_);
    if (handle_ && !IsWindowVisible(handle_))
        ShowWindow(handle_, SW_SHOWNOACTIVATE);
}

void TApplication::HideApplicationWindow()
{
    if (!handle_)
        return;
    FlagScope own(showingItself_);
    if (!IsIconic(handle_))
        ShowWindow(handle_, SW_SHOWMINNOACTIVE);
    ShowWindow(handle_, SW_HIDE);
}

void TApplication::Minimize()
{
    FlagScope own(showingItself_);
    if (handle_ && !IsIconic(handle_))
        ShowWindow(handle_, SW_MINIMIZE);
}

void TApplication::Restore()
{
    FlagScope own(showingItself_);
    if (handle_ && IsIconic(handle_))
        ShowWindow(handle_, SW_RESTORE);
}

namespace {
struct TaskWindowWalk {
    HWND application;
    HWND except;
    std::vector<HWND> disabled;
};

BOOL CALLBACK DisableTaskWindow(HWND h, LPARAM param)
{
    auto* walk = reinterpret_cast<TaskWindowWalk*>(param);
    bool ours = h == walk->application || Form::FromHandle(h) != nullptr;
    if (ours && h != walk->except && IsWindowEnabled(h)) {
        EnableWindow(h, FALSE);
        walk->disabled.push_back(h);
    }
    return TRUE;
}
} // namespace

std::vector<HWND> TApplication::DisableTaskWindows(HWND except)
{
    // Forms are found by their windows, not by the form list: windows the application does
    // not list (the alert window) belong to it just the same. Other windows of the thread
    // (tooltips, the notification icon's window, the system's own) are left alone.
    TaskWindowWalk walk{handle_, except, {}};
    EnumThreadWindows(GetCurrentThreadId(), DisableTaskWindow, reinterpret_cast<LPARAM>(&walk));
    return walk.disabled;
}

void TApplication::EnableTaskWindows(const std::vector<HWND>& windows)
{
    for (HWND h : windows)
        if (IsWindow(h))
            EnableWindow(h, TRUE);
}

void TApplication::Release(Form* form)
{
    released_.push_back(form);
    if (handle_)
        PostMessageA(handle_, kReleaseMessage, 0, 0);
}

void TApplication::DestroyReleased()
{
    for (Form* f : released_) {
        auto it = std::find_if(forms_.begin(), forms_.end(), [f](const auto& p) { return p.get() == f; });
        if (it != forms_.end()) {
            f->DoDestroy();
            if (mainForm_ == f)
                mainForm_ = nullptr;
            forms_.erase(it);
        }
    }
    released_.clear();
}

void TApplication::DestroyForms()
{
    released_.clear();
    // Every form hears that it goes before any is freed, then they go newest first.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        (*it)->DoDestroy();
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
    if (handle_) {
        HWND h = handle_;
        handle_ = nullptr;
        DestroyWindow(h);
    }
}

LRESULT TApplication::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CLOSE:
        // The taskbar button's Close closes the main form, which ends the application.
        if (mainForm_)
            mainForm_->Close();
        return 0;
    case WM_ACTIVATE:
    case WM_SETFOCUS:
        // The application window is never the one to work in: pass activation on.
        if ((msg == WM_SETFOCUS || LOWORD(wParam) != WA_INACTIVE) && mainForm_) {
            HWND main = mainForm_->Handle();
            if (main && IsWindowVisible(main) && IsWindowEnabled(main)) {
                HWND target = GetLastActivePopup(main);
                SetActiveWindow(target ? target : main);
                return 0;
            }
        }
        break;
    case WM_SIZE:
        // Restored by someone else while the main form is away (in the notification area):
        // handled once the restore itself is over. Under a window manager the first show's size
        // can arrive after the show has returned, when a start's switch may already have sent
        // the window away: it came from no minimised state, and it brings nothing back.
        if (wParam == SIZE_RESTORED && minimised_ && !showingItself_)
            PostMessageA(window_, kRestoreMessage, 0, 0);
        if (wParam == SIZE_RESTORED || wParam == SIZE_MINIMIZED || wParam == SIZE_MAXIMIZED)
            minimised_ = wParam == SIZE_MINIMIZED;
        break;
    default:
        if (msg == kReleaseMessage) {
            DestroyReleased();
            return 0;
        }
        if (msg == taskbarButtonCreated_ && msg != 0) {
            if (OnTaskbarButtonCreated)
                OnTaskbarButtonCreated();
            return 0;
        }
        if (msg == kRestoreMessage) {
            Form* main = mainForm_;
            if (main && main->Handle() && !IsWindowVisible(main->Handle()) && OnRestore)
                OnRestore();
            return 0;
        }
        break;
    }
    return DefWindowProcA(window_, msg, wParam, lParam);
}

} // namespace ui
