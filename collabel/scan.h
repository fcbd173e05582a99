#ifndef EXERCISES_COLLABEL_SCAN_H
#define EXERCISES_COLLABEL_SCAN_H

#include <cstdio>

// What scan found on its stream.
enum class scanned { found, no_integer, out_of_range, read_failed };

// Reads one decimal integer from `in` the way "%d" does: white space is
// skipped, a sign may come first, and the first character that is not a
// digit ends the number and is put back, in the file itself where it can
// seek. Unlike "%d", it says when there is
// no number, when the number does not fit in an int however many digits it
// has, and when the stream fails, instead of converting a made-up value.
// Stores the number in *n and returns found, or returns one of the others
// and leaves *n alone.
[[nodiscard]] scanned scan(std::FILE *in, int *n);

#endif
