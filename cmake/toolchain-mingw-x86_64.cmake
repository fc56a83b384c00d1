# Cross build for 64-bit Windows, for test runs where i386 code cannot execute.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(DL_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake)
