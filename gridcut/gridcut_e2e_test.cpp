/*
 * Runs gridcut and expects it to print 509 and a line end, then runs the shared output-fault suite
 * on its builds.
 */
#include <gtest/gtest.h>

#include "checks.h"
#include "output_faults.h"

namespace {

TEST(GridcutProgram, PrintsTheCount) {
  expect_run(PROGRAM, "", "509\n", "", 0);
}

INSTANTIATE_TEST_SUITE_P(Program, OutputFaults,
                         testing::Values(program_builds{
                             "gridcut", PROGRAM, PROGRAM_UNBUFFERED, ""}),
                         program_name());

}  // namespace
