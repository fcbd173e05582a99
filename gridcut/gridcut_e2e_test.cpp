#include <gtest/gtest.h>

#include "checks.h"

namespace {

TEST(GridcutProgram, PrintsTheCount) {
  expect_run(PROGRAM, "", "509\n", "", 0);
}

TEST(GridcutProgram, ReportsWriteErrors) {
  expect_write_errors(PROGRAM, "gridcut");
}

// Unbuffered, its first write fails on its own, before the final flush.
TEST(GridcutProgram, ReportsAWriteThatFailedBeforeTheFinalFlush) {
  expect_write_errors(PROGRAM_UNBUFFERED, "gridcut");
}

TEST(GridcutProgram, ReportsWriteErrorsOnASmallStack) {
  expect_write_errors_on_small_stack(PROGRAM, "gridcut");
}

}  // namespace
