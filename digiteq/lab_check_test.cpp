#include "lab_check.h"

#include <gtest/gtest.h>

#include <string>

#include "example.h"

namespace {

// What the check says of an output.
struct verdict {
  bool held;
  std::string said;
};

verdict check(const std::string &text) {
  char said[256];
  const bool held = check_placements(text.data(), static_cast<int>(text.size()),
                                     said, sizeof said);
  return {held, said};
}

// The project's output with `from` replaced by `to`, once.
std::string planted(const std::string &from, const std::string &to) {
  std::string text = example_output;
  const std::string::size_type at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(PlacementCheck, HoldsForTheProjectsOutput) {
  const verdict v = check(example_output);
  EXPECT_TRUE(v.held);
  EXPECT_EQ(v.said,
            "all 29 placements, each adding up to exactly 10, no two alike, "
            "then their number and nothing else");
}

// Outputs a fault in the program would write, each said by its line.
TEST(PlacementCheck, NamesTheFirstLineThatIsWrong) {
  const std::string first = "3 5 1 972 486\n";
  const struct {
    std::string text;
    const char *said;
  } cases[] = {
      // The exact test off by one: a placement that does not add up.
      {planted(first, "3 5 1 972 468\n"),
       "line 1 does not use each digit once or add up to exactly 10"},
      {planted(first, "3 5 1 972 436\n"),
       "line 1 does not use each digit once or add up to exactly 10"},
      {planted(first, "3 5 1 0972 486\n"),
       "line 1 is not a placement A B C DEF GHI of the digits 1 to 9"},
      {planted(first, ""),
       "line 29 is not a placement A B C DEF GHI of the digits 1 to 9"},
      {planted("4 9 3 528 176\n", first),
       "line 2 repeats an earlier placement"},
      {example_output + "\n",
       "line 30 is not the number of placements, 29, alone with no line end"},
      {planted("\n29", "\n28"),
       "line 30 is not the number of placements, 29, alone with no line end"},
      {"", "line 1 is not a placement A B C DEF GHI of the digits 1 to 9"},
  };
  for (const auto &c : cases) {
    const verdict v = check(c.text);
    EXPECT_FALSE(v.held) << c.said;
    EXPECT_EQ(v.said, c.said);
  }
}

}  // namespace
