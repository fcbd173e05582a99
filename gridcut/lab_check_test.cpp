/*
 * Runs the lab's search check on the project's own search and expects it to hold, with its exact
 * one-line verdict.
 */
#include "lab_check.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchCheck, HoldsForTheProjectsSearch) {
  char said[256];
  EXPECT_TRUE(check_search(said, sizeof said));
  EXPECT_STREQ(said,
               "dfs completed 2036 walks, each a path from the centre to the "
               "border that is its own half-turn image, and left the marks "
               "as they were");
}

}  // namespace
