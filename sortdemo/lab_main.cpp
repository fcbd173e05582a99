// The lab's check of sortdemo, linked with the learner's sort.cpp and
// swap.cpp: says what it found on one line, and exits 0 when every list
// held, 1 when one did not.
#include <cstdio>

#include "lab_check.h"
#include "sort.h"

int main() {
  char said[512];
  const bool held = check_sort(quicksort, said, sizeof said);
  std::printf("%s\n", said);
  return held ? 0 : 1;
}
