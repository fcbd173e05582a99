#include "sort.h"

// swap is in swap.cpp, a file of its own, with its own contract.
//
// The loops' ACSL states what holds at each test: the scans' positions,
// what each side of the range is known to hold, and a variant that every
// pass makes smaller, so that each loop ends.

int partition(int arr[], int lo, int hi) {
  const int pivot = arr[lo];
  int left = lo;
  int right = hi + 1;
  /*@ loop invariant scans_apart: lo <= left < right <= hi + 1;
      loop invariant pivot_at_lo: arr[lo] == pivot;
      loop invariant left_side: at_most(arr, lo, left, pivot);
      loop invariant right_side: at_least(arr, right, hi, pivot);
      loop invariant same_values: permutation{Pre, Here}(arr, lo, hi);
      loop invariant upper_bounds_kept: \forall integer v;
        \at(at_most(arr, lo, hi, v), Pre) ==> at_most(arr, lo, hi, v);
      loop invariant lower_bounds_kept: \forall integer v;
        \at(at_least(arr, lo, hi, v), Pre) ==> at_least(arr, lo, hi, v);
      loop assigns left, right, arr[lo .. hi];
      loop variant right - left;
  */
  for (;;) {
    // Left scan: past elements strictly less than the pivot, never past hi.
    /*@ loop invariant left_moves_up:
          \at(left, LoopEntry) <= left < right && left <= hi;
        loop invariant left_passed: at_most(arr, lo, left, pivot);
        loop assigns left;
        loop variant hi - left;
    */
    while (left < hi) {
      ++left;
      if (arr[left] >= pivot) {
        break;
      }
    }
    // Right scan: past elements strictly greater than the pivot. It needs
    // no bound: arr[lo] holds the pivot until the final exchange.
    /*@ loop invariant right_moves_down: lo < right <= \at(right, LoopEntry);
        loop invariant right_passed: at_least(arr, right, hi, pivot);
        loop assigns right;
        loop variant right - lo;
    */
    do {
      --right;
    } while (arr[right] > pivot);
    if (left >= right) {
      break;
    }
    swap(arr, left, right);
  }
  swap(arr, lo, right);
  return right;
}

void quicksort(int arr[], int lo, int hi) {
  if (lo >= hi) {
    return;
  }
  const int pos = partition(arr, lo, hi);
  // The assertions are steps for the prover: what each call leaves of the
  // bounds the range kept, and of the pivot's place between the parts.
  quicksort(arr, lo, pos - 1);
  /*@ assert first_call_keeps_upper_bounds: \forall integer v;
        \at(at_most(arr, lo, hi, v), Pre) ==>
        at_most(arr, lo, pos - 1, v) && at_most(arr, pos, hi, v); */
  /*@ assert first_call_keeps_lower_bounds: \forall integer v;
        \at(at_least(arr, lo, hi, v), Pre) ==>
        at_least(arr, lo, pos - 1, v) && at_least(arr, pos, hi, v); */
  quicksort(arr, pos + 1, hi);
  /*@ assert second_call_keeps_upper_bounds: \forall integer v;
        \at(at_most(arr, lo, hi, v), Pre) ==>
        at_most(arr, lo, pos, v) && at_most(arr, pos + 1, hi, v); */
  /*@ assert second_call_keeps_lower_bounds: \forall integer v;
        \at(at_least(arr, lo, hi, v), Pre) ==>
        at_least(arr, lo, pos, v) && at_least(arr, pos + 1, hi, v); */
  //@ assert lower_part_no_greater: at_most(arr, lo, pos - 1, arr[pos]);
  //@ assert upper_part_no_smaller: at_least(arr, pos + 1, hi, arr[pos]);
}
