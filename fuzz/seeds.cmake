# The fuzz targets' seeds replayed as ordinary tests of the normal build: each target's
# entry point linked with fuzz/replay.cpp and the libraries the programs use, run once on
# every file of fuzz/corpus/<target>/. The fuzzing itself is scripts/fuzz (clang,
# libFuzzer), which CI runs after the sanitized tests.
set(KELIDOR_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
function(kelidor_fuzz_seeds name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name}_seeds ${KELIDOR_FUZZ_DIR}/${name}.cpp ${KELIDOR_FUZZ_DIR}/replay.cpp)
  target_include_directories(${name}_seeds PRIVATE ${KELIDOR_FUZZ_DIR})
  target_link_libraries(${name}_seeds PRIVATE ${ARG_LIBS})
  add_test(NAME ${name}_seeds COMMAND ${name}_seeds ${KELIDOR_FUZZ_DIR}/corpus/${name})
endfunction()

kelidor_fuzz_seeds(linefile_fuzz LIBS kelidor_platform)
kelidor_fuzz_seeds(catalogue_fuzz LIBS kelidor_browser_core)
kelidor_fuzz_seeds(booklist_fuzz LIBS kelidor_opener_core)
kelidor_fuzz_seeds(savename_fuzz LIBS kelidor_browser_core)
kelidor_fuzz_seeds(search_fuzz LIBS kelidor_browser_core)
kelidor_fuzz_seeds(thumbnail_fuzz LIBS kelidor_browser_preview)
kelidor_fuzz_seeds(codec_fuzz LIBS kelidor_platform)
