# Compile settings shared by every target of the project, and small helpers
# that keep the per-folder CMakeLists files to a few lines each.

# Sources are UTF-8. All text inside the program is GBK bytes: its Chinese
# literals are spelled u8"…"_gbk (src/text/gbk_literal.h), converted at
# compile time by every compiler alike, so the execution character set stays
# the compiler's own (a plain literal with a non-ASCII character fails the
# check of scripts/spell-gbk-literals.py --check).
set(MOLVANE_CHARSET_FLAGS -finput-charset=UTF-8)
set(MOLVANE_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion
    -Wsign-conversion -Wnon-virtual-dtor -Wold-style-cast)
if(MOLVANE_WERROR)
  list(APPEND MOLVANE_WARNING_FLAGS -Werror)
endif()

# A Windows program is one .exe that runs with the system's DLLs alone:
# the C++ runtime and MinGW's threads library are linked in.
if(WIN32)
  add_link_options(-static)
endif()

if(MOLVANE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined)
endif()

function(molvane_target_options target)
  target_compile_options(${target} PRIVATE ${MOLVANE_WARNING_FLAGS} ${MOLVANE_CHARSET_FLAGS})
endfunction()

# molvane_library(name SOURCES ... [DEPS ...]): a static library whose
# headers are included as "folder/header.h" from src/.
function(molvane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  molvane_target_options(${name})
endfunction()

# The build's folders and the test files, as a test program sees them: a
# Windows program under Wine reaches the Linux folders through drive Z:.
set(MOLVANE_TEST_DRIVE "")
if(WIN32)
  set(MOLVANE_TEST_DRIVE Z:)
endif()
set(MOLVANE_TEST_DATA ${MOLVANE_TEST_DRIVE}${PROJECT_SOURCE_DIR}/tests/data)

# molvane_test(name SOURCES ... [DEPS ...] [PROPERTIES ...] [TEST_PREFIX p]):
# a GoogleTest program run by CTest; PROPERTIES are further CTest properties
# of its tests, whose CTest names start with TEST_PREFIX when given.
function(molvane_test name)
  cmake_parse_arguments(ARG "" "TEST_PREFIX" "SOURCES;DEPS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE MOLVANE_TEST_PROGRAM="$<TARGET_FILE_NAME:${name}>")
  molvane_target_options(${name})
  if(TARGET molvane_wine_prefix)
    add_dependencies(${name} molvane_wine_prefix)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${ARG_TEST_PREFIX}"
                       PROPERTIES ENVIRONMENT "MOLVANE_TEST_DATA=${MOLVANE_TEST_DATA}"
                                  ${ARG_PROPERTIES})
endfunction()

# molvane_imports_test(target): on Windows, a CTest test that the program
# imports system DLLs alone (objdump -p), so that a user can copy the .exe
# by itself. Nothing sets WINEPATH to hide a missing DLL.
function(molvane_imports_test target)
  if(NOT WIN32)
    return()
  endif()
  find_program(MOLVANE_OBJDUMP NAMES ${MOLVANE_MINGW_TRIPLET}-objdump objdump REQUIRED)
  add_test(NAME ${target}_imports_system_dlls_only
           COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${MOLVANE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:${target}>
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckWindowsImports.cmake)
endfunction()

# molvane_benchmark(name SOURCES ... [DEPS ...]): a Google Benchmark program.
function(molvane_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
  molvane_target_options(${name})
endfunction()
