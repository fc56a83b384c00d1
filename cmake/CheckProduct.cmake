# Checks the shipped program: cmake -DEXE=Dinglets.exe -DOBJDUMP=i686-w64-mingw32-objdump -P CheckProduct.cmake
# It must be PE32 for i386 with the GUI subsystem and import nothing but Windows system DLLs,
# so that it runs from any folder with no MinGW run time beside it, and not import the ones it
# loads at first use.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${EXE}")
  message(FATAL_ERROR "no program at ${EXE}")
endif()
execute_process(COMMAND ${OBJDUMP} -p "${EXE}" OUTPUT_VARIABLE dump RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p failed on ${EXE}")
endif()

set(failures "")
if(NOT dump MATCHES "file format pei-i386")
  list(APPEND failures "not a PE32 i386 file")
endif()
if(NOT dump MATCHES "Magic[ \t]+010b")
  list(APPEND failures "optional header is not PE32 (magic 010b)")
endif()
if(NOT dump MATCHES "Subsystem[ \t]+00000002")
  list(APPEND failures "subsystem is not Windows GUI (2)")
endif()

# Shipped stripped: the debug information lives in a file of its own beside it.
if(dump MATCHES "\\.debug_")
  list(APPEND failures "carries debug sections (it should ship stripped)")
endif()
file(SIZE "${EXE}" size)
message(STATUS "${EXE}: ${size} bytes")
if(NOT EXISTS "${EXE}.debug")
  list(APPEND failures "no debug information kept beside it (${EXE}.debug)")
endif()

set(system_dlls kernel32 user32 gdi32 comctl32 comdlg32 shell32 advapi32 winmm version ole32 oleaut32 msvcrt
                shlwapi uxtheme ntdll)
set(first_use_dlls shell32 winmm comdlg32)
string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
if(NOT imports)
  list(APPEND failures "no imports found")
endif()
foreach(line ${imports})
  string(REGEX REPLACE "DLL Name: ([^\n]+)" "\\1" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" lower)
  string(REGEX REPLACE "\\.dll$" "" base "${lower}")
  if(NOT base IN_LIST system_dlls)
    list(APPEND failures "imports ${dll}, which is not a Windows system DLL")
  endif()
  # Loaded when their feature is first used (ui/system/SystemLibrary.h): imported, Windows would load
  # them and what they pull in before the program starts.
  if(base IN_LIST first_use_dlls)
    list(APPEND failures "imports ${dll}, which it loads at first use (a direct call brought it back)")
  endif()
  message(STATUS "imports ${dll}")
endforeach()

if(failures)
  string(REPLACE ";" "\n  " text "${failures}")
  message(FATAL_ERROR "${EXE}:\n  ${text}")
endif()
message(STATUS "${EXE}: PE32 i386, GUI subsystem, system DLLs only")
