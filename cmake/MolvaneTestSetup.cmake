# GoogleTest for the test programs, and on a Windows cross-build the way
# CTest runs them: under Wine.
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest REQUIRED)
  return()
endif()

# The Windows tree builds GoogleTest from the sources of Debian's googletest
# package, with this project's compiler and flags.
set(MOLVANE_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for a cross-build")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${MOLVANE_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# Every run of a Windows program from the build (CTest, and test discovery
# at build time) goes through Wine with a prefix of its own in the build
# folder, never the user's ~/.wine, and with a Chinese locale: Wine takes
# the ANSI code page (936) from LC_ALL at each start, and cannot start a
# program from a folder with non-ASCII characters in a locale that is not
# generated.
find_program(MOLVANE_WINE NAMES wine wine64 REQUIRED)
set(MOLVANE_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
set(MOLVANE_WINE_ENVIRONMENT WINEPREFIX=${MOLVANE_WINE_PREFIX} WINEDEBUG=-all LC_ALL=zh_CN.UTF-8)
set(CMAKE_CROSSCOMPILING_EMULATOR env ${MOLVANE_WINE_ENVIRONMENT}
    ${PROJECT_SOURCE_DIR}/scripts/wine-run.sh ${MOLVANE_WINE})

# The prefix is made once, before any test program is started: Wine
# programs started at the same moment on a missing prefix would each try to
# make it.
add_custom_command(OUTPUT ${MOLVANE_WINE_PREFIX}/system.reg
  COMMAND env ${MOLVANE_WINE_ENVIRONMENT} ${MOLVANE_WINE} wineboot --init
  COMMAND env ${MOLVANE_WINE_ENVIRONMENT} wineserver --wait
  COMMENT "Making the Wine prefix for the Windows tests"
  VERBATIM)
add_custom_target(molvane_wine_prefix DEPENDS ${MOLVANE_WINE_PREFIX}/system.reg)
