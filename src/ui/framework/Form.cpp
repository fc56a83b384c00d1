#include "ui/framework/Form.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "resources/resource.h"
#include "ui/framework/Application.h"
#include "ui/framework/Control.h"
#include "ui/system/Dpi.h"
#include "ui/framework/PopupMenu.h"
#include "ui/system/Text.h"
#include "ui/framework/WindowClass.h"

namespace ui {

namespace {
// WM_GETDPISCALEDSIZE, which the headers declare for newer targets only.
constexpr UINT kGetDpiScaledSize = 0x02E4;

// The tables are written in UTF-8; a form on an older Windows shows them in its own code page.
std::string RowCaption(const ControlRow& row) { return row.Caption ? OwnText(row.Caption) : std::string(); }
} // namespace

// Until its window is made, a form answers with the DPI the window will most likely get.
Form::Form(const char* className, TComponent* owner) : TComponent(owner), className_(className), dpi_(SystemDpi()) {}

Form::~Form()
{
    if (handle_) {
        // The derived parts are gone: the window must not reach this object any more.
        HWND h = handle_;
        DetachWindow(h);
        DestroyWindow(h);
    }
}

void Form::ReportException(const std::exception& e)
{
    if (Application)
        Application->ShowException(e);
    else
        MessageBoxA(nullptr, TApplication::ExceptionText(e.what()).c_str(), "Error", MB_OK | MB_ICONERROR);
}

void Form::Register()
{
    auto background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    if (!RegisterWindowClass({className_.c_str(), CS_DBLCLKS, background, true, true}))
        throw std::runtime_error("Cannot register the window class " + className_);
}

void Form::CreateForm(const FormFrame& frame, std::initializer_list<ControlRow> controls)
{
    frame_ = frame;
    const std::vector<ControlRow> rows(controls);
    if (frame.CreateWhenNeeded) {
        windowPending_ = true;
        for (const ControlRow& row : rows) {
            pending_.push_back({row, 0, nullptr});
            row.Control->pendingForm_ = this;
        }
        return;
    }
    MakeWindow();
    CreateRows(rows);
}

HWND Form::Handle() const
{
    // Making the window changes what the form holds, not what it is: asked for, it exists.
    if (!handle_ && windowPending_)
        const_cast<Form*>(this)->CreatePendingWindow();
    return handle_;
}

void Form::CreatePendingWindow()
{
    if (!windowPending_)
        return;
    windowPending_ = false;
    std::vector<ControlRow> rows;
    for (const PendingRow& p : pending_) {
        rows.push_back(p.Row);
        p.Row.Control->pendingForm_ = nullptr;
    }
    pending_.clear();
    MakeWindow();
    CreateRows(rows);
}

void Form::CreatePending(const TControl& control)
{
    CreatePendingWindow();
    TControl* group = nullptr;
    for (const PendingRow& p : pending_)
        if (p.Row.Control == &control)
            group = p.Group;
    if (!group)
        return;
    // The container's own row comes first in its group, then its controls in tab order.
    std::vector<PendingRow> made;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->Group == group) {
            it->Row.Control->pendingForm_ = nullptr;
            made.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const PendingRow& p : made)
        CreateRow(p.Row, p.Id);
    if (auto* container = dynamic_cast<TWinContainer*>(group); container && container->OnCreated)
        container->OnCreated();
}

