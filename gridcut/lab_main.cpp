// The lab's check of gridcut, linked with the learner's search.cpp: checks
// the search, then what the learner's build wrote (on standard input):
// the walks divided by four, 509, on a line. Says what it found on one
// line, and exits 0 when it all held, 1 when it did not.
#include <cstdio>
#include <cstring>

#include "lab_check.h"

int main() {
  char said[256];
  bool held = check_search(said, sizeof said);
  char wrote[16] = {};
  const std::size_t length = std::fread(wrote, 1, sizeof wrote - 1, stdin);
  const char *printed = "509\n";
  if (held &&
      (length != std::strlen(printed) || std::strcmp(wrote, printed) != 0)) {
    held = false;
    std::snprintf(said, sizeof said,
                  "the search held, but the program did not print 509 on "
                  "a line");
  }
  std::printf("%s\n", said);
  return held ? 0 : 1;
}
