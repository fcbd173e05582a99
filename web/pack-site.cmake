# Packs the site folder SITE into OUTPUT, a .tar.gz whose members lie
# under NAME/, by the one reproducible recipe (cmake/reproducible.cmake),
# every time EPOCH.
#   cmake -D SITE=<dir> -D OUTPUT=<file> -D NAME=<name> -D EPOCH=<seconds>
#         [-D EXCLUDE=<path in the site>] -P pack-site.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/reproducible.cmake)
get_filename_component(parent ${SITE} DIRECTORY)
get_filename_component(folder ${SITE} NAME)
set(exclude "")
if(EXCLUDE)
  set(exclude EXCLUDE ${EXCLUDE})
endif()
exercises_tar_gz(${parent} ${OUTPUT} ${EPOCH} ${folder} AS ${NAME} ${exclude})
message(STATUS "Site: ${SITE}, packed as ${OUTPUT}")