void Form::MakeWindow()
{
    const FormFrame& frame = frame_;
    Register();
    // Laid out for the system's DPI first; a window that the system places on a monitor with
    // another scaling is laid out again for that one before anything is drawn.
    dpi_ = SystemDpi();
    const DWORD style = frame.Style | WS_CLIPCHILDREN;
    const DWORD exStyle = frame.ExStyle | WS_EX_CONTROLPARENT;
    auto place = [&](SIZE size, int& x, int& y) {
        x = CW_USEDEFAULT;
        y = CW_USEDEFAULT;
        if (frame.CenterOnDesktop) {
            RECT work{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            x = work.left + (work.right - work.left - size.cx) / 2;
            y = work.top + (work.bottom - work.top - size.cy) / 2;
        }
    };
    SIZE size = FrameSize(dpi_);
    int x = 0, y = 0;
    place(size, x, y);
    fixedSize_ = size;
    HWND owner = Application ? Application->Handle() : nullptr;
    handle_ = CreateWindowExA(exStyle, className_.c_str(), "", style, x, y, size.cx, size.cy, owner, nullptr,
                              GetModuleHandleA(nullptr), CreationParam());
    if (!handle_)
        throw std::runtime_error("Cannot create the window " + className_);
    if (const int dpi = WindowDpi(handle_); dpi != dpi_) {
        dpi_ = dpi;
        size = FrameSize(dpi_);
        fixedSize_ = size;
        UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
        if (frame.CenterOnDesktop)
            place(size, x, y);
        else
            flags |= SWP_NOMOVE;
        SetWindowPos(handle_, nullptr, x, y, size.cx, size.cy, flags);
    }
    FontSpec font;
    font.Face = frame.FontFace;
    font.Height = frame.FontHeight;
    font_ = MakeFont(font);
    LoadCaptionIcons();
    SetWindowTextA(handle_, caption_.c_str());
}

SIZE Form::FrameSize(int dpi) const
{
    const DWORD style = frame_.Style | WS_CLIPCHILDREN;
    const DWORD exStyle = frame_.ExStyle | WS_EX_CONTROLPARENT;
    RECT r{0, 0, MulDiv(frame_.Width, dpi, kDefaultDpi), MulDiv(frame_.Height, dpi, kDefaultDpi)};
    if (frame_.OuterSize) {
        // An outer size holds the frame the system draws at 96 DPI: what the table lays out is
        // the client area inside it, and that is what scales; the frame is the new DPI's own.
        RECT frame96{0, 0, 0, 0};
        AdjustWindowRectForDpi(frame96, style, exStyle, kDefaultDpi);
        r = RECT{0, 0, MulDiv(frame_.Width - (frame96.right - frame96.left), dpi, kDefaultDpi),
                 MulDiv(frame_.Height - (frame96.bottom - frame96.top), dpi, kDefaultDpi)};
    }
    AdjustWindowRectForDpi(r, style, exStyle, dpi);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

void Form::LoadCaptionIcons()
{
    // Only a window with a system menu shows an icon in its caption.
    if (!(frame_.Style & WS_SYSMENU))
        return;
    auto load = [this](int metric) {
        const int size = SystemMetricForDpi(metric, dpi_);
        return UniqueIcon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAINICON),
                                                        IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
    };
    UniqueIcon big = load(SM_CXICON);
    UniqueIcon small = load(SM_CXSMICON);
    // Without the program's picture the class's icon stays.
    if (!big || !small)
        return;
    SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.Get()));
    SendMessageA(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.Get()));
    // The window has let go of the previous ones.
    bigIcon_ = std::move(big);
    smallIcon_ = std::move(small);
}

