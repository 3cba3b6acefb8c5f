# Cross-builds the Windows programs (x86-64) on Debian with MinGW-w64, the
# POSIX-threads flavour of its GCC (package g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MOLVANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MOLVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MOLVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MOLVANE_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW tree only; programs (Python,
# Wine) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MOLVANE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
