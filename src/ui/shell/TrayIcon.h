// The notification-area icon: shown while Active, with a tip, a still picture and an
// animation through a list of frames; clicks are reported, and a right click opens its menu.
// An icon the shell refuses (at log-on the shell may not be ready for icons yet) is asked for
// again every RetryMs and when the taskbar announces itself, until the shell takes it.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/Component.h"
#include "ui/framework/Control.h"
#include "ui/framework/Timer.h"

namespace ui {

class TPopupMenu;
class UtilityWindow;

// The still picture and the animation's frames, not owned.
struct TTrayPictures {
    HICON Still = nullptr;
    std::vector<HICON> Frames;
    HICON Paused = nullptr; // the still picture with a pause mark; none: the still one serves
};

class TTrayIcon : public TComponent {
public:
    // The tip field of the shell's oldest structure holds 64 characters with the terminator.
    static constexpr size_t kMaxHint = 63;
    // The message the shell sends to the icon's window.
    static constexpr UINT CallbackMessage = WM_APP + 1;
    static constexpr unsigned RetryMs = 1000;

    explicit TTrayIcon(TComponent* owner = nullptr);
    ~TTrayIcon() override;

    bool Active() const { return active_; }
    void SetActive(bool active);

    // The whole text; only the shell's tip field is cut to kMaxHint characters.
    std::string Hint() const { return hint_; }
    void SetHint(const std::string& hint);

    void SetIcon(HICON icon);                         // the still picture; not owned
    void SetIcons(std::vector<HICON> frames);         // animation frames; not owned
    unsigned Interval() const { return animation_.Interval(); }
    void SetInterval(unsigned ms) { animation_.SetInterval(ms); }
    bool Animated() const { return animated_; }
    void SetAnimated(bool animated);
    // While not animated, the paused picture stands in for the still one.
    bool Paused() const { return paused_; }
    void SetPaused(bool paused);
    // The picture the icon shows now: the still one, or the current frame while animated.
    HICON CurrentIcon();
    // Asked once, the first time a picture is needed and none has been set: the owner loads
    // them then rather than at start, when the icon is usually not shown.
    std::function<TTrayPictures()> OnNeedPictures;
    int Frame() const { return frame_; }

    // The shell's Shell_NotifyIconA; a test puts a shell of its own here.
    std::function<BOOL(DWORD message, NOTIFYICONDATAA& data)> ShellNotifyIcon;

    TPopupMenu* PopupMenu = nullptr;
    std::function<void(TMouseButton button, int x, int y)> OnClick;

    // Reported by the shell through the icon's window; public for tests that drive it.
    void ShellNotification(WPARAM wParam, LPARAM lParam);
    // The animation's step, run by its timer; public so that a test can run many frames quickly.
    void NextFrame();
    HWND Handle();
    // The tip last handed to the shell.
    std::string ShellTip() const { return shellTip_; }
    // Whether the shell took the newer notification protocol (event and point packed).
    bool UsesVersion4() const { return version4_; }

    // The shell's info notification fields hold 64 and 256 characters with the terminator.
    static constexpr size_t kMaxBalloonTitle = 63;
    static constexpr size_t kMaxBalloonText = 255;
    // Shows the shell's info notification from the icon; false when the shell refused it. An
    // icon that is not shown is put up for it, and taken down when the shell reports the
    // notification gone or clicked, or by SetActive(false).
    bool ShowBalloon(const std::string& title, const std::string& text);
    // The user clicked the notification.
    std::function<void()> OnBalloonClick;
    // The last notification handed to the shell, cut as its fields hold it.
    std::string ShellBalloonTitle() const { return shellBalloonTitle_; }
    std::string ShellBalloonText() const { return shellBalloonText_; }
    // Whether the icon is in the notification area, shown or only put up for a notification.
    bool Shown() const { return added_; }

private:
    bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL Notify(DWORD message, NOTIFYICONDATAA& data);
    void Add();
    void Modify();
    void Remove();
    void Fill(NOTIFYICONDATAA& data, UINT flags);
    void NeedPictures();
    void TakePictures(TTrayPictures pictures);

    std::unique_ptr<UtilityWindow> window_;
    TTimer animation_;
    TTimer retry_;
    UINT taskbarCreated_ = 0;
    bool active_ = false;
    bool added_ = false;
    bool version4_ = false;
    bool animated_ = false;
    std::string hint_;
    std::string shellTip_;
    HICON icon_ = nullptr;
    HICON pausedIcon_ = nullptr;
    bool paused_ = false;
    std::vector<HICON> frames_;
    int frame_ = 0;
    bool pressed_[3] = {false, false, false};
    bool borrowed_ = false; // put up only for a notification while not Active
    std::string shellBalloonTitle_;
    std::string shellBalloonText_;
};

} // namespace ui