void Form::ChangeDpi(int dpi, const RECT& window)
{
    if (dpi <= 0 || !handle_)
        return;
    dpi_ = dpi;
    FontSpec spec;
    spec.Face = frame_.FontFace;
    spec.Height = frame_.FontHeight;
    // The controls hold the old font until each is given the new one.
    UniqueGdi oldFont = std::exchange(font_, MakeFont(spec));
    // The system's rectangle keeps the window where the user put it, at the size it asks for.
    fixedSize_ = SIZE{window.right - window.left, window.bottom - window.top};
    SetWindowPos(handle_, nullptr, window.left, window.top, fixedSize_.cx, fixedSize_.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Every control made so far moves to its table place at the new DPI; those made later (a
    // sheet opened for the first time) are made at it.
    for (const ControlRow& row : placed_)
        row.Control->DpiChanged(ScaledRect(row));
    LoadCaptionIcons();
    if (OnDpiChanged)
        OnDpiChanged();
    RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void Form::CreateRows(const std::vector<ControlRow>& rows)
{
    std::vector<TControl*> later;   // containers made when first needed
    std::vector<TWinContainer*> made;
    for (const ControlRow& row : rows) {
        // Ids follow the table's order whenever the windows are made.
        const int id = nextId_++;
        auto* container = dynamic_cast<TWinContainer*>(row.Control);
        TControl* group = container && container->CreateWhenNeeded ? container : nullptr;
        if (!group && row.Parent && std::find(later.begin(), later.end(), row.Parent) != later.end())
            group = row.Parent;
        if (group) {
            pending_.push_back({row, id, group});
            row.Control->pendingForm_ = this;
            if (group == container) {
                later.push_back(container);
                container->Reserve(*this, row.Parent ? row.Parent->Handle() : handle_, RowCaption(row), id);
            }
            continue;
        }
        CreateRow(row, id);
        if (container)
            made.push_back(container);
    }
    for (TWinContainer* container : made)
        if (container->OnCreated)
            container->OnCreated();
}

RECT Form::ScaledRect(const ControlRow& row) const
{
    return RECT{Scale(row.Left), Scale(row.Top), Scale(row.Left + row.Width), Scale(row.Top + row.Height)};
}

void Form::CreateRow(const ControlRow& row, int id)
{
    HWND parent = row.Parent ? row.Parent->Handle() : handle_;
    row.Control->Create(*this, parent, ScaledRect(row), RowCaption(row), id);
    row.Control->FitCaption();
    placed_.push_back(row);
}

UniqueGdi Form::MakeFont(const FontSpec& spec) const
{
    return UniqueGdi(CreateFontA(Scale(spec.Height), 0, 0, 0, spec.Bold ? FW_BOLD : FW_NORMAL, FALSE,
                                 spec.Underline ? TRUE : FALSE, FALSE, spec.CharSet,
                                 spec.TrueTypeOnly ? OUT_TT_ONLY_PRECIS : OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                 DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, spec.Face.c_str()));
}

void Form::DoCreate()
{
    if (created_)
        return;
    created_ = true;
    if (OnCreate)
        OnCreate();
}

std::string Form::Caption() const { return caption_; }

void Form::SetCaption(const std::string& caption)
{
    caption_ = caption;
    if (handle_)
        SetWindowTextA(handle_, caption.c_str());
}

void Form::Show()
{
    if (!Handle())
        return;
    if (Application && Application->MainForm() == this)
        Application->ShowApplicationWindow();
    bool startAtActiveControl = !shownOnce_ || (FocusActiveControlOnShow && !IsWindowVisible(handle_));
    HWND first = ActiveControl && ActiveControl->Handle() && IsWindowEnabled(ActiveControl->Handle())
                     ? ActiveControl->Handle()
                     : nullptr;
    // The activation that the show brings gives the focus back to lastFocus_: point it here first.
    if (startAtActiveControl && first)
        lastFocus_ = first;
    ShowWindow(handle_, SW_SHOW);
    shownOnce_ = true;
    if (startAtActiveControl && first)
        ::SetFocus(first);
}

void Form::Hide()
{
    if (handle_)
        ShowWindow(handle_, SW_HIDE);
}

bool Form::Visible() const { return handle_ && IsWindowVisible(handle_); }

void Form::BringToFront()
{
    if (handle_)
        SetForegroundWindow(handle_);
}

void Form::SelectNext(bool forward)
{
    if (!handle_ || !IsWindowVisible(handle_))
        return;
    HWND focus = GetFocus();
    HWND next = GetNextDlgTabItem(handle_, focus && IsChild(handle_, focus) ? focus : nullptr, forward ? FALSE : TRUE);
    if (!next)
        return;
    // Edits arrive with their text selected, as in a dialog box.
    if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(next, EM_SETSEL, 0, -1);
    ::SetFocus(next);
}

bool Form::CloseQuery()
{
    bool canClose = true;
    if (OnCloseQuery)
        OnCloseQuery(canClose);
    return canClose;
}

void Form::Close()
{
    if (modal_) {
        ModalResult = mrCancel;
        return;
    }
    if (!CloseQuery())
        return;
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(action);
    PerformCloseAction(action);
}

void Form::PerformCloseAction(TCloseAction action)
{
    if (action == TCloseAction::caNone)
        return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case TCloseAction::caMinimize:
        ShowWindow(handle_, SW_MINIMIZE);
        break;
    case TCloseAction::caFree:
        Hide();
        if (Application)
            Application->Release(this);
        break;
    default:
        Hide();
        break;
    }
}

void Form::DoDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (OnDestroy)
        OnDestroy();
}

void Form::SessionEnding()
{
    // The process may be ended as soon as WM_ENDSESSION returns, so the whole close (close event,
    // the destroy event that keeps what must be kept, end of the application) happens here.
    TCloseAction action = TCloseAction::caHide;
    if (OnClose)
        OnClose(action);
    DoDestroy();
    if (Application)
        Application->Terminate();
}

int Form::ShowModal()
{
    if (!handle_ || modal_ || !Application)
        return mrNone;
    HWND previous = GetActiveWindow();
    std::vector<HWND> disabled = Application->DisableTaskWindows(handle_);
    modal_ = true;
    ModalResult = mrNone;
    Show();
    SetForegroundWindow(handle_);
    for (;;) {
        if (ModalResult != mrNone) {
            bool canClose = CloseQuery();
            TCloseAction action = TCloseAction::caHide;
            if (canClose && OnClose)
                OnClose(action);
            if (canClose && action != TCloseAction::caNone)
                break;
            ModalResult = mrNone;
        }
        if (Application->Terminated() || !Application->HandleMessage())
            break;
    }
    TApplication::EnableTaskWindows(disabled);
    // The window that was active takes the activation back before this one goes: hidden first,
    // the system (and Wine's X11 focus, late) hands the foreground to whatever is behind.
    if (previous && IsWindow(previous))
        SetActiveWindow(previous);
    Hide();
    modal_ = false;
    return ModalResult;
}

Form* Form::FromHandle(HWND hwnd)
{
    HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    return dynamic_cast<Form*>(WindowObject::FromHandle(root));
}

LRESULT Form::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) { return Dispatch(msg, wParam, lParam); }

