# GoogleTest from Debian's source package, built with whichever toolchain this tree uses.
if(DL_BUILD_TESTS AND NOT TARGET gtest)
  set(DL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  if(WIN32)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  add_subdirectory(${DL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endif()

# Every Windows test runs through one wrapper: it picks the Wine loader that fits the binary,
# gives the build tree its own Wine prefix and passes the exit code through.
set(DL_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh)
set(DL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)

# Only the tree that runs on this machine registers Windows tests: the scripts say which
# (scripts/env.sh, after the set-up, as DL_RUN_WINE_TESTS). A tree configured by hand decides for
# itself: an i386 tree where this machine executes i386 code, an x86-64 tree always.
if(WIN32 AND NOT DEFINED DL_RUN_WINE_TESTS)
  set(dl_run_wine_tests ON)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
    execute_process(COMMAND /usr/lib/wine/wine --version RESULT_VARIABLE dl_wine32_rc OUTPUT_QUIET ERROR_QUIET)
    if(NOT dl_wine32_rc EQUAL 0)
      set(dl_run_wine_tests OFF)
    endif()
  endif()
  set(DL_RUN_WINE_TESTS ${dl_run_wine_tests} CACHE BOOL "Register this tree's tests that run under Wine")
endif()
if(WIN32 AND NOT DL_RUN_WINE_TESTS)
  message(STATUS "This tree's Windows tests are built but not registered: another tree runs them here")
endif()

# Names that ctest holds across every tree of one run (fixtures, resource locks) carry the tree's
# own name, so that two trees' tests never wait on or set up each other's.
get_filename_component(DL_TREE_NAME ${CMAKE_BINARY_DIR} NAME)
set(DL_APP_LOCK dinglets_app_${DL_TREE_NAME})
set(DL_DPI_LOCK wineprefix_dpi_${DL_TREE_NAME})

# dl_add_test(<target> [RESOURCE_LOCK name...] [TIMEOUT s] [ARGS ...])
#   Registers a GoogleTest binary as one ctest entry: natively on the host, under Wine in a cross build.
function(dl_add_test target)
  cmake_parse_arguments(T "" "TIMEOUT" "RESOURCE_LOCK;ARGS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 600)
  endif()
  if(WIN32 AND NOT DL_RUN_WINE_TESTS)
    return()
  elseif(WIN32)
    add_test(NAME ${target} COMMAND ${DL_WINE_RUN} $<TARGET_FILE:${target}> ${T_ARGS})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "WINEPREFIX=${DL_WINEPREFIX}")
  else()
    add_test(NAME ${target} COMMAND ${target} ${T_ARGS})
  endif()
  set_tests_properties(${target} PROPERTIES TIMEOUT ${T_TIMEOUT})
  if(T_RESOURCE_LOCK)
    set_tests_properties(${target} PROPERTIES RESOURCE_LOCK "${T_RESOURCE_LOCK}")
  endif()
endfunction()
