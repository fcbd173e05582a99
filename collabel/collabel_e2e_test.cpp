#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "checks.h"
#include "process.h"

namespace {

struct label_case {
  std::string input;
  const char *label;
};

// Inputs that hold an integer in range: the label and status 0, nothing on
// standard error and never a line end. The grammar of the input is
// tested in full on scan; here a few rows of it show the program uses it.
const label_case labels[] = {
    {"1", "A"},
    {"2", "B"},
    {"25", "Y"},
    {"26", "Z"},
    {"27", "AA"},
    {"28", "AB"},
    {"52", "AZ"},
    {"53", "BA"},
    {"676", "YZ"},
    {"677", "ZA"},
    {"702", "ZZ"},
    {"703", "AAA"},
    {"18278", "ZZZ"},
    {"18279", "AAAA"},
    {"2147483646", "FXSHRXV"},
    {"2147483647", "FXSHRXW"},
    // Zero and negative numbers have an empty label.
    {"0", ""},
    {"-1", ""},
    {"-27", ""},
    {"-2147483648", ""},
    // White space, a sign, leading zeros, and what ends the number.
    {" \n\t+0027abc", "AA"},
    {std::string(100000, '0') + "27", "AA"},
    {"27 99999999999999999999", "AA"},
    // Bytes that a text-mode stream would change: "\r" is white space or
    // ends the number, 0x1A is an ordinary non-digit.
    {"\r\n27\r\n", "AA"},
    {"2\r7", "B"},
    {"27\x1a", "AA"},
    {"2\x1a"
     "7",
     "B"},
};

TEST(CollabelProgram, WritesTheLabel) {
  for (const label_case &c : labels) {
    SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\"");
    expect_run(PROGRAM, c.input, c.label, "", 0);
  }
}

// Reads a label back as a number, letter weights A = 1 to Z = 26; -1 for
// anything that is not a nonempty run of upper-case letters.
long long decode(const std::string &label) {
  if (label.empty()) {
    return -1;
  }
  long long n = 0;
  for (const char c : label) {
    if (c < 'A' || c > 'Z') {
      return -1;
    }
    n = n * 26 + (c - 'A' + 1);
  }
  return n;
}

const char no_integer[] = "collabel: no integer on standard input\n";
const char out_of_range[] = "collabel: number out of range\n";

struct refusal_case {
  std::string input;
  const char *message;
};

// Inputs with no usable integer: nothing on standard output, one line on
// standard error, status 1. A few rows for each message; scan's own tests
// hold the whole grammar.
const refusal_case refusals[] = {
    {"", no_integer},
    {"   \n\t\n", no_integer},
    {"abc", no_integer},
    {"- 5", no_integer},
    {"\x1a"
     "27",
     no_integer},
    {"2147483648", out_of_range},
    {"-2147483649", out_of_range},
    {"4294967323", out_of_range},  // 2^32 + 27: wrapped, it would be AA
    {std::string(100000, '9'), out_of_range},
};

TEST(CollabelProgram, RefusesInputWithNoUsableInteger) {
  for (const refusal_case &c : refusals) {
    SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\"");
    expect_run(PROGRAM, c.input, "", c.message, 1);
  }
}

struct rest_case {
  std::string input;
  std::string rest;
};

// What follows the number is never read: it is all still there for the
// next reader of standard input, from the first character after the
// digits, whether the input is converted or refused.
TEST(CollabelProgram, LeavesWhatFollowsTheNumberUnread) {
  const rest_case cases[] = {
      {"27", ""},
      {"27\n", "\n"},
      {"27 3", " 3"},
      {"  +27abc\ndef\n", "abc\ndef\n"},
      {"-5 6", " 6"},
      {"27/", "/"},
      {"27:", ":"},
      {"0027\r\n", "\r\n"},
      {"27\x1a"
       "9",
       "\x1a"
       "9"},
      {std::string(100000, '0') + "27 rest", " rest"},
      {"27 " + std::string(10000, 'x'), " " + std::string(10000, 'x')},
      {"21474836470 27", " 27"},
      {"x27", "x27"},
  };
  for (const rest_case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "input \"" << c.input.substr(0, 40) << "\"");
    EXPECT_EQ(run(PROGRAM, {c.input}).rest, c.rest);
  }
}

