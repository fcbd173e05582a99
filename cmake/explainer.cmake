# exercises_explainer(<name> SOURCES <sources>... TESTS <test sources>...)
#
# The page's explainer of program <name>, from the current folder: SOURCES
# (the explainer) compiled once, linked with the program's own routines it
# runs (its SHARED sources, <name>_shared, compiled once for both),
# tested by TESTS with BUILD_TESTING (named <name>.<suite>.<test>,
# labelled <name>), and built for WebAssembly as the reactor module
# <name>_explainer.wasm, whose EXPORTED functions (common/exported.h) the
# page calls. In a WebAssembly build, the program target's property
# EXERCISES_EXPLAINER names it, for the page.
function(exercises_explainer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;TESTS")
  if(NOT BUILD_TESTING AND NOT EXERCISES_WASI)
    return()
  endif()
  add_library(${name}_explainer_objects OBJECT ${arg_SOURCES})
  target_include_directories(${name}_explainer_objects PUBLIC
                             ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_explainer_objects PUBLIC progio)
  set(routines "")
  if(TARGET ${name}_shared)
    set(routines ${name}_shared)
    target_link_libraries(${name}_explainer_objects PUBLIC ${name}_shared)
  endif()
  exercises_warnings(${name}_explainer_objects)

  if(BUILD_TESTING)
    add_executable(${name}_explainer_test ${arg_TESTS})
    target_link_libraries(${name}_explainer_test PRIVATE
                          ${name}_explainer_objects ${routines}
                          GTest::gtest_main)
    exercises_test_target(${name}_explainer_test ${name})
  endif()

  if(EXERCISES_WASI)
    add_executable(${name}_explainer)
    target_link_libraries(${name}_explainer PRIVATE ${name}_explainer_objects
                          ${routines})
    # A reactor: no main, its exported functions called by the page.
    target_link_options(${name}_explainer PRIVATE -mexec-model=reactor
                        ${EXERCISES_WASM_LINK_OPTIONS})
    set_target_properties(${name} PROPERTIES
                          EXERCISES_EXPLAINER ${name}_explainer)
  endif()
endfunction()
