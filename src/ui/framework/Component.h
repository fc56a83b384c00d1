// Owner-based lifetime for the non-visual components: a component created with an owner is
// destroyed by it (newest first); one created without an owner is destroyed by its creator.
#pragma once
#include <string>
#include <vector>

namespace ui {

class TComponent {
public:
    explicit TComponent(TComponent* owner = nullptr);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return owned_; }

    std::string Name;

private:
    void Insert(TComponent* c) { owned_.push_back(c); }
    void Remove(TComponent* c);

    TComponent* owner_;
    std::vector<TComponent*> owned_;
};

} // namespace ui
