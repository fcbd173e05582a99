#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

#include "example.h"

namespace {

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

// The expected output, which the program's test above compares its output
// with, checked in its own right: every placement that holds, in
// lexicographic order, then their number.
TEST(DigiteqExpectedOutput, IsEveryPlacementThatHoldsInLexicographicOrder) {
  EXPECT_EQ(example_output, solutions_by_permutation());
}

// Each line of the expected output, read back: its digits are 1 to 9, each
// once, and satisfy the equation with exact fractions; the last line is
// the number of the others.
TEST(DigiteqExpectedOutput, EachLineIsAPlacementThatSatisfiesTheEquation) {
  std::istringstream lines(example_output);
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

}  // namespace
