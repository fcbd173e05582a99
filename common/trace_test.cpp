#include "trace.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// SanitizerCoverage's callbacks, as instrumented code calls them.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
void __sanitizer_cov_trace_pc_guard_init(std::uint32_t *start,
                                         const std::uint32_t *stop);
void __sanitizer_cov_trace_pc_guard(const std::uint32_t *guard);
void __sanitizer_cov_trace_cmp4(std::uint32_t a, std::uint32_t b);
void __sanitizer_cov_trace_const_cmp4(std::uint32_t c, std::uint32_t a);
void __sanitizer_cov_load4(std::uint32_t *address);
void __sanitizer_cov_store4(std::uint32_t *address);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

using record = std::vector<std::uint32_t>;

std::vector<record> records() {
  const int length = trace_length();
  std::vector<record> all;
  all.reserve(static_cast<std::size_t>(length));
  const std::uint32_t *r = trace_records();
  for (int i = 0; i < length; ++i) {
    const std::ptrdiff_t at =
        static_cast<std::ptrdiff_t>(i) * trace_record_words;
    all.emplace_back(r + at, r + at + trace_record_words);
  }
  return all;
}

std::uint32_t guards[3] = {7, 7, 7};

std::uint32_t *at(int *p) { return reinterpret_cast<std::uint32_t *>(p); }

// Every test starts from an empty record, as a run does: the tests pass
// in one process, in any order.
class Trace : public ::testing::Test {
 protected:
  void SetUp() override { trace_reset(); }
};

TEST_F(Trace, NumbersTheGuardsOnceAndCountsEachBlock) {
  __sanitizer_cov_trace_pc_guard_init(guards, guards + 3);
  std::uint32_t again[2] = {9, 9};
  __sanitizer_cov_trace_pc_guard_init(again, again + 2);
  EXPECT_EQ(guards[0], 0U);
  EXPECT_EQ(guards[2], 2U);
  EXPECT_EQ(again[0], 9U);
  EXPECT_EQ(trace_guards(), 3);
  __sanitizer_cov_trace_pc_guard(&guards[2]);
  __sanitizer_cov_trace_pc_guard(&guards[0]);
  __sanitizer_cov_trace_pc_guard(&guards[2]);
  EXPECT_EQ(trace_counts()[0], 1U);
  EXPECT_EQ(trace_counts()[1], 0U);
  EXPECT_EQ(trace_counts()[2], 2U);
  const std::vector<record> expected = {
      {trace_block, 2, 0, 0, 0},
      {trace_block, 0, 0, 0, 0},
      {trace_block, 2, 0, 0, 0},
  };
  EXPECT_EQ(records(), expected);
  EXPECT_STREQ(trace_problem(), "");
}

TEST_F(Trace, RecordsComparisonsInTheirBlockLeftOperandFirst) {
  __sanitizer_cov_trace_pc_guard_init(guards, guards + 3);
  __sanitizer_cov_trace_pc_guard(&guards[1]);
  __sanitizer_cov_trace_cmp4(13, 5);
  // The constant comes first; the record puts it on the right.
  __sanitizer_cov_trace_const_cmp4(0, static_cast<std::uint32_t>(-4));
  __sanitizer_cov_trace_pc_guard(&guards[0]);
  __sanitizer_cov_trace_cmp4(1, 2);
  const std::vector<record> expected = {
      {trace_block, 1, 0, 0, 0},
      {trace_compare, 1, 0, 13, 5},
      {trace_compare, 1, 1, static_cast<std::uint32_t>(-4), 0},
      {trace_block, 0, 0, 0, 0},
      {trace_compare, 0, 0, 1, 2},
  };
  EXPECT_EQ(records(), expected);
}

TEST_F(Trace, RecordsLoadsAndStoresOfTheWatchedIntsOnly) {
  int list[4] = {5, 6, 7, 8};
  int other = 0;
  trace_watch(&list[1], 2);
  trace_snapshot();
  __sanitizer_cov_load4(at(&list[2]));
  __sanitizer_cov_load4(at(&list[0]));
  __sanitizer_cov_load4(at(&other));
  // A store is announced before it writes: its value is read later.
  __sanitizer_cov_store4(at(&list[1]));
  list[1] = 60;
  __sanitizer_cov_store4(at(&list[3]));
  list[3] = 80;
  __sanitizer_cov_store4(at(&list[2]));
  list[2] = 70;
  const std::vector<record> expected = {
      {trace_store, 0, 0, 6, 0},  {trace_store, 0, 1, 7, 0},
      {trace_load, 0, 1, 7, 0},   {trace_store, 0, 0, 60, 0},
      {trace_store, 0, 1, 70, 0},
  };
  EXPECT_EQ(records(), expected);
}

