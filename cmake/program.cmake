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

# exercises_program(<name> MAIN <main source> [SOURCES <sources>]
#                   [TESTS <test sources>])
#
# Builds the program <name> and installs it, with its man page, made from
# <name>.1.in with the project's version and date and installed
# compressed, as man pages are. MAIN and SOURCES are each compiled once, as
# the object libraries <name>_main and <name>_objects. With TESTS and
# BUILD_TESTING, those objects also make <name>_unbuffered, the program with
# its standard output unbuffered, and SOURCES (not MAIN) go into
# <name>_test with the tests, so unit tests can call the program's
# functions. End-to-end tests find the two builds as the string macros
# PROGRAM and PROGRAM_UNBUFFERED, and the table of output faults in
# testing/ runs against both. Every test is named and labelled after the
# program: ctest -R <name> or ctest -L <name> runs that program's tests.
function(exercises_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MAIN" "SOURCES;TESTS")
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
  configure_file(${name}.1.in ${name}.1 @ONLY)
  exercises_gzip(${CMAKE_CURRENT_BINARY_DIR}/${name}.1
                 ${CMAKE_CURRENT_BINARY_DIR}/${name}.1.gz)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${name}.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

  if(BUILD_TESTING AND arg_TESTS)
    add_executable(${name}_unbuffered)
    target_link_libraries(${name}_unbuffered PRIVATE ${objects} unbuffered)

    add_executable(${name}_test ${arg_TESTS})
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
    add_dependencies(${name}_test ${name} ${name}_unbuffered)
    exercises_warnings(${name}_test)
    gtest_discover_tests(${name}_test
      TEST_PREFIX ${name}.
      PROPERTIES LABELS ${name} TIMEOUT 120
                 FIXTURES_REQUIRED "${EXERCISES_TEST_FIXTURE}"
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 120)
  endif()
endfunction()
