/*
 * Tests the sort explainer only through its exported calls: explain loads a list and runs
 * sort_explain, after reads the array as a step left it, and partitions gathers the pivot moves.
 * The demonstration list is checked against worked partitions, calls and exchanges, and the other
 * tests cover their own lists and the length and step limits.
 */
#include "explain.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using list = std::vector<int>;

// Explains the sort of `numbers` and returns the number of steps.
int explain(const list &numbers) {
  // The list must hold at most sort_capacity numbers, the room sort_numbers gives.
  for (std::size_t j = 0; j < numbers.size(); ++j) {
    sort_numbers()[j] = numbers[j];
  }
  return sort_explain(static_cast<int>(numbers.size()));
}

list after(int step, int size) {
  list values;
  for (int j = 0; j < size; ++j) {
    values.push_back(sort_value(step, j));
  }
  return values;
}

// One pivot move: its range, the pivot value, the position it ended at (partition's result) and
// the array after it.
struct partition_step {
  int lo;
  int hi;
  int pivot;
  int result;
  list after;
};

// The pivot moves of a run: one per partition, in order.
std::vector<partition_step> partitions(int steps, int size) {
  std::vector<partition_step> found;
  for (int i = 0; i < steps; ++i) {
    // Each partition ends in one step_placed, whose second position is where the pivot rests.
    if (sort_kind(i) == step_placed) {
      found.push_back({sort_lo(i), sort_hi(i), sort_pivot(i), sort_second(i),
                       after(i, size)});
    }
  }
  return found;
}

// Lets EXPECT_EQ compare whole vectors of partition steps, field by field.
bool operator==(const partition_step &a, const partition_step &b) {
  return a.lo == b.lo && a.hi == b.hi && a.pivot == b.pivot &&
         a.result == b.result && a.after == b.after;
}

const list demo = {5, 13, 6, 24, 2, 8, 19, 27, 6, 12, 1, 17};

TEST(Explain, DemonstrationPartitionsInOrder) {
  const int steps = explain(demo);
  ASSERT_GT(steps, 0);
  const list sorted = {1, 2, 5, 6, 6, 8, 12, 13, 17, 19, 24, 27};
  // Pivot 5 of 0..11 ends at 2, behind the smaller 2 and 1; each later row partitions a range an
  // earlier one left, as 0..1 and 3..11.
  const std::vector<partition_step> want = {
      {0, 11, 5, 2, {2, 1, 5, 24, 6, 8, 19, 27, 6, 12, 13, 17}},
      {0, 1, 2, 1, {1, 2, 5, 24, 6, 8, 19, 27, 6, 12, 13, 17}},
      {3, 11, 24, 10, {1, 2, 5, 13, 6, 8, 19, 17, 6, 12, 24, 27}},
      {3, 9, 13, 7, sorted},
      {3, 6, 6, 4, sorted},
      {5, 6, 8, 5, sorted},
      {8, 9, 17, 8, sorted},
  };
  EXPECT_EQ(partitions(steps, 12), want);
  EXPECT_EQ(after(steps - 1, 12), sorted);
}

