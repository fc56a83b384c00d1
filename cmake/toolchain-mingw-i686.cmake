# Cross build for 32-bit Windows (the product) with the MinGW-w64 posix-thread compilers.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DL_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
