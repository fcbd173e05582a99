# Run by CPack once the packages are made (CPACK_POST_BUILD_SCRIPTS): packs
# each .deb and .tar.gz again so that its bytes depend only on what it
# holds, not on the file system it was made on, nor on the user or umask:
# members in name order, owned by root, modes u+rwX,go=rX, every time
# SOURCE_DATE_EPOCH (cmake/reproducible.cmake). The .deb's Installed-Size
# is counted as dpkg does: each file's size in KiB rounded up, one KiB for
# each other entry. Needs dpkg-deb for the .deb.
include(${CMAKE_CURRENT_LIST_DIR}/reproducible.cmake)
exercises_epoch(epoch)

function(run)
  execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  # An .rpm is made reproducible by rpmbuild itself (packaging.cmake).
  if(NOT package MATCHES "\\.(deb|tar\\.gz)$")
    continue()
  endif()
  set(tree ${package}.tree)
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${tree})
  if(package MATCHES "\\.deb$")
    run(dpkg-deb -R ${package} ${tree})
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${tree}
         ${tree}/*)
    list(FILTER entries EXCLUDE REGEX "^DEBIAN(/|$)")
    set(kib 0)
    foreach(entry IN LISTS entries)
      if(IS_SYMLINK ${tree}/${entry} OR IS_DIRECTORY ${tree}/${entry})
        math(EXPR kib "${kib} + 1")
      else()
        file(SIZE ${tree}/${entry} bytes)
        math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
      endif()
    endforeach()
    file(READ ${tree}/DEBIAN/control control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n"
           "\nInstalled-Size: ${kib}\n" control "${control}")
    file(WRITE ${tree}/DEBIAN/control "${control}")
    exercises_normalize(${tree} ${epoch})
    run(dpkg-deb --root-owner-group -Zgzip -z9 --build ${tree} ${package})
  elseif(package MATCHES "\\.tar\\.gz$")
    run(tar -xzf ${package} -C ${tree})
    file(GLOB top RELATIVE ${tree} ${tree}/*)
    exercises_tar_gz(${tree} ${package} ${epoch} ${top})
  endif()
  file(REMOVE_RECURSE ${tree})
  message(STATUS "Packed again: ${package}")
endforeach()
