# GoogleTest, found or built from source, through the standard switches:
#   - an installed GoogleTest is used when find_package finds one, unless
#     FETCHCONTENT_TRY_FIND_PACKAGE_MODE is NEVER (or
#     CMAKE_DISABLE_FIND_PACKAGE_GTest is ON);
#   - FETCHCONTENT_SOURCE_DIR_GOOGLETEST=<dir> builds it from a local source
#     tree, with no download;
#   - otherwise a pinned release archive is downloaded and checked against
#     its SHA-256.
include(FetchContent)

set(gtest_version 1.14.0)
set(gtest_url
    https://github.com/google/googletest/archive/refs/tags/v${gtest_version}.tar.gz)
set(gtest_sha256
    8ad598c73ad796e0d8280b082cebd82a630d73e73cd3c70057938a6501bba5d7)

if(NOT FETCHCONTENT_SOURCE_DIR_GOOGLETEST AND
   NOT FETCHCONTENT_TRY_FIND_PACKAGE_MODE STREQUAL "NEVER")
  find_package(GTest)
endif()

if(GTest_FOUND)
  # The installed one.
elseif(FETCHCONTENT_SOURCE_DIR_GOOGLETEST)
  message(STATUS "GoogleTest: building from ${FETCHCONTENT_SOURCE_DIR_GOOGLETEST}")
  FetchContent_Declare(googletest URL ${gtest_url} URL_HASH SHA256=${gtest_sha256})
else()
  set(archive ${PROJECT_BINARY_DIR}/_deps/googletest-${gtest_version}.tar.gz)
  if(NOT EXISTS ${archive})
    message(STATUS "GoogleTest: none installed; downloading release ${gtest_version}")
    file(DOWNLOAD ${gtest_url} ${archive}.part
         EXPECTED_HASH SHA256=${gtest_sha256}
         INACTIVITY_TIMEOUT 60 TLS_VERIFY ON STATUS status)
    list(GET status 0 code)
    if(NOT code EQUAL 0)
      list(GET status 1 reason)
      file(REMOVE ${archive}.part)
      message(FATAL_ERROR
        "The tests need GoogleTest: none is installed and release "
        "${gtest_version} could not be downloaded (${reason}). Either install "
        "it (Debian and Ubuntu: apt-get install libgtest-dev), or build it "
        "from a local source tree with "
        "-DFETCHCONTENT_SOURCE_DIR_GOOGLETEST=<dir> (Debian's package "
        "googletest puts one in /usr/src/googletest), or configure with "
        "-DBUILD_TESTING=OFF to build the programs alone.")
    endif()
    file(RENAME ${archive}.part ${archive})
  endif()
  FetchContent_Declare(googletest URL ${archive} URL_HASH SHA256=${gtest_sha256})
endif()

if(NOT GTest_FOUND)
  # GoogleTest's own options: no install rules, no GoogleMock, and the same
  # C runtime as the programs with MSVC.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  FetchContent_MakeAvailable(googletest)
  # Its warnings are not ours to fix: they never fail the build.
  set_target_properties(gtest gtest_main PROPERTIES
                        COMPILE_WARNING_AS_ERROR OFF)
endif()
include(GoogleTest)