// A pipe cannot be stepped back: of what follows the number, only the
// character that ended it is taken, and the rest stays in the pipe.
TEST(CollabelProgram, TakesOnlyTheEndingCharacterFromAPipe) {
  const std::string why = input_unavailable(in_mode::pipe);
  if (!why.empty()) {
    GTEST_SKIP() << why;
  }
  struct pipe_case {
    std::string input;
    const char *label;
    std::string rest;
  };
  const pipe_case cases[] = {
      {"27", "AA", ""},
      {"27\n", "AA", ""},
      {"27 3\n", "AA", "3\n"},
      {"  +27abc\ndef\n", "AA", "bc\ndef\n"},
      {"703" + std::string(3000, 'x'), "AAA", std::string(2999, 'x')},
      {"-5 6", "", "6"},
  };
  for (const pipe_case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "input \"" << c.input.substr(0, 40) << "\"");
    const result r = run(PROGRAM, {c.input, out_mode::capture, in_mode::pipe});
    EXPECT_EQ(r.out, c.label);
    EXPECT_EQ(r.rest, c.rest);
    EXPECT_EQ(r.status, 0);
  }
}

const std::string read_error =
    std::string("collabel: read error: ") + std::strerror(EBADF) + "\n";

TEST(CollabelProgram, ReportsAReadError) {
  const std::string why = input_unavailable(in_mode::closed);
  if (!why.empty()) {
    GTEST_SKIP() << why;
  }
  const result r = run(PROGRAM, {"", out_mode::capture, in_mode::closed});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, read_error);
  EXPECT_EQ(r.status, 1);
}

// Every refusal needs no more stack than a normal run: the read error,
// and a row of each message of the table above.
TEST(CollabelProgram, RefusesOnASmallStack) {
  const refusal_case small_stack_refusals[] = {
      {"abc", no_integer},
      {"", no_integer},
      {"2147483648", out_of_range},
  };
  for (const refusal_case &c : small_stack_refusals) {
    SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\"");
    expect_error_on_small_stack(PROGRAM, "27", {c.input}, c.message);
  }
  expect_error_on_small_stack(
      PROGRAM, "27", {"", out_mode::capture, in_mode::closed}, read_error);
}

TEST(CollabelProgram, EmptyLabelHasNothingToFailOn) {
  const std::string why = fault_unavailable(out_mode::closed);
  if (!why.empty()) {
    GTEST_SKIP() << why;
  }
  const result r = run(PROGRAM, {"0", out_mode::closed});
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// A close that fails for another reason is reported, though the label is
// empty: as for any careful tool, only a stream never opened is passed over.
TEST(CollabelProgram, EmptyLabelStillReportsAFailingClose) {
  const std::string why = close_fault_skip();
  if (!why.empty()) {
    GTEST_SKIP() << why;
  }
  run_options o{"0"};
  o.close_errno = EIO;
  const result r = run(PROGRAM, o);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, write_error("collabel", EIO));
  EXPECT_EQ(r.status, 1);
}

TEST(CollabelProgram, LabelsDecodeBackToTheirNumber) {
  std::mt19937 gen(27);
  // Spread evenly over the orders of magnitude, not only the top one.
  std::uniform_int_distribution<int> bits(0, 30);
  for (int i = 0; i < 300; ++i) {
    const int top = bits(gen);
    std::uniform_int_distribution<int> value(
        1 << top, top == 30 ? 2147483647 : (2 << top) - 1);
    const int n = value(gen);
    const result r = run(PROGRAM, {std::to_string(n)});
    ASSERT_EQ(decode(r.out), n) << "input " << n << ", label " << r.out;
    ASSERT_EQ(r.status, 0);
  }
}

}  // namespace
