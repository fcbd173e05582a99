# Makes the source package with git archive from SOURCE_DIR, the top of a
# git checkout: the files git tracks there as last committed, with any
# uncommitted changes to them, or fails naming the files that git neither
# tracks nor ignores, under one folder NAME, and VERSION_FILE
# beside them. Every member carries HEAD's time and a mode that does not
# depend on the local umask: the same tree gives the same bytes, with
# uncommitted changes too.
#   cmake -D SOURCE_DIR=<dir> -D GIT=<git> -D NAME=<name>
#         -D VERSION_FILE=<file> -D OUTPUT=<name>.tar.gz
#         -P source-package.cmake

# A file that git does not track, and does not ignore, would be missing
# from the package: name them all and make none.
execute_process(COMMAND ${GIT} ls-files --others --exclude-standard
                WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_VARIABLE untracked OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
if(untracked)
  message(FATAL_ERROR "No source package: these files are not tracked by "
                      "git, and would be left out (git add them, or ignore "
                      "them in .gitignore):\n${untracked}")
endif()

# A commit of the work tree's tracked changes, or none when there are none.
# It is given HEAD's time and a fixed name, so that the same changes make
# the same commit, and the package the same bytes, on every run.
execute_process(COMMAND ${GIT} log -1 --format=%ct
                WORKING_DIRECTORY "${SOURCE_DIR}"
                OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env
                        "GIT_AUTHOR_DATE=@${time} +0000"
                        "GIT_COMMITTER_DATE=@${time} +0000"
                        GIT_AUTHOR_NAME=exercises GIT_COMMITTER_NAME=exercises
                        GIT_AUTHOR_EMAIL=exercises@example.org
                        GIT_COMMITTER_EMAIL=exercises@example.org
                        ${GIT} stash create
                WORKING_DIRECTORY "${SOURCE_DIR}"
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
