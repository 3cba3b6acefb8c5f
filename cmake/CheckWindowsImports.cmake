cmake_minimum_required(VERSION 3.25)
# Fails unless the Windows program PROGRAM imports from system DLLs alone,
# so that a user can copy the .exe by itself:
#   cmake -DOBJDUMP=... -DPROGRAM=... -P CheckWindowsImports.cmake
# MinGW's runtime DLLs (libstdc++-6, libgcc_s_seh-1, libwinpthread-1) are
# what a missed -static would leave.
set(system_dlls
  kernel32 user32 gdi32 shell32 advapi32 ole32 oleaut32 comctl32 comdlg32
  winhttp ws2_32 crypt32 bcrypt secur32 ntdll shlwapi imm32 version msvcrt ucrtbase)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "objdump cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "${PROGRAM} shows no imported DLL at all")
endif()
set(foreign "")
foreach(line IN LISTS lines)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(TOLOWER "${dll}" name)
  string(REGEX REPLACE "\\.dll$" "" name "${name}")
  if(NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-")
    list(APPEND foreign "${dll}")
  endif()
  message(STATUS "imports ${dll}")
endforeach()
if(foreign)
  message(FATAL_ERROR "${PROGRAM} needs DLLs that Windows does not bring: ${foreign}")
endif()
