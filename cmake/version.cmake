# EXERCISES_VERSION: the version that the programs' man pages and every
# package carry. CHANGELOG.md says first whether the tree is a release: its
# newest release heading gives the number, and while "## [Unreleased]"
# holds entries the tree is development after that release; when it is
# empty, the tree is that release wherever its history is not at hand.
# Every commit after a release that changes what is built adds an entry
# to Unreleased (CI's versions gate fails one that does not), so that no
# tree but the release's claims its number. Then the project's own files,
# and git only in the project's own checkout:
#   - .tarball-version, which the source package holds: the version as it
#     stands, whose release part (the number before any +, ~ or -) must be
#     CHANGELOG.md's newest release, or configure stops naming both;
#   - else cmake/archive-version, when git archive has filled it in
#     (export-subst) with the commit's time and hash: the release where
#     Unreleased is empty, else a snapshot's version;
#   - else a git checkout whose top is this source tree (where
#     archive-version is not filled in and there is no .tarball-version):
#     at the release, the commit that adds its heading to CHANGELOG.md, the
#     number alone; after it, or with tracked files changed, a snapshot's
#     version (below); in a shallow clone too short to tell, the release
#     where Unreleased is empty, else a snapshot's;
#   - else the release where Unreleased is empty, else <number>+unknown:
#     a development copy that says nothing of where it is from.
# So a source package or an archive committed into a packaging repository
# (git-buildpackage, dgit, rpm's %autosetup -S git) keeps its version.
# A snapshot is <number>+git<time>.<n>.<commit>: the commit's time in
# seconds since 1970, so that each later commit sorts after the one before
# it in dpkg's and rpm's order; n, the number of earlier commits in its
# history made in the same second, so that those sort in the order they
# were made (an archive, which has no history, takes 0); and its hash's
# first 7 digits. .dirty is added for uncommitted changes to tracked
# files.
# Also sets EXERCISES_SOURCE_DATE_EPOCH, the time that packages carry when
# SOURCE_DATE_EPOCH is not set; EXERCISES_GIT_CHECKOUT, whether the source
# tree is a git checkout's top; and for the man pages' footer,
# EXERCISES_MAN_DATE (the release's date, or the snapshot commit's),
# EXERCISES_MAN_SOURCE and EXERCISES_MAN_MANUAL (the footer's left and the
# header's centre: "exercises <version>" and "User Commands", or where the
# first would not fit beside the date at 80 columns, "exercises" and
# "exercises <version>").
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md changelog)
string(FIND "${changelog}" "\n## [Unreleased]\n" at)
set(EXERCISES_UNRELEASED FALSE)
if(NOT at EQUAL -1)
  math(EXPR at "${at} + 17")
  string(SUBSTRING "${changelog}" ${at} -1 unreleased)
  string(FIND "${unreleased}" "\n## [" end)
  string(SUBSTRING "${unreleased}" 0 ${end} unreleased)
  string(STRIP "${unreleased}" unreleased)
  if(unreleased)
    set(EXERCISES_UNRELEASED TRUE)
  endif()
endif()
if(EXERCISES_UNRELEASED)
  set(EXERCISES_VERSION "${PROJECT_VERSION}+unknown")
else()
  set(EXERCISES_VERSION "${PROJECT_VERSION}")
endif()
set(EXERCISES_SOURCE_DATE_EPOCH "")
set(EXERCISES_MAN_DATE ${EXERCISES_RELEASE_DATE})

# exercises_snapshot(<time> <n> <hash> <dirty>): sets EXERCISES_VERSION to
# a snapshot's, and EXERCISES_SOURCE_DATE_EPOCH to its time.
macro(exercises_snapshot time n hash dirty)
  string(SUBSTRING "${hash}" 0 7 short)
  set(EXERCISES_VERSION "${PROJECT_VERSION}+git${time}.${n}.${short}")
  if(${dirty})
    string(APPEND EXERCISES_VERSION ".dirty")
  endif()
  set(EXERCISES_SOURCE_DATE_EPOCH ${time})
endmacro()

find_package(Git QUIET)
set(git_top "")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE git_top OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE status ERROR_QUIET)
  if(status EQUAL 0 AND git_top)
    file(REAL_PATH ${git_top} git_top)
    file(REAL_PATH ${PROJECT_SOURCE_DIR} source_top)
  endif()
  if(NOT status EQUAL 0 OR NOT git_top STREQUAL source_top)
    set(git_top "")
  endif()
endif()
if(git_top)
  set(EXERCISES_GIT_CHECKOUT TRUE)
else()
  set(EXERCISES_GIT_CHECKOUT FALSE)
