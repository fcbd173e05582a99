# The components that artifacts hold but this project did not write, as
# their SPDX documents (cmake/sbom.cmake) name them. Included by the build
# and by cmake/sbom.cmake, which runs as a script.
#
# Each library or start file a program links, by its file's name: the
# component it belongs to and its license as an SPDX expression, as the
# copyright file of the Debian package that has it gives them:
#   <component>|<license>|<file name pattern> <file name pattern>...
set(EXERCISES_COMPONENTS
  "glibc|LGPL-2.1-or-later AND BSD-3-Clause AND ISC AND CMU-Mach AND Intel AND Inner-Net-2.0|libc\\.so\\..* ld-linux.*\\.so\\..*"
  "glibc's start files|LGPL-2.1-or-later WITH GCC-exception-2.0|S?crt1\\.o crti\\.o crtn\\.o"
  "GCC's start files|GPL-3.0-or-later WITH GCC-exception-3.1|crtbegin.*\\.o crtend.*\\.o"
  "wasi-libc|CC0-1.0 AND MIT AND BSD-2-Clause AND BSD-3-Clause AND ISC AND Apache-2.0 AND SunPro|libc\\.a crt1-command\\.o crt1-reactor\\.o"
  "libc++|Apache-2.0 WITH LLVM-exception|libc\\+\\+\\.a"
  "libc++abi|Apache-2.0 WITH LLVM-exception|libc\\+\\+abi\\.a"
  "compiler-rt|Apache-2.0 WITH LLVM-exception|libclang_rt\\..*\\.a")

find_program(EXERCISES_DPKG_QUERY dpkg-query)

# exercises_purl(<type>/<name> <version> <out>): the package URL of
# <name> at <version>, "pkg:<type>/<name>@<version>", with the version's
# ':' and '+' percent-encoded.
function(exercises_purl name version out)
  string(REPLACE ":" "%3A" version "${version}")
  string(REPLACE "+" "%2B" version "${version}")
  set(${out} "pkg:${name}@${version}" PARENT_SCOPE)
endfunction()

# exercises_debian_package(<file> <out prefix>): the Debian package that
# holds <file> (tried as named and as its real path, with and without
# /usr, which a merged /usr lets differ), setting <out prefix>_PACKAGE,
# _VERSION, _ARCH and _SOURCE, or _PACKAGE empty where dpkg knows none.
function(exercises_debian_package file out)
  set(package "")
  if(EXERCISES_DPKG_QUERY)
    file(REAL_PATH ${file} real)
    set(tries ${file} ${real})
    foreach(path IN ITEMS ${file} ${real})
      if(path MATCHES "^/usr(/.*)$")
        list(APPEND tries ${CMAKE_MATCH_1})
      else()
        list(APPEND tries /usr${path})
      endif()
    endforeach()
    foreach(path IN LISTS tries)
      execute_process(COMMAND ${EXERCISES_DPKG_QUERY} -S ${path}
                      OUTPUT_VARIABLE found ERROR_QUIET
                      OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
      if(status EQUAL 0 AND found MATCHES "^([^:, ]+)")
        set(package ${CMAKE_MATCH_1})
        break()
      endif()
    endforeach()
  endif()
  set(${out}_PACKAGE "${package}" PARENT_SCOPE)
  if(package)
    execute_process(COMMAND ${EXERCISES_DPKG_QUERY} -W
                            "-f=\${Version}|\${Architecture}|\${source:Package}"
                            ${package}
                    OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE "|" ";" fields "${fields}")
    list(GET fields 0 version)
    list(GET fields 1 arch)
    list(GET fields 2 source)
    set(${out}_VERSION "${version}" PARENT_SCOPE)
    set(${out}_ARCH "${arch}" PARENT_SCOPE)
    set(${out}_SOURCE "${source}" PARENT_SCOPE)
  endif()
endfunction()

# exercises_component(<file> <component> <license> <relationship> <out>):
# the components file's line (cmake/sbom.cmake) of <component>, from
# the Debian package that holds <file> where there is one: its version,
# the system's vendor (Debian) as supplier, the package's URL (purl, with
# the release as distro) and where the vendor's archive keeps it; else
# none of these is known.
function(exercises_component file component license relationship out)
  exercises_debian_package(${file} deb)
  if(NOT deb_PACKAGE)
    set(${out} "${component}|NOASSERTION|${license}|${relationship}|NOASSERTION||NOASSERTION" PARENT_SCOPE)
    return()
  endif()
  set(vendor Debian)
  if(EXISTS /etc/dpkg/origins/default)
    file(STRINGS /etc/dpkg/origins/default vendor REGEX "^Vendor: " LIMIT_COUNT 1)
    string(REGEX REPLACE "^Vendor: *" "" vendor "${vendor}")
  endif()
  string(TOLOWER "${vendor}" namespace)
  set(distro "")
  set(release "")
  if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release release REGEX "^(ID|VERSION_ID)=")
  endif()
  foreach(line IN LISTS release)
    if(line MATCHES "^([A-Z_]+)=\"?([^\"]*)\"?$")
      set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(ID AND VERSION_ID)
    set(distro "&distro=${ID}-${VERSION_ID}")
  endif()
  exercises_purl(deb/${namespace}/${deb_PACKAGE} ${deb_VERSION} purl)
  string(APPEND purl "?arch=${deb_ARCH}${distro}")
  set(download NOASSERTION)
  if(vendor STREQUAL "Debian")
    string(REGEX REPLACE "^[0-9]+:" "" bare "${deb_VERSION}")
    string(SUBSTRING "${deb_SOURCE}" 0 1 pool)
    if(deb_SOURCE MATCHES "^(lib.)")
      set(pool ${CMAKE_MATCH_1})
    endif()
    set(download "https://deb.debian.org/debian/pool/main/${pool}/${deb_SOURCE}/${deb_PACKAGE}_${bare}_${deb_ARCH}.deb")
  endif()
  set(${out} "${component}|${deb_VERSION}|${license}|${relationship}|Organization: ${vendor}|${purl}|${download}" PARENT_SCOPE)
