#ifndef EXERCISES_SORTDEMO_LAB_CHECK_H
#define EXERCISES_SORTDEMO_LAB_CHECK_H

// The lab's check of a quicksort, compiled with a learner's sort.cpp: the
// sort is given every weak ordering of 0 to 6 numbers (each list of n
// numbers whose values are 0 to k - 1 for some k, every one used: 5,317
// lists in all), each inside a guard of numbers it must not touch.

// A sort of arr[lo..hi] in place, as sort.h's quicksort.
using sorter = void (*)(int arr[], int lo, int hi);

// How many lists check_sort gives a sort.
constexpr int sort_check_lists = 5317;

// Sorts every list with sort and checks each: sorted, the same values,
// nothing outside lo..hi written. Writes one line saying so into said
// (size bytes, terminated), or naming the first list sorted wrongly and
// what the sort made of it. True when every list held.
bool check_sort(sorter sort, char *said, int size);

#endif
