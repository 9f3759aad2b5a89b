# Cross build of the 32-bit Windows edition with MinGW-w64 (posix threading model).
# Its programs run under Wine's 32-bit loader (scripts/setup.sh sees to it
# that this machine runs 32-bit code).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VANTREL_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
