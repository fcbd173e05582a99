/*
 * Runs the built sortdemo end to end, checking its exact output and status, and puts both its
 * builds through the shared output fault table.
 */
#include <gtest/gtest.h>

#include "checks.h"
#include "example.h"
#include "output_faults.h"

namespace {

TEST(SortdemoProgram, PrintsTheSortedLine) {
  expect_run(PROGRAM, example_input, example_output, "", 0);
}

INSTANTIATE_TEST_SUITE_P(Program, OutputFaults,
                         testing::Values(program_builds{"sortdemo", PROGRAM,
                                                        PROGRAM_UNBUFFERED,
                                                        example_input}),
                         program_name());

}  // namespace
