#ifndef EXERCISES_SORTDEMO_EXPLAIN_H
#define EXERCISES_SORTDEMO_EXPLAIN_H

#include "exported.h"

// The page's explainer of sortdemo: sorts a list with the program's own
// partition (sort.cpp), linked with a swap that records each exchange, and
// keeps every step of the run: each call of quicksort, each exchange and
// each pivot move, with the array after it. The calls are made in
// quicksort's order, and the exchanges are checked, one by one, against
// those of the program's own quicksort on the same list.

// The longest list the explainer takes.
constexpr int sort_capacity = 32;

// What a step is.
enum step_kind {
  step_call = 0,      // quicksort(lo, hi) is called; lo >= hi returns at once
  step_exchange = 1,  // partition(lo, hi) exchanges first and second
  step_placed = 2,    // partition(lo, hi) moves the pivot from lo to second,
                      // where it ends: partition's result
};

// The list to sort: sort_capacity ints, of which sort_explain takes the
// first n.
EXPORTED("sort_numbers") int *sort_numbers();

// Sorts the first n numbers and keeps its steps. Returns the number of
// steps; -1 when n is not 0 to sort_capacity; -2 when the exchanges differ
// from quicksort's (which would be a fault in the explainer).
EXPORTED("sort_explain") int sort_explain(int n);

// Step i of the last sort_explain (0 <= i < its result): its kind, the
// range lo..hi of its call or partition, the depth of that call (the first
// call is 1), the two positions it exchanges (-1 for a call), and the
// pivot (the value at lo when its partition began; 0 for a call that
// returns at once).
EXPORTED("sort_kind") int sort_kind(int i);
EXPORTED("sort_lo") int sort_lo(int i);
EXPORTED("sort_hi") int sort_hi(int i);
EXPORTED("sort_depth") int sort_depth(int i);
EXPORTED("sort_first") int sort_first(int i);
EXPORTED("sort_second") int sort_second(int i);
EXPORTED("sort_pivot") int sort_pivot(int i);

// Element j of the list as step i left it.
EXPORTED("sort_value") int sort_value(int i, int j);

#endif
