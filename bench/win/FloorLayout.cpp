// A second floor for the start-up figure: the windows Dinglets shows at start, made and painted
// by the system's own classes with nothing of the program's behind them. The main window's
// frame and a caption icon, the tabs, the Basic sheet with its labels, three edits, the up-down,
// the browse button and the two boxes, then Start, Cancel, the strip's frame and its three
// texts, in the main window's places and font, with the focus in Minutes. What Dinglets takes
// beyond this is its own work; what this takes beyond bench_floor_controls is the layout's.
#include <windows.h>
#include <commctrl.h>

namespace {

HFONT font = nullptr;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

HWND Child(HWND parent, const char* cls, const char* text, DWORD style, int x, int y, int w, int ht, DWORD ex = 0)
{
    HWND h = CreateWindowExA(ex, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, ht, parent, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return h;
}

// A label sized to its text, as the program's labels are.
HWND Label(HWND parent, const char* text, int x, int y)
{
    HWND h = Child(parent, "STATIC", text, SS_LEFT | SS_NOPREFIX, x, y, 0, 0);
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    SetWindowPos(h, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return h;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_UPDOWN_CLASS |
                                             ICC_STANDARD_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, MAKEINTRESOURCEA(32512));   // IDI_APPLICATION
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "DingletsFloorLayout";
    if (!RegisterClassA(&wc))
        return 1;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hIcon = nullptr;
    wc.lpszClassName = "DingletsFloorSheet";
    RegisterClassA(&wc);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT r{0, 0, 443, 258};
    AdjustWindowRectEx(&r, style, FALSE, WS_EX_CONTROLPARENT);
    HWND frame = CreateWindowExA(WS_EX_CONTROLPARENT, "DingletsFloorLayout", "Dinglet", style, CW_USEDEFAULT,
                                 CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    if (!frame)
        return 1;
    font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");

    HWND tabs = Child(frame, WC_TABCONTROLA, "", WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 433, 169);
    const char* captions[] = {"Basic", "Advanced", "Options"};
    for (int i = 0; i < 3; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(captions[i]);
        SendMessageA(tabs, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    RECT page{0, 0, 433, 169};
    SendMessageA(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    HWND sheet = Child(frame, "DingletsFloorSheet", "", WS_CLIPSIBLINGS, page.left, page.top, page.right - page.left,
                       page.bottom - page.top, WS_EX_CONTROLPARENT);
    SetWindowPos(sheet, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    Label(sheet, "Minutes:", 24, 24);
    Label(sheet, "Sound:", 160, 24);
    Label(sheet, "Text:", 40, 56);
    HWND minutes = Child(sheet, "EDIT", "0", WS_TABSTOP | ES_AUTOHSCROLL, 72, 16, 49, 21, WS_EX_CLIENTEDGE);
    HWND updown = Child(sheet, UPDOWN_CLASSA, "", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                        121, 16, 15, 21);
    SendMessageA(updown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(minutes), 0);
    SendMessageA(updown, UDM_SETRANGE32, 0, 10000);
    Child(sheet, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, 200, 16, 164, 21, WS_EX_CLIENTEDGE);
    Child(sheet, "BUTTON", "...", WS_TABSTOP | BS_PUSHBUTTON, 364, 16, 21, 21);
    Child(sheet, "EDIT", "", WS_TABSTOP | ES_AUTOHSCROLL, 72, 48, 313, 21, WS_EX_CLIENTEDGE);
    Child(sheet, "BUTTON", "Re-accuring", WS_TABSTOP | BS_AUTOCHECKBOX, 72, 80, 97, 17);
    Child(sheet, "BUTTON", "Active", WS_TABSTOP | BS_AUTOCHECKBOX, 320, 80, 65, 17);

    Child(frame, "BUTTON", "&Start", WS_TABSTOP | BS_PUSHBUTTON, 48, 176, 75, 25);
    Child(frame, "BUTTON", "&Cancel", WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 302, 176, 75, 25);
    Child(frame, "STATIC", "", SS_ETCHEDFRAME, 0, 211, 434, 18);
    Label(frame, "Copyright \xA9 2026", 66, 213);
    Label(frame, "Quorvane", 183, 213);
    Label(frame, "Made for busy people.", 290, 213);

    SetFocus(minutes);
    ShowWindow(frame, show);
    UpdateWindow(frame);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(frame, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
