# exercises_program_tests(<name> [TESTS <test sources>...]
#                         [EXAMPLE_TEST <suite>.<test>])
#
# Builds and registers the tests of the program <name>, which
# exercises_program has built in the current folder:
#   - <name>_unbuffered: the program again, with standard output
#     unbuffered (the target `unbuffered`), so that a write fails long
#     before the final flush;
#   - <name>_test: TESTS, the program's SOURCES (for unit tests), and the
#     tests every program gets (program_test.cpp): its example run end to
#     end, named EXAMPLE_TEST (by default <Name>Program.WritesTheExample),
#     and the table of output faults (the target `output_faults`) against
#     both builds. End-to-end tests start programs through the target
#     `e2e`, and find them as the string macros PROGRAM and
#     PROGRAM_UNBUFFERED, and the example in example.h.
# Every test is named <name>.<suite>.<test> and labelled <name>, and
# requires the CTest fixtures in EXERCISES_TEST_FIXTURES; under clang-tidy
# it is checked with EXERCISES_TEST_TIDY_CHECKS (testing/setup.cmake).
#
# The example is compiled into the test rather than read at run time: a
# test run under an emulator (a Windows test under Wine) may not see the
# build tree's paths.
function(exercises_program_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "EXAMPLE_TEST" "TESTS")
  exercises_example_test(${name} "${arg_EXAMPLE_TEST}" example_suite
                         example_name)

  set(sources "")
  foreach(library IN ITEMS ${name}_objects ${name}_shared)
    if(TARGET ${library})
      list(APPEND sources ${library})
    endif()
  endforeach()
  add_executable(${name}_unbuffered)
  target_link_libraries(${name}_unbuffered PRIVATE ${name}_main ${sources}
                                                   unbuffered)
  add_executable(${name}_test ${arg_TESTS}
                 ${EXERCISES_TESTING_DIR}/program_test.cpp)
  target_link_libraries(${name}_test PRIVATE ${sources} e2e output_faults
                                             GTest::gtest_main)
  # On Windows by file name: Windows looks for it beside the test first,
  # which also holds where the tests run under an emulator.
  set(file TARGET_FILE)
  if(WIN32)
    set(file TARGET_FILE_NAME)
  endif()
  target_compile_definitions(${name}_test PRIVATE
    PROGRAM_NAME="${name}" PROGRAM="$<${file}:${name}>"
    PROGRAM_UNBUFFERED="$<${file}:${name}_unbuffered>"
    EXAMPLE_SUITE=${example_suite} EXAMPLE_TEST=${example_name})
  exercises_example_header(${CMAKE_CURRENT_BINARY_DIR}/example.h)
  target_include_directories(${name}_test PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
  add_dependencies(${name}_test ${name} ${name}_unbuffered)
  exercises_test_target(${name}_test ${name})
endfunction()

# exercises_test_target(<target> <name>): the GoogleTest executable
# <target> checked with the tests' warnings and clang-tidy checks, and its
# tests registered as <name>.<suite>.<test>, labelled <name>, each
# requiring the fixtures in EXERCISES_TEST_FIXTURES.
function(exercises_test_target target name)
  if(CMAKE_CXX_CLANG_TIDY)
    set_target_properties(${target} PROPERTIES CXX_CLANG_TIDY
      "${CMAKE_CXX_CLANG_TIDY};--checks=${EXERCISES_TEST_TIDY_CHECKS}")
  endif()
  exercises_warnings(${target})
  gtest_discover_tests(${target}
    TEST_PREFIX ${name}.
    PROPERTIES LABELS ${name} TIMEOUT 120
               FIXTURES_REQUIRED "${EXERCISES_TEST_FIXTURES}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120)
endfunction()

# exercises_example_test(<name> <suite>.<test> <suite var> <test var>):
# the suite and name of the example's test of program <name>: those given,
# or by default <Name>Program and WritesTheExample.
function(exercises_example_test name given suite test)
  if(NOT given)
    string(SUBSTRING ${name} 0 1 first)
    string(SUBSTRING ${name} 1 -1 rest)
    string(TOUPPER ${first} first)
    set(given ${first}${rest}Program.WritesTheExample)
  endif()
  string(REPLACE "." ";" given ${given})
  list(GET given 0 first)
  list(GET given 1 second)
  set(${suite} ${first} PARENT_SCOPE)
  set(${test} ${second} PARENT_SCOPE)
endfunction()

# exercises_example_header(<header>)
#
# Writes the current folder's example, example.in (empty where there is
# none) and example.out, as the constants example_input and
# example_output, every byte escaped so that any byte survives.
function(exercises_example_header header)
  set(input "")
  set(examples ${CMAKE_CURRENT_SOURCE_DIR}/example.out)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/example.in)
    list(APPEND examples ${CMAKE_CURRENT_SOURCE_DIR}/example.in)
    exercises_c_string(${CMAKE_CURRENT_SOURCE_DIR}/example.in input)
  endif()
  exercises_c_string(${CMAKE_CURRENT_SOURCE_DIR}/example.out output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${examples})
  file(CONFIGURE OUTPUT ${header} CONTENT [[
#ifndef EXERCISES_EXAMPLE_H
#define EXERCISES_EXAMPLE_H

#include <string>

// The program's example, from example.in and example.out in its folder,
// every byte escaped.
// NOLINTBEGIN(modernize-raw-string-literal)
const std::string example_input("@input@", sizeof "@input@" - 1);
const std::string example_output("@output@", sizeof "@output@" - 1);
// NOLINTEND(modernize-raw-string-literal)

#endif
]] @ONLY)
endfunction()

# exercises_c_string(<file> <variable>): the bytes of <file> as the body of
# a C++ string literal, every byte escaped.
function(exercises_c_string file out)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

# exercises_planted(<source> <sound> <fault> <variable>): a copy of
# <source> (in the current folder) with a fault planted, <sound> replaced
# by <fault>, written to the build folder as planted_<source>: its path
# in <variable>. Made from the source itself at configure time, again
# whenever it changes; configure stops if <sound> is no longer in it, so
# the plant never silently stops planting.
function(exercises_planted source sound fault out)
  file(READ ${source} text)
  string(FIND "${text}" "${sound}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${source} no longer says ${sound}: plant the "
            "fault elsewhere")
  endif()
  string(REPLACE "${sound}" "${fault}" text "${text}")
  set(planted ${CMAKE_CURRENT_BINARY_DIR}/planted_${source})
  file(CONFIGURE OUTPUT ${planted} CONTENT "${text}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  set(${out} ${planted} PARENT_SCOPE)
endfunction()

# exercises_lab_check(<name> [READS] [RUNS] [TEST] [SOURCES <file>...]
#                     [LIBRARIES <target>...]):
# <name>_lab_check, the lab's check of program <name> (lab_main.cpp and
# lab_check.cpp in its folder, with SOURCES and LIBRARIES), named on the
# program's target for the page: READS where it reads what the program
# wrote, RUNS where it is given the program's runs of the numbers it
# names. TEST adds <name>_lab_check_test (lab_check_test.cpp, with the
# program's example.h).
function(exercises_lab_check name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "READS;RUNS;TEST" ""
                        "SOURCES;LIBRARIES")
  add_executable(${name}_lab_check lab_main.cpp lab_check.cpp ${arg_SOURCES})
  target_link_libraries(${name}_lab_check PRIVATE ${arg_LIBRARIES})
  exercises_warnings(${name}_lab_check)
  set_target_properties(${name} PROPERTIES
    EXERCISES_LAB_CHECK ${name}_lab_check
    EXERCISES_LAB_CHECK_READS ${arg_READS}
    EXERCISES_LAB_CHECK_RUNS ${arg_RUNS})
  if(arg_TEST)
    add_executable(${name}_lab_check_test lab_check_test.cpp lab_check.cpp)
    target_include_directories(${name}_lab_check_test PRIVATE
                               ${CMAKE_CURRENT_BINARY_DIR})
    target_link_libraries(${name}_lab_check_test PRIVATE GTest::gtest_main)
    exercises_test_target(${name}_lab_check_test ${name})
  endif()
endfunction()
