# Makes the source package with git archive: the files git tracks in
# SOURCE_DIR as last committed, with any uncommitted changes to them, under
# one folder NAME, and VERSION_FILE beside them. Every member carries the
# commit's time and a mode that does not depend on the local umask.
#   cmake -D SOURCE_DIR=<dir> -D GIT=<git> -D NAME=<name>
#         -D VERSION_FILE=<file> -D OUTPUT=<name>.tar.gz
#         -P source-package.cmake
set(top "")
if(GIT)
  execute_process(COMMAND ${GIT} rev-parse --show-toplevel
                  WORKING_DIRECTORY "${SOURCE_DIR}" OUTPUT_VARIABLE top
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(top)
  file(REAL_PATH "${top}" top)
endif()
file(REAL_PATH "${SOURCE_DIR}" source)
if(NOT top STREQUAL source)
  message(STATUS "No source package: ${SOURCE_DIR} is not a git checkout, "
                 "and the source package is made from one (git archive). "
                 "Unpacked from a source package, it is that package.")
  return()
endif()

# A commit of the work tree's tracked changes, or none when there are none.
execute_process(COMMAND ${GIT} stash create WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_VARIABLE tree OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT tree)
  set(tree HEAD)
endif()
get_filename_component(output "${OUTPUT}" ABSOLUTE)
execute_process(COMMAND ${GIT} -c tar.umask=0022 archive --format=tar
                        --prefix=${NAME}/ --add-file=${VERSION_FILE}
                        ${tree}
                COMMAND gzip -9n
                WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_FILE "${output}.part"
                COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${output}.part" "${output}")
message(STATUS "Source package: ${output}")
