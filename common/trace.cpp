#include "trace.h"

#include <cstdint>

// SanitizerCoverage's callbacks, which a traced build's instrumented code
// calls, and the exports the page reads them through. This file itself is
// built without the instrumentation.

namespace {

std::uint32_t records[trace_capacity][trace_record_words];
int length;
int events;
// The records start at event number first_kept; the entries of block
// marked are noted by their event numbers.
int first_kept;
std::uint32_t marked = ~std::uint32_t{0};
std::uint32_t marks[trace_mark_capacity];
int mark_count;
// Each block's last comparison: its number in the block, its values and
// its event number, and whether it has made one.
std::uint32_t last_compare[trace_guard_capacity][4];
bool compared[trace_guard_capacity];

std::uint32_t counts[trace_guard_capacity];
std::uint32_t *first_guard;
int guards;
const char *problem = "";

const int *watched;
int watched_count;

// The block running, and how many comparisons it has made.
std::uint32_t block;
std::uint32_t compares;

// A store is announced before it writes: its value is read at the next
// event, or when the records are read.
const int *pending;
std::uint32_t pending_block;

void keep(trace_kind kind, std::uint32_t b, std::uint32_t c, std::uint32_t d,
          std::uint32_t e) {
  if (length < trace_capacity) {
    std::uint32_t *r = records[length++];
    r[0] = kind;
    r[1] = b;
    r[2] = c;
    r[3] = d;
    r[4] = e;
  }
}

// A window that starts after the run's first event opens with each
// block's last comparison before it, in the order they were made, so that
// its reader knows the values every comparison last saw (a loop's
// variable, say) and which came last.
void open_window() {
  std::uint32_t after = 0;
  for (;;) {
    int next = -1;
    for (int g = 0; g < guards; ++g) {
      if (compared[g] && last_compare[g][3] >= after &&
          (next < 0 || last_compare[g][3] < last_compare[next][3])) {
        next = g;
      }
    }
    if (next < 0) {
      return;
    }
    const std::uint32_t *c = last_compare[next];
    keep(trace_compare, static_cast<std::uint32_t>(next), c[0], c[1], c[2]);
    after = c[3] + 1;
  }
}

void add(trace_kind kind, std::uint32_t b, std::uint32_t c, std::uint32_t d,
         std::uint32_t e) {
  if (events == first_kept && first_kept > 0) {
    open_window();
  }
  const bool kept = events >= first_kept;
  ++events;
  if (kept) {
    keep(kind, b, c, d, e);
  }
}

void settle() {
  if (pending != nullptr) {
    const int *at = pending;
    pending = nullptr;
    add(trace_store, pending_block, static_cast<std::uint32_t>(at - watched),
        static_cast<std::uint32_t>(*at), 0);
  }
}

// The position of p in the watched range, or -1.
int position(const void *p) {
  const auto *at = static_cast<const int *>(p);
  if (watched == nullptr || at < watched || at >= watched + watched_count) {
    return -1;
  }
  return static_cast<int>(at - watched);
}

void compare(std::uint32_t left, std::uint32_t right) {
  settle();
  if (block < static_cast<std::uint32_t>(guards)) {
    last_compare[block][0] = compares;
    last_compare[block][1] = left;
    last_compare[block][2] = right;
    last_compare[block][3] = static_cast<std::uint32_t>(events);
    compared[block] = true;
  }
  add(trace_compare, block, compares++, left, right);
}

}  // namespace

void trace_watch(const int *first, int count) {
  settle();
  watched = first;
  watched_count = count;
}

void trace_window(int first, int mark) {
  first_kept = first < 0 ? 0 : first;
  marked = mark < 0 ? ~std::uint32_t{0} : static_cast<std::uint32_t>(mark);
}

void trace_reset() {
  length = 0;
  events = 0;
  first_kept = 0;
  marked = ~std::uint32_t{0};
  mark_count = 0;
  for (std::uint32_t &count : counts) {
    count = 0;
  }
  for (bool &made : compared) {
    made = false;
  }
  first_guard = nullptr;
  guards = 0;
  problem = "";
  watched = nullptr;
  watched_count = 0;
  block = 0;
  compares = 0;
  pending = nullptr;
  pending_block = 0;
}

