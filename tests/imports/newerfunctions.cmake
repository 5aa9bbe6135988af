# Writes the names of the functions that Windows 7 SP1 lacks, one a line, sorted:
#   cmake -DCOMPILER=<C cross compiler> -DHEADERS=<headers.c> -DUNGATED=<ungated.txt>
#         -DOUT=<file> -P newerfunctions.cmake
# They are the functions that MinGW-w64's headers declare for the newest Windows
# (_WIN32_WINNT 0x0A00, NTDDI_VERSION of the newest Windows 10/11) but not for Windows 7
# (_WIN32_WINNT 0x0601): GCC's -aux-info lists every function a translation unit
# declares, the headers included. The few the headers declare for every Windows come
# from UNGATED.
cmake_policy(VERSION 3.25)
foreach(var COMPILER HEADERS UNGATED OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "newerfunctions.cmake: ${var} not given")
  endif()
endforeach()

function(declared_functions result)
  set(listing "${OUT}.aux")
  execute_process(COMMAND ${COMPILER} ${ARGN} -DUNICODE -D_UNICODE -fsyntax-only -aux-info "${listing}" "${HEADERS}"
                  RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "the headers could not be read (${ARGN}):\n${errors}")
  endif()
  # Each line: /* <file>:<line>:<flags> */ <declaration with "name (" in it>
  file(STRINGS "${listing}" lines REGEX "^/\\* ")
  file(REMOVE "${listing}")
  set(names "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^/\\*[^*]*\\*/ " "" declaration "${line}")
    if(declaration MATCHES "([A-Za-z_][A-Za-z0-9_]*) \\(")
      list(APPEND names "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${result} "${names}" PARENT_SCOPE)
endfunction()

declared_functions(windows7 -D_WIN32_WINNT=0x0601)
declared_functions(newest -D_WIN32_WINNT=0x0A00 -DNTDDI_VERSION=0x0A00000B)
list(LENGTH windows7 windows7Count)
if(windows7Count LESS 1000 OR NOT "CreateFileW" IN_LIST windows7)
  message(FATAL_ERROR "the Windows 7 reading of the headers declares only ${windows7Count} functions")
endif()
set(newer ${newest})
list(REMOVE_ITEM newer ${windows7})

file(STRINGS "${UNGATED}" ungated REGEX "^[A-Za-z_]")
list(APPEND newer ${ungated})
# The calls the edition looks up at run time must be among them, or the reading is wrong.
foreach(name GetDpiForWindow GetDpiForSystem AdjustWindowRectExForDpi)
  if(NOT name IN_LIST newer)
    message(FATAL_ERROR "${name} is not among the functions found newer than Windows 7")
  endif()
endforeach()
list(SORT newer)
list(JOIN newer "\n" text)
file(WRITE "${OUT}.tmp" "${text}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
list(LENGTH newer count)
message(STATUS "${count} functions newer than Windows 7 SP1 in ${OUT}")