endif()

# exercises_git(<output variable> <arguments>...): runs git in the source
# tree and fails the configure if git fails.
function(exercises_git out)
  execute_process(COMMAND ${GIT_EXECUTABLE} ${ARGN}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/archive-version archived
     LIMIT_COUNT 1)
if(EXISTS ${PROJECT_SOURCE_DIR}/.tarball-version)
  file(STRINGS ${PROJECT_SOURCE_DIR}/.tarball-version EXERCISES_VERSION
       LIMIT_COUNT 1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/.tarball-version)
  string(REGEX MATCH "^[^-+~]*" number "${EXERCISES_VERSION}")
  if(NOT number STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR ".tarball-version says ${EXERCISES_VERSION}, but "
            "CHANGELOG.md's newest release is ${PROJECT_VERSION}: the "
            "version's release part must be ${PROJECT_VERSION}")
  endif()
  if(EXERCISES_VERSION MATCHES "\\+git([0-9]+)\\.")
    set(EXERCISES_SOURCE_DATE_EPOCH ${CMAKE_MATCH_1})
  endif()
elseif(archived MATCHES "^([0-9]+) ([0-9a-f]+)$")
  if(EXERCISES_UNRELEASED)
    exercises_snapshot(${CMAKE_MATCH_1} 0 ${CMAKE_MATCH_2} FALSE)
  else()
    set(EXERCISES_SOURCE_DATE_EPOCH ${CMAKE_MATCH_1})
  endif()
elseif(git_top)
  # The release: the last commit that changed its heading.
  string(REPLACE "." "\\." heading "^## \\[${PROJECT_VERSION}\\]")
  exercises_git(release log -1 --format=%H -G${heading} -- CHANGELOG.md)
  exercises_git(last log -1 "--format=%H %ct")
  string(REPLACE " " ";" last "${last}")
  list(GET last 0 head)
  list(GET last 1 time)
  # The commits in HEAD's history made in its second, HEAD among them.
  exercises_git(same rev-list --count --min-age=${time} --max-age=${time}
                HEAD)
  math(EXPR earlier "${same} - 1")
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
  set(EXERCISES_SOURCE_DATE_EPOCH ${time})
  if(NOT changes AND ((head STREQUAL release AND NOT unknown) OR
                       (unknown AND NOT EXERCISES_UNRELEASED)))
    set(EXERCISES_VERSION ${PROJECT_VERSION})
  else()
    set(dirty FALSE)
    if(changes)
      set(dirty TRUE)
    endif()
    exercises_snapshot(${time} ${earlier} ${head} ${dirty})
  endif()
  # A new commit, a checkout or a change to the index configures again.
  foreach(path IN ITEMS HEAD logs/HEAD index)
    exercises_git(file rev-parse --path-format=absolute --git-path ${path})
    if(EXISTS ${file})
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endif()
  endforeach()
endif()
if(NOT EXERCISES_SOURCE_DATE_EPOCH)
  # Outside git: the time of CMakeLists.txt, which in a source package is
  # the time of the commit it was made from.
  file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt
       EXERCISES_SOURCE_DATE_EPOCH "%s" UTC)
endif()
# A snapshot's man pages carry its commit's date.
if(EXERCISES_VERSION MATCHES "\\+git[0-9]+\\.")
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${EXERCISES_SOURCE_DATE_EPOCH})
  string(TIMESTAMP EXERCISES_MAN_DATE "%Y-%m-%d" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
endif()
# At 80 columns, the footer's source ends before the centred date only
# when it is at most 33 characters long. A longer "exercises <version>"
# goes to the header's centre instead, which holds up to 58, and the
# footer names the project alone.
set(EXERCISES_MAN_SOURCE "${PROJECT_NAME} ${EXERCISES_VERSION}")
set(EXERCISES_MAN_MANUAL "User Commands")
string(LENGTH "${EXERCISES_MAN_SOURCE}" length)
if(length GREATER 33)
  set(EXERCISES_MAN_MANUAL "${EXERCISES_MAN_SOURCE}")
  set(EXERCISES_MAN_SOURCE "${PROJECT_NAME}")
endif()
message(STATUS "Version ${EXERCISES_VERSION}")
# For scripts: the version, and in a git checkout the release's number and
# commit, and whether Unreleased holds entries (TRUE or FALSE).
file(WRITE ${PROJECT_BINARY_DIR}/version.txt "${EXERCISES_VERSION}\n")
if(git_top)
  file(WRITE ${PROJECT_BINARY_DIR}/release.txt
       "${PROJECT_VERSION} ${release} ${EXERCISES_UNRELEASED}\n")
endif()
