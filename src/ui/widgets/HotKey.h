// The system's hot-key box: the user presses a key with its modifiers and the box shows it.
#pragma once
#include "ui/widgets/StdControls.h"

namespace ui {

// A key as the box and RegisterHotKey take it apart: the virtual key in the low byte, the box's
// HOTKEYF_ modifiers in the high byte; 0 is none.
using THotKeyValue = WORD;
// The MOD_ flags RegisterHotKey wants for a box's modifiers.
UINT HotKeyModifiers(THotKeyValue key);
// The key as a menu writes it ("Ctrl+Alt+T"), for what the program says about it.
std::string HotKeyText(THotKeyValue key);

// The key is kept before the window exists. OnChange is the user's: SetKey raises nothing.
class THotKey : public TControl {
public:
    std::function<void()> OnChange;
    THotKeyValue Key() const;
    void SetKey(THotKeyValue key);
    bool Command(WORD code) override;

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override { return WS_TABSTOP; }
    DWORD WindowExStyle() const override { return WS_EX_CLIENTEDGE; }
    void Created() override;

private:
    THotKeyValue key_ = 0;
    bool programChange_ = false;
};

} // namespace ui
