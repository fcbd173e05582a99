#include "checks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "process.h"

void expect_run(const std::string &path, const std::string &input,
                const std::string &out, const std::string &err, int status) {
  const result r = run(path, input);
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, err);
  EXPECT_EQ(r.status, status);
}

namespace {

std::string write_error(const std::string &name, out_mode fault) {
  return name + ": write error: " + std::strerror(fault_errno(fault)) + "\n";
}

}  // namespace

void expect_write_errors(const std::string &path, const std::string &name,
                         const std::string &input) {
  const out_mode faults[] = {out_mode::closed, out_mode::broken,
                             out_mode::full};
  for (const out_mode fault : faults) {
    if (!has_fault(fault)) {
      continue;
    }
    SCOPED_TRACE(testing::Message()
                 << "standard output fault " << static_cast<int>(fault));
    const result r = run(path, input, fault);
    EXPECT_EQ(r.err, write_error(name, fault));
    EXPECT_EQ(r.status, 1);
  }
}

void expect_error_on_small_stack(const std::string &path,
                                 const std::string &input, out_mode out,
                                 in_mode in, const std::string &err) {
  if (!can_limit_stack()) {
    GTEST_SKIP() << "no stack limit can be set for a process here";
  }
#ifdef EXERCISES_SANITIZE
  GTEST_SKIP() << "the sanitizers' runtime needs more than " << small_stack_kib
               << " KiB of stack on its own";
#endif
  for (int i = 0; i < 50; ++i) {
    const result r = run(path, input, out, in, small_stack_kib);
    ASSERT_EQ(r.err, err) << "run " << i;
    ASSERT_EQ(r.status, 1) << "run " << i;
  }
}

void expect_write_errors_on_small_stack(const std::string &path,
                                        const std::string &name,
                                        const std::string &input) {
  expect_error_on_small_stack(path, input, out_mode::closed, in_mode::bytes,
                              write_error(name, out_mode::closed));
}
