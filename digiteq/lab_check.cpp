/*
 * Checks digiteq's output in one pass over the text. number reads each field, holds tests the
 * digits and the equation, and check_placements keeps every accepted line in found so it can
 * reject repeats before reading the final count. The first fault writes its line number through
 * say and stops the check.
 */
#include "lab_check.h"

#include <cstddef>
#include <cstdio>

namespace {

// Reads the digits of one number at text[*at], 1 to `most` of them, each
// 1 to 9 where `nonzero`: its value, or -1.
int number(const char *text, int length, int *at, int most, bool nonzero) {
  int value = 0;
  int digits = 0;
  // Allowing one digit past most lets an overlong field fail: with most 3, "9724" reads four
  // digits, and 4 > 3 gives -1.
  while (*at < length && text[*at] >= '0' && text[*at] <= '9' &&
         digits < most + 1) {
    const int d = text[*at] - '0';
    if (nonzero && d == 0) {
      return -1;
    }
    value = value * 10 + d;
    ++digits;
    ++*at;
  }
  // A field with no digits at all, such as an empty text, also gives -1.
  return digits == 0 || digits > most ? -1 : value;
}

// Whether one line, A B C DEF GHI, uses each digit 1 to 9 once and adds
// up to exactly 10: A + B/C + DEF/GHI = 10 times C * GHI.
bool holds(const int v[5]) {
  int seen = 0;
  const int widths[5] = {1, 1, 1, 3, 3};
  for (int i = 0; i < 5; ++i) {
    int n = v[i];
    for (int k = 0; k < widths[i]; ++k) {
      // Fields come from number with nonzero set, so nine distinct nonzero digits across widths 1,
      // 1, 1, 3, 3 mean exactly 1 to 9.
      const int bit = 1 << (n % 10);
      if ((seen & bit) != 0) {
        return false;
      }
      seen |= bit;
      n /= 10;
    }
  }
  const long long c = v[2];
  const long long ghi = v[4];
  return (v[0] * c + v[1]) * ghi + c * v[3] == 10 * c * ghi;
}

bool say(char *said, int size, int line, const char *what) {
  std::snprintf(said, static_cast<std::size_t>(size), "line %d %s", line, what);
  return false;
}

}  // namespace

bool check_placements(const char *text, int length, char *said, int size) {
  int found[placements][5];
  int at = 0;
  const int widths[5] = {1, 1, 1, 3, 3};
  for (int line = 1; line <= placements; ++line) {
    int v[5];
    for (int i = 0; i < 5; ++i) {
      v[i] = number(text, length, &at, widths[i], true);
      const char end = i < 4 ? ' ' : '\n';
      // at is checked against length before text[at] is read, so a truncated last line fails
      // instead of reading past the text.
      if (v[i] < 0 || at >= length || text[at] != end) {
        return say(said, size, line,
                   "is not a placement A B C DEF GHI of the digits 1 to 9");
      }
      ++at;
    }
    if (!holds(v)) {
      return say(said, size, line,
                 "does not use each digit once or add up to exactly 10");
    }
    for (int earlier = 0; earlier < line - 1; ++earlier) {
      bool same = true;
      for (int i = 0; i < 5; ++i) {
        same = same && found[earlier][i] == v[i];
      }
      if (same) {
        return say(said, size, line, "repeats an earlier placement");
      }
    }
    for (int i = 0; i < 5; ++i) {
      found[line - 1][i] = v[i];
    }
  }
  const int count = number(text, length, &at, 2, false);
  if (count != placements || at != length) {
    return say(said, size, placements + 1,
               "is not the number of placements, 29, alone with no line "
               "end");
  }
  std::snprintf(said, static_cast<std::size_t>(size),
                "all %d placements, each adding up to exactly 10, no two "
                "alike, then their number and nothing else",
                placements);
  return true;
}
