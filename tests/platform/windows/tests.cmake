set(MOLVANE_PLATFORM_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/file_services_windows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/register_lock_windows_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/install_layout_windows_test.cpp)
