// The table of output faults every program must report, run against both
// builds of each: the buffered one, whose writes fail at the final flush,
// and the unbuffered one, whose first write fails long before it.
#include "output_faults.h"

#include <cerrno>
#ifndef __wasi__
#include <csignal>  // WASI has no signals, and no <csignal> without them.
#endif
#include <string>

#include "checks.h"
#include "process.h"

namespace {

// Both builds of the program under test, each under a trace.
template <typename Check>
void for_each_build(const program_builds &p, Check check) {
  for (const char *path : {p.path, p.unbuffered}) {
    SCOPED_TRACE(path);
    check(std::string(path));
  }
}

// Standard output given `fault`, where run can give it: the message with
// the errno the failing write gives, and status 1.
void expect_reported(const program_builds &p, out_mode fault) {
  const std::string why = fault_unavailable(fault);
  if (!why.empty()) {
    GTEST_SKIP() << why;
  }
  for_each_build(p, [&](const std::string &path) {
    const result r = run(path, {p.input, fault});
    EXPECT_EQ(r.err, write_error(p.name, fault_errno(fault)));
    EXPECT_EQ(r.status, 1);
  });
}

TEST_P(OutputFaults, StandardOutputClosed) {
  expect_reported(GetParam(), out_mode::closed);
}

TEST_P(OutputFaults, ReaderGoneWithSigpipeIgnored) {
  expect_reported(GetParam(), out_mode::broken);
}

TEST_P(OutputFaults, FullDevice) {
  expect_reported(GetParam(), out_mode::full);
}

// As every Unix program, one whose reader has gone is killed by SIGPIPE
// at its default before it can say anything.
TEST_P(OutputFaults, ReaderGoneKillsWithSigpipeAtItsDefault) {
  const std::string why = fault_unavailable(out_mode::sigpipe);
  if (!why.empty()) {
    GTEST_SKIP() << why;
  }
#ifdef SIGPIPE
  const program_builds &p = GetParam();
  for_each_build(p, [&](const std::string &path) {
    const result r = run(path, {p.input, out_mode::sigpipe});
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.status, 128 + SIGPIPE);
  });
#endif
}

// Every write succeeds and the close of standard output fails: the message
// carries the close's own reason, or none where it gives none.
TEST_P(OutputFaults, CloseFailsAfterEveryWriteSucceeded) {
  const std::string why = close_fault_skip();
  if (!why.empty()) {
    GTEST_SKIP() << why;
  }
  const program_builds &p = GetParam();
  for (const int err : {EIO, ENOSPC, 0}) {
    SCOPED_TRACE(testing::Message() << "errno " << err);
    for_each_build(p, [&](const std::string &path) {
      run_options o{p.input};
      o.close_errno = err;
      const result r = run(path, o);
      EXPECT_FALSE(r.out.empty());
      EXPECT_EQ(r.err, write_error(p.name, err));
      EXPECT_EQ(r.status, 1);
    });
  }
}

TEST_P(OutputFaults, StandardOutputClosedOnASmallStack) {
  const program_builds &p = GetParam();
  expect_error_on_small_stack(
      p.path, p.input, {p.input, out_mode::closed},
      write_error(p.name, fault_errno(out_mode::closed)));
}

}  // namespace