TEST(Explain, DemonstrationCallsAndExchanges) {
  const int steps = explain(demo);
  std::vector<std::pair<int, int>> calls;
  std::vector<std::pair<int, int>> exchanges;
  int depth = 0;
  for (int i = 0; i < steps; ++i) {
    if (sort_kind(i) == step_call) {
      calls.emplace_back(sort_lo(i), sort_hi(i));
      depth = std::max(depth, sort_depth(i));
    } else {
      exchanges.emplace_back(sort_first(i), sort_second(i));
    }
  }
  // After each partition at pos come the calls lo..pos-1 and pos+1..hi, so empty ranges appear
  // too: 0..1 placed at 1 gives 0..0 and 2..1.
  const std::vector<std::pair<int, int>> want_calls = {
      {0, 11}, {0, 1}, {0, 0}, {2, 1}, {3, 11}, {3, 9}, {3, 6},  {3, 3},
      {5, 6},  {5, 4}, {6, 6}, {8, 9}, {8, 7},  {9, 9}, {11, 11}};
  EXPECT_EQ(calls, want_calls);
  // Nesting 0..11, 3..11, 3..9, 3..6, 5..6 and then 5..4 or 6..6 reaches depth 6.
  EXPECT_EQ(depth, 6);
  ASSERT_EQ(exchanges.size(), 12U);
  // The first partition: two exchanges from the scans, then the pivot
  // from 0 to 2.
  EXPECT_EQ(exchanges[0], std::make_pair(1, 10));
  EXPECT_EQ(exchanges[1], std::make_pair(2, 4));
  EXPECT_EQ(exchanges[2], std::make_pair(0, 2));
  EXPECT_EQ(sort_kind(3), step_placed);
  // Step 2 is the second exchange, so the pivot 5 still sits at 0.
  EXPECT_EQ(after(2, 12), (list{5, 1, 2, 24, 6, 8, 19, 27, 6, 12, 13, 17}));
}

// A range of one returns at once, so {42} has no partition; in 1 to 12 each pivot stays at lo,
// leaving 11.
TEST(Explain, ListsOfTheirOwn) {
  struct sort_case {
    list numbers;
    list sorted;
    int partitions;
  };
  const sort_case cases[] = {
      {{5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}, 4},
      {{7, 7, 7, 7, 7}, {7, 7, 7, 7, 7}, 3},
      {{0, -5, 3, -1}, {-5, -1, 0, 3}, 2},
      {{INT_MAX, INT_MIN, 0, INT_MIN, INT_MAX},
       {INT_MIN, INT_MIN, 0, INT_MAX, INT_MAX},
       3},
      {{42}, {42}, 0},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       11},
  };
  for (const sort_case &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.numbers));
    const int size = static_cast<int>(c.numbers.size());
    const int steps = explain(c.numbers);
    ASSERT_GT(steps, 0);
    EXPECT_EQ(after(steps - 1, size), c.sorted);
    EXPECT_EQ(partitions(steps, size).size(),
              static_cast<std::size_t>(c.partitions));
  }
}

// The scans exchange inward, (1, 4) then (2, 3), and the pivot moves to 2, the middle of 0..4.
TEST(Explain, FiveEqualKeysSplitAtTheMiddle) {
  const int steps = explain({4, 4, 4, 4, 4});
  ASSERT_GE(steps, 4);
  EXPECT_EQ(sort_kind(0), step_call);
  EXPECT_EQ(std::make_pair(sort_first(1), sort_second(1)),
            std::make_pair(1, 4));
  EXPECT_EQ(std::make_pair(sort_first(2), sort_second(2)),
            std::make_pair(2, 3));
  EXPECT_EQ(sort_kind(3), step_placed);
  EXPECT_EQ(std::make_pair(sort_first(3), sort_second(3)),
            std::make_pair(0, 2));
}

TEST(Explain, TakesAtMostItsCapacity) {
  EXPECT_EQ(explain(list(sort_capacity, 1)) > 0, true);
  // The longest list in descending order: the most exchanges it can need.
  list descending;
  for (int j = sort_capacity; j > 0; --j) {
    descending.push_back(j);
  }
  const int steps = explain(descending);
  ASSERT_GT(steps, 0);
  EXPECT_EQ(after(steps - 1, sort_capacity).front(), 1);
  // Lengths 33 and -1 are refused; length 0 gives one step, the call of 0..-1, and step 1 past the
  // result reads as kind -1.
  EXPECT_EQ(sort_explain(sort_capacity + 1), -1);
  EXPECT_EQ(sort_explain(-1), -1);
  EXPECT_EQ(sort_explain(0), 1);
  EXPECT_EQ(sort_kind(0), step_call);
  EXPECT_EQ(sort_kind(1), -1);
}

}  // namespace
