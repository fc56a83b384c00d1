// Stands in for a component that rescales a form's controls and font when the user resizes it.
// The windows of this program have a fixed frame (the form pins its size), so the only thing
// left for it is to keep the font limits a rescale would honour.
#pragma once
#include "ui/framework/Component.h"

namespace ui {

class TFormResizer : public TComponent {
public:
    explicit TFormResizer(TComponent* owner = nullptr) : TComponent(owner) {}
    int MinFontSize = 8;
    int MaxFontSize = 48;
};

} // namespace ui
