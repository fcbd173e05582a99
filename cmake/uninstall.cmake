# Removes what the last install wrote, under the DESTDIR it wrote to:
#   cmake -D MANIFEST=<install_manifest.txt> -D DESTDIR_FILE=<file>
#         -P uninstall.cmake
# (the `uninstall` target). Folders are left, since others may share them.
# A listed file that is missing is named and fails the uninstall; the
# manifest then keeps it, and is removed only once every file it lists is
# gone.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: no ${MANIFEST}")
endif()
set(destdir "")
if(EXISTS "${DESTDIR_FILE}")
  file(READ "${DESTDIR_FILE}" destdir)
endif()
file(STRINGS "${MANIFEST}" files)
set(missing "")
foreach(file IN LISTS files)
  set(path "${destdir}${file}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    message(STATUS "Removed ${path}")
  else()
    message(STATUS "Missing ${path}")
    list(APPEND missing "${file}")
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n" kept)
  file(WRITE "${MANIFEST}" "${kept}\n")
  list(LENGTH missing n)
  message(FATAL_ERROR
    "${n} installed file(s) were not found (listed above as Missing) and "
    "are still listed in ${MANIFEST}. If they were "
    "removed by other means, delete that file.")
endif()
file(REMOVE "${MANIFEST}" "${DESTDIR_FILE}")
