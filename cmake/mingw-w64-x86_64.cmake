# Cross-builds for 64-bit Windows with MinGW-w64 (Debian:
# g++-mingw-w64-x86-64-posix) and runs what it builds under Wine (Debian:
# wine64). The runtime is linked statically, so each .exe runs by itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
# The posix flavour, for the std::thread GoogleTest uses; GoogleTest builds
# some C too.
find_program(CMAKE_CXX_COMPILER NAMES ${triple}-g++-posix ${triple}-g++
             REQUIRED)
find_program(CMAKE_C_COMPILER NAMES ${triple}-gcc-posix ${triple}-gcc
             REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${triple}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(wine NAMES wine64 wine
             PATHS /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin)
if(wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${wine})
endif()
