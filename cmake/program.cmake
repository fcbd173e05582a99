# exercises_gzip(<file> <output>): compresses <file> into <output> at
# configure time, with gzip -n where there is one, so that the output holds
# no timestamp and is the same on every build.
find_program(EXERCISES_GZIP gzip)
function(exercises_gzip file output)
  if(EXERCISES_GZIP)
    execute_process(COMMAND ${EXERCISES_GZIP} -9nc ${file}
                    OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
  else()
    file(ARCHIVE_CREATE OUTPUT ${output} PATHS ${file} FORMAT raw
         COMPRESSION GZip COMPRESSION_LEVEL 9)
  endif()
endfunction()

# The text every man page gives for the exit status on lost output, with
# @EXERCISES_PROGRAM@ for the program's name: a page takes it as
# @EXERCISES_WRITE_ERROR@.
file(READ ${CMAKE_CURRENT_LIST_DIR}/write-error.man.in
     EXERCISES_WRITE_ERROR_TEXT)
string(STRIP "${EXERCISES_WRITE_ERROR_TEXT}" EXERCISES_WRITE_ERROR_TEXT)

# exercises_c_string(<file> <variable>): the bytes of <file> as the body of
# a C++ string literal, every byte escaped, so that any byte survives.
function(exercises_c_string file out)
  file(READ ${file} hex HEX)
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

# exercises_example_header(<header>): writes the current folder's example
# as the constants example_input and example_output.
function(exercises_example_header header)
  set(input "")
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/example.in)
    exercises_c_string(${CMAKE_CURRENT_SOURCE_DIR}/example.in input)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${CMAKE_CURRENT_SOURCE_DIR}/example.in)
  endif()
  exercises_c_string(${CMAKE_CURRENT_SOURCE_DIR}/example.out output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_CURRENT_SOURCE_DIR}/example.out)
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

# exercises_program(<name> MAIN <main source> [SOURCES <sources>]
#                   [TESTS <test sources>] [BENCH_TARGET <ratio>])
#
# Builds the program <name> and installs it, with its man page, made from
# <name>.1.in with the project's version and date, the shared text of its
# exit status on lost output, and the other programs of EXERCISES_PROGRAMS
# to see also, and installed compressed, as man pages are. MAIN and
# SOURCES are each compiled once, as the object libraries <name>_main and
# <name>_objects.
#
# The folder holds the program's example: example.out, its output byte for
# byte, and example.in, its input, where it reads one. The tests, the
# `run` target, the install check and the benchmark all take it from
# there. BENCH_TARGET is the most the benchmark allows its time to be, as a
# ratio to a program that does nothing.
#
# With TESTS and BUILD_TESTING, the objects also make <name>_unbuffered,
# the program with its standard output unbuffered, and SOURCES (not MAIN)
# go into <name>_test with the tests, so unit tests can call the program's
# functions. End-to-end tests find the two builds as the string macros
# PROGRAM and PROGRAM_UNBUFFERED and the example in example.h, and the
# table of output faults in testing/ runs against both builds. Every test
# is named and labelled after the program (ctest -R <name> or ctest -L
# <name> runs that program's tests), and requires the CTest fixtures that
# EXERCISES_TEST_FIXTURES names, if any (testing/setup.cmake sets it).
#
# Each program is added to the global property EXERCISES_PROGRAM_LINES,
# as a line "<name>\t<folder>\t<bench target>" of the programs.txt that
# the build writes for scripts.
function(exercises_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MAIN;BENCH_TARGET"
                        "SOURCES;TESTS")
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/example.out)
    message(FATAL_ERROR "${name}: no example.out in its folder")
  endif()
  set_property(GLOBAL APPEND PROPERTY EXERCISES_PROGRAM_LINES
    "${name}\t${CMAKE_CURRENT_SOURCE_DIR}\t${arg_BENCH_TARGET}")
  add_library(${name}_main OBJECT ${arg_MAIN})
  target_link_libraries(${name}_main PRIVATE progio)
  exercises_warnings(${name}_main)
  set(objects ${name}_main)
  if(arg_SOURCES)
    add_library(${name}_objects OBJECT ${arg_SOURCES})
    target_include_directories(${name}_objects PUBLIC
                               ${CMAKE_CURRENT_SOURCE_DIR})
    exercises_warnings(${name}_objects)
    target_link_libraries(${name}_main PRIVATE ${name}_objects)
    list(APPEND objects ${name}_objects)
  endif()

  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${objects})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(EXERCISES_PROGRAM ${name})
  string(CONFIGURE "${EXERCISES_WRITE_ERROR_TEXT}" EXERCISES_WRITE_ERROR @ONLY)
  # SEE ALSO: the other programs, in name order.
  set(others ${EXERCISES_PROGRAMS})
  list(REMOVE_ITEM others ${name})
  list(SORT others)
  list(TRANSFORM others PREPEND ".BR ")
  list(TRANSFORM others APPEND " (1)")
  list(JOIN others ",\n" EXERCISES_SEE_ALSO)
  configure_file(${name}.1.in ${name}.1 @ONLY)
  exercises_gzip(${CMAKE_CURRENT_BINARY_DIR}/${name}.1
                 ${CMAKE_CURRENT_BINARY_DIR}/${name}.1.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  if(BUILD_TESTING AND arg_TESTS)
    add_executable(${name}_unbuffered)
    target_link_libraries(${name}_unbuffered PRIVATE ${objects} unbuffered)

    add_executable(${name}_test ${arg_TESTS})
    if(CMAKE_CXX_CLANG_TIDY)
      set_target_properties(${name}_test PROPERTIES CXX_CLANG_TIDY
        "${CMAKE_CXX_CLANG_TIDY};--checks=${EXERCISES_TEST_TIDY_CHECKS}")
    endif()
    target_link_libraries(${name}_test PRIVATE e2e output_faults
                                               GTest::gtest_main)
    if(arg_SOURCES)
      target_link_libraries(${name}_test PRIVATE ${name}_objects)
    endif()
    if(WIN32)
      # By file name: Windows looks for it beside the test first, which
      # also holds where the tests run under an emulator that sees other
      # paths than the build tree's.
      set(path $<TARGET_FILE_NAME:${name}>)
      set(unbuffered_path $<TARGET_FILE_NAME:${name}_unbuffered>)
    else()
      set(path $<TARGET_FILE:${name}>)
      set(unbuffered_path $<TARGET_FILE:${name}_unbuffered>)
    endif()
    target_compile_definitions(${name}_test PRIVATE
      PROGRAM="${path}" PROGRAM_UNBUFFERED="${unbuffered_path}")
    exercises_example_header(${CMAKE_CURRENT_BINARY_DIR}/example.h)
    target_include_directories(${name}_test PRIVATE
                               ${CMAKE_CURRENT_BINARY_DIR})
    add_dependencies(${name}_test ${name} ${name}_unbuffered)
    exercises_warnings(${name}_test)
    gtest_discover_tests(${name}_test
      TEST_PREFIX ${name}.
      PROPERTIES LABELS ${name} TIMEOUT 120
                 FIXTURES_REQUIRED "${EXERCISES_TEST_FIXTURES}"
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120)
  endif()
endfunction()
