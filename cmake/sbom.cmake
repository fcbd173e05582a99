# Writes <artifact>.spdx.json, an SPDX 2.3 document of one artifact: the
# project's package at its version, each file the artifact holds with its
# SHA-1 and SHA-256, and each component built into it or linked by it,
# with its version, supplier, package URL (purl), license and where it is
# had from.
#   cmake -D ARTIFACT=<.deb, .rpm or .tar.gz> -D VERSION=<version>
#         -D EPOCH=<seconds> -D SUPPLIER=<the project's supplier>
#         [-D COMPONENTS=<file>] [-D OUTPUT=<file>] -P sbom.cmake
# OUTPUT is where the document goes, by default beside the artifact.
# SUPPLIER is an SPDX agent, "Organization: <name> (<email>)".
# COMPONENTS, where given, has a line a component:
#   <name>|<version>|<license>|<relationship>|<supplier>|<purl>|
#   <download location>|<comment>[|<SHA-512, hex>|<source>[|<concluded>]]
# the license an SPDX expression as the component declares it, and the
# one concluded here the same unless <concluded> gives another, the relationship what the artifact's
# package is to it (CONTAINS, STATIC_LINK), an empty purl or comment
# left out. The programs an artifact holds (ELF executables) add the
# shared libraries they load, found as the dynamic loader would
# (file(GET_RUNTIME_DEPENDENCIES)), each a DYNAMIC_LINK component
# (cmake/components.cmake). The same artifact and inputs give the same
# bytes: the creation time is EPOCH, and the namespace is made from the
# artifact's name and SHA-256. Needs dpkg-deb for a .deb, rpm2cpio and
# cpio for an .rpm.
cmake_minimum_required(VERSION 3.25)
if(NOT OUTPUT)
  set(OUTPUT ${ARTIFACT}.spdx.json)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/json.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/components.cmake)

get_filename_component(artifact_name ${ARTIFACT} NAME)
set(tree ${OUTPUT}.tree)
file(REMOVE_RECURSE ${tree})
file(MAKE_DIRECTORY ${tree})
if(ARTIFACT MATCHES "\\.deb$")
  execute_process(COMMAND dpkg-deb -x ${ARTIFACT} ${tree}
                  COMMAND_ERROR_IS_FATAL ANY)
elseif(ARTIFACT MATCHES "\\.rpm$")
  execute_process(COMMAND rpm2cpio ${ARTIFACT}
                  COMMAND cpio -idm --quiet --no-absolute-filenames
                  WORKING_DIRECTORY ${tree} COMMAND_ERROR_IS_FATAL ANY)
