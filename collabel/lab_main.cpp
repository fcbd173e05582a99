// The lab's check of collabel, which the page runs twice: given "?" on
// standard input, it writes the numbers to run the learner's build on, one
// a line; given the transcript of those runs (and of the manual's
// examples), it says what it found on one line, and exits 0 when it held,
// 1 when it did not.
#include <cstdio>

#include "lab_check.h"

namespace {
// More than the runs of every number could take.
char text[1 << 22];
// More than a WebAssembly build's stack holds.
long long numbers[lab_numbers_count];
}  // namespace

int main() {
  const auto length =
      static_cast<long long>(std::fread(text, 1, sizeof text, stdin));
  if (length > 0 && text[0] == '?') {
    lab_numbers(numbers);
    for (const long long n : numbers) {
      std::printf("%lld\n", n);
    }
    return 0;
  }
  char said[256];
  const bool held = length < static_cast<long long>(sizeof text) &&
                    check_labels(text, length, said, sizeof said);
  std::printf("%s\n", length < static_cast<long long>(sizeof text)
                          ? said
                          : "its runs wrote more than the check can read");
  return held ? 0 : 1;
}
