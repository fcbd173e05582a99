# Run by CPack once the packages are made and packed again
# (CPACK_POST_BUILD_SCRIPTS, after cmake/repack.cmake): an SPDX document
# for each, <package>.spdx.json (cmake/sbom.cmake), in the folder CPack
# leaves the packages in (CPACK_EXERCISES_SBOM_DIR; here CPack's package
# files are still in its own work folder). The programs link
# nothing into themselves but the project's own code, so the documents
# list no other component.
include(${CMAKE_CURRENT_LIST_DIR}/reproducible.cmake)
exercises_epoch(epoch)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -D ARTIFACT=${package}
                          -D OUTPUT=${CPACK_EXERCISES_SBOM_DIR}/${name}.spdx.json
                          -D VERSION=${CPACK_PACKAGE_VERSION} -D EPOCH=${epoch}
                          -P ${CMAKE_CURRENT_LIST_DIR}/sbom.cmake
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
