# The Windows edition's build, included by the top-level CMakeLists.txt when cross-building.
# Every test program runs through CMAKE_CROSSCOMPILING_EMULATOR (windows/wine-run) in the
# one Wine prefix that the fixture "wine_prefix" makes for the run.
set(KELIDOR_KIT_DIR ${CMAKE_BINARY_DIR}/kit)
set(KELIDOR_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(KELIDOR_WINE_DRIVES ${CMAKE_BINARY_DIR}/wine-drives)

# The version, from project(), for the about box (a number: 1.0).
add_compile_definitions(KELIDOR_VERSION=${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})

# Windows 10 and later; W functions only.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)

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

enable_testing()

# The run's Wine prefix, made once and shared by every test of the run.
add_test(NAME wine_prefix
  COMMAND ${CMAKE_SOURCE_DIR}/windows/make-wine-prefix ${KELIDOR_WINE_PREFIX} ${KELIDOR_WINE_DRIVES})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 180)

function(kelidor_wine_test name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix
    ENVIRONMENT "WINEPREFIX=${KELIDOR_WINE_PREFIX};KELIDOR_WINE_DRIVES=${KELIDOR_WINE_DRIVES}")
endfunction()

# A pure-logic test: one Wine start runs the whole program.
function(kelidor_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  kelidor_wine_test(${name})
endfunction()

# Every .exe of the edition needs only Windows' own DLLs.
set(KELIDOR_WINDOWS_EXECUTABLES "")
function(kelidor_check_imports name)
  set_property(GLOBAL APPEND PROPERTY KELIDOR_WINDOWS_EXECUTABLES $<TARGET_FILE:${name}>)
endfunction()

add_subdirectory(platform)
add_subdirectory(browser)
add_subdirectory(opener)
add_subdirectory(stub)
add_subdirectory(integrator)
add_subdirectory(windows)
