# Run by CPack once it has installed what it packs into its staging folder
# (CPACK_PRE_BUILD_SCRIPTS): gives every entry there the modes u+rwX,go=rX
# and the time SOURCE_DATE_EPOCH, so that a package that is not packed
# again after (the .rpm) holds the same times and modes from any tree.
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set")
endif()
execute_process(COMMAND chmod -R u+rwX,go=rX ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find ${CPACK_TEMPORARY_INSTALL_DIRECTORY}
                        -exec touch -h -d @${epoch} {} +
                COMMAND_ERROR_IS_FATAL ANY)
