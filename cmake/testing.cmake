# The test helpers of both editions, in one place. Included by the top-level
# CMakeLists.txt before either edition's targets.
#
#   kelidor_gtest(<name> SOURCES <files> LIBS <libraries>)   a GoogleTest program
#   kelidor_qtest(<name> SOURCES <files> LIBS <libraries>)   a QtTest program (Linux)
#   kelidor_wine_test(<test>)                                a test in the run's Wine prefix
#   kelidor_wine_program(<target>)                           a Windows program run only under Wine
#   kelidor_win32_window_test(<name> SOURCES <files> LIBS <libraries>)
#                                                            a test of Win32 windows under Wine
#
# A test links only what it names and its framework, so a stray include of another
# layer fails the build.
enable_testing()
include(GoogleTest)

# On Windows, the programs that run only under Wine (test programs, stand-ins,
# benchmarks) are built only where Wine can start them: a 32-bit build on a machine whose
# kernel cannot run 32-bit code makes the shipped programs and the checks that need no
# Wine (scripts/build-windows decides).
option(KELIDOR_WINE_TESTS "Windows edition: build the programs that run only under Wine" ON)
function(kelidor_wine_program target)
  if(WIN32 AND NOT KELIDOR_WINE_TESTS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL TRUE)
  endif()
endfunction()

# On Windows every test program runs through CMAKE_CROSSCOMPILING_EMULATOR
# (scripts/wine-run) in the one Wine prefix that the fixture "wine_prefix" makes for the
# run (cmake/windows.cmake); they carry the label "wine", which a machine that cannot run
# them leaves out (ctest -LE wine).
function(kelidor_wine_test name)
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine_prefix LABELS wine
    ENVIRONMENT "WINEPREFIX=${KELIDOR_WINE_PREFIX};KELIDOR_WINE_DRIVES=${KELIDOR_WINE_DRIVES}")
endfunction()

# A pure-logic or presenter test. On Linux each case is a test of its own; under Wine
# one start runs the whole program, since every Wine start costs seconds.
function(kelidor_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  # No Qt object in a GoogleTest program: nothing for moc to do.
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name})
    kelidor_wine_test(${name})
    kelidor_wine_program(${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# A test of Win32 windows: on a screen of its own, where its windows take the keyboard
# from no other test that types into a window. The Wine prefix is one desktop with one
# active window whatever the screen, and any program another test starts in it may take
# it: a test whose windows must keep the activation runs alone (RUN_SERIAL).
function(kelidor_win32_window_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  add_test(NAME ${name}
    COMMAND xvfb-run -a -s "-screen 0 1400x900x24" ${CMAKE_SOURCE_DIR}/scripts/wine-run $<TARGET_FILE:${name}>)
  kelidor_wine_test(${name})
  kelidor_wine_program(${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
endfunction()

# A widget test: QtTest on Qt's offscreen platform, with a settings folder of its own in
# place of the reader's.
function(kelidor_qtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}-config")
endfunction()
