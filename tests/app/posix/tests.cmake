# A full disk, as the file-size limit of this process makes one.
set(MOLVANE_APP_SYSTEM_TEST_SOURCES ${CMAKE_CURRENT_LIST_DIR}/seal_retry_test.cpp)
