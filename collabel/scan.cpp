#include "scan.h"

#include <climits>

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

scanned scan(std::FILE *in, int *n) {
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
      return scanned::read_failed;
    }
    unread(in, c);
    return scanned::no_integer;
  }
  // Minus the magnitude, so that INT_MIN fits as well. Once it would pass
  // INT_MIN the number is out of range; the digits after it are read all
  // the same.
  int value = 0;
  bool over = false;
  for (; digit(c); c = std::getc(in)) {
    const int d = c - '0';
    if (value < INT_MIN / 10 ||
        (value == INT_MIN / 10 && d > -(INT_MIN % 10))) {
      over = true;
    } else if (!over) {
      value = value * 10 - d;
    }
  }
  if (std::ferror(in) != 0) {
    return scanned::read_failed;
  }
  unread(in, c);
  if (!negative) {
    if (value < -INT_MAX) {
      over = true;
    } else {
      value = -value;
    }
  }
  if (over) {
    return scanned::out_of_range;
  }
  *n = value;
  return scanned::found;
}
