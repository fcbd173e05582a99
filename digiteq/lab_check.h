#ifndef EXERCISES_DIGITEQ_LAB_CHECK_H
#define EXERCISES_DIGITEQ_LAB_CHECK_H

// The lab's check of what a learner's digiteq wrote: every placement of
// the digits 1 to 9, each once, in A + B/C + DEF/GHI = 10, one a line as
// "A B C DEF GHI", then their number with no line end after it.

// How many placements there are.
constexpr int placements = 29;

// Checks text (length bytes): exactly placements lines, each a placement
// of the nine digits that adds up to exactly 10, no two alike, then that
// number and nothing else. Writes one line saying so into said (size
// bytes, terminated), or naming the first thing wrong. True when it held.
bool check_placements(const char *text, int length, char *said, int size);

#endif
