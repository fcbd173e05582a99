# Writes <artifact>.spdx.json, an SPDX 2.3 document of one artifact: the
# project's package at its version, each file the artifact holds with its
# SHA-1 and SHA-256, and each component built into it, with its version
# and license.
#   cmake -D ARTIFACT=<.deb, .rpm or .tar.gz> -D VERSION=<version>
#         -D EPOCH=<seconds> [-D COMPONENTS=<file>] [-D OUTPUT=<file>]
#         -P sbom.cmake
# OUTPUT is where the document goes, by default beside the artifact.
# COMPONENTS, where given, has a line a component:
#   <name>|<version>|<SPDX license expression>|<relationship>
# the relationship being what the artifact's package is to it (CONTAINS,
# STATIC_LINK); an npm package adds
#   |<SHA-512, hex>|<where npm fetched it>|<its source repository>
# and is named with its package URL (purl). The same artifact and inputs give the same bytes: the
# creation time is EPOCH, and the namespace is made from the artifact's
# name and SHA-256. Needs dpkg-deb for a .deb, rpm2cpio and cpio for an
# .rpm.
cmake_minimum_required(VERSION 3.25)
if(NOT OUTPUT)
  set(OUTPUT ${ARTIFACT}.spdx.json)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/json.cmake)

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
set(i 0)
foreach(file IN LISTS files)
  if(IS_SYMLINK ${tree}/${file})
    continue()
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
file(REMOVE_RECURSE ${tree})
# The package verification code: the SHA-1 of its files' SHA-1s, sorted.
list(SORT sha1s)
list(JOIN sha1s "" joined)
string(SHA1 verification "${joined}")

set(packages "")
if(COMPONENTS)
  file(STRINGS ${COMPONENTS} components)
  foreach(component IN LISTS components)
    string(REPLACE "|" ";" fields "${component}")
    list(GET fields 0 name)
    list(GET fields 1 version)
    list(GET fields 2 license)
    list(GET fields 3 relationship)
    string(MAKE_C_IDENTIFIER "${name}" id)
    string(REPLACE "_" "-" id "${id}")
    set(location NOASSERTION)
    set(npm "")
    list(LENGTH fields length)
    if(length GREATER 6)
      list(GET fields 4 sha512)
      list(GET fields 5 location)
      list(GET fields 6 repository)
      string(REPLACE "@" "%40" purl "${name}")
      set(npm "
     \"checksums\": [{\"algorithm\": \"SHA512\", \"checksumValue\": \"${sha512}\"}],
     \"sourceInfo\": \"built from ${repository}\",
     \"externalRefs\": [{\"referenceCategory\": \"PACKAGE-MANAGER\", \"referenceType\": \"purl\",
                       \"referenceLocator\": \"pkg:npm/${purl}@${version}\"}],")
    endif()
    string(APPEND packages ",
    {\"SPDXID\": \"SPDXRef-Package-${id}\", \"name\": \"${name}\",
     \"versionInfo\": \"${version}\", \"downloadLocation\": \"${location}\",${npm}
     \"filesAnalyzed\": false, \"licenseConcluded\": \"NOASSERTION\",
     \"licenseDeclared\": \"${license}\", \"copyrightText\": \"NOASSERTION\"}")
    string(APPEND relationships ",
    {\"spdxElementId\": \"SPDXRef-Package-exercises\", \"relationshipType\": \"${relationship}\", \"relatedSpdxElement\": \"SPDXRef-Package-${id}\"}")
  endforeach()
endif()

file(SHA256 ${ARTIFACT} artifact_sha256)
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
     \"downloadLocation\": \"NOASSERTION\", \"filesAnalyzed\": true,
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
