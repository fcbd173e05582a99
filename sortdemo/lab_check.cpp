#include "lab_check.h"

#include <cstddef>
#include <cstdio>

namespace {

constexpr int most = 6;
// Numbers around the list that the sort must leave alone.
constexpr int guard = 3;
constexpr int untouched = 99;

// The list with the given digits in base n, its values, if they are a
// weak ordering: every value from 0 to the largest used.
bool weak_ordering(int code, int n, int list[]) {
  bool used[most] = {};
  for (int i = 0; i < n; ++i) {
    list[i] = code % n;
    used[list[i]] = true;
    code /= n;
  }
  bool gap = false;
  for (int v = 0; v < n; ++v) {
    if (used[v] && gap) {
      return false;
    }
    gap = gap || !used[v];
  }
  return true;
}

// The numbers of a list, "2 1 0", or "(none)", into text.
void spell(const int list[], int n, char *text, int size) {
  int at = std::snprintf(text, static_cast<std::size_t>(size), "%s",
                         n == 0 ? "(none)" : "");
  for (int i = 0; i < n && at >= 0 && at < size; ++i) {
    at += std::snprintf(text + at, static_cast<std::size_t>(size - at), "%s%d",
                        i == 0 ? "" : " ", list[i]);
  }
}

// What is wrong with the sort of list (n numbers) into out, with the
// guard around it: null if nothing.
const char *fault(const int list[], const int out[], int n) {
  for (int i = 0; i < guard; ++i) {
    if (out[i] != untouched || out[guard + n + i] != untouched) {
      return "wrote outside lo..hi";
    }
  }
  int counts[most] = {};
  for (int i = 0; i < n; ++i) {
    ++counts[list[i]];
    const int v = out[guard + i];
    if (v < 0 || v >= most) {
      return "lost values";
    }
    --counts[v];
  }
  for (const int c : counts) {
    if (c != 0) {
      return "lost values";
    }
  }
  for (int i = 1; i < n; ++i) {
    if (out[guard + i - 1] > out[guard + i]) {
      return "left it unsorted";
    }
  }
  return nullptr;
}

// Sorts one list (n numbers) with sort, inside its guard: whether it held,
// and if not, what went wrong said into said.
bool sorts(sorter sort, const int list[], int n, char *said, int size) {
  int out[most + 2 * guard];
  for (int &v : out) {
    v = untouched;
  }
  for (int i = 0; i < n; ++i) {
    out[guard + i] = list[i];
  }
  sort(out + guard, 0, n - 1);
  const char *wrong = fault(list, out, n);
  if (wrong == nullptr) {
    return true;
  }
  // Where it wrote outside, the numbers around the list too.
  const bool outside = wrong[0] == 'w';
  char given[40];
  char made[80];
  spell(list, n, given, sizeof given);
  spell(outside ? out : out + guard, outside ? n + 2 * guard : n, made,
        sizeof made);
  std::snprintf(said, static_cast<std::size_t>(size),
                "quicksort %s: given %s, it made %s%s", wrong, given, made,
                outside ? " (shown with the numbers on each side, which it "
                          "must leave as 99)"
                        : "");
  return false;
}

}  // namespace

bool check_sort(sorter sort, char *said, int size) {
  int lists = 0;
  for (int n = 0; n <= most; ++n) {
    int codes = 1;
    for (int i = 0; i < n; ++i) {
      codes *= n;
    }
    for (int code = 0; code < codes; ++code) {
      int list[most] = {};
      if (!weak_ordering(code, n, list)) {
        continue;
      }
      ++lists;
      if (!sorts(sort, list, n, said, size)) {
        return false;
      }
    }
  }
  std::snprintf(said, static_cast<std::size_t>(size),
                "quicksort sorted all %d lists of 0 to %d numbers (every "
                "weak ordering) in place: each in order, the same values, "
                "nothing outside lo..hi written",
                lists, most);
  return lists == sort_check_lists;
}
