# EXERCISES_HARDEN (set by the package preset): the programs are built
# with what Debian 12's dpkg-buildflags gives under hardening=+all
# (fortified functions, a stack protector, read-only relocations and
# immediate binding; a position-independent executable, its compiler's
# default), and with what newer dpkg adds where the compiler takes it:
# stack clash protection and control-flow protection. A build that brings its own
# flags (CXXFLAGS, CPPFLAGS, LDFLAGS, or CMAKE_CXX_FLAGS and
# CMAKE_EXE_LINKER_FLAGS) keeps them untouched, and gets none of these.
option(EXERCISES_HARDEN "Build hardened binaries, as Debian's hardening=+all does" OFF)
if(NOT EXERCISES_HARDEN)
  return()
endif()
if(NOT "$ENV{CXXFLAGS}$ENV{CPPFLAGS}$ENV{LDFLAGS}" STREQUAL "" OR
   CMAKE_CXX_FLAGS OR CMAKE_EXE_LINKER_FLAGS)
  message(STATUS "Hardening: the build's own flags are kept as they are")
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" OR MSVC)
  message(FATAL_ERROR "EXERCISES_HARDEN needs g++ or clang++")
endif()

include(CheckCXXCompilerFlag)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(harden_options -fstack-protector-strong)
foreach(flag IN ITEMS -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "EXERCISES_HAS${flag}" has_flag)
  check_cxx_compiler_flag(${flag} ${has_flag})
  if(${has_flag})
    list(APPEND harden_options ${flag})
  endif()
endforeach()
# Fortification needs optimisation, which every build type but Debug has.
add_compile_options(${harden_options}
  $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
  $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
add_link_options(LINKER:-z,relro LINKER:-z,now)
message(STATUS "Hardening: ${harden_options}, _FORTIFY_SOURCE=2, PIE, relro, now")
