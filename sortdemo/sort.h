#ifndef EXERCISES_SORTDEMO_SORT_H
#define EXERCISES_SORTDEMO_SORT_H

// In-place quicksort on an inclusive index range lo..hi of an int array.
// The routines touch only the elements of the range they are given.
//
// Each routine's contract is written twice: in words, and below them in
// ACSL, the notation Frama-C reads (the `proof` workflow proves, with
// Frama-C's WP, that the code keeps every clause for every length and
// every int value). INT_MAX is <limits.h>'s, which the proof includes.

/*@ // The array's values in lo..hi at L2 are those at L1, in some order:
    // reached by exchanges within the range, or by a permutation of a part
    // of the range that left the rest of it as it was.
    inductive permutation{L1, L2}(int *a, integer lo, integer hi) {
      case same{L}:
        \forall int *a, integer lo, hi; permutation{L, L}(a, lo, hi);
      case exchange{L1, L2}:
        \forall int *a, integer lo, hi, i, j;
          lo <= i <= hi && lo <= j <= hi &&
          \at(a[i], L2) == \at(a[j], L1) && \at(a[j], L2) == \at(a[i], L1) &&
          (\forall integer k; lo <= k <= hi && k != i && k != j ==>
             \at(a[k], L2) == \at(a[k], L1)) ==>
          permutation{L1, L2}(a, lo, hi);
      case part{L1, L2}:
        \forall int *a, integer lo, hi, l, h;
          lo <= l && h <= hi && permutation{L1, L2}(a, l, h) &&
          (\forall integer k; lo <= k < l || h < k <= hi ==>
             \at(a[k], L2) == \at(a[k], L1)) ==>
          permutation{L1, L2}(a, lo, hi);
      case chain{L1, L2, L3}:
        \forall int *a, integer lo, hi;
          permutation{L1, L2}(a, lo, hi) && permutation{L2, L3}(a, lo, hi) ==>
          permutation{L1, L3}(a, lo, hi);
    }

    predicate sorted(int *a, integer lo, integer hi) =
      \forall integer i, j; lo <= i <= j <= hi ==> a[i] <= a[j];

    predicate at_most(int *a, integer lo, integer hi, integer v) =
      \forall integer i; lo <= i <= hi ==> a[i] <= v;

    predicate at_least(int *a, integer lo, integer hi, integer v) =
      \forall integer i; lo <= i <= hi ==> a[i] >= v;
*/

// Exchanges arr[first] and arr[second] through one temporary; reads and
// writes nothing else.
/*@ requires \valid(arr + first) && \valid(arr + second);
    assigns arr[first], arr[second];
    ensures first_takes_second: arr[first] == \old(arr[second]);
    ensures second_takes_first: arr[second] == \old(arr[first]);
*/
void swap(int arr[], int first, int second);

// Partitions arr[lo..hi] around the pivot arr[lo] and returns the index p
// where the pivot ends: everything in lo..p-1 is <= the pivot, everything
// in p+1..hi is >= it, the range holds the same values (so every bound
// they kept before, they keep), and nothing outside it changes. lo <= hi,
// both valid indices, and hi < INT_MAX, since the scan from the right
// starts at hi + 1.
/*@ requires 0 <= lo <= hi < INT_MAX;
    requires \valid(arr + (lo .. hi));
    assigns arr[lo .. hi];
    ensures in_range: lo <= \result <= hi;
    ensures pivot_placed: arr[\result] == \old(arr[lo]);
    ensures no_greater_before: at_most(arr, lo, \result - 1, arr[\result]);
    ensures no_smaller_after: at_least(arr, \result + 1, hi, arr[\result]);
    ensures same_values: permutation{Pre, Post}(arr, lo, hi);
    ensures upper_bounds_kept: \forall integer v;
              \old(at_most(arr, lo, hi, v)) ==> at_most(arr, lo, hi, v);
    ensures lower_bounds_kept: \forall integer v;
              \old(at_least(arr, lo, hi, v)) ==> at_least(arr, lo, hi, v);
*/
int partition(int arr[], int lo, int hi);

// Sorts arr[lo..hi] into non-decreasing order: the range holds the same
// values (so every bound they kept before, they keep), and nothing outside
// it changes. Returns at once, touching nothing, when lo >= hi, whatever
// the bounds; otherwise both are valid indices, so lo >= 0 and pos - 1
// cannot overflow, and hi < INT_MAX, as partition needs, so neither can
// pos + 1. Each call recurses on a shorter range.
/*@ decreases hi - lo;
    assigns arr[lo .. hi];
    ensures in_order: sorted(arr, lo, hi);
    ensures same_values: permutation{Pre, Post}(arr, lo, hi);
    ensures upper_bounds_kept: \forall integer v;
              \old(at_most(arr, lo, hi, v)) ==> at_most(arr, lo, hi, v);
    ensures lower_bounds_kept: \forall integer v;
              \old(at_least(arr, lo, hi, v)) ==> at_least(arr, lo, hi, v);
    behavior short_range:
      assumes lo >= hi;
      assigns \nothing;
    behavior long_range:
      assumes lo < hi;
      requires 0 <= lo && hi < INT_MAX && \valid(arr + (lo .. hi));
    complete behaviors;
    disjoint behaviors;
*/
void quicksort(int arr[], int lo, int hi);

#endif
