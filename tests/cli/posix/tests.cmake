# The program's file modes, and import and export against the real peer's
# command-line tool, a Linux program.
find_program(KEEPASSXC_CLI keepassxc-cli)
if(NOT KEEPASSXC_CLI)
  message(WARNING "keepassxc-cli not found: the import and export tests will fail (run scripts/setup.sh)")
  set(KEEPASSXC_CLI "")
endif()
set(MOLVANE_CLI_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/run_program.cpp
  ${CMAKE_CURRENT_LIST_DIR}/vault_tool_modes_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/transfer_tool_test.cpp)
set(MOLVANE_CLI_TEST_DEFINITIONS KEEPASSXC_CLI="${KEEPASSXC_CLI}")