LRESULT Form::DefaultHandler(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(handle_, msg, wParam, lParam);
}

LRESULT Form::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ReflectToControl(msg, wParam, lParam, result))
        return result;
    switch (msg) {
    case WM_COMMAND:
        // Esc from the dialog-key handling arrives as IDCANCEL without a control.
        if (LOWORD(wParam) == IDCANCEL && lParam == 0) {
            if (CancelControl && CancelControl->Enabled() && CancelControl->Visible())
                CancelControl->Click();
            return 0;
        }
        break;
    case DM_GETDEFID:
        if (DefaultControl && DefaultControl->Enabled() && DefaultControl->Visible())
            return MAKELRESULT(DefaultControl->Id(), DC_HASDEFID);
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_DPICHANGED:
        ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case kGetDpiScaledSize:
        // Asked before a move to a monitor with another scaling: the size the table gives there.
        *reinterpret_cast<SIZE*>(lParam) = FrameSize(static_cast<int>(wParam));
        return TRUE;
    case WM_QUERYENDSESSION:
        return CloseQuery() ? TRUE : FALSE;
    case WM_ENDSESSION:
        if (wParam && Application && Application->MainForm() == this)
            SessionEnding();
        return 0;
    case WM_GETMINMAXINFO:
        if (!frame_.Resizable && fixedSize_.cx > 0) {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize = POINT{fixedSize_.cx, fixedSize_.cy};
            info->ptMaxTrackSize = POINT{fixedSize_.cx, fixedSize_.cy};
            info->ptMaxSize = POINT{fixedSize_.cx, fixedSize_.cy};
            return 0;
        }
        break;
    case WM_WINDOWPOSCHANGING:
        if (!frame_.Resizable && fixedSize_.cx > 0) {
            auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
            if (!(pos->flags & SWP_NOSIZE)) {
                pos->cx = fixedSize_.cx;
                pos->cy = fixedSize_.cy;
            }
        }
        break;
    case WM_SYSCOMMAND:
        // Without a maximise box there is nothing to maximise to, whoever sends the command.
        if ((wParam & 0xFFF0) == SC_MAXIMIZE && !(GetWindowLongA(handle_, GWL_STYLE) & WS_MAXIMIZEBOX))
            return 0;
        break;
    case WM_SHOWWINDOW:
        if (lParam == 0) {
            if (wParam) {
                if (OnShow)
                    OnShow();
                for (const auto& listener : showListeners_)
                    listener();
            } else if (!wParam && OnHide)
                OnHide();
        }
        break;
    case WM_ACTIVATE:
        // Give the focus back to the control that had it when the form was left.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(handle_, focus))
                lastFocus_ = focus;
        } else if (lastFocus_ && IsWindow(lastFocus_) && IsChild(handle_, lastFocus_) &&
                   IsWindowVisible(lastFocus_) && IsWindowEnabled(lastFocus_)) {
            ::SetFocus(lastFocus_);
            return 0;
        }
        break;
    case WM_CONTEXTMENU:
        // Edits keep their own menus; a right click anywhere else on the form arrives here.
        if (PopupMenu) {
            POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (lParam == -1) { // from the keyboard: under the window's top-left corner
                pt = POINT{0, 0};
                ClientToScreen(handle_, &pt);
            }
            PopupMenu->Popup(pt.x, pt.y, handle_);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefaultHandler(msg, wParam, lParam);
}

} // namespace ui
