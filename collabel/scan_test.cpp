#include "scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// A stream that serves `served` and then fails: its buffer holds exactly
// those bytes, and the file under it is closed, so the next read fails.
std::FILE *failing_after(const std::string &served, char (&buf)[8]) {
  std::FILE *f = std::tmpfile();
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
  // What was read before the failure: digits (after a sign or leading
  // zeros, too), white space, a sign.
  const char *cases[] = {"27", "-27", "+0027", "  ", " \n+", " -"};
  for (const char *served : cases) {
    SCOPED_TRACE(testing::Message() << "after \"" << served << "\"");
    char buf[8];
    std::FILE *f = failing_after(served, buf);
    ASSERT_NE(f, nullptr);
    int n = -1;
    EXPECT_EQ(scan(f, &n), read_failed);
    EXPECT_EQ(n, -1);
    std::fclose(f);
  }
}

// A stream that reads `bytes` from a pipe, which cannot seek.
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

// A stream that reads `bytes` from a temporary file, which can seek.
std::FILE *file_holding(const std::string &bytes) {
  std::FILE *f = std::tmpfile();
  if (f != nullptr) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
  }
  return f;
}

std::string rest_of(std::FILE *f) {
  std::string bytes;
  for (int c = std::getc(f); c != EOF; c = std::getc(f)) {
    bytes += static_cast<char>(c);
  }
  return bytes;
}

// The character that ends the scan, the first that is not part of a
// number, is the next one the stream gives, whether it can seek or not.
TEST(Scan, LeavesTheEndingCharacterForTheNextRead) {
  struct rest_case {
    std::string input;
    int result;
    std::string rest;
  };
  const rest_case cases[] = {
      {"27x rest", found, "x rest"},
      {" -5\n6", found, "\n6"},
      {"27", found, ""},
      {"abc", no_integer, "abc"},
      {"+q", no_integer, "q"},
      {"99999999999 1", out_of_range, " 1"},
  };
  for (const rest_case &c : cases) {
    SCOPED_TRACE(testing::Message() << "input \"" << c.input << "\"");
    std::FILE *streams[] = {file_holding(c.input), pipe_holding(c.input)};
    for (std::FILE *f : streams) {
      ASSERT_NE(f, nullptr);
      int n = 0;
      EXPECT_EQ(scan(f, &n), c.result);
      EXPECT_EQ(rest_of(f), c.rest);
      std::fclose(f);
    }
  }
}

}  // namespace
