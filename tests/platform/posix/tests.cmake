set(MOLVANE_PLATFORM_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/file_services_posix_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_lock_posix_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_open_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/install_layout_posix_test.cpp)
