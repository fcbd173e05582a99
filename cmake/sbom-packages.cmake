# Run by CPack once the packages are made and packed again
# (CPACK_POST_BUILD_SCRIPTS, after cmake/repack.cmake): an SPDX document
# for each, <package>.spdx.json (cmake/sbom.cmake), in the folder CPack
# leaves the packages in (CPACK_EXERCISES_SBOM_DIR; here CPack's package
# files are still in its own work folder). The programs hold the
# project's own code and the start files their compiler links into every
# program, found here as it shows the link; sbom.cmake adds the shared
# libraries they load.
include(${CMAKE_CURRENT_LIST_DIR}/reproducible.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/components.cmake)
exercises_epoch(epoch)
set(CMAKE_CXX_COMPILER ${CPACK_EXERCISES_CXX_COMPILER})
set(CMAKE_CXX_COMPILER_TARGET ${CPACK_EXERCISES_CXX_COMPILER_TARGET})
set(CMAKE_SYSROOT ${CPACK_EXERCISES_SYSROOT})
set(CMAKE_EXE_LINKER_FLAGS "${CPACK_EXERCISES_EXE_LINKER_FLAGS}")
set(CMAKE_CURRENT_BINARY_DIR ${CPACK_EXERCISES_SBOM_DIR})
exercises_start_files(start ${CPACK_EXERCISES_LINK_OPTIONS})
exercises_components(components STATIC_LINK ${start})
set(listed ${CPACK_EXERCISES_SBOM_DIR}/start-files.txt)
file(WRITE ${listed} "${components}")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  execute_process(COMMAND ${CMAKE_COMMAND} -D ARTIFACT=${package}
                          -D OUTPUT=${CPACK_EXERCISES_SBOM_DIR}/${name}.spdx.json
                          -D VERSION=${CPACK_PACKAGE_VERSION} -D EPOCH=${epoch}
                          -D SUPPLIER=${CPACK_EXERCISES_SUPPLIER}
                          -D COMPONENTS=${listed}
                          -P ${CMAKE_CURRENT_LIST_DIR}/sbom.cmake
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
