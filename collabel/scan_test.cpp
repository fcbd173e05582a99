#include "scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// Why a stream over a file descriptor cannot be had here, or an empty
// string where it can.
const char *no_descriptors =
#ifdef __wasi__
    "under WASI a test has no temporary file and no pipe";
#else
    "";
#endif

// A stream that reads `bytes` and can seek, as a file can: one in memory,
// or where the C library has no such stream (Windows), a temporary file.
// It stands empty, is written, then rewound, so that it can hold no bytes
// at all.
std::FILE *file_holding(const std::string &bytes) {
#ifdef _WIN32
  std::FILE *f = std::tmpfile();
#else
  std::FILE *f = fmemopen(nullptr, bytes.size() + 1, "w+b");
#endif
  if (f != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
  }
  return f;
}

struct scan_case {
  std::string input;
  scanned result;
  int n;  // the number, where result is found
};

// What scan makes of `input` held in a file: its result, and the number.
void expect_scan(const scan_case &c) {
  SCOPED_TRACE(testing::Message() << "input \"" << c.input.substr(0, 40)
                                  << "\" (" << c.input.size() << " bytes)");
  std::FILE *f = file_holding(c.input);
  ASSERT_NE(f, nullptr);
  int n = -12345;
  EXPECT_EQ(scan(f, &n), c.result);
  EXPECT_EQ(n, c.result == scanned::found ? c.n : -12345);
  std::fclose(f);
}

// The grammar of "%d": white space, one sign, leading zeros, digits, and
// the first character that is not a digit ends the number.
TEST(Scan, ReadsTheNumberAsPercentDDoes) {
  const scan_case cases[] = {
      {"1", scanned::found, 1},
      {"27", scanned::found, 27},
      {"2147483647", scanned::found, 2147483647},
      {"0", scanned::found, 0},
      {"-0", scanned::found, 0},
      {"+0", scanned::found, 0},
      {"-1", scanned::found, -1},
      {"-27", scanned::found, -27},
      {"-2147483648", scanned::found, -2147483647 - 1},
      // White space, signs and leading zeros.
      {"\n\n  \t27", scanned::found, 27},
      {" \v\f\r27", scanned::found, 27},
      {"+27", scanned::found, 27},
      {"0027", scanned::found, 27},
      {"000000000000000000000000000027", scanned::found, 27},
      {std::string(100000, '0') + "27", scanned::found, 27},
      {"-000000000000000000002147483648", scanned::found, -2147483647 - 1},
      {"+2147483647", scanned::found, 2147483647},
      // The first character that is not a digit ends the number.
      {"27\n", scanned::found, 27},
      {"27 3", scanned::found, 27},
      {"27abc", scanned::found, 27},
      {"27.9", scanned::found, 27},
      {"1e5", scanned::found, 1},
      {"0x1A", scanned::found, 0},
      {"27 99999999999999999999", scanned::found, 27},
      {"703-", scanned::found, 703},
      {std::string("27\0", 3), scanned::found, 27},
      // "/" and ":" stand just below "0" and just above "9".
      {"27/", scanned::found, 27},
      {"27:", scanned::found, 27},
      {"2/7", scanned::found, 2},
      {"2:7", scanned::found, 2},
      // "\r" is white space or ends the number; 0x1A is a plain non-digit.
      {"\r\n27\r\n", scanned::found, 27},
      {"2\r7", scanned::found, 2},
      {"27\x1a", scanned::found, 27},
      {"2\x1a"
       "7",
       scanned::found, 2},
  };
  for (const scan_case &c : cases) {
    expect_scan(c);
  }
}

