/*
 * Maps a block into the process, has VirtualQuery describe the result and unmaps it again when it
 * does not fit the request.
 */
#include "ui/system/SharedView.h"

namespace ui {

SharedView::SharedView(HANDLE block, DWORD access, std::size_t bytes)
{
    if (!block)
        return;
    // A length of 0 maps the block to its end.
    view_ = MapViewOfFile(block, access, 0, 0, 0);
    if (!view_)
        return;
    MEMORY_BASIC_INFORMATION info{};
    const DWORD allowed = access == FILE_MAP_WRITE ? PAGE_READWRITE : PAGE_READWRITE | PAGE_READONLY;
    if (VirtualQuery(view_, &info, sizeof info) != sizeof info || info.State != MEM_COMMIT ||
        !(info.Protect & allowed) || (info.Protect & PAGE_GUARD) || info.RegionSize < bytes)
        Reset();
}

SharedView::~SharedView() { Reset(); }

void SharedView::Reset()
{
    if (view_)
        UnmapViewOfFile(view_);
    view_ = nullptr;
}

} // namespace ui
