#include "scan.h"

namespace {

bool space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

int scan(std::FILE *in, int *n) {
  int c = std::getc(in);
  while (space(c)) {
    c = std::getc(in);
  }
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = std::getc(in);
  }
  if (!digit(c)) {
    if (std::ferror(in) != 0) {
      return read_failed;
    }
    std::ungetc(c, in);
    return no_integer;
  }
  // Minus the magnitude, so that -2147483648 fits as well.
  int value = 0;
  bool over = false;
  for (; digit(c); c = std::getc(in)) {
    const int d = c - '0';
    if (value < -214748364 || (value == -214748364 && d > 8)) {
      over = true;
    } else if (!over) {
      value = value * 10 - d;
    }
  }
  if (std::ferror(in) != 0) {
    return read_failed;
  }
  std::ungetc(c, in);
  if (!negative) {
    if (value < -2147483647) {
      over = true;
    } else {
      value = -value;
    }
  }
  if (over) {
    return out_of_range;
  }
  *n = value;
  return found;
}
