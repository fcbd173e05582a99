#include "search.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace {

using grid = std::array<std::array<int, 7>, 7>;

grid marks() {
  grid g{};
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) {
      g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = used[r][c];
    }
  }
  return g;
}

void set_marks(const grid &g) {
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) {
      used[r][c] = g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    }
  }
}

void mark(point p) { used[p.row][p.col] = 1; }

const point centre = {3, 3};

// The search state is global: a clear grid and no walk counted.
void reset() {
  set_marks(grid{});
  count = 0;
}

// Every test starts from the reset state.
class Dfs : public testing::Test {
 protected:
  void SetUp() override { reset(); }
};

TEST_F(Dfs, WholeSearchCompletesFourTimes509WalksAndRestoresTheMarks) {
  mark(centre);
  dfs(centre, centre);
  EXPECT_EQ(count, 4 * 509);

  grid want{};
  want[3][3] = 1;
  EXPECT_EQ(marks(), want);
}

TEST_F(Dfs, EachFirstStepBegins509Walks) {
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(testing::Message() << "first step " << s);
    reset();
    const point lead = {centre.row + x[s], centre.col + y[s]};
    const point mirror = {centre.row - x[s], centre.col - y[s]};
    mark(centre);
    mark(lead);
    mark(mirror);
    const grid before = marks();
    dfs(lead, mirror);
    EXPECT_EQ(count, 509);
    EXPECT_EQ(marks(), before);
  }
}

TEST_F(Dfs, BorderPointCompletesOneWalkAndStepsNoFurther) {
  const point ends[][2] = {
      {{0, 3}, {6, 3}}, {{3, 6}, {3, 0}}, {{3, 0}, {3, 6}}, {{6, 3}, {0, 3}},
      {{0, 0}, {6, 6}}, {{6, 6}, {0, 0}}, {{0, 6}, {6, 0}}, {{6, 0}, {0, 6}},
  };
  for (const auto &e : ends) {
    SCOPED_TRACE(testing::Message()
                 << "lead (" << e[0].row << ", " << e[0].col << ")");
    reset();
    mark(e[0]);
    mark(e[1]);
    const grid before = marks();
    dfs(e[0], e[1]);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(marks(), before);
  }
}

TEST_F(Dfs, MarkedTargetsAreNeverEntered) {
  grid all{};
  for (auto &row : all) {
    row.fill(1);
  }
  set_marks(all);
  dfs({2, 2}, {4, 4});
  EXPECT_EQ(count, 0);
  EXPECT_EQ(marks(), all);
}

// Inside the border only the middle row and column are free: the four
// straight 3-step walks, the shortest there are, are all that remain.
TEST_F(Dfs, FreeCrossGivesTheFourStraightWalks) {
  grid g{};
  for (int r = 1; r <= 5; ++r) {
    for (int c = 1; c <= 5; ++c) {
      g[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
          r == 3 || c == 3 ? 0 : 1;
    }
  }
  g[3][3] = 1;
  set_marks(g);
  dfs(centre, centre);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(marks(), g);
}

// The cuts counted another way, without the search: a cut splits the 36
// cells into two halves of 18, each connected, which the half-turn maps
// onto each other; and every such split is the split of one cut, whose
// line is where the halves meet. Cell i (row i / 6, column i % 6) turns
// into cell 35 - i, so a half is one cell of each pair (i, 35 - i), i
// below 18: there are 2^18 candidates, each split met twice, once from
// each half.
using cells = std::array<bool, 36>;

// Whether the cells in `half` are connected through shared sides.
bool connected(const cells &half) {
  int first = 0;
  while (!half[static_cast<std::size_t>(first)]) {
    ++first;
  }
  std::array<int, 36> stack{first};
  cells seen{};
  seen[static_cast<std::size_t>(first)] = true;
  int top = 1;
  int reached = 1;
  while (top > 0) {
    const int cell = stack[static_cast<std::size_t>(--top)];
    const int row = cell / 6;
    const int col = cell % 6;
    const int next[4][2] = {
        {row - 1, col}, {row + 1, col}, {row, col - 1}, {row, col + 1}};
    for (const auto &n : next) {
      if (n[0] < 0 || n[0] >= 6 || n[1] < 0 || n[1] >= 6) {
        continue;
      }
      const int i = n[0] * 6 + n[1];
      const auto at = static_cast<std::size_t>(i);
      if (half[at] && !seen[at]) {
        seen[at] = true;
        stack[static_cast<std::size_t>(top++)] = i;
        ++reached;
      }
    }
  }
  return reached == 18;
}

TEST(CutsByHalves, Are1018And509ForEachFirstStep) {
  int halves = 0;
  int vertical = 0;
  for (int choice = 0; choice < 1 << 18; ++choice) {
    cells half{};
    for (int i = 0; i < 18; ++i) {
      const bool in = ((choice >> i) & 1) != 0;
      half[static_cast<std::size_t>(i)] = in;
      half[static_cast<std::size_t>(35 - i)] = !in;
    }
    if (connected(half)) {
      ++halves;
      // Through the centre the line runs on the vertical side between
      // cells 14 and 15, and on down, or on the horizontal ones.
      if (half[14] != half[15]) {
        ++vertical;
      }
    }
  }
  EXPECT_EQ(halves, 2 * 1018);
  // A vertical cut is walked once from a first step up, once down; a
  // horizontal one once to the left, once to the right.
  EXPECT_EQ(vertical / 2, 509);
  EXPECT_EQ((halves - vertical) / 2, 509);
}

}  // namespace
