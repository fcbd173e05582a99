#ifndef EXERCISES_TESTING_CHECKS_H
#define EXERCISES_TESTING_CHECKS_H

#include <string>

#include "process.h"

// Whether a sanitizer's runtime is built in, as the compilers' own macros
// tell: g++'s, and clang++'s __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define EXERCISES_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer) || __has_feature(hwaddress_sanitizer)
#define EXERCISES_SANITIZED 1
#endif
#endif

// Checks that the program at `path`, given `input`, writes exactly `out` to
// standard output and `err` to standard error, and exits with `status`.
void expect_run(const std::string &path, const std::string &input,
                const std::string &out, const std::string &err, int status);

// Checks that the program at `path`, run as `fault` says but with its stack
// limited to small_stack_kib and an empty environment, writes exactly `err`
// to standard error and exits with status 1, every time: the error paths
// must need no more stack than the normal one. A control comes first: the
// normal run, `normal_input` on standard input and standard output
// captured, must succeed under the same limit, or the test skips and says
// why. It also skips where no limit can be set or enforced (Windows, an
// emulator, pages so large that the kernel rounds the limit away) and
// where a sanitizer is built in, whose runtime needs more stack.
void expect_error_on_small_stack(const std::string &path,
                                 const std::string &normal_input,
                                 run_options fault, const std::string &err);

// The line a program named `name` writes on lost output: "<name>: write
// error: <strerror(err)>", or without the reason where err is 0.
std::string write_error(const std::string &name, int err);

// Why a failing close cannot be planted in this build, or an empty string
// where it can: close_fault_unavailable(), or a sanitizer, whose runtime
// must be loaded before any preloaded module.
std::string close_fault_skip();

// The stack limit, in KiB, under which the programs must still work.
constexpr int small_stack_kib = 16;

#endif
