# The test suite's set-up, included by the top CMakeLists.txt when
# BUILD_TESTING is on: CTest with memcheck, GoogleTest, the helpers in
# testing/ (the targets e2e, output_faults and unbuffered), each
# program's tests (exercises_program_tests), and under Wine the fixture
# that every test requires (EXERCISES_TEST_FIXTURES).

# CTest's own module, for ctest -T memcheck: the whole suite under
# valgrind, any error fatal. Its dashboard targets are left out.
set(MEMORYCHECK_COMMAND_OPTIONS
    "--error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite"
    CACHE STRING "Options of valgrind under ctest -T memcheck")
set_property(GLOBAL PROPERTY CTEST_TARGETS_ADDED 1)
include(CTest)
if(MEMORYCHECK_COMMAND)
  # The same from a build of this target (the memcheck workflow).
  add_custom_target(memcheck
    COMMAND ${CMAKE_CTEST_COMMAND} -T memcheck --output-on-failure
            --no-tests=error
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    USES_TERMINAL VERBATIM)
endif()

# The clang-tidy checks turned off for the tests and their helpers, under
# the tidy preset (CMAKE_CXX_CLANG_TIDY): GoogleTest's macros, fixed seeds
# chosen on purpose, the C library's FILE handles, and the casts that
# execve and dlsym need. In the cache, where .ci/check-tidy reads it.
set(EXERCISES_TEST_TIDY_CHECKS
    "-misc-non-private-member-variables-in-classes,-cert-err58-cpp,\
-readability-function-cognitive-complexity,-cert-msc32-c,-cert-msc51-cpp,\
-cppcoreguidelines-owning-memory,-cppcoreguidelines-pro-type-const-cast,\
-cppcoreguidelines-pro-type-reinterpret-cast"
    CACHE INTERNAL "The clang-tidy checks turned off for the tests")

include(${PROJECT_SOURCE_DIR}/cmake/googletest.cmake)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR})
set(EXERCISES_TESTING_DIR ${CMAKE_CURRENT_LIST_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/program-tests.cmake)

set(EXERCISES_TEST_FIXTURES "")
if(WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR)
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 wine)
  get_filename_component(wine_dir ${wine} DIRECTORY)
  find_program(EXERCISES_WINESERVER NAMES wineserver64 wineserver
               HINTS ${wine_dir} REQUIRED)
  foreach(action IN ITEMS start stop)
    add_test(NAME wine.${action}
             COMMAND ${CMAKE_COMMAND} -D WINE=${wine}
                     -D WINESERVER=${EXERCISES_WINESERVER}
                     -D ACTION=${action}
                     -P ${CMAKE_CURRENT_LIST_DIR}/wine.cmake)
  endforeach()
  set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine
                       TIMEOUT 300)
  set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine)
  set(EXERCISES_TEST_FIXTURES wine)
endif()

# With gcc's --coverage (the coverage preset), the target `coverage`
# prints the line and the branch coverage of each program's sources, from
# what the test runs recorded, the end-to-end runs of the programs
# included. Tests are left out of the report, and so are the branches that
# only exceptions take.
find_program(EXERCISES_GCOVR gcovr)
if(NOT EXERCISES_GCOVR AND CMAKE_CXX_FLAGS MATCHES "--coverage")
  message(WARNING "No gcovr: the suite is built for coverage, but there is "
                  "no report to make of it (Debian: apt-get install gcovr)")
  add_custom_target(coverage
    COMMAND ${CMAKE_COMMAND} -E echo
            "No coverage report: gcovr was not found (Debian: apt-get install gcovr)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
elseif(EXERCISES_GCOVR AND CMAKE_CXX_FLAGS MATCHES "--coverage")
  set(folders ${EXERCISES_PROGRAMS} common)
  list(JOIN folders "|" folders)
  set(gcovr ${EXERCISES_GCOVR} --root ${PROJECT_SOURCE_DIR}
      --filter "${PROJECT_SOURCE_DIR}/(${folders})/"
      --exclude ".*_test\\.cpp$" --exclude-throw-branches
      ${PROJECT_BINARY_DIR})
  add_custom_target(coverage
    COMMAND ${CMAKE_COMMAND} -E echo "Lines, by program source:"
    COMMAND ${gcovr}
    COMMAND ${CMAKE_COMMAND} -E echo "Branches, by program source:"
    COMMAND ${gcovr} --branches
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    USES_TERMINAL VERBATIM)
endif()
