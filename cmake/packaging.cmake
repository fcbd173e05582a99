# Documentation, packages and uninstall. `cmake --workflow --preset
# package` makes a .deb, an .rpm and a .tar.gz of the installed tree, and a
# source .tar.gz of the committed files, all named after EXERCISES_VERSION.
option(EXERCISES_DEBIAN_DOCS
       "Install the license as copyright and a changelog.gz, as Debian wants" OFF)

# Debian's policy wants the license as copyright, and a compressed
# changelog in its own format (CHANGELOG.md has the changes), in the
# package's doc folder: there the license goes only by that name.
install(FILES README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXERCISES_DEBIAN_DOCS)
  if(EXERCISES_VERSION STREQUAL PROJECT_VERSION)
    set(EXERCISES_DEBIAN_CHANGE "Release ${PROJECT_VERSION}.")
  else()
    set(EXERCISES_DEBIAN_CHANGE "Changes after release ${PROJECT_VERSION}.")
  endif()
  configure_file(cmake/debian-changelog.in changelog @ONLY)
  exercises_gzip(${PROJECT_BINARY_DIR}/changelog
                 ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
# Folders the install makes get the same mode whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

# The DESTDIR of the last install, made absolute against the folder the
# install ran in, beside install_manifest.txt, whose paths leave it out:
# `uninstall` removes exactly what that install wrote, where it wrote it,
# from whatever folder it is run.
install(CODE "
  set(destdir \"\$ENV{DESTDIR}\")
  if(destdir)
    get_filename_component(destdir \"\${destdir}\" ABSOLUTE)
  endif()
  file(WRITE \"${PROJECT_BINARY_DIR}/install_destdir.txt\" \"\${destdir}\")
")
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND}
          -D MANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -D DESTDIR_FILE=${PROJECT_BINARY_DIR}/install_destdir.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VERSION ${EXERCISES_VERSION})
set(CPACK_PACKAGE_VENDOR "${EXERCISES_AUTHORS}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# The long description: each program's NAME line, wrapped at 72
# columns, its continuation lines indented; a line that is not indented
# ends it, since CPack strips the last line.
set(CPACK_PACKAGE_DESCRIPTION "The programs, each with its man page:")
foreach(program IN LISTS EXERCISES_PROGRAMS)
  get_property(what TARGET ${program} PROPERTY EXERCISES_WHAT)
  set(line "${program}: ${what}")
  string(REPLACE " " ";" words "${line}")
  set(wrapped " ")
  set(column 1)
  foreach(word IN LISTS words)
    string(LENGTH "${word}" length)
    math(EXPR end "${column} + 1 + ${length}")
    if(end GREATER 72)
      string(APPEND wrapped "\n   ")
      set(column 3)
    endif()
    string(APPEND wrapped " ${word}")
    math(EXPR column "${column} + 1 + ${length}")
  endforeach()
  string(APPEND CPACK_PACKAGE_DESCRIPTION "\n${wrapped}")
endforeach()
string(APPEND CPACK_PACKAGE_DESCRIPTION
       "\nEach prints its answer on standard output and exits.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
# An .rpm where rpmbuild is there to make one (Debian: rpm), and can: it
# cannot build under a path with a space in it.
set(CPACK_GENERATOR TGZ DEB)
find_program(EXERCISES_RPMBUILD rpmbuild)
if(NOT EXERCISES_RPMBUILD)
  message(STATUS "No rpmbuild: the packages leave out the .rpm "
                 "(Debian: apt-get install rpm)")
elseif(PROJECT_BINARY_DIR MATCHES " ")
  message(STATUS "The packages leave out the .rpm: rpmbuild cannot build "
                 "under a path with a space, as ${PROJECT_BINARY_DIR} has; "
                 "build where the path has none for the .rpm")
else()
  list(APPEND CPACK_GENERATOR RPM)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# For cmake/prepack.cmake: the strip that removes .comment, and where the
# documentation goes.
set(CPACK_EXERCISES_STRIP ${CMAKE_STRIP})
set(CPACK_EXERCISES_DOCDIR ${CMAKE_INSTALL_DOCDIR})

# Reproducible: without SOURCE_DATE_EPOCH, CPack gets the last commit's
# time (cmake/cpack-project.cmake); then each package is packed again in
# name order, with one owner, mode and time (cmake/repack.cmake), so that
# its bytes depend neither on the file system nor on the user.
set(CPACK_EXERCISES_SOURCE_DATE_EPOCH ${EXERCISES_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack-project.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/prepack.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/repack.cmake
                              ${PROJECT_SOURCE_DIR}/cmake/sbom-packages.cmake)
set(CPACK_EXERCISES_SBOM_DIR ${PROJECT_BINARY_DIR})
set(CPACK_EXERCISES_SUPPLIER "${EXERCISES_SUPPLIER}")
# How the programs were linked, for the start files the documents name.
set(CPACK_EXERCISES_CXX_COMPILER ${CMAKE_CXX_COMPILER})
set(CPACK_EXERCISES_CXX_COMPILER_TARGET "${CMAKE_CXX_COMPILER_TARGET}")
set(CPACK_EXERCISES_SYSROOT "${CMAKE_SYSROOT}")
set(CPACK_EXERCISES_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS}")
set(CPACK_EXERCISES_LINK_OPTIONS "")
if(CMAKE_POSITION_INDEPENDENT_CODE AND CMAKE_CXX_LINK_PIE_SUPPORTED)
  set(CPACK_EXERCISES_LINK_OPTIONS "${CMAKE_CXX_LINK_OPTIONS_PIE}")
endif()

# Debian: dependencies found by dpkg-shlibdeps.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${EXERCISES_AUTHORS} <${EXERCISES_CONTACT}>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# RPM: the license by its SPDX name, and its file as %license (which
# --excludedocs keeps; cmake/prepack.cmake puts LICENSE in the place of
# Debian's copyright); not relocatable; a %changelog of the releases in
# CHANGELOG.md rather than CPack's placeholder; the description above, the
# file named as rpm names it, the standard folders left to the system, no
# build-id links, and the build time from SOURCE_DATE_EPOCH on a host
# named the same everywhere.
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(docs ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR})
set(CPACK_RPM_USER_FILELIST "%license ${docs}/LICENSE")
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_PACKAGE_RELOCATABLE OFF)
set(CPACK_RPM_CHANGELOG_FILE ${PROJECT_BINARY_DIR}/rpm-changelog)
set(CPACK_RPM_PACKAGE_RELEASE 1)

# exercises_rpm_day(<YYYY-MM-DD> <variable>): the date as %changelog
# writes it, "Sat Dec 12 2026" (the weekday by Sakamoto's method).
function(exercises_rpm_day date out)
  string(REPLACE "-" ";" parts ${date})
  list(GET parts 0 y)
  list(GET parts 1 m)
  list(GET parts 2 d)
  math(EXPR m "${m}")
  math(EXPR d "${d}")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR i "${m} - 1")
  list(GET offsets ${i} offset)
  if(m LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${d}) % 7")
  list(GET parts 0 y)
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${weekday} day)
  list(GET months ${i} month)
  if(d LESS 10)
    set(d "0${d}")
  endif()
  set(${out} "${day} ${month} ${d} ${y}" PARENT_SCOPE)
endfunction()

# The .rpm's %changelog: an entry for each release in CHANGELOG.md, newest
# first, and above them one for a snapshot's own version; each points to
# CHANGELOG.md for the changes.
set(author "${EXERCISES_AUTHORS} <${EXERCISES_CONTACT}>")
set(where "its changes are in ${docs}/CHANGELOG.md")
set(entries "")
if(NOT EXERCISES_VERSION STREQUAL PROJECT_VERSION)
  exercises_rpm_day(${EXERCISES_MAN_DATE} day)
  string(APPEND entries "* ${day} ${author} - ${EXERCISES_VERSION}-1\n"
         "- A snapshot after release ${PROJECT_VERSION}\n\n")
endif()
file(STRINGS CHANGELOG.md releases REGEX "${EXERCISES_RELEASE_HEADING}")
foreach(release IN LISTS releases)
  string(REGEX MATCH "${EXERCISES_RELEASE_HEADING}" release "${release}")
  exercises_rpm_day(${CMAKE_MATCH_2} day)
  string(APPEND entries "* ${day} ${author} - ${CMAKE_MATCH_1}-1\n"
         "- Release ${CMAKE_MATCH_1}: ${where}\n\n")
endforeach()
string(STRIP "${entries}" entries)
file(CONFIGURE OUTPUT ${CPACK_RPM_CHANGELOG_FILE} CONTENT "${entries}\n")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_PACKAGE_GROUP Applications/System)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_AUTOREQPROV ON)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man1)
set(CPACK_RPM_SPEC_MORE_DEFINE
"%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none
%define _buildhost reproducible")

include(CPack)

# The source package: the committed files (and uncommitted changes to
# them), as git archive gives them, under one folder
# exercises-<version> that also holds .tarball-version. Only a git
# checkout can make one; elsewhere the target says why there is none.
if(EXERCISES_GIT_CHECKOUT)
  file(WRITE ${PROJECT_BINARY_DIR}/source/.tarball-version
       "${EXERCISES_VERSION}\n")
  add_custom_target(source_package
    COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -D GIT=${GIT_EXECUTABLE}
            -D NAME=${PROJECT_NAME}-${EXERCISES_VERSION}
            -D VERSION_FILE=${PROJECT_BINARY_DIR}/source/.tarball-version
            -D OUTPUT=${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${EXERCISES_VERSION}.tar.gz
            -P ${PROJECT_SOURCE_DIR}/cmake/source-package.cmake
    COMMAND ${CMAKE_COMMAND}
            -D ARTIFACT=${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${EXERCISES_VERSION}.tar.gz
            -D VERSION=${EXERCISES_VERSION} -D EPOCH=${EXERCISES_SOURCE_DATE_EPOCH}
            -D SUPPLIER=${EXERCISES_SUPPLIER}
            -P ${PROJECT_SOURCE_DIR}/cmake/sbom.cmake
    VERBATIM)
else()
  add_custom_target(source_package
    COMMAND ${CMAKE_COMMAND} -E echo
            "No source package: ${PROJECT_SOURCE_DIR} is not a git checkout, and the source package is made from one (git archive). Unpacked from a source package, it is that package."
    VERBATIM)
endif()
