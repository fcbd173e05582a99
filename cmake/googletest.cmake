# GoogleTest through FetchContent's own find-or-fetch: an installed one
# (find_package) when there is one, else a packaged source tree (Debian's
# and Ubuntu's googletest: /usr/src/googletest, or
# EXERCISES_GTEST_PACKAGED_SOURCE), else a pinned release downloaded and
# checked against its SHA-256. FETCHCONTENT_TRY_FIND_PACKAGE_MODE,
# FETCHCONTENT_SOURCE_DIR_GOOGLETEST and FETCHCONTENT_FULLY_DISCONNECTED
# work as CMake documents them.
include(FetchContent)

set(EXERCISES_GTEST_PACKAGED_SOURCE /usr/src/googletest CACHE PATH
    "A GoogleTest source tree to build when none is installed")
if(EXISTS ${EXERCISES_GTEST_PACKAGED_SOURCE}/CMakeLists.txt)
  set(from SOURCE_DIR ${EXERCISES_GTEST_PACKAGED_SOURCE})
else()
  set(from
      URL https://github.com/google/googletest/archive/refs/tags/v1.14.0.tar.gz
      URL_HASH SHA256=8ad598c73ad796e0d8280b082cebd82a630d73e73cd3c70057938a6501bba5d7)
endif()
FetchContent_Declare(googletest ${from} FIND_PACKAGE_ARGS NAMES GTest)

# Built from source: no install rules, no GoogleMock, and the same C
# runtime as the programs with MSVC.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
FetchContent_MakeAvailable(googletest)

if(NOT TARGET GTest::gtest_main)
  message(FATAL_ERROR
    "The tests need GoogleTest, and none could be had: none is installed, "
    "there is no source tree in ${EXERCISES_GTEST_PACKAGED_SOURCE}, and "
    "none was downloaded. Install one (Debian and Ubuntu: apt-get install "
    "googletest, or libgtest-dev), or name a source tree with "
    "-DFETCHCONTENT_SOURCE_DIR_GOOGLETEST=<dir>, or configure with "
    "-DBUILD_TESTING=OFF to build the programs alone.")
endif()
if(TARGET gtest)
  # Its warnings are not ours to fix: they never fail the build.
  set_target_properties(gtest gtest_main PROPERTIES
                        COMPILE_WARNING_AS_ERROR OFF)
endif()
include(GoogleTest)
