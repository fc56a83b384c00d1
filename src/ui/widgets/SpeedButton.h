// The small image button.
#pragma once
#include <string>

#include "ui/widgets/StdControls.h"

namespace ui {

// A small flat button showing an image (another when disabled), with a tooltip. It is no
// standard push button: a press never takes the keyboard focus, and it is no tab stop, so the
// focus stays in the editor the user was working in, even when the click disables the button.
class TSpeedButton : public TButtonControl {
public:
    void SetImages(HICON normal, HICON disabled);   // not owned
    HICON Image() const { return normal_; }
    void SetHint(const std::string& hint);
    std::string Hint() const { return hint_; }
    bool DrawItem(const DRAWITEMSTRUCT& item) override;
    void SetEnabled(bool enabled) override;

protected:
    DWORD WindowStyle() const override { return BS_OWNERDRAW; }
    void Created() override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void SetPressed(bool pressed);
    bool Inside(LPARAM point) const;
    HICON normal_ = nullptr;
    HICON disabled_ = nullptr;
    std::string hint_;
    HWND tooltip_ = nullptr;
    bool tracking_ = false;
};

} // namespace ui
