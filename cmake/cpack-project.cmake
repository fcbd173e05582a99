# Read by CPack before it packs: without SOURCE_DATE_EPOCH, the packages
# take the time of the last commit, so that two builds of it agree.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_EXERCISES_SOURCE_DATE_EPOCH})
endif()
