// A view of a whole block of shared memory that another process may have made under the name:
// nothing of it is taken on trust.
#pragma once
#include <windows.h>

#include <cstddef>

namespace ui {

class SharedView {
public:
    // Maps the block with the access asked for (FILE_MAP_READ or FILE_MAP_WRITE). The view is
    // kept only when it is committed memory of at least `bytes` that allows that access: a block
    // made reserved only, read only, guarded or smaller would fault at the first touch or fail.
    SharedView(HANDLE block, DWORD access, std::size_t bytes);
    ~SharedView();
    SharedView(const SharedView&) = delete;
    SharedView& operator=(const SharedView&) = delete;
    // Null when the block is not there or not usable as asked.
    void* Get() const { return view_; }

private:
    void Reset();
    void* view_ = nullptr;
};

} // namespace ui
