# EXERCISES_VERSION: the version that the programs' man pages and every
# package carry. A release is the commit that adds its heading to
# CHANGELOG.md: built from that commit it is the version alone. Built from a
# git checkout with commits after it, or with tracked files changed, it
# says so: <version>+git<date>.<commit>, the last commit's date (UTC) and
# abbreviated hash, and .dirty for changes not committed. So does a
# shallow clone too short to tell. Outside a git checkout, the version
# comes from .tarball-version, which the source package holds, else from
# project(). EXERCISES_SOURCE_DATE_EPOCH: the time that packages carry
# when SOURCE_DATE_EPOCH is not set. EXERCISES_GIT_CHECKOUT: whether the
# source tree is a git checkout's top.
set(EXERCISES_VERSION ${PROJECT_VERSION})

find_package(Git QUIET)
set(git_top "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE git_top OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT status EQUAL 0)
    set(git_top "")
  endif()
endif()
if(git_top)
  file(REAL_PATH ${git_top} git_top)
  file(REAL_PATH ${PROJECT_SOURCE_DIR} source_top)
  if(NOT git_top STREQUAL source_top)
    set(git_top "")
  endif()
endif()
if(git_top)
  set(EXERCISES_GIT_CHECKOUT TRUE)
else()
  set(EXERCISES_GIT_CHECKOUT FALSE)
endif()

# exercises_git(<output variable> <arguments>...): runs git in the source
# tree, with dates in UTC, and fails the configure if git fails.
function(exercises_git out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
                          ${GIT_EXECUTABLE} ${ARGN}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

if(git_top)
  # The release: the last commit that changed its heading.
  string(REPLACE "." "\\." heading "^## \\[${PROJECT_VERSION}\\]")
  exercises_git(release log -1 --format=%H -G${heading} -- CHANGELOG.md)
  exercises_git(head rev-parse HEAD)
  exercises_git(changes status --porcelain --untracked-files=no)
  # In a shallow clone whose history stops at that commit, the commit only
  # seems to add the heading: it cannot be told from a later one.
  set(unknown FALSE)
  exercises_git(shallow rev-parse --is-shallow-repository)
  if(shallow STREQUAL "true")
    exercises_git(roots rev-list --max-parents=0 HEAD)
    string(REPLACE "\n" ";" roots "${roots}")
    if(release IN_LIST roots)
      set(unknown TRUE)
    endif()
  endif()
  if(NOT head STREQUAL release OR changes OR unknown)
    exercises_git(date log -1 --format=%cd --date=format-local:%Y%m%d)
    exercises_git(commit rev-parse --short=12 HEAD)
    set(EXERCISES_VERSION "${PROJECT_VERSION}+git${date}.${commit}")
    if(changes)
      string(APPEND EXERCISES_VERSION ".dirty")
    endif()
  endif()
  # The last commit's time, for packages built without SOURCE_DATE_EPOCH.
  exercises_git(EXERCISES_SOURCE_DATE_EPOCH log -1 --format=%ct)
  # A new commit, a checkout or a change to the index configures again.
  foreach(path IN ITEMS HEAD logs/HEAD index)
    exercises_git(file rev-parse --path-format=absolute --git-path ${path})
    if(EXISTS ${file})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
  endforeach()
elseif(EXISTS ${PROJECT_SOURCE_DIR}/.tarball-version)
  file(STRINGS ${PROJECT_SOURCE_DIR}/.tarball-version EXERCISES_VERSION
       LIMIT_COUNT 1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/.tarball-version)
endif()
if(NOT EXERCISES_SOURCE_DATE_EPOCH)
  # Outside git: the time of CMakeLists.txt, which in a source package is
  # the time of the commit it was made from.
  file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt
       EXERCISES_SOURCE_DATE_EPOCH "%s" UTC)
endif()
message(STATUS "Version ${EXERCISES_VERSION}")
# For scripts that name what the build made.
file(WRITE ${PROJECT_BINARY_DIR}/version.txt "${EXERCISES_VERSION}\n")
