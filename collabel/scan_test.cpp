#include "scan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#ifdef _WIN32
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

}  // namespace
