#include "lab_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "search.h"

namespace {

constexpr int side = 7;
constexpr int most = 4096;

// The marks of each completed walk, one bit per lattice point.
std::uint64_t marks[most];
int walks;

std::uint64_t bit(int row, int col) {
  return std::uint64_t{1} << (row * side + col);
}

bool marked(std::uint64_t m, int row, int col) {
  return row >= 0 && row < side && col >= 0 && col < side &&
         (m & bit(row, col)) != 0;
}

// The marks reached from the centre through marks side by side.
std::uint64_t reached_from_centre(std::uint64_t m) {
  std::uint64_t reached = bit(3, 3);
  for (bool grew = true; grew;) {
    grew = false;
    for (int r = 0; r < side; ++r) {
      for (int c = 0; c < side; ++c) {
        if (marked(m, r, c) && (reached & bit(r, c)) == 0 &&
            (marked(reached, r - 1, c) || marked(reached, r + 1, c) ||
             marked(reached, r, c - 1) || marked(reached, r, c + 1))) {
          reached |= bit(r, c);
          grew = true;
        }
      }
    }
  }
  return reached;
}

// What is wrong with one walk's marks as a cut's path, or null: the
// centre marked, each mark's half-turn image marked, every mark reached
// from the centre through marks side by side, and exactly two on the
// border (the two ends).
const char *wrong(std::uint64_t m) {
  if (!marked(m, 3, 3)) {
    return " does not mark the centre";
  }
  int border = 0;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      if (marked(m, r, c) && !marked(m, side - 1 - r, side - 1 - c)) {
        return " is not its own half-turn image";
      }
      if (marked(m, r, c) &&
          (r == 0 || c == 0 || r == side - 1 || c == side - 1)) {
        ++border;
      }
    }
  }
  if (border != 2) {
    return " does not end on the border at both ends";
  }
  const std::uint64_t reached = reached_from_centre(m);
  return reached == m ? nullptr : " is not one path from the centre";
}

// Says what is wrong, a number between two texts: false.
bool say(char *said, int size, const char *before, int n, const char *after) {
  std::snprintf(said, static_cast<std::size_t>(size), "%s%d%s", before, n,
                after);
  return false;
}

}  // namespace

// This check's walked(), in place of walked.cpp: counts the walk, as the
// program's does, and keeps its marks.
void walked() {
  ++count;
  std::uint64_t m = 0;
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      m |= used[r][c] != 0 ? bit(r, c) : 0;
    }
  }
  if (walks < most) {
    marks[walks] = m;
  }
  ++walks;
}

bool check_search(char *said, int size) {
  const point centre = {3, 3};
  used[3][3] = 1;
  dfs(centre, centre);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      if (used[r][c] != (r == 3 && c == 3 ? 1 : 0)) {
        return say(said, size, "dfs left the marks changed after ", walks,
                   " walks");
      }
    }
  }
  if (walks != search_walks || count != walks) {
    return say(said, size, "dfs completed ", walks, " walks, not 2036");
  }
  for (int i = 0; i < walks; ++i) {
    const char *what = wrong(marks[i]);
    if (what != nullptr) {
      return say(said, size, "walk ", i + 1, what);
    }
  }
  std::snprintf(said, static_cast<std::size_t>(size),
                "dfs completed %d walks, each a path from the centre to the "
                "border that is its own half-turn image, and left the marks "
                "as they were",
                walks);
  return true;
}
