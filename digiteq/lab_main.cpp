// The lab's check of digiteq: reads what the learner's build wrote from
// standard input, says what it found on one line, and exits 0 when it
// holds, 1 when it does not.
#include <cstdio>

#include "lab_check.h"

namespace {
// More than the placements and their number could take.
char text[4096];
}  // namespace

int main() {
  const int length = static_cast<int>(std::fread(text, 1, sizeof text, stdin));
  char said[256];
  const bool held = length < static_cast<int>(sizeof text) &&
                    check_placements(text, length, said, sizeof said);
  std::printf("%s\n", length < static_cast<int>(sizeof text)
                          ? said
                          : "its output is longer than the placements and "
                            "their number");
  return held ? 0 : 1;
}
