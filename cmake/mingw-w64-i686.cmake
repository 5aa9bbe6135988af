# Cross build of the Windows edition for 32-bit x86 (i686): the edition as it ships. One
# x86 build runs on 32-bit and 64-bit Windows alike, and on ARM64 Windows through its x86
# emulation.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KELIDOR_MINGW i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
