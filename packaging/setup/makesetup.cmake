# Makes the setup program and the zip from the build's two ready folders and the sample
# collection:
#   cmake -DVERSION=1.0 -DAPPDIR=<kelidor-app> -DKITDIR=<kit> -DSAMPLEBOOKS=<books folder>
#         -DSAMPLEDATA=<data.txt> -DSAMPLELIST=<K נתונים.txt> -DHELPER=<samplelists.exe>
#         -DSTAGE=<folder> -DICONDIR=<icons> -DNSI=<kelidor.nsi> -DTARGET=<x86-unicode>
#         -DOUT=<build folder> -P makesetup.cmake
# STAGE receives the sample as the setup program takes it: books/, laid out as a
# collection drive's folders (the PDFs and their thumbnails in
# kdapp\WebApp\WebApp\App_Data\PDFS\, where the integration tool's copy run points the
# stubs), data.txt and "K נתונים.txt" with an empty first line (the setup writes the
# folder it puts the books in there), and files.nsh (the sample's files, for the
# uninstaller, with the sample's fingerprint and its longest path). Nothing that goes out
# names a folder of this machine.
cmake_policy(VERSION 3.25)
foreach(var VERSION APPDIR KITDIR SAMPLEBOOKS SAMPLEDATA SAMPLELIST HELPER STAGE ICONDIR NSI TARGET OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "makesetup.cmake: ${var} not given")
  endif()
