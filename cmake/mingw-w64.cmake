# The part of the two MinGW-w64 toolchain files that does not depend on the processor
# (KELIDOR_MINGW names the compilers): Debian's MinGW-w64, POSIX thread model (std::thread
# and friends work), every program linked statically so that it needs only Windows' own
# DLLs. Tests run through Wine (scripts/wine-run).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${KELIDOR_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELIDOR_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${KELIDOR_MINGW}-windres)
set(CMAKE_STRIP ${KELIDOR_MINGW}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${KELIDOR_MINGW}-objdump CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${KELIDOR_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run)
