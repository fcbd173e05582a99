#include "lab_check.h"

#include <climits>
#include <cstddef>
#include <cstdio>

namespace {

// The first number whose label has `letters` letters: 1, 27, 703, ...
long long first_of_length(int letters) {
  long long first = 1;
  long long power = 1;
  for (int i = 1; i < letters; ++i) {
    power *= 26;
    first += power;
  }
  return first;
}

// Reads an unsigned decimal number at text[*at] (the header's fields): its
// value, or -1 where there are no digits or too many.
long long field(const char *text, long long length, long long *at) {
  long long value = 0;
  int digits = 0;
  while (*at < length && text[*at] >= '0' && text[*at] <= '9') {
    if (++digits > 12) {
      return -1;
    }
    value = value * 10 + (text[*at] - '0');
    ++*at;
  }
  return digits == 0 ? -1 : value;
}

// Steps past the byte c at text[*at]: whether it is there.
bool skip(const char *text, long long length, long long *at, char c) {
  if (*at < length && text[*at] == c) {
    ++*at;
    return true;
  }
  return false;
}

// A run's header line: its input's bytes, its exit status and its
// output's bytes.
struct header {
  long long in;
  long long status;
  long long out;
};

// Reads a run's header line at text[*at], and steps past it: whether it
// is one, with its input and output after it.
bool read_header(const char *text, long long length, long long *at, header *h) {
  h->in = field(text, length, at);
  if (h->in < 0 || !skip(text, length, at, ' ')) {
    return false;
  }
  const bool negative = skip(text, length, at, '-');
  const long long status = field(text, length, at);
  if (status < 0 || !skip(text, length, at, ' ')) {
    return false;
  }
  h->status = negative ? -status : status;
  h->out = field(text, length, at);
  return h->out >= 0 && skip(text, length, at, '\n') &&
         length - *at >= h->in + h->out;
}

// The number an input starts with after blanks, digits only: its value,
// LLONG_MAX where it is larger than an int can hold, 0 where there is none.
long long number_in(const char *input, long long length) {
  long long at = 0;
  while (at < length && (input[at] == ' ' || input[at] == '\t')) {
    ++at;
  }
  long long value = 0;
  while (at < length && input[at] >= '0' && input[at] <= '9') {
    value = value * 10 + (input[at] - '0');
    if (value > INT_MAX) {
      return LLONG_MAX;
    }
    ++at;
  }
  return value;
}

// The number a label reads back to, or -1 where it is not a label: no
// letters, a byte that is not A to Z, or more than an int's worth.
long long read_back(const char *label, long long length) {
  if (length == 0) {
    return -1;
  }
  long long value = 0;
  for (long long i = 0; i < length; ++i) {
    if (label[i] < 'A' || label[i] > 'Z') {
      return -1;
    }
    value = value * 26 + (label[i] - 'A' + 1);
    if (value > INT_MAX) {
      return -1;
    }
  }
  return value;
}

// Which of lab_numbers a run was seen for.
int index_of(const long long numbers[lab_numbers_count], long long n) {
  int lo = 0;
  int hi = lab_numbers_count - 1;
  while (lo <= hi) {
    const int mid = lo + (hi - lo) / 2;
    if (numbers[mid] == n) {
      return mid;
    }
    if (numbers[mid] < n) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return -1;
}

// The output as the check names it: up to 12 bytes, quoted.
void quoted(const char *output, long long length, char *into, int size) {
  const int shown = length > 12 ? 12 : static_cast<int>(length);
  std::snprintf(into, static_cast<std::size_t>(size), "\"%.*s\"%s", shown,
                output, length > 12 ? "..." : "");
}

// Checks one run of number n (LLONG_MAX: past an int): its status and
// output.
bool check_run(long long n, long long status, const char *output,
               long long length, char *said, int size) {
  char shown[24];
  quoted(output, length, shown, sizeof shown);
  const auto out = static_cast<std::size_t>(size);
  if (status < 0) {
    std::snprintf(said, out, "for %lld it did not finish", n);
    return false;
  }
  if (n == LLONG_MAX) {
    if (status == 0 || length > 0) {
      std::snprintf(said, out,
                    "for a number past 2147483647 it exited with status %lld "
                    "and wrote %s: it did not refuse it",
                    status, shown);
      return false;
    }
    return true;
  }
  const long long back = read_back(output, length);
  if (status != 0 || back != n) {
    if (status == 0 && back > 0) {
      std::snprintf(said, out, "for %lld it wrote %s, the label of %lld", n,
                    shown, back);
    } else {
      std::snprintf(said, out,
                    "for %lld it wrote %s and exited with status %lld: not "
                    "its label",
                    n, shown, status);
    }
    return false;
  }
  return true;
}

}  // namespace

void lab_numbers(long long numbers[lab_numbers_count]) {
  int k = 0;
  for (int n = 1; n <= lab_small; ++n) {
    numbers[k++] = n;
  }
  for (int letters = 1; k < lab_numbers_count; ++letters) {
    const long long first = first_of_length(letters);
    const long long last = first_of_length(letters + 1) - 1;
    if (first > lab_small) {
      numbers[k++] = first;
    }
    if (last > lab_small) {
      numbers[k++] = last < INT_MAX ? last : INT_MAX;
    }
  }
}

bool check_labels(const char *text, long long length, char *said, int size) {
  // Static: more than a WebAssembly build's stack holds.
  static long long numbers[lab_numbers_count];
  lab_numbers(numbers);
  static bool seen[lab_numbers_count];
  for (bool &s : seen) {
    s = false;
  }
  long long at = 0;
  long long runs = 0;
  // Runs of numbers not among lab_numbers, or seen already.
  long long others = 0;
  while (at < length) {
    header h{};
    if (!read_header(text, length, &at, &h)) {
      std::snprintf(said, static_cast<std::size_t>(size),
                    "run %lld of the transcript is malformed", runs + 1);
      return false;
    }
    const char *input = text + at;
    const char *output = text + at + h.in;
    at += h.in + h.out;
    ++runs;
    const long long n = number_in(input, h.in);
    if (n == 0) {
      continue;
    }
    if (!check_run(n, h.status, output, h.out, said, size)) {
      return false;
    }
    const int k = n == LLONG_MAX ? -1 : index_of(numbers, n);
    if (k >= 0 && !seen[k]) {
      seen[k] = true;
    } else {
      ++others;
    }
  }
  for (int k = 0; k < lab_numbers_count; ++k) {
    if (!seen[k]) {
      std::snprintf(said, static_cast<std::size_t>(size),
                    "there is no run for %lld", numbers[k]);
      return false;
    }
  }
  std::snprintf(said, static_cast<std::size_t>(size),
                "every label of 1 to 20000, and of the first and last number "
                "of each length up to 2147483647, read back to its number; "
                "%lld more runs held",
                others);
  return true;
}
