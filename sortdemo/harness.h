#ifndef EXERCISES_SORTDEMO_HARNESS_H
#define EXERCISES_SORTDEMO_HARNESS_H

#include "exported.h"

// The harness of sortdemo's traced build (trace.cpp): the list main sorts
// is watched, and the page may sort a list of its own the same way.

// main.cpp's call of quicksort, renamed to this in the traced build:
// watches arr[0..hi], records what it holds, then sorts arr[lo..hi] with
// the program's own quicksort.
void traced_quicksort(int arr[], int lo, int hi);

// The most numbers sort_traced takes.
EXPORTED("sort_capacity") int sort_capacity_numbers();
// Where the page writes the list it wants sorted.
EXPORTED("sort_numbers") int *sort_numbers();
// Sorts the first n of sort_numbers() as traced_quicksort does and returns
// 0, or returns -1 and touches nothing when n is not 1 to the capacity.
EXPORTED("sort_traced") int sort_traced(int n);

#endif