endforeach()
foreach(file "${APPDIR}/README.txt" "${KITDIR}/parvolin.exe" "${KITDIR}/K הפעלה.exe" "${KITDIR}/tessum.exe"
             "${SAMPLEDATA}" "${SAMPLELIST}" "${HELPER}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "The setup program needs ${file}")
  endif()
endforeach()

# The sample, staged.
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
set(booksTail "kdapp/WebApp/WebApp/App_Data/PDFS")
file(COPY "${SAMPLEBOOKS}/" DESTINATION "${STAGE}/books/${booksTail}")
# A data file without its first line (the bytes after the first line break), behind an
# empty line. Line breaks as the programs read them: CR LF, CR or LF. The bytes are
# Windows-1255, which CMake's strings would not keep: they are found as hex and copied by
# tail.
function(stage_without_first_line source target)
  file(READ "${source}" content HEX)
  string(REGEX REPLACE "(..)" "\\1;" bytes "${content}")
  list(FIND bytes "0d" cr)
  list(FIND bytes "0a" lf)
  if(cr EQUAL -1 AND lf EQUAL -1)
    message(FATAL_ERROR "${source} has no line after its first")
  endif()
  if(cr EQUAL -1 OR (lf GREATER -1 AND lf LESS cr))
    math(EXPR rest "${lf} + 2") # tail counts from 1
  else()
    math(EXPR next "${cr} + 1")
    set(after "")
    list(LENGTH bytes count)
    if(next LESS count)
      list(GET bytes ${next} after)
    endif()
    if(after STREQUAL "0a")
      math(EXPR rest "${cr} + 3")
    else()
      math(EXPR rest "${cr} + 2")
    endif()
  endif()
  execute_process(COMMAND sh -c "printf '\\r\\n' && tail -c +${rest} \"$0\"" "${source}"
                  OUTPUT_FILE "${target}.tmp" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${target} could not be written")
  endif()
  file(RENAME "${target}.tmp" "${target}")
endfunction()
stage_without_first_line("${SAMPLEDATA}" "${STAGE}/data.txt")
stage_without_first_line("${SAMPLELIST}" "${STAGE}/K נתונים.txt")

# The uninstaller removes the sample's files one by one and then only the folders left
# empty: whatever the reader put there stays. An earlier setup put the books straight
# into the sample's folder: an upgrade removes them from there the same way.
file(GLOB_RECURSE books RELATIVE "${STAGE}/books" LIST_DIRECTORIES true "${STAGE}/books/*")
list(SORT books ORDER DESCENDING) # a folder after everything in it
set(removeBooks "")
set(removeFlatBooks "")
set(longest 0)
foreach(entry IN LISTS books)
  string(REPLACE "/" "\\" windowsEntry "${entry}")
  string(LENGTH "${entry}" length)
  if(length GREATER longest)
    set(longest ${length})
  endif()
  if(IS_DIRECTORY "${STAGE}/books/${entry}")
    set(remove RMDir)
  else()
    set(remove Delete)
  endif()
  string(APPEND removeBooks "  ${remove} \"\${FOLDER}\\${windowsEntry}\"\n")
  string(FIND "${entry}" "${booksTail}/" inTail)
  if(inTail EQUAL 0)
    string(LENGTH "${booksTail}/" tailLength)
    string(SUBSTRING "${windowsEntry}" ${tailLength} -1 flatEntry)
    string(APPEND removeFlatBooks "  ${remove} \"\${FOLDER}\\${flatEntry}\"\n")
  endif()
endforeach()
# What the data files of a sample install are made from: an upgrade that puts the same
# sample keeps the data files the reader changed.
file(SHA256 "${STAGE}/data.txt" dataHash)
file(SHA256 "${STAGE}/K נתונים.txt" listHash)
string(SHA256 sampleHash "${dataHash}${listHash}")
string(SUBSTRING "${sampleHash}" 0 16 sampleHash)
# The longest path under the install folder: a backslash, "sample", a backslash and the
# longest of the sample's own, counted in UTF-8 bytes (CMake counts no characters): never
# less than the characters Windows counts, so the setup's check errs on the safe side.
math(EXPR longest "${longest} + 8")
file(WRITE "${STAGE}/files.nsh" "!define SAMPLE_HASH ${sampleHash}
!define SAMPLE_LONGEST_PATH ${longest}
!macro RemoveSampleBooks FOLDER
${removeBooks}  RMDir \"\${FOLDER}\"
!macroend
!macro RemoveFlatSampleBooks FOLDER
${removeFlatBooks}!macroend
")

set(setup "${OUT}/kelidor-${VERSION}-setup.exe")
execute_process(
  COMMAND makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=${VERSION}" "-DAPPDIR=${APPDIR}" "-DKITDIR=${KITDIR}"
          "-DSAMPLEDIR=${STAGE}" "-DHELPER=${HELPER}" "-DICONDIR=${ICONDIR}" "-DOUTFILE=${setup}" "-DTARGET=${TARGET}" "${NSI}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "makensis failed")
endif()

# The zip: Kelidor\ with the browser, the read-me and kit\ with the programs. The reader
# puts the collection's data files in as the read-me says.
set(zipstage "${OUT}/zip-stage/Kelidor")
file(REMOVE_RECURSE "${OUT}/zip-stage")
file(MAKE_DIRECTORY "${zipstage}/kit")
if(EXISTS "${APPDIR}/kelidor.exe")
  file(COPY "${APPDIR}/kelidor.exe" DESTINATION "${zipstage}")
endif()
file(COPY "${APPDIR}/README.txt" DESTINATION "${zipstage}")
file(COPY "${KITDIR}/parvolin.exe" "${KITDIR}/K הפעלה.exe" "${KITDIR}/tessum.exe" DESTINATION "${zipstage}/kit")
set(zip "${OUT}/kelidor-${VERSION}-windows.zip")
# Names in code page 862, as Windows 7 on a Hebrew system reads them, with their UTF-8
# form beside them for the extractors that read it (makezip.py says why).
find_program(PYTHON3 python3 REQUIRED)
execute_process(COMMAND "${PYTHON3}" "${CMAKE_CURRENT_LIST_DIR}/makezip.py" "${zip}" "${zipstage}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the zip could not be made")
endif()
file(REMOVE_RECURSE "${OUT}/zip-stage")
message(STATUS "Made ${setup} and ${zip}")