else()
  file(ARCHIVE_EXTRACT INPUT ${ARTIFACT} DESTINATION ${tree})
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/*)
list(SORT files)

set(entries "")
set(separator "")
set(relationships "")
set(sha1s "")
set(programs "")
set(i 0)
foreach(file IN LISTS files)
  if(IS_SYMLINK ${tree}/${file})
    continue()
  endif()
  file(READ ${tree}/${file} magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46")
    list(APPEND programs ${tree}/${file})
  endif()
  math(EXPR i "${i} + 1")
  file(SHA1 ${tree}/${file} sha1)
  file(SHA256 ${tree}/${file} sha256)
  list(APPEND sha1s ${sha1})
  exercises_json_string("./${file}" name)
  string(APPEND entries "${separator}
    {\"SPDXID\": \"SPDXRef-File-${i}\", \"fileName\": ${name},
     \"checksums\": [{\"algorithm\": \"SHA1\", \"checksumValue\": \"${sha1}\"},
                   {\"algorithm\": \"SHA256\", \"checksumValue\": \"${sha256}\"}],
     \"licenseConcluded\": \"NOASSERTION\", \"copyrightText\": \"NOASSERTION\"}")
  set(separator ",")
  string(APPEND relationships ",
    {\"spdxElementId\": \"SPDXRef-Package-exercises\", \"relationshipType\": \"CONTAINS\", \"relatedSpdxElement\": \"SPDXRef-File-${i}\"}")
endforeach()
set(linked "")
if(programs)
  file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${programs}
       RESOLVED_DEPENDENCIES_VAR libraries
       UNRESOLVED_DEPENDENCIES_VAR unresolved)
  if(unresolved)
    message(FATAL_ERROR "${artifact_name}: its programs load ${unresolved}, "
            "which is not on this system")
  endif()
  exercises_components(linked DYNAMIC_LINK ${libraries})
endif()
file(REMOVE_RECURSE ${tree})
# The package verification code: the SHA-1 of its files' SHA-1s, sorted.
list(SORT sha1s)
list(JOIN sha1s "" joined)
string(SHA1 verification "${joined}")

set(packages "")
set(components "${linked}")
if(COMPONENTS)
  file(READ ${COMPONENTS} listed)
  string(APPEND components "${listed}")
endif()
string(REPLACE "\n" ";" components "${components}")
foreach(component IN LISTS components)
  if(NOT component)
    continue()
  endif()
  string(REPLACE "|" ";" fields "${component}")
  list(LENGTH fields length)
  if(length LESS 8)
    message(FATAL_ERROR "${COMPONENTS}: not a component: ${component}")
  endif()
  list(GET fields 0 name)
  list(GET fields 1 version)
  list(GET fields 2 license)
  list(GET fields 3 relationship)
  list(GET fields 4 supplier)
  list(GET fields 5 purl)
  list(GET fields 6 location)
  list(GET fields 7 comment)
  string(MAKE_C_IDENTIFIER "${name}" id)
  string(REPLACE "_" "-" id "${id}")
  exercises_json_string("${name}" json_name)
  set(more "")
  if(purl)
    string(APPEND more "
     \"externalRefs\": [{\"referenceCategory\": \"PACKAGE-MANAGER\", \"referenceType\": \"purl\",
                       \"referenceLocator\": \"${purl}\"}],")
  endif()
  if(comment)
    exercises_json_string("${comment}" json_comment)
    string(APPEND more "
     \"comment\": ${json_comment},")
  endif()
  if(length GREATER 9)
    list(GET fields 8 sha512)
    list(GET fields 9 source)
    exercises_json_string("${source}" json_source)
    string(APPEND more "
     \"checksums\": [{\"algorithm\": \"SHA512\", \"checksumValue\": \"${sha512}\"}],
     \"sourceInfo\": ${json_source},")
  endif()
  set(concluded "${license}")
  if(length GREATER 10)
    list(GET fields 10 concluded)
  endif()
  exercises_json_string("${supplier}" json_supplier)
  string(APPEND packages ",
    {\"SPDXID\": \"SPDXRef-Package-${id}\", \"name\": ${json_name},
     \"versionInfo\": \"${version}\", \"supplier\": ${json_supplier},
     \"downloadLocation\": \"${location}\",${more}
     \"filesAnalyzed\": false, \"licenseConcluded\": \"${concluded}\",
     \"licenseDeclared\": \"${license}\", \"copyrightText\": \"NOASSERTION\"}")
  string(APPEND relationships ",
    {\"spdxElementId\": \"SPDXRef-Package-exercises\", \"relationshipType\": \"${relationship}\", \"relatedSpdxElement\": \"SPDXRef-Package-${id}\"}")
endforeach()

file(SHA256 ${ARTIFACT} artifact_sha256)
if(NOT SUPPLIER)
  message(FATAL_ERROR "sbom.cmake: no SUPPLIER")
endif()
exercises_json_string("${SUPPLIER}" json_project_supplier)
exercises_purl(generic/exercises ${VERSION} project_purl)
set(saved "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${EPOCH})
string(TIMESTAMP created "%Y-%m-%dT%H:%M:%SZ" UTC)
set(ENV{SOURCE_DATE_EPOCH} "${saved}")
file(WRITE ${OUTPUT} "{
  \"spdxVersion\": \"SPDX-2.3\",
  \"dataLicense\": \"CC0-1.0\",
  \"SPDXID\": \"SPDXRef-DOCUMENT\",
  \"name\": \"${artifact_name}\",
  \"documentNamespace\": \"urn:exercises:spdx:${artifact_name}:${artifact_sha256}\",
  \"creationInfo\": {\"created\": \"${created}\", \"creators\": [\"Tool: exercises cmake/sbom.cmake\"]},
  \"documentDescribes\": [\"SPDXRef-Package-exercises\"],
  \"packages\": [
    {\"SPDXID\": \"SPDXRef-Package-exercises\", \"name\": \"exercises\",
     \"versionInfo\": \"${VERSION}\", \"packageFileName\": \"${artifact_name}\",
     \"supplier\": ${json_project_supplier},
     \"downloadLocation\": \"NOASSERTION\", \"filesAnalyzed\": true,
     \"externalRefs\": [{\"referenceCategory\": \"PACKAGE-MANAGER\", \"referenceType\": \"purl\",
                       \"referenceLocator\": \"${project_purl}\"}],
     \"packageVerificationCode\": {\"packageVerificationCodeValue\": \"${verification}\"},
     \"checksums\": [{\"algorithm\": \"SHA256\", \"checksumValue\": \"${artifact_sha256}\"}],
     \"licenseConcluded\": \"MIT\", \"licenseDeclared\": \"MIT\",
     \"licenseInfoFromFiles\": [\"NOASSERTION\"],
     \"copyrightText\": \"NOASSERTION\"}${packages}],
  \"files\": [${entries}],
  \"relationships\": [
    {\"spdxElementId\": \"SPDXRef-DOCUMENT\", \"relationshipType\": \"DESCRIBES\", \"relatedSpdxElement\": \"SPDXRef-Package-exercises\"}${relationships}]
}
")
message(STATUS "SBOM: ${OUTPUT} (${i} files)")
