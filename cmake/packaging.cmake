# Documentation, packages and uninstall. `cmake --workflow --preset
# package` makes a .deb and a .tar.gz of the installed tree, and a source
# .tar.gz of exactly the tracked files, all named after the project's
# version.
option(EXERCISES_DEBIAN_DOCS
       "Install the license as copyright and a changelog.gz, as Debian wants" OFF)
option(EXERCISES_SOURCE_PACKAGE
       "Stage the tracked files for the source package in every build" OFF)

# Debian's policy wants the license as copyright, and a compressed
# changelog in its own format (CHANGELOG.md has the changes), in the
# package's doc folder: there the license goes only by that name.
install(FILES README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXERCISES_DEBIAN_DOCS)
  configure_file(cmake/debian-changelog.in changelog @ONLY)
  exercises_gzip(${PROJECT_BINARY_DIR}/changelog
                 ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# The DESTDIR of the last install, beside install_manifest.txt, whose paths
# leave it out: `uninstall` removes exactly what that install wrote, where
# it wrote it.
install(CODE "file(WRITE \"${PROJECT_BINARY_DIR}/install_destdir.txt\" \"\$ENV{DESTDIR}\")")
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND}
          -D MANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -D DESTDIR_FILE=${PROJECT_BINARY_DIR}/install_destdir.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  VERBATIM)

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The exercises authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
"sortdemo sorts twelve fixed integers with an in-place quicksort; gridcut
counts the half-turn-symmetric cuts of a 6 x 6 grid; collabel turns an integer
from standard input into its spreadsheet column label; digiteq finds every
placement of the digits 1 to 9 in A + B/C + DEF/GHI = 10.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_GENERATOR TGZ DEB)
set(CPACK_STRIP_FILES ON)

# The source package: the tracked files, staged by the source_tree target
# (cmake/source-tree.cmake), under one top folder exercises-<version>.
set(source_stage ${PROJECT_BINARY_DIR}/source-tree)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
set(CPACK_SOURCE_INSTALLED_DIRECTORIES "${source_stage};/")
set(CPACK_SOURCE_IGNORE_FILES "")
if(EXERCISES_SOURCE_PACKAGE)
  set(in_all ALL)
endif()
add_custom_target(source_tree ${in_all}
  COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PROJECT_SOURCE_DIR}
          -D STAGE=${source_stage}
          -P ${PROJECT_SOURCE_DIR}/cmake/source-tree.cmake
  VERBATIM)
# Both packages read the same settings; the binary ones alone install
# under /usr.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack-project.cmake)

# Debian: dependencies found by dpkg-shlibdeps.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "The exercises authors <exercises@example.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