TEST_F(Trace, KeepsTheFirstEventsAndCountsEveryBlock) {
  __sanitizer_cov_trace_pc_guard_init(guards, guards + 3);
  const int more = trace_capacity + 10;
  for (int i = 0; i < more; ++i) {
    __sanitizer_cov_trace_pc_guard(&guards[1]);
  }
  EXPECT_EQ(trace_length(), trace_capacity);
  EXPECT_EQ(trace_events(), more);
  EXPECT_EQ(trace_counts()[1], static_cast<std::uint32_t>(more));
}

// A window keeps the records from its first event on and counts every
// event and block; the marked block's entries are noted by event number,
// window or not, as many as the marks hold.
TEST_F(Trace, KeepsTheEventsFromTheWindowOnAndNotesTheMarkedBlock) {
  __sanitizer_cov_trace_pc_guard_init(guards, guards + 3);
  trace_window(3, 2);
  for (int i = 0; i < 3; ++i) {
    __sanitizer_cov_trace_pc_guard(&guards[0]);  // events 0, 2, 4
    __sanitizer_cov_trace_pc_guard(&guards[2]);  // events 1, 3, 5
  }
  __sanitizer_cov_trace_cmp4(4, 5);  // event 6
  const std::vector<record> expected = {
      {trace_block, 2, 0, 0, 0},
      {trace_block, 0, 0, 0, 0},
      {trace_block, 2, 0, 0, 0},
      {trace_compare, 2, 0, 4, 5},
  };
  EXPECT_EQ(records(), expected);
  EXPECT_EQ(trace_first(), 3);
  EXPECT_EQ(trace_events(), 7);
  EXPECT_EQ(trace_counts()[0], 3U);
  ASSERT_EQ(trace_mark_count(), 3);
  EXPECT_EQ(trace_marks()[0], 1U);
  EXPECT_EQ(trace_marks()[1], 3U);
  EXPECT_EQ(trace_marks()[2], 5U);
}

// A window opens with each block's last comparison before it, in the
// order they were made: the values a reader of the window could not
// otherwise know.
TEST_F(Trace, OpensAWindowWithEachBlocksLastComparisonInOrder) {
  __sanitizer_cov_trace_pc_guard_init(guards, guards + 3);
  trace_window(5, -1);
  __sanitizer_cov_trace_pc_guard(&guards[1]);  // event 0
  __sanitizer_cov_trace_cmp4(5, 6);            // 1
  __sanitizer_cov_trace_pc_guard(&guards[0]);  // 2
  __sanitizer_cov_trace_cmp4(1, 2);            // 3
  __sanitizer_cov_trace_cmp4(3, 4);            // 4
  __sanitizer_cov_trace_pc_guard(&guards[1]);  // 5, the window's first
  __sanitizer_cov_trace_cmp4(7, 8);            // 6
  const std::vector<record> expected = {
      {trace_compare, 1, 0, 5, 6},
      {trace_compare, 0, 1, 3, 4},
      {trace_block, 1, 0, 0, 0},
      {trace_compare, 1, 0, 7, 8},
  };
  EXPECT_EQ(records(), expected);
  EXPECT_EQ(trace_events(), 7);
}

TEST_F(Trace, NotesNoMoreMarksThanItHoldsAndNoneUnasked) {
  __sanitizer_cov_trace_pc_guard_init(guards, guards + 3);
  __sanitizer_cov_trace_pc_guard(&guards[0]);
  EXPECT_EQ(trace_mark_count(), 0);
  trace_window(-5, 0);
  EXPECT_EQ(trace_first(), 0);
  for (int i = 0; i < trace_mark_capacity + 5; ++i) {
    __sanitizer_cov_trace_pc_guard(&guards[0]);
  }
  EXPECT_EQ(trace_mark_count(), trace_mark_capacity);
  EXPECT_EQ(trace_marks()[trace_mark_capacity - 1],
            static_cast<std::uint32_t>(trace_mark_capacity));
  trace_reset();
  EXPECT_EQ(trace_mark_count(), 0);
  EXPECT_EQ(trace_first(), 0);
  __sanitizer_cov_trace_pc_guard_init(guards, guards + 3);
  __sanitizer_cov_trace_pc_guard(&guards[0]);
  EXPECT_EQ(trace_mark_count(), 0);
  EXPECT_EQ(trace_length(), 1);
}

