#include "explain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

// The search runs once for every test.
class Cuts : public testing::Test {
 protected:
  static void SetUpTestSuite() { found = cuts_explain(); }
  static int found;
};

int Cuts::found = 0;

TEST_F(Cuts, WalksAndDistinctCuts) {
  EXPECT_EQ(found, 1018);
  EXPECT_EQ(cuts_walks(), 2036);
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(cuts_walks_from(s), 509) << "first step " << s;
  }
}

TEST_F(Cuts, WalksByNumberOfSteps) {
  std::vector<int> by_steps;
  for (int steps = 0; steps <= 14; ++steps) {
    by_steps.push_back(cuts_walks_by_steps(steps));
  }
  const std::vector<int> want = {0,   0,   0,   4,   24,  72,  80, 168,
                                 168, 344, 304, 528, 176, 168, 0};
  EXPECT_EQ(by_steps, want);
}

// Every cut is a path along the grid lines from the border through the
// centre to the opposite border point, symmetric under the half-turn,
// touching the border only at its ends; no two are the same.
TEST_F(Cuts, EachIsOneSymmetricPathAndNoTwoAlike) {
  std::set<std::vector<std::pair<int, int>>> seen;
  for (int i = 0; i < found; ++i) {
    SCOPED_TRACE(testing::Message() << "cut " << i);
    const int n = cuts_points(i);
    ASSERT_EQ(n % 2, 1);
    ASSERT_GE(n, 7);
    ASSERT_LE(n, 27);
    std::vector<std::pair<int, int>> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
      points.emplace_back(cuts_row(i, j), cuts_col(i, j));
    }
    EXPECT_EQ(points[static_cast<std::size_t>(n / 2)], std::make_pair(3, 3));
    for (int j = 0; j < n; ++j) {
      const auto [r, c] = points[static_cast<std::size_t>(j)];
      const auto [mr, mc] = points[static_cast<std::size_t>(n - 1 - j)];
      EXPECT_EQ(std::make_pair(mr, mc), std::make_pair(6 - r, 6 - c));
      const bool on_border = r == 0 || r == 6 || c == 0 || c == 6;
      EXPECT_EQ(on_border, j == 0 || j == n - 1);
      if (j > 0) {
        const auto [pr, pc] = points[static_cast<std::size_t>(j - 1)];
        EXPECT_EQ(std::abs(r - pr) + std::abs(c - pc), 1);
      }
    }
    EXPECT_TRUE(seen.insert(points).second);
  }
}

TEST_F(Cuts, PiecesAreHalfTurnImagesOfEachOther) {
  for (int i = 0; i < found; ++i) {
    int first = 0;
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 6; ++c) {
        ASSERT_NE(cuts_piece(i, r, c), cuts_piece(i, 5 - r, 5 - c))
            << "cut " << i << ", square " << r << "," << c;
        first += cuts_piece(i, r, c) == 0 ? 1 : 0;
      }
    }
    EXPECT_EQ(first, 18) << "cut " << i;
  }
}

// The straight cut from the middle of the top side to the middle of the
// bottom one: the left half of the grid against the right.
TEST_F(Cuts, TheStraightVerticalCut) {
  int straight = -1;
  for (int i = 0; i < found; ++i) {
    if (cuts_points(i) == 7 && cuts_col(i, 1) == 3 && cuts_col(i, 5) == 3) {
      straight = i;
    }
  }
  ASSERT_GE(straight, 0);
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(cuts_piece(straight, r, c), c < 3 ? 0 : 1);
    }
  }
}

TEST_F(Cuts, OutOfRangeAsksGiveNothing) {
  EXPECT_EQ(cuts_points(found), 0);
  EXPECT_EQ(cuts_row(0, 27), -1);
  EXPECT_EQ(cuts_piece(0, 6, 0), -1);
  EXPECT_EQ(cuts_walks_from(4), 0);
}

// The arrays the page reads hold what the functions give, in the shape the
// exported constants say.
TEST_F(Cuts, ArraysHoldWhatTheFunctionsGive) {
  const int most = cuts_most_points();
  const int side = cuts_side();
  ASSERT_EQ(side, 6);
  ASSERT_EQ(cuts_first_steps(), 4);
  ASSERT_GE(cuts_capacity(), found);
  for (int i = 0; i < found; ++i) {
    ASSERT_EQ(cuts_lengths()[i], cuts_points(i));
    for (int j = 0; j < cuts_points(i); ++j) {
      ASSERT_EQ(cuts_rows()[i * most + j], cuts_row(i, j));
      ASSERT_EQ(cuts_cols()[i * most + j], cuts_col(i, j));
    }
    for (int r = 0; r < side; ++r) {
      for (int c = 0; c < side; ++c) {
        ASSERT_EQ(cuts_pieces()[(i * side + r) * side + c],
                  cuts_piece(i, r, c));
      }
    }
  }
  for (int steps = 0; steps < most; ++steps) {
    EXPECT_EQ(cuts_by_steps()[steps], cuts_walks_by_steps(steps));
  }
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(cuts_from()[s], cuts_walks_from(s));
  }
}

TEST(CutsProblems, EachCodeInWords) {
  for (int code = -3; code <= -1; ++code) {
    EXPECT_STRNE(cuts_problem(code), "") << code;
  }
  EXPECT_STREQ(cuts_problem(0), "");
  EXPECT_STREQ(cuts_problem(1018), "");
}

}  // namespace
