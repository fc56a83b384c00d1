#include "ui/framework/Component.h"

#include <algorithm>

namespace ui {

TComponent::TComponent(TComponent* owner) : owner_(owner)
{
    if (owner_)
        owner_->Insert(this);
}

TComponent::~TComponent()
{
    // Children unlink themselves from owned_ as they go, so take them from the back.
    while (!owned_.empty())
        delete owned_.back();
    if (owner_)
        owner_->Remove(this);
}

void TComponent::Remove(TComponent* c)
{
    owned_.erase(std::remove(owned_.begin(), owned_.end(), c), owned_.end());
}

} // namespace ui
