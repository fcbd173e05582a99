# The one recipe for files and archives whose bytes depend only on what
# they hold, not on the file system, the user, the umask or the time they
# were made: every entry mode u+rwX,go=rX and time <epoch>; members in name
# order, owned by root, in GNU format, gzipped with no name or time.
# Included by the scripts that CPack and the build run (cmake -P); needs
# chmod, find and touch, GNU tar and gzip.

# exercises_normalize(<dir> <epoch>): every entry under <dir>, <dir> too,
# with the same modes and time.
function(exercises_normalize dir epoch)
  execute_process(COMMAND chmod -R u+rwX,go=rX ${dir} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND find ${dir} -exec touch -h -d @${epoch} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# exercises_tar_gz(<dir> <output> <epoch> <members>... [AS <name>]
#                  [EXCLUDE <path>]):
# normalizes the <members> of <dir> and packs them into <output>; with AS,
# the one member is named <name> in the archive; with EXCLUDE, its <path>
# is left out.
function(exercises_tar_gz dir output epoch)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "AS;EXCLUDE" "")
  foreach(member IN LISTS arg_UNPARSED_ARGUMENTS)
    exercises_normalize(${dir}/${member} ${epoch})
  endforeach()
  set(rename "")
  if(arg_AS)
    set(rename --transform=s|^${arg_UNPARSED_ARGUMENTS}|${arg_AS}|)
  endif()
  if(arg_EXCLUDE)
    list(APPEND rename --exclude=${arg_UNPARSED_ARGUMENTS}/${arg_EXCLUDE})
  endif()
  execute_process(COMMAND tar --sort=name --format=gnu --owner=0 --group=0
                          --numeric-owner ${rename}
                          -C ${dir} -cf - ${arg_UNPARSED_ARGUMENTS}
                  COMMAND gzip -9n
                  OUTPUT_FILE ${output}
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# exercises_epoch(<variable>): SOURCE_DATE_EPOCH, which must be set.
function(exercises_epoch out)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT epoch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set")
  endif()
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()