void trace_snapshot() {
  settle();
  for (int i = 0; i < watched_count; ++i) {
    add(trace_store, block, static_cast<std::uint32_t>(i),
        static_cast<std::uint32_t>(watched[i]), 0);
  }
}

// The callbacks' names and C linkage are SanitizerCoverage's.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {

void __sanitizer_cov_trace_pc_guard_init(std::uint32_t *start,
                                         const std::uint32_t *stop) {
  if (first_guard != nullptr || start == stop) {
    return;
  }
  first_guard = start;
  guards = static_cast<int>(stop - start);
  if (guards > trace_guard_capacity) {
    problem = "the traced build has more blocks than the trace counts";
    guards = trace_guard_capacity;
  }
  for (std::uint32_t *g = start; g < stop; ++g) {
    *g = static_cast<std::uint32_t>(g - start);
  }
}

void __sanitizer_cov_trace_pc_guard(const std::uint32_t *guard) {
  settle();
  block = *guard;
  compares = 0;
  if (block < static_cast<std::uint32_t>(guards)) {
    ++counts[block];
  }
  if (block == marked && mark_count < trace_mark_capacity) {
    marks[mark_count++] = static_cast<std::uint32_t>(events);
  }
  add(trace_block, block, 0, 0, 0);
}

// The constant of a comparison with one is passed first; the programs
// write it on the right, where the record puts it.
void __sanitizer_cov_trace_cmp1(std::uint8_t a, std::uint8_t b) {
  compare(a, b);
}
void __sanitizer_cov_trace_cmp2(std::uint16_t a, std::uint16_t b) {
  compare(a, b);
}
void __sanitizer_cov_trace_cmp4(std::uint32_t a, std::uint32_t b) {
  compare(a, b);
}
void __sanitizer_cov_trace_cmp8(std::uint64_t a, std::uint64_t b) {
  compare(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b));
}
void __sanitizer_cov_trace_const_cmp1(std::uint8_t c, std::uint8_t a) {
  compare(a, c);
}
void __sanitizer_cov_trace_const_cmp2(std::uint16_t c, std::uint16_t a) {
  compare(a, c);
}
void __sanitizer_cov_trace_const_cmp4(std::uint32_t c, std::uint32_t a) {
  compare(a, c);
}
void __sanitizer_cov_trace_const_cmp8(std::uint64_t c, std::uint64_t a) {
  compare(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(c));
}
// A switch's value is not a comparison of two: not recorded.
void __sanitizer_cov_trace_switch(std::uint64_t /*value*/,
                                  std::uint64_t * /*cases*/) {}

void __sanitizer_cov_load4(std::uint32_t *address) {
  settle();
  const int at = position(address);
  if (at >= 0) {
    add(trace_load, block, static_cast<std::uint32_t>(at), *address, 0);
  }
}
void __sanitizer_cov_store4(std::uint32_t *address) {
  settle();
  if (position(address) >= 0) {
    pending = reinterpret_cast<const int *>(address);
    pending_block = block;
  }
}
// Other widths are outside any watched range of ints.
void __sanitizer_cov_load1(std::uint8_t * /*address*/) {}
void __sanitizer_cov_load2(std::uint16_t * /*address*/) {}
void __sanitizer_cov_load8(std::uint64_t * /*address*/) {}
void __sanitizer_cov_load16(void * /*address*/) {}
void __sanitizer_cov_store1(std::uint8_t * /*address*/) {}
void __sanitizer_cov_store2(std::uint16_t * /*address*/) {}
void __sanitizer_cov_store8(std::uint64_t * /*address*/) {}
void __sanitizer_cov_store16(void * /*address*/) {}

}  // extern "C"
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

const std::uint32_t *trace_records() {
  settle();
  return &records[0][0];
}
int trace_length() {
  settle();
  return length;
}
int trace_events() {
  settle();
  return events;
}
const std::uint32_t *trace_counts() { return counts; }
int trace_guards() { return guards; }
const char *trace_problem() { return problem; }
int trace_record_size() { return trace_record_words; }
int trace_first() { return first_kept; }
const std::uint32_t *trace_marks() { return marks; }
int trace_mark_count() { return mark_count; }
int trace_capacity_records() { return trace_capacity; }
