#ifndef EXERCISES_COMMON_TRACE_H
#define EXERCISES_COMMON_TRACE_H

#include <cstdint>

#include "exported.h"

// The record of a traced build's run, for the page. A traced build is a
// program's own sources compiled with clang's SanitizerCoverage
// (-fsanitize-coverage=trace-pc-guard,trace-cmp, with trace-loads and
// trace-stores where a range of memory is watched), linked with trace.cpp,
// whose callbacks write here:
//   - each block of code that runs, as its guard's number: the build maps
//     each number to its function and source lines (web/trace-map.mjs);
//   - each comparison, with its two values, the left operand first;
//   - each load and store of an int inside the watched range, with its
//     position in the range and the value read or written.
// The first trace_capacity events are kept as records, or the first of
// them from a given event on (trace_window); every block is counted
// however long the run.

// What a record is: its first word.
enum trace_kind : std::uint32_t {
  trace_block = 0,    // block: guard number
  trace_compare = 1,  // block, the comparison's number in it (0 first), a, b
  trace_load = 2,     // block, position, value read
  trace_store = 3,    // block, position, value written
};

constexpr int trace_record_words = 5;
constexpr int trace_capacity = 1 << 18;
// The most guards a traced build may have.
constexpr int trace_guard_capacity = 2048;
// The most entries of one block noted by their event numbers.
constexpr int trace_mark_capacity = 256;

// Watches count ints from first: their loads and stores are recorded.
void trace_watch(const int *first, int count);

// Keeps the records from event number first on (0 the run's first), and
// notes the event number of each entry of the block whose guard number is
// mark (none if it is negative): a page that has run a program once finds
// where a block ran, then runs it again to see the events around it. A
// window that starts after the first event opens with each block's last
// comparison before it, as comparison records that are not events. Set
// before the run begins.
EXPORTED("trace_window") void trace_window(int first, int mark);

// Empties the record and forgets the guards and the watched range, as at
// the start of a run: for a process that records more than one run.
void trace_reset();

// Records the stores that would write each watched int's present value,
// so that a reader knows what the range held before the run goes on.
void trace_snapshot();

// The records: trace_length() of them, trace_record_words words each.
EXPORTED("trace_records") const std::uint32_t *trace_records();
EXPORTED("trace_length") int trace_length();
// Every event of the run, including those past trace_capacity.
EXPORTED("trace_events") int trace_events();
// How many times each guard's block ran: trace_guards() counts.
EXPORTED("trace_counts") const std::uint32_t *trace_counts();
EXPORTED("trace_guards") int trace_guards();
// What went wrong, or an empty string: more guards than
// trace_guard_capacity.
EXPORTED("trace_problem") const char *trace_problem();
EXPORTED("trace_record_size") int trace_record_size();
// The first event kept (trace_window), and the event numbers of the
// marked block's entries: trace_mark_count() of them.
EXPORTED("trace_first") int trace_first();
EXPORTED("trace_marks") const std::uint32_t *trace_marks();
EXPORTED("trace_mark_count") int trace_mark_count();
EXPORTED("trace_capacity_records") int trace_capacity_records();

#endif
