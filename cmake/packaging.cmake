# Packages: a .tar.gz and a .deb of the installed tree, both named after the
# project's version. `cmake --workflow --preset package` makes both.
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
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")
set(CPACK_STRIP_FILES ON)

# Debian: installed under /usr, dependencies found by dpkg-shlibdeps.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "The exercises authors <exercises@example.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Debian's policy wants the license as copyright, and a compressed
# changelog in its own format (CHANGELOG.md has the changes), in the
# package's doc folder; the package preset turns this on.
option(EXERCISES_DEBIAN_DOCS "Install copyright and changelog.gz as Debian wants" OFF)
if(EXERCISES_DEBIAN_DOCS)
  configure_file(cmake/debian-changelog.in changelog @ONLY)
  exercises_gzip(${PROJECT_BINARY_DIR}/changelog
                 ${PROJECT_BINARY_DIR}/changelog.gz)
  install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
  install(FILES ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)
