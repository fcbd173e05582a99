# Run by CPack once the packages are made (CPACK_POST_BUILD_SCRIPTS): packs
# each .deb and .tar.gz again so that its bytes depend only on what it
# holds, not on the file system it was made on, nor on the user or umask:
# members in name order, owned by root, modes u+rwX,go=rX, every time
# SOURCE_DATE_EPOCH. The .deb's Installed-Size is counted as dpkg does:
# each file's size in KiB rounded up, one KiB for each other entry.
# Needs GNU tar, gzip, find, touch and chmod, and dpkg-deb for the .deb.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set")
endif()

function(run)
  execute_process(COMMAND ${ARGN} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Gives every entry under dir the same modes and time.
function(normalize dir)
  run(chmod -R u+rwX,go=rX ${dir})
  run(find ${dir} -exec touch -h -d @${epoch} {} +)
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
    normalize(${tree})
    run(dpkg-deb --root-owner-group -Zgzip -z9 --build ${tree} ${package})
  elseif(package MATCHES "\\.tar\\.gz$")
    run(tar -xzf ${package} -C ${tree})
    normalize(${tree})
    file(GLOB top RELATIVE ${tree} ${tree}/*)
    execute_process(COMMAND tar --sort=name --format=gnu --owner=0 --group=0
                            --numeric-owner -C ${tree} -cf - ${top}
                    COMMAND gzip -9n
                    OUTPUT_FILE ${package}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE ${tree})
  message(STATUS "Packed again: ${package}")
endforeach()