endfunction()

# exercises_components(<out> <relationship> <file>...): the lines of a
# components file naming what <file>s belong to, one a component, in the
# order of EXERCISES_COMPONENTS, each with the names of its files.
function(exercises_components out relationship)
  set(lines "")
  set(listed "")
  foreach(entry IN LISTS EXERCISES_COMPONENTS)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 component)
    list(GET fields 1 license)
    list(GET fields 2 patterns)
    string(REPLACE " " ";" patterns "${patterns}")
    set(names "")
    set(line "")
    foreach(file IN LISTS ARGN)
      get_filename_component(name ${file} NAME)
      foreach(pattern IN LISTS patterns)
        if(name MATCHES "^${pattern}$" AND NOT name IN_LIST names)
          list(APPEND names ${name})
          if(NOT line)
            exercises_component(${file} ${component} ${license} ${relationship} line)
          endif()
        endif()
      endforeach()
    endforeach()
    if(line)
      list(APPEND listed ${names})
      list(JOIN names ", " names)
      string(APPEND lines "${line}|${names}\n")
    endif()
  endforeach()
  foreach(file IN LISTS ARGN)
    get_filename_component(name ${file} NAME)
    if(NOT name IN_LIST listed)
      message(FATAL_ERROR "${file}: no component and license for it in "
              "EXERCISES_COMPONENTS (cmake/components.cmake)")
    endif()
  endforeach()
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

# exercises_start_files(<out> [<option>...]): the object files that the
# C++ compiler adds to a program it links (with <option>s), as its
# driver shows the link (-###), for the build's target and sysroot.
function(exercises_start_files out)
  set(flags ${ARGN})
  if(CMAKE_CXX_COMPILER_TARGET)
    list(APPEND flags --target=${CMAKE_CXX_COMPILER_TARGET})
  endif()
  if(CMAKE_SYSROOT)
    list(APPEND flags --sysroot=${CMAKE_SYSROOT})
  endif()
  set(linker_flags "")
  if(CMAKE_EXE_LINKER_FLAGS)
    separate_arguments(linker_flags NATIVE_COMMAND "${CMAKE_EXE_LINKER_FLAGS}")
  endif()
  # clang wants its input to exist.
  set(input ${CMAKE_CURRENT_BINARY_DIR}/exercises-program.o)
  file(WRITE ${input} "")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${linker_flags} ${flags} "-###"
                          ${input} -o exercises-program
                  ERROR_VARIABLE shown OUTPUT_QUIET RESULT_VARIABLE status)
  file(REMOVE ${input})
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} could not show how it links a "
            "program: ${shown}")
  endif()
  string(REGEX MATCHALL "[^ \"'\n]+\\.o[\"' \n]" objects "${shown}")
  set(files "")
  foreach(object IN LISTS objects)
    string(REGEX REPLACE "[\"' \n]$" "" object "${object}")
    if(IS_ABSOLUTE "${object}" AND EXISTS "${object}" AND
       NOT object STREQUAL input)
      file(REAL_PATH ${object} object)
      list(APPEND files ${object})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()
