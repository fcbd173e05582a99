#include "scan.h"

namespace {

bool space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

bool digit(int c) { return c >= '0' && c <= '9'; }

// Puts back c, the character that ended the scan, if there is one. A step
// back in the file reaches the next reader of the same file, in this
// process or after it: that is what keeps "whatever follows the number is
// never read" true for a program that reads standard input and ends. Where
// the file cannot seek, c is put back in the stream alone. ftell asks
// first, because a failing fseek may drop what the stream has buffered (it
// does on Windows). The stream has not put anything back itself, since
// seeking past that is not portable.
void unread(std::FILE *in, int c) {
  if (c == EOF) {
    return;
  }
  if (std::ftell(in) < 0 || std::fseek(in, -1, SEEK_CUR) != 0) {
    std::ungetc(c, in);
  }
}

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
    unread(in, c);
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
  unread(in, c);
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
