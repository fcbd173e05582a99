# exercises_program(<name> MAIN <main source> [SOURCES <sources>...]
#                   [TESTS <test sources>...] [EXAMPLE_TEST <suite>.<test>]
#                   [BENCH_TARGET <ratio>])
#
# Builds and installs the program <name> of the current folder, its man
# page (exercises_man_page) and, with BUILD_TESTING, its tests
# (exercises_program_tests, which takes TESTS and EXAMPLE_TEST). MAIN and
# SOURCES are each compiled once, as the object libraries <name>_main and
# <name>_objects, which the program and its test builds share.
# BENCH_TARGET is the most the benchmark allows the program's time to be,
# as a ratio to a program that does nothing.
#
# Needs: the target `progio` (common/), exercises_warnings
# (cmake/warnings.cmake), and example.out in the folder. Each program adds
# a line "<name>\t<folder>\t<bench target>" to the global property
# EXERCISES_PROGRAM_LINES, which the top CMakeLists.txt writes to
# programs.txt for the scripts, and its MAIN and SOURCES to the global
# property EXERCISES_SOURCES_<name>, for the page.
function(exercises_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MAIN;BENCH_TARGET;EXAMPLE_TEST"
                        "SOURCES;TESTS")
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/example.out)
    message(FATAL_ERROR "${name}: no example.out in its folder")
  endif()
  set_property(GLOBAL APPEND PROPERTY EXERCISES_PROGRAM_LINES
    "${name}\t${CMAKE_CURRENT_SOURCE_DIR}\t${arg_BENCH_TARGET}")
  # The program's own files, for the page that shows them.
  list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/
       OUTPUT_VARIABLE files)
  set_property(GLOBAL PROPERTY EXERCISES_SOURCES_${name}
               ${CMAKE_CURRENT_SOURCE_DIR}/${arg_MAIN} ${files})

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

  exercises_man_page(${name})
  if(BUILD_TESTING)
    exercises_program_tests(${name} TESTS ${arg_TESTS}
                            EXAMPLE_TEST ${arg_EXAMPLE_TEST})
  endif()
endfunction()
