#include "sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <climits>
#include <random>
#include <vector>

namespace {

using twelve = std::array<int, 12>;

constexpr twelve demo = {5, 13, 6, 24, 2, 8, 19, 27, 6, 12, 1, 17};

struct step {
  int lo;
  int hi;
  int result;
  twelve after;
};

// The partitions that sorting the demonstration data performs, in order,
// each applied to the array the one before it left.
const step demo_steps[] = {
    {0, 11, 2, {2, 1, 5, 24, 6, 8, 19, 27, 6, 12, 13, 17}},
    {0, 1, 1, {1, 2, 5, 24, 6, 8, 19, 27, 6, 12, 13, 17}},
    {3, 11, 10, {1, 2, 5, 13, 6, 8, 19, 17, 6, 12, 24, 27}},
    {3, 9, 7, {1, 2, 5, 6, 6, 8, 12, 13, 17, 19, 24, 27}},
    {3, 6, 4, {1, 2, 5, 6, 6, 8, 12, 13, 17, 19, 24, 27}},
    {5, 6, 5, {1, 2, 5, 6, 6, 8, 12, 13, 17, 19, 24, 27}},
    {8, 9, 8, {1, 2, 5, 6, 6, 8, 12, 13, 17, 19, 24, 27}},
};

TEST(Partition, FollowsTheDemonstrationSequence) {
  twelve arr = demo;
  for (const step &s : demo_steps) {
    SCOPED_TRACE(testing::Message() << "range " << s.lo << ".." << s.hi);
    EXPECT_EQ(partition(arr.data(), s.lo, s.hi), s.result);
    EXPECT_EQ(arr, s.after);
  }
}

struct pair_case {
  std::array<int, 2> before;
  int result;
  std::array<int, 2> after;
};

TEST(Partition, TwoElements) {
  const pair_case cases[] = {
      {{2, 1}, 1, {1, 2}},
      {{1, 2}, 0, {1, 2}},
      {{7, 7}, 1, {7, 7}},
      {{INT_MAX, INT_MIN}, 1, {INT_MIN, INT_MAX}},
  };
  for (const pair_case &c : cases) {
    std::array<int, 2> arr = c.before;
    EXPECT_EQ(partition(arr.data(), 0, 1), c.result);
    EXPECT_EQ(arr, c.after);
  }
}

TEST(Partition, SplitsEqualKeysNearTheMiddle) {
  std::array<int, 5> arr = {4, 4, 4, 4, 4};
  EXPECT_EQ(partition(arr.data(), 0, 4), 2);
}

TEST(Partition, SortedKeysLeaveThePivotAtLo) {
  twelve arr = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const twelve before = arr;
  for (int lo = 0; lo < 11; ++lo) {
    EXPECT_EQ(partition(arr.data(), lo, 11), lo);
    EXPECT_EQ(arr, before);
  }
}

struct sort_case {
  const char *what;
  std::vector<int> before;
  int lo;
  int hi;
  std::vector<int> after;
};

const sort_case sort_cases[] = {
    {"the demonstration data",
     {5, 13, 6, 24, 2, 8, 19, 27, 6, 12, 1, 17},
     0,
     11,
     {1, 2, 5, 6, 6, 8, 12, 13, 17, 19, 24, 27}},
    {"a sub-range, the rest untouched",
     {5, 13, 6, 24, 2, 8, 19, 27, 6, 12, 1, 17},
     3,
     8,
     {5, 13, 6, 2, 6, 8, 19, 24, 27, 12, 1, 17}},
    {"signed order", {0, -5, 3, -1}, 0, 3, {-5, -1, 0, 3}},
    {"the ends of the int range",
     {0, INT_MAX, -1, INT_MIN, 1, INT_MAX, INT_MIN},
     0,
     6,
     {INT_MIN, INT_MIN, -1, 0, 1, INT_MAX, INT_MAX}},
    {"equal keys", {4, 4, 4, 4, 4}, 0, 4, {4, 4, 4, 4, 4}},
    {"already sorted",
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     0,
     11,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {"reversed",
     {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
     0,
     11,
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
};

TEST(Quicksort, SortsTheRangeAndNothingElse) {
  for (const sort_case &c : sort_cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> arr = c.before;
    quicksort(arr.data(), c.lo, c.hi);
    EXPECT_EQ(arr, c.after);
  }
}

TEST(Quicksort, RangesOfAtMostOneElementTouchNothing) {
  // A null array shows that nothing is read, not only that nothing changed.
  quicksort(nullptr, 0, -1);
  quicksort(nullptr, 0, 0);
  quicksort(nullptr, 5, 2);
  quicksort(nullptr, INT_MAX, INT_MIN);

  twelve arr = demo;
  quicksort(arr.data(), 5, 2);
  quicksort(arr.data(), 11, 11);
  EXPECT_EQ(arr, demo);
}

constexpr int max_exhaustive = 8;

// The ordered Bell numbers: how many arrangements with ties n elements have.
constexpr long long weak_orders[max_exhaustive + 1] = {
    1, 1, 3, 13, 75, 541, 4683, 47293, 545835};

// n keys in the middle of a buffer, between guards below and above every
// key: a routine that reads or writes past either end of the range changes
// or moves them.
constexpr int guard = 2;
using guarded = std::array<int, max_exhaustive + 2 * guard>;
constexpr int low_guard = -1000;
constexpr int high_guard = 1000;

// Calls check(keys, n) for every arrangement with ties of n keys: every
// sequence over 0..k-1 that takes each of those values, for k from 1 to n,
// and the empty one for n = 0. The routines only compare and move
// elements, so these stand for every int array of n elements.
template <typename Check>
void for_each_weak_order(guarded &keys, int n, int i, int k,
                         std::bitset<max_exhaustive> seen, Check &check) {
  if (i == n) {
    check(keys, n);
    return;
  }
  for (int v = 0; v < k; ++v) {
    std::bitset<max_exhaustive> now = seen;
    now.set(static_cast<std::size_t>(v));
    // The values still missing must fit in the places left.
    if (static_cast<int>(static_cast<std::size_t>(k) - now.count()) <=
        n - i - 1) {
      keys[static_cast<std::size_t>(guard) + static_cast<std::size_t>(i)] = v;
      for_each_weak_order(keys, n, i + 1, k, now, check);
    }
  }
}

// Runs check on every arrangement of n keys, counts them, and expects as
// many as there are and no failure.
template <typename Check>
void expect_on_every_weak_order(int n, Check holds) {
  SCOPED_TRACE(testing::Message() << n << " elements");
  long long cases = 0;
  int failures = 0;
  auto check = [&](const guarded &keys, int size) {
    ++cases;
    if (!holds(keys, size) && ++failures <= 3) {
      ADD_FAILURE() << "keys " << testing::PrintToString(keys);
    }
  };
  guarded keys{};
  keys.fill(high_guard);
  std::fill(keys.begin(), keys.begin() + guard, low_guard);
  if (n == 0) {
    check(keys, 0);
  }
  for (int k = 1; k <= n; ++k) {
    for_each_weak_order(keys, n, 0, k, {}, check);
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(cases, weak_orders[n]);
}

// Whether buf holds the keys of `before`, which are 0..n-1, in its range
// lo..hi, each as often, and the same guards around it.
bool same_keys_and_guards(const guarded &before, const guarded &buf, int lo,
                          int hi) {
  int count[max_exhaustive] = {};
  for (int i = lo; i <= hi; ++i) {
    ++count[before[static_cast<std::size_t>(i)]];
    --count[buf[static_cast<std::size_t>(i)]];
  }
  for (std::size_t i = 0; i < before.size(); ++i) {
    const int j = static_cast<int>(i);
    if ((j < lo || j > hi) && before[i] != buf[i]) {
      return false;
    }
  }
  return std::all_of(std::begin(count), std::end(count),
                     [](int c) { return c == 0; });
}

TEST(Partition, KeepsItsContractOnEveryArrangementOfUpTo8Elements) {
  for (int n = 1; n <= max_exhaustive; ++n) {
    expect_on_every_weak_order(n, [](const guarded &keys, int size) {
      guarded buf = keys;
      const int lo = guard;
      const int hi = guard + size - 1;
      const int pivot = keys[guard];
      const int p = partition(buf.data(), lo, hi);
      if (p < lo || p > hi || buf[static_cast<std::size_t>(p)] != pivot) {
        return false;
      }
      for (int i = lo; i <= hi; ++i) {
        const int key = buf[static_cast<std::size_t>(i)];
        if ((i < p && key > pivot) || (i > p && key < pivot)) {
          return false;
        }
      }
      return same_keys_and_guards(keys, buf, lo, hi);
    });
  }
}

TEST(Quicksort, SortsEveryArrangementOfUpTo8Elements) {
  for (int n = 0; n <= max_exhaustive; ++n) {
    expect_on_every_weak_order(n, [](const guarded &keys, int size) {
      guarded buf = keys;
      quicksort(buf.data(), guard, guard + size - 1);
      return std::is_sorted(buf.begin() + guard, buf.begin() + guard + size) &&
             same_keys_and_guards(keys, buf, guard, guard + size - 1);
    });
  }
}

// Random arrays of many sizes and few distinct values, so that runs of
// equal keys are common; each is sorted exactly in the middle of a larger
// buffer whose guard elements must survive.
TEST(Quicksort, MatchesStdSortOnRandomArrays) {
  std::mt19937 gen(20261211);
  constexpr int margin = 3;
  for (int n = 0; n <= 64; ++n) {
    for (int round = 0; round < 20; ++round) {
      std::uniform_int_distribution<int> value(-4, n / 2 + 1);
      std::vector<int> buf(static_cast<std::size_t>(n + 2 * margin), 99);
      for (int i = margin; i < margin + n; ++i) {
        buf[static_cast<std::size_t>(i)] = value(gen);
      }
      std::vector<int> want = buf;
      std::sort(want.begin() + margin, want.begin() + margin + n);
      quicksort(buf.data(), margin, margin + n - 1);
      ASSERT_EQ(buf, want) << "n = " << n << ", round " << round;
    }
  }
}

}  // namespace
