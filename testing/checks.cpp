#include "checks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "process.h"

void expect_run(const std::string &path, const std::string &input,
                const std::string &out, const std::string &err, int status) {
  const result r = run(path, {input});
  EXPECT_EQ(r.out, out);
  EXPECT_EQ(r.err, err);
  EXPECT_EQ(r.status, status);
}

void expect_error_on_small_stack(const std::string &path,
                                 const std::string &normal_input,
                                 run_options fault, const std::string &err) {
  const std::string unavailable = stack_limit_unavailable(small_stack_kib);
  if (!unavailable.empty()) {
    GTEST_SKIP() << unavailable;
  }
#ifdef EXERCISES_SANITIZED
  GTEST_SKIP() << "built with a sanitizer, whose runtime needs more than "
               << small_stack_kib << " KiB of stack on its own";
#endif
  // Where the stack ends varies from run to run (the kernel places it at
  // random), so each side runs many times. The control first: the program's
  // normal run, with the same input, must fit under the same limit every
  // time, or the limit cannot tell the error path's stack from the normal
  // path's here.
  constexpr int runs = 50;
  run_options normal{normal_input};
  normal.stack_kib = small_stack_kib;
  fault.stack_kib = small_stack_kib;
  for (int i = 0; i < runs; ++i) {
    const result r = run(path, normal);
    if (r.status != 0 || !r.err.empty()) {
      GTEST_SKIP() << "the program's normal run does not fit in "
                   << small_stack_kib << " KiB of stack here (run " << i
                   << ": status " << r.status << ", \"" << r.err
                   << "\"), so its error paths cannot be measured against it";
    }
  }
  for (int i = 0; i < runs; ++i) {
    const result r = run(path, fault);
    ASSERT_EQ(r.err, err) << "run " << i;
    ASSERT_EQ(r.status, 1) << "run " << i;
  }
}

std::string write_error(const std::string &name, int err) {
  return name + ": write error" + (err != 0 ? ": " : "") +
         (err != 0 ? std::strerror(err) : "") + "\n";
}

std::string close_fault_skip() {
#ifdef EXERCISES_SANITIZED
  return "built with a sanitizer, whose runtime must be loaded before any "
         "preloaded module";
#else
  return close_fault_unavailable();
#endif
}
