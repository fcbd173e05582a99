# Runs every program that PROGRAMS (the build's programs.txt) lists, from
# BIN_DIR, each under a heading, on its example input where it has one,
# and fails if one of them fails. An output with no line end at its close
# gets one, so that the next heading starts a line.
#   cmake -D BIN_DIR=<dir> -D PROGRAMS=<programs.txt> [-D EXE_SUFFIX=<suffix>]
#         -P run.cmake
file(STRINGS ${PROGRAMS} programs)
foreach(line IN LISTS programs)
  string(REPLACE "\t" ";" fields "${line}")
  list(GET fields 0 name)
  list(GET fields 1 folder)
  set(input "")
  set(shown "")
  if(EXISTS ${folder}/example.in)
    set(input INPUT_FILE ${folder}/example.in)
    file(READ ${folder}/example.in shown)
    string(STRIP "${shown}" shown)
    set(shown " < ${shown}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "== ${name}${shown} ==")
  execute_process(COMMAND ${BIN_DIR}/${name}${EXE_SUFFIX} ${input}
                  OUTPUT_VARIABLE out RESULT_VARIABLE status)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${out}")
  if(NOT out MATCHES "\n$")
    execute_process(COMMAND ${CMAKE_COMMAND} -E echo "")
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} failed: ${status}")
  endif()
endforeach()
