#ifndef EXERCISES_GRIDCUT_LAB_CHECK_H
#define EXERCISES_GRIDCUT_LAB_CHECK_H

// The lab's check of a search, compiled with a learner's search.cpp and
// this check's own walked() in place of walked.cpp, which keeps the marks
// of each completed walk.

// How many walks the search completes: each of the 1,018 cuts once from
// each of its halves.
constexpr int search_walks = 2036;

// Runs dfs from the centre as main does and checks what it did: 2,036
// walks, each a path of marks from the centre to the border that is its
// own half-turn image, and the marks left as they were. Writes one
// line saying so into said (size bytes, terminated), or naming the first
// thing wrong. True when it held.
bool check_search(char *said, int size);

#endif
