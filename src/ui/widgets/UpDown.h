// Up-down arrows beside an edit.
#pragma once
#include "ui/widgets/StdControls.h"

namespace ui {

// Up-down buttons that write their position into an edit as plain digits and stop at the ends.
// Range and position are kept before the window exists. The arrows raise the edit's OnChange;
// SetPosition does not.
class TUpDown : public TControl {
public:
    void Associate(TEdit& edit) { buddy_ = &edit; }
    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const;
    void SetPosition(int position);

protected:
    const char* WindowClass() const override;
    DWORD WindowStyle() const override;
    void Created() override;

private:
    void WritePosition();
    TEdit* buddy_ = nullptr;
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

} // namespace ui
