# Cross-builds for Linux on another CPU with Debian's cross compilers, and
# runs what it builds under qemu-user. EXERCISES_CROSS_ARCH names the CPU
# as Debian does: arm64, armhf, i386, s390x, ppc64el or riscv64, or as the
# preset for it does, cross-<arch>. Adding a CPU takes a line below and
# the presets named after it. Debian:
# crossbuild-essential-<arch> (g++-riscv64-linux-gnu for riscv64) and
# qemu-user. i386 needs no emulator: an x86-64 kernel runs it, with the
# i386 C and C++ libraries (libc6-i386, lib32stdc++6).
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES EXERCISES_CROSS_ARCH)

set(arm64 aarch64 aarch64-linux-gnu qemu-aarch64)
set(armhf armv7l arm-linux-gnueabihf qemu-arm)
set(i386 i686 i686-linux-gnu "")
set(s390x s390x s390x-linux-gnu qemu-s390x)
set(ppc64el ppc64le powerpc64le-linux-gnu qemu-ppc64le)
set(riscv64 riscv64 riscv64-linux-gnu qemu-riscv64)
string(REGEX REPLACE "^cross-" "" arch "${EXERCISES_CROSS_ARCH}")
if(NOT arch OR NOT DEFINED ${arch})
  message(FATAL_ERROR "EXERCISES_CROSS_ARCH must be one of arm64, armhf, "
                      "i386, s390x, ppc64el, riscv64")
endif()
list(GET ${arch} 0 CMAKE_SYSTEM_PROCESSOR)
list(GET ${arch} 1 triple)
list(GET ${arch} 2 qemu)

set(CMAKE_SYSTEM_NAME Linux)
find_program(CMAKE_CXX_COMPILER NAMES ${triple}-g++ REQUIRED)
# GoogleTest builds some C too.
find_program(CMAKE_C_COMPILER NAMES ${triple}-gcc REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(qemu)
  find_program(qemu_path NAMES ${qemu} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${qemu_path} -L /usr/${triple})
endif()
