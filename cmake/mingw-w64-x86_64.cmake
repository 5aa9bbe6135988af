# Cross build of the Windows edition for x86-64, never shipped: the same source built so
# that its tests run under Wine's 64-bit part on a machine whose kernel cannot run 32-bit
# x86 code, where Wine cannot start the 32-bit programs.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(KELIDOR_MINGW x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
