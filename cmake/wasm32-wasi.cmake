# Builds for WebAssembly (wasm32-wasi, WASI preview 1) with clang and
# Debian's WASI sysroot, and runs what it builds under Node.js's WASI
# (testing/wasi-run.mjs). Debian: clang, lld, wasi-libc,
# libc++-dev-wasm32, libclang-rt-dev-wasm32, and nodejs (or any node 20
# or newer on the PATH). Each program is <name>.wasm.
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

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(EXERCISES_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${EXERCISES_NODE}
    ${CMAKE_CURRENT_LIST_DIR}/../testing/wasi-run.mjs)
