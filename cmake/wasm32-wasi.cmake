# Builds for WebAssembly (wasm32-wasi, WASI preview 1) with clang and
# Debian's WASI sysroot, and runs what it builds under Node.js's WASI
# (testing/wasi-run.mjs). Debian: clang, lld, llvm (for the traced
# builds), wasi-libc, libc++-dev-wasm32, libclang-rt-dev-wasm32, and
# nodejs (Debian 12's 18.19, or any newer node on the PATH). Each program is <name>.wasm.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(EXERCISES_WASI ON)

find_program(CMAKE_CXX_COMPILER NAMES clang++ clang++-14 REQUIRED)
find_program(CMAKE_C_COMPILER NAMES clang clang-14 REQUIRED)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
# WASI has no exceptions and no threads: GoogleTest is built without
# them (cmake/googletest.cmake), and so is everything else.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)

# The programs and explainers carry no debug sections: the C and C++
# libraries' DWARF would be most of their bytes, and the page fetches
# them. Their functions link with these options (a traced build keeps its
# DWARF until its map of lines is made from it).
set(EXERCISES_WASM_LINK_OPTIONS -Wl,--strip-debug)

# What the build needs from the WASI sysroot and compiler-rt, each named
# with the Debian package that has it, before a compiler check fails on
# it with a linker error. EXERCISES_WASI_LIBRARIES are the libraries
# linked into every program, whose licenses the site carries.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} --target=wasm32-wasi
                        -print-libgcc-file-name
                OUTPUT_VARIABLE builtins OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
set(EXERCISES_WASI_LIBRARIES /usr/lib/wasm32-wasi/libc.a
    /usr/lib/wasm32-wasi/libc++.a /usr/lib/wasm32-wasi/libc++abi.a
    "${builtins}")
set(needs
  "/usr/include/wasm32-wasi/stdio.h|wasi-libc (the WASI C library)"
  "/usr/lib/wasm32-wasi/libc.a|wasi-libc (the WASI C library)"
  "/usr/include/wasm32-wasi/c++/v1/cstdio|libc++-dev-wasm32 (libc++ for wasm32)"
  "/usr/lib/wasm32-wasi/libc++.a|libc++-dev-wasm32 (libc++ for wasm32)"
  "/usr/lib/wasm32-wasi/libc++abi.a|libc++-dev-wasm32 (libc++abi for wasm32)"
  "${builtins}|libclang-rt-dev-wasm32 (compiler-rt for wasm32)")
foreach(need IN LISTS needs)
  string(REPLACE "|" ";" need "${need}")
  list(GET need 0 file)
  list(GET need 1 package)
  if(NOT file OR NOT EXISTS "${file}")
    file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian-packages.txt wasm
         REGEX "^wasm: ")
    string(REGEX REPLACE "^wasm: " "" wasm "${wasm}")
    message(FATAL_ERROR "WebAssembly: no ${file}: install ${package}; the "
                        "WebAssembly build needs, on Debian: ${wasm}")
  endif()
endforeach()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(EXERCISES_NODE NAMES node nodejs)
if(NOT EXERCISES_NODE)
  message(FATAL_ERROR "WebAssembly: no Node.js, which runs the programs and "
                      "their tests: install nodejs (Node.js 18 or newer)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${EXERCISES_NODE}
    ${CMAKE_CURRENT_LIST_DIR}/../testing/wasi-run.mjs)
