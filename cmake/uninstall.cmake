# Removes what the last install wrote, under the DESTDIR it wrote to:
#   cmake -D MANIFEST=<install_manifest.txt> -D DESTDIR_FILE=<file>
#         -P uninstall.cmake
# (the `uninstall` target). Folders are left, since others may share them.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: no ${MANIFEST}")
endif()
set(destdir "")
if(EXISTS "${DESTDIR_FILE}")
  file(READ "${DESTDIR_FILE}" destdir)
endif()
file(STRINGS "${MANIFEST}" files)
foreach(file IN LISTS files)
  set(path "${destdir}${file}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    message(STATUS "Removed ${path}")
  endif()
endforeach()
file(REMOVE "${MANIFEST}" "${DESTDIR_FILE}")
