#include "lab_check.h"

#include <gtest/gtest.h>

#include <string>

#include "sort.h"

// sort.cpp with a planted fault (the second half sorted from pos + 2),
// built from sort.cpp itself by this folder's CMakeLists.txt.
void planted_quicksort(int arr[], int lo, int hi);

namespace {

// Sorts that go wrong each way the check tells apart.
void writes_past_hi(int arr[], int /*lo*/, int hi) { arr[hi + 1] = 0; }
void zeroes(int arr[], int lo, int hi) {
  for (int i = lo; i <= hi; ++i) {
    arr[i] = 0;
  }
}
void leaves(int /*arr*/[], int /*lo*/, int /*hi*/) {}

struct wrong_sort {
  sorter sort;
  const char *said;
};

TEST(SortCheck, HoldsForTheProjectsQuicksort) {
  char said[512];
  EXPECT_TRUE(check_sort(quicksort, said, sizeof said));
  EXPECT_STREQ(said,
               "quicksort sorted all 5317 lists of 0 to 6 numbers (every "
               "weak ordering) in place: each in order, the same values, "
               "nothing outside lo..hi written");
}

TEST(SortCheck, NamesTheFirstListSortedWronglyAndWhatTheSortMadeOfIt) {
  const wrong_sort cases[] = {
      {planted_quicksort,
       "quicksort left it unsorted: given 0 2 1, it made 0 2 1"},
      {writes_past_hi,
       "quicksort wrote outside lo..hi: given (none), it made 99 99 99 0 99 "
       "99 (shown with the numbers on each side, which it must leave as "
       "99)"},
      {zeroes, "quicksort lost values: given 1 0, it made 0 0"},
      {leaves, "quicksort left it unsorted: given 1 0, it made 1 0"},
  };
  for (const wrong_sort &c : cases) {
    char said[512];
    EXPECT_FALSE(check_sort(c.sort, said, sizeof said)) << c.said;
    EXPECT_EQ(std::string(said), c.said);
  }
}

}  // namespace
