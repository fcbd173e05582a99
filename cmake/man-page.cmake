# Man pages, and the gzip that they and the Debian changelog
# (cmake/packaging.cmake) are installed with.

# exercises_gzip(<file> <output>)
#
# Compresses <file> into <output> at configure time, with gzip -n where
# there is one, so that the output holds no timestamp and is the same on
# every build.
find_program(EXERCISES_GZIP gzip)
function(exercises_gzip file output)
  if(EXERCISES_GZIP)
    execute_process(COMMAND ${EXERCISES_GZIP} -9nc ${file}
                    OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
  else()
    file(ARCHIVE_CREATE OUTPUT ${output} PATHS ${file} FORMAT raw
         COMPRESSION GZip COMPRESSION_LEVEL 9)
  endif()
endfunction()

# The text every man page gives for the exit status on lost output, with
# @EXERCISES_PROGRAM@ for the program's name.
file(READ ${CMAKE_CURRENT_LIST_DIR}/write-error.man.in
     EXERCISES_WRITE_ERROR_TEXT)
string(STRIP "${EXERCISES_WRITE_ERROR_TEXT}" EXERCISES_WRITE_ERROR_TEXT)

# exercises_man_page(<name>)
#
# Makes <name>.1 in the current build folder from <name>.1.in in the
# source folder, and installs it gzipped in man1. The page takes:
#   @EXERCISES_MAN_TH@       its first line, .TH with the title, the
#       footer's date and source and the header's centre
#       (cmake/version.cmake)
#   @EXERCISES_WRITE_ERROR@  the exit status on lost output
#   @EXERCISES_SEE_ALSO@     the other programs of EXERCISES_PROGRAMS
# What its NAME line, "<name> \- <what it does>", says it does becomes the
# program target's property EXERCISES_WHAT, for the package's description
# and the page; the configured page's path, EXERCISES_MAN_PAGE.
function(exercises_man_page name)
  file(STRINGS ${name}.1.in lines)
  list(FIND lines ".SH NAME" index)
  math(EXPR index "${index} + 1")
  list(GET lines ${index} line)
  if(NOT line MATCHES "^${name} \\\\- (.+)$")
    message(FATAL_ERROR "${name}.1.in: no NAME line \"${name} \\- ...\"")
  endif()
  set_target_properties(${name} PROPERTIES EXERCISES_WHAT "${CMAKE_MATCH_1}")

  set(EXERCISES_PROGRAM ${name})
  string(CONFIGURE "${EXERCISES_WRITE_ERROR_TEXT}" EXERCISES_WRITE_ERROR
         @ONLY)
  # SEE ALSO: the other programs, in name order.
  set(others ${EXERCISES_PROGRAMS})
  list(REMOVE_ITEM others ${name})
  list(SORT others)
  list(TRANSFORM others PREPEND ".BR ")
  list(TRANSFORM others APPEND " (1)")
  list(JOIN others ",\n" EXERCISES_SEE_ALSO)
  string(TOUPPER ${name} title)
  set(EXERCISES_MAN_TH ".TH ${title} 1 ${EXERCISES_MAN_DATE} \"${EXERCISES_MAN_SOURCE}\" \"${EXERCISES_MAN_MANUAL}\"")
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.1)
  configure_file(${name}.1.in ${page} @ONLY)
  set_target_properties(${name} PROPERTIES EXERCISES_MAN_PAGE ${page})
  exercises_gzip(${page} ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
