# Compiler settings shared by every target of ours (not by GoogleTest).
option(DL_BUILD_TESTS "Build the tests" ON)
option(DL_BUILD_FUZZ "Build the libFuzzer targets (host, clang only)" OFF)
option(DL_BUILD_BENCH "Build the benchmarks (host)" OFF)
option(DL_SANITIZE "Build host code with AddressSanitizer and UBSan" OFF)

add_library(dl_options INTERFACE)
target_compile_options(dl_options INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wcast-align
                                            -Wunused -Woverloaded-virtual -Wnull-dereference)
if(WIN32)
  # ANSI Win32, Windows 7 and later; static run time so that no MinGW DLL has to travel with the program.
  target_compile_definitions(dl_options INTERFACE _WIN32_WINNT=0x0601 WINVER=0x0601 NOMINMAX STRICT
                                                  _CRT_SECURE_NO_WARNINGS)
  target_link_options(dl_options INTERFACE -static -static-libgcc -static-libstdc++)
  set(DL_WIN_LIBS user32 gdi32 comctl32 comdlg32 shell32 advapi32 winmm version ole32 uuid)
endif()
if(DL_SANITIZE AND NOT WIN32)
  target_compile_options(dl_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                              -fno-omit-frame-pointer)
  target_link_options(dl_options INTERFACE -fsanitize=address,undefined)
endif()

# The version is written once, in project(): the version resource's numbers and strings and the
# manifest take it from the files made here, and the download is named from the resource. A
# manifest's version and the resource's numbers always have four parts.
if(WIN32)
  set(DL_VERSION_PARTS ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH}
                       ${PROJECT_VERSION_TWEAK})
  list(TRANSFORM DL_VERSION_PARTS REPLACE "^$" "0")
  list(LENGTH DL_VERSION_PARTS dl_parts)
  while(dl_parts LESS 4)
    list(APPEND DL_VERSION_PARTS 0)
    math(EXPR dl_parts "${dl_parts} + 1")
  endwhile()
  list(JOIN DL_VERSION_PARTS "," DL_VERSION_NUMBERS)
  list(JOIN DL_VERSION_PARTS "." DL_VERSION_FOUR)
  set(DL_GENERATED_RESOURCES ${CMAKE_BINARY_DIR}/generated/resources)
  configure_file(${CMAKE_SOURCE_DIR}/src/resources/Version.h.in ${DL_GENERATED_RESOURCES}/Version.h @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/src/resources/Dinglets.manifest.in ${DL_GENERATED_RESOURCES}/Dinglets.manifest
                 @ONLY)
endif()

# A library's link check: a program that links every object of the library beside the libraries
# it names alone, so code that calls into a layer above it (one it does not link) fails the
# build, as an include of one fails the layering test.
function(dl_link_check target)
  add_executable(${target}_link_check ${CMAKE_SOURCE_DIR}/cmake/LayerLinkCheck.cpp)
  target_link_libraries(${target}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}>" dl_options)
endfunction()

# A layer of the window side: the sources of one folder as one library, linked only to the layers
# below it, with its link check.
function(dl_add_layer name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "BELOW")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${arg_BELOW} dl_options ${DL_WIN_LIBS})
  dl_link_check(${name})
endfunction()
