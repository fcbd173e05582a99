// collabel: reads one integer from standard input and writes its
// spreadsheet-style column label (1 is A, 26 is Z, 27 is AA) with no line
// end. Zero and negative numbers have an empty label.
#include <cerrno>
#include <cstdio>

#include "ch.h"
#include "progio.h"
#include "scan.h"

int main() {
  binaryio();
  // Unbuffered, standard input is read one byte at a time and nothing past
  // the character that ends the number is taken from it.
  std::setvbuf(stdin, nullptr, _IONBF, 0);
  int n = 0;
  switch (scan(stdin, &n)) {
    case scanned::found:
      break;
    case scanned::no_integer:
      failure("collabel", "no integer on standard input", 0);
      return failure_status;
    case scanned::out_of_range:
      failure("collabel", "number out of range", 0);
      return failure_status;
    case scanned::read_failed:
      failure("collabel", "read error", errno);
      return failure_status;
  }

  // Letter values, rightmost letter first; an int needs at most seven.
  int letters[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  int length = 0;
  while (n > 0) {
    const int r = n % 26;
    letters[length] = r;
    // A remainder of 0 is the letter Z, worth 26: borrow it from n.
    const int k = r == 0 ? 26 : r;
    n = (n - k) / 26;
    ++length;
  }
  for (int i = length - 1; i >= 0; --i) {
    std::putchar(ch(letters[i]));
  }
  return close_stdout("collabel");
}
