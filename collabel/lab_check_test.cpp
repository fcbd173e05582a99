#include "lab_check.h"

#include <gtest/gtest.h>

#include <string>

#include "example.h"

namespace {

// What the check says of a transcript.
struct verdict {
  bool held;
  std::string said;
};

verdict check(const std::string &text) {
  char said[256];
  const bool held = check_labels(
      text.data(), static_cast<long long>(text.size()), said, sizeof said);
  return {held, said};
}

// A label, as the exercise writes it: bijective base 26. With `borrow`
// false, the fault of a remainder of 0 taken as Z without borrowing 26.
std::string label(long long n, bool borrow = true) {
  std::string letters;
  while (n > 0) {
    const long long r = n % 26;
    letters.insert(letters.begin(),
                   r == 0 ? 'Z' : static_cast<char>('A' + r - 1));
    n = borrow && r == 0 ? (n - 26) / 26 : n / 26;
  }
  return letters;
}

// One run in the transcript.
std::string run(const std::string &input, long long status,
                const std::string &output) {
  return std::to_string(input.size()) + " " + std::to_string(status) + " " +
         std::to_string(output.size()) + "\n" + input + output;
}

// Runs of every number the check asks for, each written as `write` does;
// then the project's own example, and a number too large, refused.
// More than a WebAssembly build's stack holds.
long long numbers[lab_numbers_count];

template <typename Write>
std::string transcript(Write write) {
  lab_numbers(numbers);
  std::string text;
  for (const long long n : numbers) {
    text += write(n);
  }
  return text + run(example_input, 0, example_output) +
         run("4294967323\n", 1, "");
}

std::string right(long long n) {
  return run(std::to_string(n) + "\n", 0, label(n));
}

TEST(LabelCheck, AsksForOneToTwentyThousandThenEachLengthsEnds) {
  lab_numbers(numbers);
  EXPECT_EQ(numbers[0], 1);
  EXPECT_EQ(numbers[lab_small - 1], 20000);
  const long long ends[] = {475254,    475255,    12356630,  12356631,
                            321272406, 321272407, 2147483647};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(numbers[lab_small + i], ends[i]) << i;
  }
}

TEST(LabelCheck, HoldsForEveryLabelRight) {
  const verdict v = check(transcript(right));
  EXPECT_TRUE(v.held);
  EXPECT_EQ(v.said,
            "every label of 1 to 20000, and of the first and last number of "
            "each length up to 2147483647, read back to its number; 2 more "
            "runs held");
}

// A collabel that takes a remainder of 0 as Z without borrowing 26: its
// label of 26 is AZ, which reads back to 52.
TEST(LabelCheck, NamesTheFirstLabelOfAPlantedFault) {
  const verdict v = check(transcript([](long long n) {
    return run(std::to_string(n) + "\n", 0, label(n, false));
  }));
  EXPECT_FALSE(v.held);
  EXPECT_EQ(v.said, "for 26 it wrote \"AZ\", the label of 52");
}

// Transcripts a fault would make, each said by the run it is in.
TEST(LabelCheck, NamesWhatIsWrong) {
  const std::string all = transcript(right);
  const auto replaced = [&all](const std::string &from, const std::string &to) {
    std::string text = all;
    const std::string::size_type at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  const struct {
    std::string text;
    const char *said;
  } cases[] = {
      {replaced(run("703\n", 0, "AAA"), run("703\n", 0, "AAB")),
       "for 703 it wrote \"AAB\", the label of 704"},
      {replaced(run("26\n", 0, "Z"), run("26\n", 0, "Z\n")),
       "for 26 it wrote \"Z\n\" and exited with status 0: not its label"},
      {replaced(run("1\n", 0, "A"), run("1\n", 1, "")),
       "for 1 it wrote \"\" and exited with status 1: not its label"},
      {replaced(run("20000\n", 0, "ACOF"), run("20000\n", -1, "")),
       "for 20000 it did not finish"},
      {replaced(run("20000\n", 0, "ACOF"), ""), "there is no run for 20000"},
      {replaced(run("4294967323\n", 1, ""), run("4294967323\n", 0, "A")),
       "for a number past 2147483647 it exited with status 0 and wrote "
       "\"A\": it did not refuse it"},
      {replaced(run("2\n", 0, "B"), "2 0\n2\nB"),
       "run 2 of the transcript is malformed"},
      {"", "there is no run for 1"},
  };
  for (const auto &c : cases) {
    const verdict v = check(c.text);
    EXPECT_FALSE(v.held) << c.said;
    EXPECT_EQ(v.said, c.said);
  }
}

}  // namespace
