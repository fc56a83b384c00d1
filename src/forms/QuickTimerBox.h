// The quick box: one line that starts a timer ("tea 4", "tea", "90s", "meeting 14:30"), called
// up in front of any program by the quick timer key. Enter starts, Esc closes; a line that
// cannot be read stays with the reason below it.
#pragma once
#include <functional>
#include <string>

#include "ui/framework/Form.h"
#include "ui/widgets/Controls.h"

class TQuickBox : public ui::Form {
public:
    TQuickBox();

    ui::TEdit Line;
    ui::TWrappingLabel Message;

    // Starts what the line asks for and returns why nothing was started (empty: started).
    std::function<std::string(const std::string& line)> OnStart;

    // Shown empty, in front, ready to type into.
    void Open();
    // Enter: the line is started and the box goes, or the reason is shown and the line stays.
    void Submit();

protected:
    LRESULT Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
