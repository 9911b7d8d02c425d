# The fuzz targets, one a file tests/fuzz/NAME_fuzz_body.cpp, and the code
# their checks need: shared by the fuzzing tree (tests/fuzz/CMakeLists.txt)
# and the replay of their corpora in the normal tests.
file(GLOB fuzz_bodies CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz_body.cpp)
set(FLIPRINGS_FUZZ_TARGETS)
foreach(body ${fuzz_bodies})
  get_filename_component(name ${body} NAME)
  string(REPLACE "_fuzz_body.cpp" "" name ${name})
  list(APPEND FLIPRINGS_FUZZ_TARGETS ${name})
endforeach()
set(FLIPRINGS_FUZZ_BODIES ${fuzz_bodies}
  ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_targets.cpp ${CMAKE_SOURCE_DIR}/tests/fuzz/folder_input.cpp)
set(FLIPRINGS_FUZZ_LIBS fliprings_art fliprings_check fliprings_preview fliprings_testbed)
