# Cross build of the 32-bit Windows edition with MinGW-w64 (posix threading model).
# No emulator: the 32-bit edition is built only, never run here.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(VANTREL_MINGW_PREFIX i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
