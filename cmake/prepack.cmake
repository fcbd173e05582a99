# Run by CPack once it has installed what it packs into its staging folder
# (CPACK_PRE_BUILD_SCRIPTS), for each package:
#   - the programs lose their .comment section, as rpm's
#     brp-strip-comment-note and Debian's dh_strip remove it, so that the
#     .deb, the .rpm and the tarball hold the same bytes;
#   - the .rpm holds LICENSE, which it lists as %license, where the
#     others hold Debian's copyright, and no Debian changelog;
#   - every entry gets the modes u+rwX,go=rX and the time SOURCE_DATE_EPOCH
#     (cmake/reproducible.cmake), so that a package that is not packed
#     again after (the .rpm) holds the same times and modes from any tree.
include(${CMAKE_CURRENT_LIST_DIR}/reproducible.cmake)
exercises_epoch(epoch)
set(stage ${CPACK_TEMPORARY_INSTALL_DIRECTORY})
file(GLOB programs ${stage}${CPACK_PACKAGING_INSTALL_PREFIX}/bin/*)
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_EXERCISES_STRIP} -R .comment ${program}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
if(CPACK_GENERATOR STREQUAL "RPM")
  set(docs ${stage}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_EXERCISES_DOCDIR})
  if(EXISTS ${docs}/copyright)
    file(RENAME ${docs}/copyright ${docs}/LICENSE)
    file(REMOVE ${docs}/changelog.gz)
  endif()
endif()
exercises_normalize(${stage} ${epoch})
