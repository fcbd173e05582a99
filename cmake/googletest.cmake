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
set(ways_out
    "Install one (Debian and Ubuntu: apt-get install googletest, or "
    "libgtest-dev), or name a source tree with "
    "-DFETCHCONTENT_SOURCE_DIR_GOOGLETEST=<dir>, or configure with "
    "-DBUILD_TESTING=OFF to build the programs alone.")
string(CONCAT ways_out ${ways_out})
if(EXISTS ${EXERCISES_GTEST_PACKAGED_SOURCE}/CMakeLists.txt)
  set(from SOURCE_DIR ${EXERCISES_GTEST_PACKAGED_SOURCE})
else()
  set(from
      URL https://github.com/google/googletest/archive/refs/tags/v1.14.0.tar.gz
      URL_HASH SHA256=8ad598c73ad796e0d8280b082cebd82a630d73e73cd3c70057938a6501bba5d7)
  # Before any download, say that one is coming and how to do without it,
  # so that offline this stands above whatever the download prints.
  if(NOT FETCHCONTENT_SOURCE_DIR_GOOGLETEST)
    set(installed FALSE)
    if(NOT FETCHCONTENT_TRY_FIND_PACKAGE_MODE STREQUAL "NEVER")
      find_package(GTest QUIET)
      set(installed ${GTest_FOUND})
    endif()
    if(NOT installed)
      set(none "The tests need GoogleTest: none is installed, and there is "
               "no source tree in ${EXERCISES_GTEST_PACKAGED_SOURCE}.")
      string(CONCAT none ${none})
      if(FETCHCONTENT_FULLY_DISCONNECTED)
        message(FATAL_ERROR "${none} Downloads are off. ${ways_out}")
      endif()
      message(WARNING "${none} Downloading release 1.14.0; offline, this "
                      "fails. ${ways_out}")
    endif()
  endif()
endif()
# SYSTEM: its headers are the compiler's and clang-tidy's concern no more
# than the C++ library's.
FetchContent_Declare(googletest ${from} SYSTEM FIND_PACKAGE_ARGS NAMES GTest)

# Built from source: no install rules, no GoogleMock, and the same C
# runtime as the programs with MSVC.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
# Built from source, it is not linted: clang-tidy is for our code.
set(CMAKE_CXX_CLANG_TIDY "")
FetchContent_MakeAvailable(googletest)
unset(CMAKE_CXX_CLANG_TIDY)

if(NOT TARGET GTest::gtest_main)
  message(FATAL_ERROR "The tests need GoogleTest, and none could be had. "
                      "${ways_out}")
endif()
if(TARGET gtest)
  # Its warnings are not ours to fix: they never fail the build.
  set_target_properties(gtest gtest_main PROPERTIES
                        COMPILE_WARNING_AS_ERROR OFF)
endif()
include(GoogleTest)
