# exercises_program(<name> MAIN <main source> [SOURCES <sources>...]
#                   [SHARED <sources>...]
#                   [TESTS <test sources>...] [EXAMPLE_TEST <suite>.<test>]
#                   [BENCH_TARGET <ratio>])
#
# Builds and installs the program <name> of the current folder, its man
# page (exercises_man_page) and, with BUILD_TESTING, its tests
# (exercises_program_tests, which takes TESTS and EXAMPLE_TEST). MAIN and
# SOURCES are each compiled once, as the object libraries <name>_main and
# <name>_objects, which the program and its test builds share. SHARED
# sources are the program's too, compiled once as <name>_shared, which
# its explainer (exercises_explainer) links as well.
# BENCH_TARGET is the most the benchmark allows the program's time to be,
# as a ratio to a program that does nothing.
#
# Needs: the target `progio` (common/), exercises_warnings
# (cmake/warnings.cmake), and example.out in the folder. The program's
# facts are properties of its target, read by name: EXERCISES_FOLDER and
# EXERCISES_BENCH_TARGET (which the top CMakeLists.txt writes to
# programs.txt for the scripts), EXERCISES_SOURCES (MAIN, SOURCES and
# SHARED, for the page), EXERCISES_MAIN (for its traced build), and from
# exercises_man_page EXERCISES_WHAT and EXERCISES_MAN_PAGE; an explainer
# adds EXERCISES_EXPLAINER, a traced build EXERCISES_TRACE.
function(exercises_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "MAIN;BENCH_TARGET;EXAMPLE_TEST"
                        "SOURCES;SHARED;TESTS")
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/example.out)
    message(FATAL_ERROR "${name}: no example.out in its folder")
  endif()
  # The program's own files, for the page that shows them.
  set(files ${arg_MAIN} ${arg_SHARED} ${arg_SOURCES})
  list(TRANSFORM files PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)

  exercises_program_objects(${name} "${arg_MAIN}" "${arg_SOURCES}"
                            "${arg_SHARED}" objects)
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${objects})
  target_link_options(${name} PRIVATE ${EXERCISES_WASM_LINK_OPTIONS})
  set_target_properties(${name} PROPERTIES
    EXERCISES_FOLDER ${CMAKE_CURRENT_SOURCE_DIR}
    EXERCISES_BENCH_TARGET "${arg_BENCH_TARGET}"
    EXERCISES_SOURCES "${files}"
    EXERCISES_MAIN ${CMAKE_CURRENT_SOURCE_DIR}/${arg_MAIN})
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  exercises_man_page(${name})
  if(BUILD_TESTING)
    exercises_program_tests(${name} TESTS ${arg_TESTS}
                            EXAMPLE_TEST ${arg_EXAMPLE_TEST})
  endif()
endfunction()

# exercises_program_objects(<name> <main> <sources> <shared> <variable>):
# the object libraries of program <name> (see exercises_program), their
# names in <variable>.
function(exercises_program_objects name main sources shared out)
  add_library(${name}_main OBJECT ${main})
  target_link_libraries(${name}_main PRIVATE progio)
  exercises_warnings(${name}_main)
  set(objects ${name}_main)
  if(sources)
    add_library(${name}_objects OBJECT ${sources})
    target_include_directories(${name}_objects PUBLIC
                               ${CMAKE_CURRENT_SOURCE_DIR})
    exercises_warnings(${name}_objects)
    target_link_libraries(${name}_main PRIVATE ${name}_objects)
    list(APPEND objects ${name}_objects)
  endif()
  # Object files reach only the targets that link their library directly:
  # the program, its tests and the explainer each link <name>_shared.
  if(shared)
    add_library(${name}_shared OBJECT ${shared})
    target_include_directories(${name}_shared PUBLIC
                               ${CMAKE_CURRENT_SOURCE_DIR})
    exercises_warnings(${name}_shared)
    list(APPEND objects ${name}_shared)
  endif()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()
