#include <gtest/gtest.h>

#include "checks.h"
#include "output_faults.h"

namespace {

TEST(SortdemoProgram, PrintsTheSortedLine) {
  expect_run(PROGRAM, "", "1 2 5 6 6 8 12 13 17 19 24 27 \n", "", 0);
}

INSTANTIATE_TEST_SUITE_P(Program, OutputFaults,
                         testing::Values(program_builds{
                             "sortdemo", PROGRAM, PROGRAM_UNBUFFERED, ""}),
                         program_name());

}  // namespace
