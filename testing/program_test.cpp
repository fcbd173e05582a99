// The tests every program gets from the build, compiled into its test
// with its name (PROGRAM_NAME), its two builds (PROGRAM and
// PROGRAM_UNBUFFERED) and the name of its example's test (EXAMPLE_SUITE
// and EXAMPLE_TEST): its example run end to end, and the table of output
// faults against both builds.
#include <gtest/gtest.h>

#include "checks.h"
#include "example.h"
#include "output_faults.h"

namespace {

// Exactly the example's output, nothing on standard error, status 0.
TEST(EXAMPLE_SUITE, EXAMPLE_TEST) {
  expect_run(PROGRAM, example_input, example_output, "", 0);
}

INSTANTIATE_TEST_SUITE_P(Program, OutputFaults,
                         testing::Values(program_builds{PROGRAM_NAME, PROGRAM,
                                                        PROGRAM_UNBUFFERED,
                                                        example_input}),
                         program_name());

}  // namespace
