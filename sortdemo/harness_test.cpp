#include "harness.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using list = std::vector<int>;

list numbers(int n) { return {sort_numbers(), sort_numbers() + n}; }

void put(const list &values) {
  std::copy(values.begin(), values.end(), sort_numbers());
}

// The harness sorts any list of 1 to its capacity of ints, every one of
// them and nothing else, and says so with 0.
TEST(SortdemoHarness, SortsAListOfOneToItsCapacity) {
  list descending;
  for (int i = 0; i < sort_capacity_numbers(); ++i) {
    descending.push_back(1000 - 7 * i);
  }
  const list cases[] = {
      {42},
      {3, 1, 2},
      {-5, 3},
      {INT_MAX, INT_MIN, 0, -1},
      {7, 7, 7, 7, 7},
      descending,
  };
  for (const list &values : cases) {
    trace_reset();
    put(values);
    const int n = static_cast<int>(values.size());
    EXPECT_EQ(sort_traced(n), 0) << n << " numbers";
    list sorted = values;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(numbers(n), sorted);
  }
}

// What the page reads first: the list as it was given, one store per
// position, before the sort's own.
TEST(SortdemoHarness, RecordsTheListBeforeSortingIt) {
  trace_reset();
  const list values = {9, -2, 4};
  put(values);
  ASSERT_EQ(sort_traced(3), 0);
  const std::uint32_t *r = trace_records();
  ASSERT_EQ(trace_length(), 3);
  for (int i = 0; i < 3; ++i) {
    const std::uint32_t *record =
        r + static_cast<std::ptrdiff_t>(i) * trace_record_words;
    EXPECT_EQ(record[0], static_cast<std::uint32_t>(trace_store));
    EXPECT_EQ(record[2], static_cast<std::uint32_t>(i));
    EXPECT_EQ(static_cast<int>(record[3]), values[static_cast<std::size_t>(i)]);
  }
}

// The page tells its readers the limit: 32 numbers.
TEST(SortdemoHarness, TakesAtMostThirtyTwoNumbers) {
  EXPECT_EQ(sort_capacity_numbers(), 32);
}

// A length outside 1 to the capacity is refused, the list untouched and
// nothing recorded.
TEST(SortdemoHarness, RefusesOtherLengthsTouchingNothing) {
  const int capacity = sort_capacity_numbers();
  list before;
  for (int i = 0; i < capacity; ++i) {
    before.push_back(capacity - i);
  }
  for (const int n : {0, -1, INT_MIN, capacity + 1, INT_MAX}) {
    trace_reset();
    put(before);
    EXPECT_EQ(sort_traced(n), -1) << n << " numbers";
    EXPECT_EQ(numbers(capacity), before);
    EXPECT_EQ(trace_length(), 0);
  }
}

}  // namespace
