#include "explain.h"

#include "sort.h"

namespace {

constexpr int max_steps = 512;  // a list of 32 needs fewer than 400

struct step {
  int kind;
  int lo;
  int hi;
  int depth;
  int first;
  int second;
  int pivot;
  int after[sort_capacity];
};

int numbers[sort_capacity];
int work[sort_capacity];
int size;

step steps[max_steps];
int steps_taken;
bool overflowed;

// The range being partitioned, for the steps swap records.
int part_lo;
int part_hi;
int part_depth;
int part_pivot;
bool explaining;

// The exchanges of the program's own quicksort, which the explained steps
// must repeat.
int quick_first[max_steps];
int quick_second[max_steps];
int quick_swaps;

void add(int kind, int lo, int hi, int depth, int first, int second,
         int pivot) {
  if (steps_taken == max_steps) {
    overflowed = true;
    return;
  }
  step &s = steps[steps_taken++];
  s = step{kind, lo, hi, depth, first, second, pivot, {}};
  for (int j = 0; j < size; ++j) {
    s.after[j] = work[j];
  }
}

// Calls of quicksort, in its order: partition, then the lower range, then
// the upper one.
void walk(int lo, int hi, int depth) {
  add(step_call, lo, hi, depth, -1, -1, lo < hi ? work[lo] : 0);
  if (lo >= hi) {
    return;
  }
  part_lo = lo;
  part_hi = hi;
  part_depth = depth;
  part_pivot = work[lo];
  const int pos = partition(work, lo, hi);
  // partition's last exchange moves the pivot into place.
  if (!overflowed) {
    steps[steps_taken - 1].kind = step_placed;
  }
  walk(lo, pos - 1, depth + 1);
  walk(pos + 1, hi, depth + 1);
}

}  // namespace

// The explainer's swap: records the exchange, then makes it.
void swap(int arr[], int first, int second) {
  const int tmp = arr[first];
  arr[first] = arr[second];
  arr[second] = tmp;
  if (explaining) {
    add(step_exchange, part_lo, part_hi, part_depth, first, second, part_pivot);
  } else if (quick_swaps < max_steps) {
    quick_first[quick_swaps] = first;
    quick_second[quick_swaps] = second;
    ++quick_swaps;
  } else {
    overflowed = true;
  }
}

int *sort_numbers() { return numbers; }

int sort_explain(int n) {
  if (n < 0 || n > sort_capacity) {
    return -1;
  }
  size = n;
  steps_taken = 0;
  quick_swaps = 0;
  overflowed = false;

  explaining = false;
  for (int j = 0; j < n; ++j) {
    work[j] = numbers[j];
  }
  quicksort(work, 0, n - 1);

  explaining = true;
  for (int j = 0; j < n; ++j) {
    work[j] = numbers[j];
  }
  walk(0, n - 1, 1);
  explaining = false;

  int exchanges = 0;
  for (int i = 0; i < steps_taken; ++i) {
    if (steps[i].kind == step_call) {
      continue;
    }
    if (exchanges == quick_swaps || steps[i].first != quick_first[exchanges] ||
        steps[i].second != quick_second[exchanges]) {
      return -2;
    }
    ++exchanges;
  }
  if (overflowed || exchanges != quick_swaps) {
    return -2;
  }
  return steps_taken;
}

namespace {

const step *at(int i) {
  static const step none = {-1, 0, -1, 0, -1, -1, 0, {}};
  return i >= 0 && i < steps_taken ? &steps[i] : &none;
}

}  // namespace

int sort_kind(int i) { return at(i)->kind; }
int sort_lo(int i) { return at(i)->lo; }
int sort_hi(int i) { return at(i)->hi; }
int sort_depth(int i) { return at(i)->depth; }
int sort_first(int i) { return at(i)->first; }
int sort_second(int i) { return at(i)->second; }
int sort_pivot(int i) { return at(i)->pivot; }

int sort_value(int i, int j) {
  return j >= 0 && j < size ? at(i)->after[j] : 0;
}
