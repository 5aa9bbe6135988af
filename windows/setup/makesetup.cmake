# Makes the setup program and the zip from the build's two ready folders:
#   cmake -DVERSION=1.0 -DAPPDIR=<kelidor-app> -DKITDIR=<kit> -DICONDIR=<icons>
#         -DNSI=<kelidor.nsi> -DOUT=<build folder> -P makesetup.cmake
# Whatever kelidor-app/ holds goes in (the browser when it was built, data.txt); the
# zip holds the same folder as the setup program installs it.
foreach(var VERSION APPDIR KITDIR ICONDIR NSI OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "makesetup.cmake: ${var} not given")
  endif()
endforeach()
foreach(file "${APPDIR}/data.txt" "${KITDIR}/parvolin.exe" "${KITDIR}/K הפעלה.exe" "${KITDIR}/tessum.exe"
             "${KITDIR}/K נתונים.txt")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "The setup program needs ${file}")
  endif()
endforeach()

set(setup "${OUT}/kelidor-${VERSION}-setup.exe")
execute_process(
  COMMAND makensis -V2 -INPUTCHARSET UTF8 "-DVERSION=${VERSION}" "-DAPPDIR=${APPDIR}" "-DKITDIR=${KITDIR}"
          "-DICONDIR=${ICONDIR}" "-DOUTFILE=${setup}" "${NSI}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "makensis failed")
endif()

# The zip: Kelidor\ with the browser, data.txt and kit\.
set(stage "${OUT}/zip-stage/Kelidor")
file(REMOVE_RECURSE "${OUT}/zip-stage")
file(MAKE_DIRECTORY "${stage}/kit")
if(EXISTS "${APPDIR}/kelidor.exe")
  file(COPY "${APPDIR}/kelidor.exe" DESTINATION "${stage}")
endif()
file(COPY "${APPDIR}/data.txt" DESTINATION "${stage}")
file(COPY "${KITDIR}/parvolin.exe" "${KITDIR}/K הפעלה.exe" "${KITDIR}/tessum.exe" "${KITDIR}/K נתונים.txt"
     DESTINATION "${stage}/kit")
set(zip "${OUT}/kelidor-${VERSION}-windows.zip")
file(REMOVE "${zip}")
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf "${zip}" --format=zip Kelidor
                WORKING_DIRECTORY "${OUT}/zip-stage" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the zip could not be made")
endif()
file(REMOVE_RECURSE "${OUT}/zip-stage")
message(STATUS "Made ${setup} and ${zip}")
