#ifndef EXERCISES_COLLABEL_LAB_CHECK_H
#define EXERCISES_COLLABEL_LAB_CHECK_H

// The lab's check of what a learner's collabel wrote, one run an input:
// each label read back to its number.

// The numbers the check runs it on: 1 to 20,000, then the first and last
// number of each label length past those, up to 2147483647, the last int
// (ZZZ is 18278, AAAA 18279, ZZZZ 475254, ... FXSHRXW 2147483647): the
// last of four letters and the first and last of five, six and seven.
constexpr int lab_small = 20000;
constexpr int lab_numbers_count = lab_small + 7;

// Writes the numbers to run it on into numbers (lab_numbers_count ints),
// in increasing order.
void lab_numbers(long long numbers[lab_numbers_count]);

// Checks a transcript of runs (length bytes), each a header line
// "<input bytes> <exit status, or -1 where it did not finish> <output
// bytes>" then the input and the output: for an input that starts with a
// number from 1 to 2147483647 (after blanks), a run with status 0 whose
// output is letters A to Z that read back to that number (A is 1, Z 26, AA
// 27); for a larger number, a run with a non-zero status and no output;
// and a run for every number of lab_numbers. Writes one line saying so
// into said (size bytes, terminated), or naming the first thing wrong.
// True when it held.
bool check_labels(const char *text, long long length, char *said, int size);

#endif
