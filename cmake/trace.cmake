# exercises_trace(<name> [WATCH] [HARNESS <sources>...]
#                 [MAIN_DEFINITIONS <definitions>...])
#
# In a WebAssembly build, the traced build of program <name>, for the
# page: the program's own sources (its target's EXERCISES_SOURCES)
# compiled at -O0 with clang's SanitizerCoverage (trace-pc-guard and
# trace-cmp on every block; with WATCH, trace-loads and trace-stores
# too), linked with common/trace.cpp, which records what runs, and the
# HARNESS sources, built without the coverage. MAIN_DEFINITIONS apply to
# the program's main source alone (a seam: a call renamed to a harness
# function). It makes <name>-trace.wasm, without DWARF, and from the
# DWARF of the same link <name>-trace.json (web/trace-map.js, run by
# web/trace-map.mjs with llvm-objdump and llvm-addr2line): each
# guard's function and source lines, and the operator of each of its
# comparisons. The program target's property EXERCISES_TRACE names the
# two files, EXERCISES_TRACE_TARGET the target that makes them,
# EXERCISES_TRACE_BUILD the executable they are made from.
find_program(EXERCISES_LLVM_OBJDUMP NAMES llvm-objdump llvm-objdump-14)
find_program(EXERCISES_LLVM_OBJCOPY NAMES llvm-objcopy llvm-objcopy-14)
find_program(EXERCISES_LLVM_ADDR2LINE NAMES llvm-addr2line llvm-addr2line-14)

function(exercises_trace name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WATCH" ""
                        "HARNESS;MAIN_DEFINITIONS")
  if(NOT EXERCISES_WASI)
    return()
  endif()
  if(NOT EXERCISES_LLVM_OBJDUMP OR NOT EXERCISES_LLVM_OBJCOPY OR
     NOT EXERCISES_LLVM_ADDR2LINE)
    message(FATAL_ERROR "The traced builds need llvm-objdump, llvm-objcopy "
            "and llvm-addr2line (Debian: apt-get install llvm)")
  endif()
  set(coverage trace-pc-guard,trace-cmp,no-prune)
  if(arg_WATCH)
    string(APPEND coverage ,trace-loads,trace-stores)
  endif()
  exercises_trace_objects(${name} ${coverage} "${arg_MAIN_DEFINITIONS}"
                          objects)

  add_executable(${name}_trace_debug ${arg_HARNESS}
                 ${PROJECT_SOURCE_DIR}/common/trace.cpp)
  target_include_directories(${name}_trace_debug PRIVATE
                             ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name}_trace_debug PRIVATE ${objects} progio)
  exercises_warnings(${name}_trace_debug)

  set(out ${CMAKE_CURRENT_BINARY_DIR})
  add_custom_command(
    OUTPUT ${out}/${name}-trace.wasm ${out}/${name}-trace.json
    COMMAND ${EXERCISES_LLVM_OBJCOPY} --strip-debug
            $<TARGET_FILE:${name}_trace_debug> ${out}/${name}-trace.wasm
    COMMAND ${EXERCISES_NODE} ${PROJECT_SOURCE_DIR}/web/trace-map.mjs
            ${EXERCISES_LLVM_OBJDUMP} ${EXERCISES_LLVM_ADDR2LINE}
            $<TARGET_FILE:${name}_trace_debug>
            ${PROJECT_SOURCE_DIR} ${out}/${name}-trace.json
    DEPENDS ${name}_trace_debug ${PROJECT_SOURCE_DIR}/web/trace-map.mjs
            ${PROJECT_SOURCE_DIR}/web/trace-map.js
    COMMENT "Mapping ${name}'s traced build to its source lines"
    VERBATIM)
  add_custom_target(${name}_trace ALL
                    DEPENDS ${out}/${name}-trace.wasm ${out}/${name}-trace.json)
  set_target_properties(${name} PROPERTIES
    EXERCISES_TRACE "${out}/${name}-trace.wasm;${out}/${name}-trace.json"
    EXERCISES_TRACE_TARGET ${name}_trace
    EXERCISES_TRACE_BUILD ${name}_trace_debug)
endfunction()

# exercises_trace_objects(<name> <coverage> <main definitions> <variable>):
# program <name>'s own sources compiled with the coverage for its traced
# build, main with its definitions, as object libraries: their names in
# <variable>.
function(exercises_trace_objects name coverage definitions out)
  get_property(sources TARGET ${name} PROPERTY EXERCISES_SOURCES)
  get_property(main TARGET ${name} PROPERTY EXERCISES_MAIN)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(REMOVE_ITEM sources ${main})

  set(objects ${name}_traced_main)
  add_library(${name}_traced_main OBJECT ${main})
  target_compile_definitions(${name}_traced_main PRIVATE ${definitions})
  if(sources)
    add_library(${name}_traced OBJECT ${sources})
    list(APPEND objects ${name}_traced)
  endif()
  foreach(target IN LISTS objects)
    target_compile_options(${target} PRIVATE -O0 -g
                           -fsanitize-coverage=${coverage})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE progio)
    exercises_warnings(${target})
  endforeach()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()
