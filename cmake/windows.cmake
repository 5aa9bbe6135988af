# The Windows edition's build, included by the top-level CMakeLists.txt when cross-building.
# Every test program runs through CMAKE_CROSSCOMPILING_EMULATOR (scripts/wine-run) in the
# one Wine prefix that the fixture "wine_prefix" makes for the run.
set(KELIDOR_KIT_DIR ${CMAKE_BINARY_DIR}/kit)
set(KELIDOR_APP_DIR ${CMAKE_BINARY_DIR}/kelidor-app)
set(KELIDOR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(KELIDOR_WINE_DRIVES ${CMAKE_BINARY_DIR}/wine-drives)

# The edition ships as 32-bit x86; an x86-64 build (cmake/mingw-w64-x86_64.cmake) only
# runs the tests where the kernel cannot run 32-bit code. What differs between the two:
# the manifest's processor, the programs' file format, the setup program's target and the
# decoration of a C name (32-bit x86 puts an underscore before it).
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(KELIDOR_MANIFEST_PROCESSOR x86)
  set(KELIDOR_PE_FORMAT pei-i386)
  set(KELIDOR_SETUP_TARGET x86-unicode)
  set(KELIDOR_C_NAME_PREFIX _)
else()
  set(KELIDOR_MANIFEST_PROCESSOR amd64)
  set(KELIDOR_PE_FORMAT pei-x86-64)
  set(KELIDOR_SETUP_TARGET amd64-unicode)
  set(KELIDOR_C_NAME_PREFIX "")
endif()

# Windows 7 SP1 and later (newer calls are looked up at run time); W functions only.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)

# Version information (product "Kelidor", the build's version, a Hebrew description) and
# the one manifest (packaging/resources/program.manifest: Windows 7 to 11, run as the
# reader, Common Controls 6, per-monitor DPI, long paths) in every .exe; a window program
# also gets its icon.
#   kelidor_windows_resources(<target> FILE <name.exe> DESCRIPTION <text> [ICON <file.ico>])
enable_language(RC)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")
# The manifest as it goes into the programs: without its comments and the blanks between
# its elements, so that each of the many stubs stays small.
set(KELIDOR_MANIFEST ${CMAKE_BINARY_DIR}/program.manifest)
set(manifest_source ${CMAKE_SOURCE_DIR}/packaging/resources/program.manifest)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manifest_source})
file(READ ${manifest_source} manifest)
string(REGEX REPLACE "<!--([^-]|-[^-])*-->" "" manifest "${manifest}")
string(REGEX REPLACE ">[ \t\r\n]+<" "><" manifest "${manifest}")
string(REGEX REPLACE "[ \t\r\n]+" " " manifest "${manifest}")
string(STRIP "${manifest}" manifest)
string(REPLACE "processorArchitecture=\"x86\"" "processorArchitecture=\"${KELIDOR_MANIFEST_PROCESSOR}\""
       manifest "${manifest}")
# Written only when it changed: a new time stamp would rebuild every program's resources.
set(written "")
if(EXISTS ${KELIDOR_MANIFEST})
  file(READ ${KELIDOR_MANIFEST} written)
endif()
if(NOT written STREQUAL manifest)
  file(WRITE ${KELIDOR_MANIFEST}.tmp "${manifest}")
  file(RENAME ${KELIDOR_MANIFEST}.tmp ${KELIDOR_MANIFEST})
endif()
function(kelidor_windows_resources target)
  cmake_parse_arguments(ARG "" "FILE;DESCRIPTION;ICON" "" ${ARGN})
  set(KELIDOR_RC_NAME ${target})
  set(KELIDOR_RC_FILE ${ARG_FILE})
  set(KELIDOR_RC_DESCRIPTION ${ARG_DESCRIPTION})
  set(KELIDOR_RC_ICON "")
  if(ARG_ICON)
    set(KELIDOR_RC_ICON "1 ICON \"${ARG_ICON}\"")
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.rc)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/resources/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${KELIDOR_MANIFEST})
endfunction()

# GoogleTest from Debian's sources, built with the cross compiler.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
set(KELIDOR_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
# GoogleTest's own code is not held to our warnings.
add_subdirectory(${KELIDOR_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
foreach(target gtest gtest_main)
  set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "")
endforeach()
find_package(Threads REQUIRED)

# The run's Wine prefix, made once and shared by every test of the run.
add_test(NAME wine_prefix
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-wine-prefix ${KELIDOR_WINE_PREFIX} ${KELIDOR_WINE_DRIVES})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 180 LABELS wine)

# Every .exe of the edition needs only Windows' own DLLs.
set(KELIDOR_WINDOWS_EXECUTABLES "")
function(kelidor_check_imports name)
  set_property(GLOBAL APPEND PROPERTY KELIDOR_WINDOWS_EXECUTABLES $<TARGET_FILE:${name}>)
endfunction()

add_subdirectory(platform)
add_subdirectory(tests/support)
add_subdirectory(booklist)
add_subdirectory(about)
add_subdirectory(browser)
add_subdirectory(opener)
add_subdirectory(stub)
add_subdirectory(integrator)
add_subdirectory(packaging/setup)
add_subdirectory(tests/imports)
add_subdirectory(tests/wine)
add_subdirectory(tests/e2e)
