/*
 * Keeps range and position in fields until the window exists, then hands them to the Windows
 * up-down control, which the arrows move from there.
 */
#include "ui/widgets/UpDown.h"

#include <commctrl.h>

namespace ui {

const char* TUpDown::WindowClass() const { return UPDOWN_CLASSA; }

DWORD TUpDown::WindowStyle() const { return UDS_SETBUDDYINT | UDS_NOTHOUSANDS | UDS_ARROWKEYS; }

void TUpDown::Created()
{
    // Buddy, then range, then position: the last write needs both. The edit's window must already
    // exist to be attached.
    if (buddy_ && buddy_->Handle())
        SendMessageA(handle_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy_->Handle()), 0);
    SendMessageA(handle_, UDM_SETRANGE32, static_cast<WPARAM>(min_), static_cast<LPARAM>(max_));
    WritePosition();
}

void TUpDown::WritePosition()
{
    // The position goes into the edit as its text; that is the program's change, not the user's.
    auto send = [&] { SendMessageA(handle_, UDM_SETPOS32, 0, position_); };
    if (buddy_)
        buddy_->Quietly(send);
    else
        send();
}

void TUpDown::SetRange(int min, int max)
{
    min_ = min;
    max_ = max;
    if (handle_)
        SendMessageA(handle_, UDM_SETRANGE32, static_cast<WPARAM>(min), static_cast<LPARAM>(max));
}

int TUpDown::Position() const
{
    // Once created, the control is asked, because the arrows leave position_ unchanged.
    if (!handle_)
        return position_;
    BOOL failed = FALSE;
    auto pos = static_cast<int>(SendMessageA(handle_, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&failed)));
    return pos;
}

void TUpDown::SetPosition(int position)
{
    // With the default range 150 becomes 100, so a wider range must be set first.
    position_ = position < min_ ? min_ : position > max_ ? max_ : position;
    if (handle_)
        WritePosition();
}

} // namespace ui
