# Packs the lab's folder, where it was made, as pack-site.cmake packs the
# site, then writes its SPDX document beside it (cmake/sbom.cmake); where
# it was not made, there is no lab tarball.
#   cmake -D SITE=<lab dir> -D OUTPUT=<file> -D NAME=<name> -D EPOCH=<seconds>
#         -D VERSION=<version> -D COMPONENTS=<file> -P pack-lab.cmake
if(NOT EXISTS ${SITE})
  file(REMOVE ${OUTPUT} ${OUTPUT}.spdx.json)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/pack-site.cmake)
set(ARTIFACT ${OUTPUT})
set(OUTPUT ${ARTIFACT}.spdx.json)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/sbom.cmake)
