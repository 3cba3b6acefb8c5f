# A Windows test program starts the Windows program itself; the peer's
# command-line tool and file modes are the Linux suite's.
set(MOLVANE_CLI_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/run_program.cpp)
set(MOLVANE_CLI_TEST_DEFINITIONS "")
