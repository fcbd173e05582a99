# Makes the source package with git archive from SOURCE_DIR, the top of a
# git checkout: the files git tracks there as last committed, with any
# uncommitted changes to them, under one folder NAME, and VERSION_FILE
# beside them. Every member carries the commit's time and a mode that does
# not depend on the local umask.
#   cmake -D SOURCE_DIR=<dir> -D GIT=<git> -D NAME=<name>
#         -D VERSION_FILE=<file> -D OUTPUT=<name>.tar.gz
#         -P source-package.cmake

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
