#ifndef EXERCISES_TESTING_CHECKS_H
#define EXERCISES_TESTING_CHECKS_H

#include <string>

#include "process.h"

// Checks that the program at `path`, given `input`, writes exactly `out` to
// standard output and `err` to standard error, and exits with `status`.
void expect_run(const std::string &path, const std::string &input,
                const std::string &out, const std::string &err, int status);

// Checks that the program at `path`, given `input`, reports lost output
// under every fault this system can give its standard output (closed, a
// pipe whose reader has gone, and /dev/full where there is one): it must
// write "<name>: write error: <reason>" and a newline to standard error,
// with the reason the failing write gave, and exit with status 1.
void expect_write_errors(const std::string &path, const std::string &name,
                         const std::string &input = "");

// Checks that the program at `path`, run as `run` would with `input`, `out`
// and `in` but with its stack limited to small_stack_kib and an empty
// environment, writes exactly `err` to standard error and exits with status
// 1, every time: the error paths must need no more stack than the normal
// one. A control comes first: the normal run, `input` on standard input and
// standard output captured, must succeed under the same limit, or the test
// skips and says why. It also skips where no limit can be set or enforced
// (Windows, an emulator, pages so large that the kernel rounds the limit
// away) and where a sanitizer is built in, whose runtime needs more stack.
void expect_error_on_small_stack(const std::string &path,
                                 const std::string &input, out_mode out,
                                 in_mode in, const std::string &err);

// The same for lost output: standard output closed, and the message that
// expect_write_errors expects.
void expect_write_errors_on_small_stack(const std::string &path,
                                        const std::string &name,
                                        const std::string &input = "");

// The stack limit, in KiB, under which the programs must still work.
constexpr int small_stack_kib = 16;

#endif
