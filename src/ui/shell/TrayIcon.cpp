#include "ui/shell/TrayIcon.h"

#include <windowsx.h>

#include <utility>

#include "ui/framework/PopupMenu.h"
#include "ui/system/SystemLibrary.h"
#include "ui/system/Text.h"
#include "ui/framework/UtilityWindow.h"

namespace ui {

namespace {
const UINT kCallbackMessage = TTrayIcon::CallbackMessage;
const UINT kIconId = 1;

BOOL SystemNotify(DWORD message, NOTIFYICONDATAA& data)
{
    static const auto notify = SystemFunction<decltype(::Shell_NotifyIconA)>("shell32.dll", "Shell_NotifyIconA");
    return notify ? notify(message, &data) : FALSE;
}

} // namespace

TTrayIcon::TTrayIcon(TComponent* owner) : TComponent(owner), ShellNotifyIcon(SystemNotify)
{
    taskbarCreated_ = RegisterWindowMessageA("TaskbarCreated");
    animation_.SetInterval(150);
    animation_.OnTimer = [this] { NextFrame(); };
    retry_.SetInterval(RetryMs);
    retry_.OnTimer = [this] {
        if (!added_)
            Add();
    };
}

TTrayIcon::~TTrayIcon()
{
    animation_.SetEnabled(false);
    retry_.SetEnabled(false);
    Remove();
}

BOOL TTrayIcon::Notify(DWORD message, NOTIFYICONDATAA& data)
{
    return ShellNotifyIcon ? ShellNotifyIcon(message, data) : FALSE;
}

HWND TTrayIcon::Handle()
{
    // Made the first time it is needed: the window only matters while an icon is up (the shell
    // reports to it), and most starts show the main window rather than the icon.
    if (!window_) {
        // Not message-only: the taskbar's re-creation is announced by broadcast.
        window_ = std::make_unique<UtilityWindow>(
            [this](UINT msg, WPARAM wParam, LPARAM lParam, LRESULT&) { return HandleMessage(msg, wParam, lParam); },
            false);
    }
    return window_->Handle();
}

void TTrayIcon::Fill(NOTIFYICONDATAA& data, UINT flags)
{
    data = NOTIFYICONDATAA{};
    data.cbSize = sizeof data;
    data.hWnd = Handle();
    data.uID = kIconId;
    data.uFlags = flags;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = CurrentIcon();
    shellTip_ = CutToField(hint_, kMaxHint);
    lstrcpynA(data.szTip, shellTip_.c_str(), static_cast<int>(kMaxHint + 1));
}

void TTrayIcon::Add()
{
    NOTIFYICONDATAA data;
    Fill(data, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    added_ = Notify(NIM_ADD, data) != FALSE;
    if (added_) {
        data.uVersion = NOTIFYICON_VERSION_4;
        version4_ = Notify(NIM_SETVERSION, data) != FALSE;
    }
    // An icon the user is meant to have is asked for until the shell takes it: with the window
    // hidden it is the only way back to the program. One put up for a notification is not.
    retry_.SetEnabled(active_ && !added_);
}

void TTrayIcon::Modify()
{
    if (!added_) {
        if (active_)
            Add();
        return;
    }
    NOTIFYICONDATAA data;
    Fill(data, NIF_ICON | NIF_TIP);
    Notify(NIM_MODIFY, data);
}

void TTrayIcon::Remove()
{
    if (!added_)
        return;
    NOTIFYICONDATAA data;
    Fill(data, 0);
    Notify(NIM_DELETE, data);
    added_ = false;
    borrowed_ = false;
}

void TTrayIcon::SetActive(bool active)
{
    if (active == active_) {
        // An icon put up for a notification goes with the next deactivation.
        if (!active)
            Remove();
        return;
    }
    active_ = active;
    if (active) {
        // An icon already up for a notification stays, and is now ours to keep.
        borrowed_ = false;
        if (added_)
            Modify();
        else
            Add();
        animation_.SetEnabled(animated_);
    } else {
        // The pictures change only while the icon is shown.
        animation_.SetEnabled(false);
        retry_.SetEnabled(false);
        Remove();
    }
}

void TTrayIcon::SetHint(const std::string& hint)
{
    hint_ = hint;
    Modify();
}

void TTrayIcon::SetIcon(HICON icon)
{
    icon_ = icon;
    Modify();
}

void TTrayIcon::SetIcons(std::vector<HICON> frames)
{
    frames_ = std::move(frames);
    frame_ = 0;
    Modify();
}

void TTrayIcon::TakePictures(TTrayPictures pictures)
{
    icon_ = pictures.Still;
    pausedIcon_ = pictures.Paused;
    frames_ = std::move(pictures.Frames);
    if (frames_.empty() || frame_ >= static_cast<int>(frames_.size()))
        frame_ = 0;
}

void TTrayIcon::NeedPictures()
{
    if (icon_ || !frames_.empty() || !OnNeedPictures)
        return;
    // Asked once. The caller is about to hand a picture to the shell itself, so the pictures
    // are only taken here, not handed on (an icon added twice is refused the second time).
    TakePictures(std::exchange(OnNeedPictures, nullptr)());
}

HICON TTrayIcon::CurrentIcon()
{
    NeedPictures();
    if (animated_ && !frames_.empty())
        return frames_[static_cast<size_t>(frame_) % frames_.size()];
    return paused_ && pausedIcon_ ? pausedIcon_ : icon_;
}

void TTrayIcon::SetPaused(bool paused)
{
    if (paused == paused_)
        return;
    paused_ = paused;
    Modify();
}

void TTrayIcon::SetAnimated(bool animated)
{
    if (animated == animated_)
        return;
    animated_ = animated;
    frame_ = 0;   // an animation starts at its first frame
    animation_.SetEnabled(animated && active_);
    Modify();
}

void TTrayIcon::NextFrame()
{
    NeedPictures();
    if (frames_.empty())
        return;
    frame_ = (frame_ + 1) % static_cast<int>(frames_.size());
    Modify();
}

bool TTrayIcon::ShowBalloon(const std::string& title, const std::string& text)
{
    if (!added_) {
        Add();
        if (!added_)
            return false;
        borrowed_ = !active_;
    }
    NOTIFYICONDATAA data;
    Fill(data, NIF_INFO);
    shellBalloonTitle_ = CutToField(title, kMaxBalloonTitle);
    shellBalloonText_ = CutToField(text, kMaxBalloonText);
    lstrcpynA(data.szInfoTitle, shellBalloonTitle_.c_str(), static_cast<int>(kMaxBalloonTitle + 1));
    lstrcpynA(data.szInfo, shellBalloonText_.c_str(), static_cast<int>(kMaxBalloonText + 1));
    data.dwInfoFlags = NIIF_INFO;
    return Notify(NIM_MODIFY, data) != FALSE;
}

void TTrayIcon::ShellNotification(WPARAM wParam, LPARAM lParam)
{
    // Version 4 packs the event in the low word and the anchor point in wParam; the older
    // protocol passes the mouse message alone.
    UINT event = version4_ ? LOWORD(lParam) : static_cast<UINT>(lParam);
    POINT pt;
    if (version4_) {
        pt = POINT{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)};
    } else {
        GetCursorPos(&pt);
    }
    auto press = [&](TMouseButton b) { pressed_[static_cast<int>(b)] = true; };
    auto release = [&](TMouseButton b) {
        bool& down = pressed_[static_cast<int>(b)];
        if (!down)
            return;
        down = false;
        if (b == TMouseButton::mbRight && PopupMenu) {
            // Version 4 follows the release with WM_CONTEXTMENU, which opens the menu.
            if (!version4_)
                PopupMenu->Popup(pt.x, pt.y, Handle());
            return;
        }
        if (OnClick)
            OnClick(b, pt.x, pt.y);
    };
    switch (event) {
    case WM_LBUTTONDOWN: press(TMouseButton::mbLeft); break;
    case WM_RBUTTONDOWN: press(TMouseButton::mbRight); break;
    case WM_MBUTTONDOWN: press(TMouseButton::mbMiddle); break;
    case WM_LBUTTONUP: release(TMouseButton::mbLeft); break;
    case WM_RBUTTONUP: release(TMouseButton::mbRight); break;
    case WM_MBUTTONUP: release(TMouseButton::mbMiddle); break;
    case WM_CONTEXTMENU:   // right click, or the menu key on the focused icon
        if (PopupMenu)
            PopupMenu->Popup(pt.x, pt.y, Handle());
        break;
    case NIN_KEYSELECT:    // Enter or space on the focused icon acts as a left click
        if (OnClick)
            OnClick(TMouseButton::mbLeft, pt.x, pt.y);
        break;
    case NIN_BALLOONUSERCLICK:
    case NIN_BALLOONTIMEOUT:
    case NIN_BALLOONHIDE:
        // The notification is over: an icon put up only for it goes.
        if (borrowed_)
            Remove();
        if (event == NIN_BALLOONUSERCLICK && OnBalloonClick)
            OnBalloonClick();
        break;
    default: break;
    }
}

bool TTrayIcon::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kCallbackMessage) {
        ShellNotification(wParam, lParam);
        return true;
    }
    if (taskbarCreated_ && msg == taskbarCreated_) {
        // A new taskbar knows no icons: put ours back.
        added_ = false;
        if (active_)
            Add();
        return true;
    }
    return false;
}

} // namespace ui
