// Sets a flag for the length of a scope and puts back what it held, also when the scope is left
// by an exception, so that one failed event cannot leave a flag stuck for the rest of the run.
#pragma once

namespace ui {

class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = old_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool old_;
};

} // namespace ui
