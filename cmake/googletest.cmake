# GoogleTest through FetchContent's own find-or-fetch: an installed one
# (find_package) when there is one, else a packaged source tree (Debian's
# and Ubuntu's googletest: /usr/src/googletest, or
# EXERCISES_GTEST_PACKAGED_SOURCE), else a release tarball downloaded from
# EXERCISES_GTEST_URL and checked against EXERCISES_GTEST_SHA256 (release
# 1.14.0 by default; a file:// URL works offline).
# FETCHCONTENT_TRY_FIND_PACKAGE_MODE, FETCHCONTENT_SOURCE_DIR_GOOGLETEST and
# FETCHCONTENT_FULLY_DISCONNECTED work as CMake documents them.
include(FetchContent)

set(EXERCISES_GTEST_PACKAGED_SOURCE /usr/src/googletest CACHE PATH
    "A GoogleTest source tree to build when none is installed")
set(ways_out
    "Install one (Debian and Ubuntu: apt-get install googletest, or "
    "libgtest-dev), or name a source tree with "
    "-DFETCHCONTENT_SOURCE_DIR_GOOGLETEST=<dir>, or configure with "
    "-DBUILD_TESTING=OFF to build the programs alone.")
string(CONCAT ways_out ${ways_out})
set(EXERCISES_GTEST_URL
    https://github.com/google/googletest/archive/refs/tags/v1.14.0.tar.gz
    CACHE STRING "Where to download GoogleTest from when there is none")
set(EXERCISES_GTEST_SHA256
    8ad598c73ad796e0d8280b082cebd82a630d73e73cd3c70057938a6501bba5d7
    CACHE STRING "The SHA-256 of the tarball at EXERCISES_GTEST_URL")
if(EXISTS ${EXERCISES_GTEST_PACKAGED_SOURCE}/CMakeLists.txt)
  set(from SOURCE_DIR ${EXERCISES_GTEST_PACKAGED_SOURCE})
else()
  set(from URL ${EXERCISES_GTEST_URL}
           URL_HASH SHA256=${EXERCISES_GTEST_SHA256})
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
      message(WARNING "${none} Downloading ${EXERCISES_GTEST_URL}, which "
                      "fails with no network unless it is a file:// URL. "
                      "${ways_out}")
    endif()
  endif()
endif()
# CMake 3.25 would pass a SYSTEM given here on to the download's URL_HASH:
# the targets are made SYSTEM below instead.
FetchContent_Declare(googletest ${from} FIND_PACKAGE_ARGS NAMES GTest)

# Built from source: no install rules, no GoogleMock, and the same C
# runtime as the programs with MSVC. WASI has no threads, and no dup to
# capture a stream with.
if(EXERCISES_WASI)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_compile_definitions(GTEST_HAS_STREAM_REDIRECTION=0)
endif()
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
  # Built from source, its warnings are not ours to fix: they never fail
  # the build. SYSTEM: its headers are the compiler's and clang-tidy's
  # concern no more than the C++ library's.
  set_target_properties(gtest gtest_main PROPERTIES
                        COMPILE_WARNING_AS_ERROR OFF SYSTEM ON)
  if(EXERCISES_WASI)
    # GoogleTest asks for exceptions, which WASI does not have.
    target_compile_options(gtest PRIVATE -fno-exceptions)
    target_compile_options(gtest_main PRIVATE -fno-exceptions)
  endif()
endif()
include(GoogleTest)