TEST_F(Trace, SaysWhenThereAreMoreGuardsThanItCounts) {
  static std::uint32_t many[trace_guard_capacity + 1];
  __sanitizer_cov_trace_pc_guard_init(many, many + trace_guard_capacity + 1);
  EXPECT_EQ(trace_guards(), trace_guard_capacity);
  EXPECT_STRNE(trace_problem(), "");
  __sanitizer_cov_trace_pc_guard(&many[trace_guard_capacity]);
  EXPECT_EQ(trace_length(), 1);
}

// Only the ints from the first watched to the last: the first and last
// recorded with their positions, their neighbours on either side and one
// far above not.
TEST_F(Trace, RecordsTheWatchedRangeToItsEdgesAndNoFurther) {
  int list[12] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
  trace_watch(&list[2], 3);
  for (const int i : {1, 2, 4, 5, 11}) {
    __sanitizer_cov_load4(at(&list[i]));
  }
  for (const int i : {1, 2, 4, 5, 11}) {
    __sanitizer_cov_store4(at(&list[i]));
    list[i] = -list[i];
  }
  const std::vector<record> expected = {
      {trace_load, 0, 0, 12, 0},
      {trace_load, 0, 2, 14, 0},
      {trace_store, 0, 0, static_cast<std::uint32_t>(-12), 0},
      {trace_store, 0, 2, static_cast<std::uint32_t>(-14), 0},
  };
  EXPECT_EQ(records(), expected);
}

// A store's value is known only once it is written, and it is recorded
// before whatever comes next: a block, a comparison, a load, another
// store, or the reading of the records.
TEST_F(Trace, RecordsAStoreBeforeTheEventAfterIt) {
  __sanitizer_cov_trace_pc_guard_init(guards, guards + 3);
  int list[2] = {1, 2};
  trace_watch(list, 2);
  __sanitizer_cov_trace_pc_guard(&guards[0]);
  __sanitizer_cov_store4(at(&list[0]));
  list[0] = 5;
  __sanitizer_cov_trace_pc_guard(&guards[1]);
  __sanitizer_cov_store4(at(&list[1]));
  list[1] = 6;
  __sanitizer_cov_trace_cmp4(3, 4);
  __sanitizer_cov_store4(at(&list[0]));
  list[0] = 7;
  __sanitizer_cov_load4(at(&list[1]));
  __sanitizer_cov_store4(at(&list[1]));
  list[1] = 8;
  __sanitizer_cov_store4(at(&list[0]));
  list[0] = 9;
  const std::vector<record> expected = {
      {trace_block, 0, 0, 0, 0},   {trace_store, 0, 0, 5, 0},
      {trace_block, 1, 0, 0, 0},   {trace_store, 1, 1, 6, 0},
      {trace_compare, 1, 0, 3, 4}, {trace_store, 1, 0, 7, 0},
      {trace_load, 1, 1, 6, 0},    {trace_store, 1, 1, 8, 0},
      {trace_store, 1, 0, 9, 0},
  };
  EXPECT_EQ(records(), expected);
}

// The guards are numbered from start up to stop, and not one word past.
TEST_F(Trace, NumbersTheGuardsSectionAndNothingBeyondIt) {
  std::uint32_t section[5] = {7, 7, 7, 99, 99};
  __sanitizer_cov_trace_pc_guard_init(&section[1], &section[3]);
  EXPECT_EQ(section[0], 7U);
  EXPECT_EQ(section[1], 0U);
  EXPECT_EQ(section[2], 1U);
  EXPECT_EQ(section[3], 99U);
  EXPECT_EQ(trace_guards(), 2);
}

// After a reset the record is that of a new run: no records, counts or
// problem left, the watched range forgotten, and the guards numbered
// again.
TEST_F(Trace, StartsAfreshAfterAReset) {
  static std::uint32_t many[trace_guard_capacity + 1];
  __sanitizer_cov_trace_pc_guard_init(many, many + trace_guard_capacity + 1);
  int list[1] = {3};
  trace_watch(list, 1);
  __sanitizer_cov_trace_pc_guard(&many[1]);
  __sanitizer_cov_store4(at(&list[0]));
  trace_reset();
  EXPECT_EQ(trace_length(), 0);
  EXPECT_EQ(trace_events(), 0);
  EXPECT_EQ(trace_counts()[1], 0U);
  EXPECT_STREQ(trace_problem(), "");
  __sanitizer_cov_load4(at(&list[0]));
  EXPECT_EQ(trace_length(), 0);
  std::uint32_t fresh[2] = {7, 7};
  __sanitizer_cov_trace_pc_guard_init(fresh, fresh + 2);
  EXPECT_EQ(trace_guards(), 2);
  EXPECT_EQ(fresh[1], 1U);
}

}  // namespace