// Input with no usable integer: nothing is stored.
TEST(Scan, RefusesInputWithNoUsableInteger) {
  const scan_case cases[] = {
      {"", scanned::no_integer, 0},
      {"   \n\t\n", scanned::no_integer, 0},
      {"abc", scanned::no_integer, 0},
      {"x27", scanned::no_integer, 0},
      {"+", scanned::no_integer, 0},
      {"-", scanned::no_integer, 0},
      {"+ 5", scanned::no_integer, 0},
      {"- 5", scanned::no_integer, 0},
      {"--5", scanned::no_integer, 0},
      {"+-5", scanned::no_integer, 0},
      {".5", scanned::no_integer, 0},
      {"/27", scanned::no_integer, 0},
      {":27", scanned::no_integer, 0},
      {"-/5", scanned::no_integer, 0},
      {"+:5", scanned::no_integer, 0},
      {"\x1a"
       "27",
       scanned::no_integer, 0},
      {std::string("\0"
                   "27",
                   3),
       scanned::no_integer, 0},
      {"2147483648", scanned::out_of_range, 0},
      {"+2147483648", scanned::out_of_range, 0},
      {"-2147483649", scanned::out_of_range, 0},
      {"00000000002147483648", scanned::out_of_range, 0},
      {"4294967323", scanned::out_of_range,
       0},  // 2^32 + 27: wrapped, it would be 27
      {"99999999999999999999999999999999999999", scanned::out_of_range, 0},
      {"-99999999999999999999999999999999999999", scanned::out_of_range, 0},
      {std::string(100000, '9'), scanned::out_of_range, 0},
      {"21474836470 27", scanned::out_of_range, 0},
      // Nine digits in range, one that passes it, and one more after it.
      {"21474836490", scanned::out_of_range, 0},
  };
  for (const scan_case &c : cases) {
    expect_scan(c);
  }
}

// Byte by byte: every byte that is not one of the six white-space bytes, a
// sign or a digit, put before 5, is refused; and after a sign, every byte
// but a digit, a second sign and white space included.
TEST(Scan, RefusesEveryOtherByteBeforeTheNumber) {
  const std::string space(" \t\n\v\f\r");
  for (int b = 0; b < 256; ++b) {
    const std::string c(1, static_cast<char>(b));
    const bool digit = b >= '0' && b <= '9';
    if (!digit && c != "+" && c != "-" && space.find(c) == std::string::npos) {
      expect_scan({c + "5", scanned::no_integer, 0});
    }
    if (!digit) {
      expect_scan({"+" + c + "5", scanned::no_integer, 0});
      expect_scan({"-" + c + "5", scanned::no_integer, 0});
    }
  }
}

// The ten numbers at each end of the int range are read; the two tens past
// each end are refused.
TEST(Scan, TheIntRangeEndsExactly) {
  for (long long n = 2147483638; n <= 2147483647; ++n) {
    expect_scan({std::to_string(n), scanned::found, static_cast<int>(n)});
    expect_scan(
        {std::to_string(-n - 1), scanned::found, static_cast<int>(-n - 1)});
  }
  for (long long n = 2147483648; n <= 2147483669; ++n) {
    expect_scan({std::to_string(n), scanned::out_of_range, 0});
    expect_scan({std::to_string(-n - 1), scanned::out_of_range, 0});
  }
}

// The grammar again, written another way: what scan must return for
// `input`, and the number.
scan_case model(const std::string &input) {
  std::size_t i = input.find_first_not_of(" \t\n\v\f\r");
  if (i == std::string::npos) {
    return {input, scanned::no_integer, 0};
  }
  const bool negative = input[i] == '-';
  if (input[i] == '-' || input[i] == '+') {
    ++i;
  }
  const std::size_t end = input.find_first_not_of("0123456789", i);
  const std::string digits = input.substr(i, end - i);
  if (digits.empty()) {
    return {input, scanned::no_integer, 0};
  }
  const std::size_t first = digits.find_first_not_of('0');
  const std::string significant =
      first == std::string::npos ? "0" : digits.substr(first);
  if (significant.size() > 10) {
    return {input, scanned::out_of_range, 0};
  }
  const long long magnitude = std::stoll(significant);
  const long long value = negative ? -magnitude : magnitude;
  if (value < -2147483648LL || value > 2147483647LL) {
    return {input, scanned::out_of_range, 0};
  }
  return {input, scanned::found, static_cast<int>(value)};
}

// Whatever the bytes, scan ends in one of its defined outcomes, the one the
// grammar gives.
TEST(Scan, RandomBytesEndInTheOutcomeTheGrammarGives) {
  std::mt19937 gen(1211);
  const std::string alphabet = "0123456789+- \n\tx";
  std::uniform_int_distribution<int> length(0, 24);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> pick(
      0, static_cast<int>(alphabet.size()) - 1);
  for (int i = 0; i < 3000; ++i) {
    std::string input;
    const int len = length(gen);
    for (int j = 0; j < len; ++j) {
      // Half the strings are drawn from the characters that matter most.
      input += i % 2 == 0 ? static_cast<char>(byte(gen))
                          : alphabet[static_cast<std::size_t>(pick(gen))];
    }
    expect_scan(model(input));
  }
}

