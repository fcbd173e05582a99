# Proves the contracts of sort.h (swap, partition and quicksort) with
# Frama-C's WP, and writes what the page shows of them:
#   cmake -D SOURCE_DIR=<sortdemo folder> -D OUT=<folder>
#         [-D FRAMA_C=<frama-c> -D WHY3=<why3>] -P proof.cmake
# sort.cpp and swap.cpp are plain C as written: they are read as C, from
# copies named .c in OUT. WP proves every goal, runtime errors (-wp-rte:
# overflow, out-of-bounds access) among them, with Z3 and CVC4 through
# Why3, whose configuration is written into OUT, not into the user's home.
# Each prover is held to a number of steps, not seconds, so that a goal's
# result does not depend on how busy the machine is (the time limit only
# stops a prover that hangs). Prints "proved N/N with ..." and exits 0
# when every goal is proved; otherwise names each goal left open, and
# fails. Without FRAMA_C, nothing is proved and OUT/proof.json says so.
# OUT/proof.json holds, for the page, each routine's contract in words and
# in ACSL, the definitions they use, and the result.
#   cmake -D TOOLS=<frama-c>|<why3>|<z3>|<cvc4> -D VERSIONS=<file> -P proof.cmake
# instead writes the tools' versions to <file>, touching it only when they
# change: the build proves again when a tool is upgraded.
cmake_minimum_required(VERSION 3.25)

if(VERSIONS)
  set(versions "")
  string(REPLACE "|" ";" TOOLS "${TOOLS}")
  foreach(tool IN LISTS TOOLS)
    execute_process(COMMAND ${tool} --version OUTPUT_VARIABLE version
                    ERROR_VARIABLE version)
    string(APPEND versions "${tool}: ${version}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${VERSIONS} CONTENT "${versions}")
  return()
endif()

set(steps 3000000)
set(timeout 600)

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/json.cmake)

# The contracts: each /*@ ... */ block of sort.h. A block followed by a
# declaration is that routine's contract, and the // lines right above it
# are its words; the block that no declaration follows holds the
# definitions.
file(READ ${SOURCE_DIR}/sort.h header)
set(routines "")
set(definitions "")
set(rest "${header}")
while(TRUE)
  string(FIND "${rest}" "/*@" open)
  if(open EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${rest}" 0 ${open} before)
  string(SUBSTRING "${rest}" ${open} -1 rest)
  string(FIND "${rest}" "*/" close)
  math(EXPR close "${close} + 2")
  string(SUBSTRING "${rest}" 0 ${close} acsl)
  string(SUBSTRING "${rest}" ${close} -1 rest)
  # The words: the comment lines after the last blank line before the block.
  string(FIND "${before}" "\n\n" blank REVERSE)
  math(EXPR blank "${blank} + 2")
  string(SUBSTRING "${before}" ${blank} -1 words)
  string(REGEX REPLACE "(^|\n)// ?" "\\1" words "${words}")
  string(REGEX REPLACE "\n+$" "" words "${words}")
  string(REGEX REPLACE "\n" " " words "${words}")
  if(rest MATCHES "^\n[a-z][a-z ]* ([a-z_]+)\\(")
    set(name ${CMAKE_MATCH_1})
    string(REGEX MATCH "^\n[^\n]*" declaration "${rest}")
    string(STRIP "${declaration}" declaration)
    exercises_json_string("${words}" words)
    exercises_json_string("${acsl}" acsl)
    exercises_json_string("${declaration}" declaration)
    # Appended as text: the contracts' semicolons are not list separators.
    if(routines)
      string(APPEND routines ",\n    ")
    endif()
    string(APPEND routines "{\"name\": \"${name}\", \"declaration\": "
           "${declaration},\n     \"words\": ${words}, \"acsl\": ${acsl}}")
  else()
    exercises_json_string("${acsl}" definitions)
  endif()
endwhile()
if(NOT routines OR NOT definitions)
  message(FATAL_ERROR "sort.h: no contracts found")
endif()

set(result null)
if(FRAMA_C)
  file(REMOVE_RECURSE ${OUT}/c ${OUT}/wp)
  file(MAKE_DIRECTORY ${OUT}/c)
  configure_file(${SOURCE_DIR}/sort.h ${OUT}/c/sort.h COPYONLY)
  configure_file(${SOURCE_DIR}/sort.cpp ${OUT}/c/sort.c COPYONLY)
  configure_file(${SOURCE_DIR}/swap.cpp ${OUT}/c/swap.c COPYONLY)
  set(ENV{WHY3CONFIG} ${OUT}/why3.conf)
  execute_process(COMMAND ${WHY3} config detect
                  OUTPUT_QUIET ERROR_VARIABLE detect RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "why3 config detect failed: ${detect}")
  endif()
  execute_process(COMMAND ${FRAMA_C} -version
                  OUTPUT_VARIABLE frama_c_version
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  # INT_MAX in the contracts is <limits.h>'s.
  execute_process(
    COMMAND ${FRAMA_C} "-cpp-extra-args=-include limits.h"
            -wp -wp-rte -wp-prover cvc4,z3 -wp-par 2
            -wp-steps ${steps} -wp-timeout ${timeout} -wp-out ${OUT}/wp
            ${OUT}/c/sort.c ${OUT}/c/swap.c
    WORKING_DIRECTORY ${OUT}
    OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
  file(WRITE ${OUT}/wp.log "${log}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Frama-C failed (${OUT}/wp.log):\n${log}")
  endif()
  if(NOT log MATCHES "Proved goals: *([0-9]+) / ([0-9]+)")
    message(FATAL_ERROR "Frama-C gave no count of proved goals "
                        "(${OUT}/wp.log):\n${log}")
  endif()
  set(proved ${CMAKE_MATCH_1})
  set(goals ${CMAKE_MATCH_2})
  # The provers' versions, as Why3 found them.
  set(provers "")
  foreach(prover IN ITEMS Z3 CVC4)
    if(log MATCHES "\n  ${prover} ([0-9.]+):")
      list(APPEND provers "${prover} ${CMAKE_MATCH_1}")
    else()
      list(APPEND provers ${prover})
    endif()
  endforeach()
  list(JOIN provers ", " provers)
  string(CONCAT summary "proved ${proved}/${goals} with Frama-C "
         "${frama_c_version} (WP, runtime errors included), ${provers}")
  if(NOT proved EQUAL goals OR goals EQUAL 0)
    # Every goal WP reports without "Valid" is one left open.
    string(REGEX MATCHALL "Goal [A-Za-z0-9_]+[^\n]*" reported "${log}")
    set(open_goals "")
    foreach(line IN LISTS reported)
      if(NOT line MATCHES ": Valid" AND line MATCHES "Goal ([A-Za-z0-9_]+)")
        list(APPEND open_goals ${CMAKE_MATCH_1})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES open_goals)
    list(JOIN open_goals "\n  " open_goals)
    message(FATAL_ERROR "proved ${proved}/${goals}: open goals "
                        "(${OUT}/wp.log):\n  ${open_goals}")
  endif()
  message("${summary}")
  exercises_json_string("${summary}" result)
else()
  message("Frama-C was not run: the contracts are not proved in this build")
endif()

file(WRITE ${OUT}/proof.json "{
  \"result\": ${result},
  \"definitions\": ${definitions},
  \"routines\": [
    ${routines}]
}
")
