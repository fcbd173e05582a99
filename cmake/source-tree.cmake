# Stages the source package's files in STAGE: the files git tracks in
# SOURCE_DIR, nothing untracked; where SOURCE_DIR is no git work tree (an
# unpacked source package), every file but those under build/.
#   cmake -D SOURCE_DIR=<dir> -D STAGE=<dir> -P source-tree.cmake
file(REMOVE_RECURSE "${STAGE}")
find_package(Git QUIET)
set(top "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE top OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE status)
endif()
file(REAL_PATH "${SOURCE_DIR}" source)
if(top AND status EQUAL 0)
  file(REAL_PATH "${top}" top)
endif()
if(top STREQUAL source)
  execute_process(COMMAND ${GIT_EXECUTABLE} -c core.quotePath=false ls-files
                  WORKING_DIRECTORY "${SOURCE_DIR}"
                  OUTPUT_VARIABLE listed COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" listed "${listed}")
  string(REPLACE "\n" ";" files "${listed}")
else()
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/*")
  list(FILTER files EXCLUDE REGEX "^(build|\\.git)/")
endif()
foreach(file IN LISTS files)
  # A tracked file deleted from the work tree is not part of it.
  if(EXISTS "${SOURCE_DIR}/${file}")
    get_filename_component(dir "${file}" DIRECTORY)
    file(COPY "${SOURCE_DIR}/${file}" DESTINATION "${STAGE}/${dir}")
  endif()
endforeach()
