#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

#include "checks.h"
#include "output_faults.h"
#include "process.h"

namespace {

// The whole output: 29 solution lines, then the count with no line end.
const std::string expected = R"(3 5 1 972 486
4 9 3 528 176
5 3 1 972 486
5 4 3 726 198
5 4 9 738 162
5 8 6 473 129
6 4 2 358 179
6 4 2 718 359
6 7 3 485 291
6 8 3 952 714
6 9 8 437 152
7 1 4 968 352
7 3 2 819 546
7 3 2 981 654
7 5 3 264 198
7 5 3 912 684
7 9 6 381 254
7 9 6 813 542
8 1 3 465 279
8 6 9 712 534
8 7 6 195 234
9 1 3 452 678
9 1 3 524 786
9 2 4 178 356
9 2 4 358 716
9 3 4 157 628
9 4 8 176 352
9 4 8 356 712
9 6 8 143 572
29)";

TEST(DigiteqProgram, PrintsEverySolutionThenTheirNumber) {
  expect_run(PROGRAM, "", expected, "", 0);
}

// The solutions found here another way: every permutation of 1 to 9, in
// lexicographic order, tested with the equation multiplied out.
std::string solutions_by_permutation() {
  std::array<int, 9> d = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::string out;
  int count = 0;
  do {
    const int a = d[0];
    const int b = d[1];
    const int c = d[2];
    const int def = d[3] * 100 + d[4] * 10 + d[5];
    const int ghi = d[6] * 100 + d[7] * 10 + d[8];
    if ((a * c + b) * ghi + c * def == 10 * c * ghi) {
      out += std::to_string(a) + " " + std::to_string(b) + " " +
             std::to_string(c) + " " + std::to_string(def) + " " +
             std::to_string(ghi) + "\n";
      ++count;
    }
  } while (std::next_permutation(d.begin(), d.end()));
  return out + std::to_string(count);
}

TEST(DigiteqProgram, EveryPlacementThatHoldsInLexicographicOrder) {
  EXPECT_EQ(run(PROGRAM).out, solutions_by_permutation());
}

// Each line, read back: its digits are 1 to 9, each once, and satisfy the
// equation with exact fractions; the last line is the number of the others.
TEST(DigiteqProgram, EachLineIsAPlacementThatSatisfiesTheEquation) {
  std::istringstream lines(run(PROGRAM).out);
  std::string line;
  int count = 0;
  while (std::getline(lines, line) && !lines.eof()) {
    SCOPED_TRACE(line);
    std::istringstream fields(line);
    long long a = 0;
    long long b = 0;
    long long c = 0;
    long long def = 0;
    long long ghi = 0;
    ASSERT_TRUE(fields >> a >> b >> c >> def >> ghi);
    std::string digits = std::to_string(a) + std::to_string(b) +
                         std::to_string(c) + std::to_string(def) +
                         std::to_string(ghi);
    std::sort(digits.begin(), digits.end());
    EXPECT_EQ(digits, "123456789");
    // a + b/c + def/ghi = 10, over the common denominator c * ghi.
    EXPECT_EQ(a * c * ghi + b * ghi + def * c, 10 * c * ghi);
    ++count;
  }
  EXPECT_EQ(line, std::to_string(count));
}

INSTANTIATE_TEST_SUITE_P(Program, OutputFaults,
                         testing::Values(program_builds{
                             "digiteq", PROGRAM, PROGRAM_UNBUFFERED, ""}),
                         program_name());

}  // namespace
