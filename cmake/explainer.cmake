# exercises_explainer(<name> SOURCES <sources>... TESTS <test sources>...)
#
# The page's explainer of program <name>, from the current folder: SOURCES
# (the explainer and the program's own routines it runs) compiled once,
# tested by TESTS with BUILD_TESTING (named <name>.<suite>.<test>,
# labelled <name>), and built for WebAssembly as the reactor module
# <name>_explainer.wasm, whose EXPORTED functions (common/exported.h) the
# page calls. The explainers a WebAssembly build makes are listed in the
# global property EXERCISES_EXPLAINERS, for the page.
function(exercises_explainer name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;TESTS")
  if(NOT BUILD_TESTING AND NOT EXERCISES_WASI)
    return()
  endif()
  add_library(${name}_explainer_objects OBJECT ${arg_SOURCES})
  target_include_directories(${name}_explainer_objects PUBLIC
                             ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_explainer_objects PUBLIC progio)
  exercises_warnings(${name}_explainer_objects)

  if(BUILD_TESTING)
    add_executable(${name}_explainer_test ${arg_TESTS})
    target_link_libraries(${name}_explainer_test PRIVATE
                          ${name}_explainer_objects GTest::gtest_main)
    exercises_test_target(${name}_explainer_test ${name})
  endif()

  if(EXERCISES_WASI)
    add_executable(${name}_explainer)
    target_link_libraries(${name}_explainer PRIVATE ${name}_explainer_objects)
    # A reactor: no main, its exported functions called by the page.
    target_link_options(${name}_explainer PRIVATE -mexec-model=reactor)
    set_property(GLOBAL APPEND PROPERTY EXERCISES_EXPLAINERS ${name})
  endif()
endfunction()
