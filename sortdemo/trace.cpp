// The harness of sortdemo's traced build. main.cpp is compiled with its
// call of quicksort renamed to traced_quicksort, which watches the list
// main sorts and then sorts it with the program's own quicksort; and
// sort_traced sorts a list the page gives, the same way. The list's
// stores are recorded first, so a reader of the trace knows the list.
#include "trace.h"
#include "harness.h"
#include "sort.h"

// The longest list sort_traced takes.
constexpr int sort_capacity = 32;

namespace {

int numbers[sort_capacity];

void watched_sort(int arr[], int lo, int hi) {
  trace_watch(arr, hi + 1);
  trace_snapshot();
  quicksort(arr, lo, hi);
}

}  // namespace

void traced_quicksort(int arr[], int lo, int hi) { watched_sort(arr, lo, hi); }

int sort_capacity_numbers() { return sort_capacity; }
int *sort_numbers() { return numbers; }

int sort_traced(int n) {
  if (n < 1 || n > sort_capacity) {
    return -1;
  }
  watched_sort(numbers, 0, n - 1);
  return 0;
}