// A stream that serves `served` and then fails: its buffer holds exactly
// those bytes, and the file under it is closed, so the next read fails.
std::FILE *failing_after(const std::string &served, char (&buf)[8]) {
#ifdef __wasi__
  std::FILE *f = nullptr;
#else
  std::FILE *f = std::tmpfile();
#endif
  if (f == nullptr || served.size() < 2 || served.size() > sizeof buf ||
      std::setvbuf(f, buf, _IOFBF, served.size()) != 0) {
    ADD_FAILURE() << "cannot set up the stream";
    return f;
  }
  std::fputs((served + "9999").c_str(), f);
  std::rewind(f);
  std::ungetc(std::getc(f), f);
#ifdef _WIN32
  _close(_fileno(f));
#else
  close(fileno(f));
#endif
  return f;
}

TEST(Scan, AReadErrorIsReportedWhereverItComes) {
  if (*no_descriptors != '\0') {
    GTEST_SKIP() << no_descriptors;
  }
  // What was read before the failure: digits (after a sign or leading
  // zeros, too), white space, a sign.
  const char *cases[] = {"27", "-27", "+0027", "  ", " \n+", " -"};
  for (const char *served : cases) {
    SCOPED_TRACE(testing::Message() << "after \"" << served << "\"");
    char buf[8];
    std::FILE *f = failing_after(served, buf);
    ASSERT_NE(f, nullptr);
    int n = -1;
    EXPECT_EQ(scan(f, &n), scanned::read_failed);
    EXPECT_EQ(n, -1);
    std::fclose(f);
  }
}

// A stream that reads `bytes` from a pipe, which cannot seek.
#ifdef __wasi__
std::FILE *pipe_holding(const std::string & /*bytes*/) { return nullptr; }
#else
std::FILE *pipe_holding(const std::string &bytes) {
  int ends[2];
#ifdef _WIN32
  if (_pipe(ends, 4096, _O_BINARY) != 0) {
    return nullptr;
  }
  const int wrote =
      _write(ends[1], bytes.data(), static_cast<unsigned>(bytes.size()));
  _close(ends[1]);
  std::FILE *f = _fdopen(ends[0], "rb");
#else
  if (pipe(ends) != 0) {
    return nullptr;
  }
  const auto wrote = write(ends[1], bytes.data(), bytes.size());
  close(ends[1]);
  std::FILE *f = fdopen(ends[0], "rb");
#endif
  EXPECT_EQ(static_cast<std::size_t>(wrote), bytes.size());
  return f;
}
#endif

std::string rest_of(std::FILE *f) {
  std::string bytes;
  for (int c = std::getc(f); c != EOF; c = std::getc(f)) {
    bytes += static_cast<char>(c);
  }
  return bytes;
}

// The character that ends the scan, the first that is not part of a
// number, is the next one the stream gives, whether it can seek or not.
void expect_ending_character_left(std::FILE *(*holding)(const std::string &)) {
  struct rest_case {
    std::string input;
    scanned result;
    std::string rest;
  };
  const rest_case cases[] = {
      {"27x rest", scanned::found, "x rest"},
      {" -5\n6", scanned::found, "\n6"},
      {"27", scanned::found, ""},
      {"abc", scanned::no_integer, "abc"},
      {"+q", scanned::no_integer, "q"},
      {"99999999999 1", scanned::out_of_range, " 1"},
  };
  for (const rest_case &c : cases) {
    SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\"");
    std::FILE *f = holding(c.input);
    ASSERT_NE(f, nullptr);
    int n = 0;
    EXPECT_EQ(scan(f, &n), c.result);
    EXPECT_EQ(rest_of(f), c.rest);
    std::fclose(f);
  }
}

TEST(Scan, LeavesTheEndingCharacterForTheNextRead) {
  expect_ending_character_left(file_holding);
}

TEST(Scan, LeavesTheEndingCharacterForTheNextReadOfAPipe) {
  if (*no_descriptors != '\0') {
    GTEST_SKIP() << no_descriptors;
  }
  expect_ending_character_left(pipe_holding);
}

}  // namespace
