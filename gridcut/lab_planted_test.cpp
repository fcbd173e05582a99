#include <gtest/gtest.h>

#include "lab_check.h"

// Linked with search.cpp with a fault planted (the mirror point takes the
// same step as the lead, not the opposite one), built from search.cpp
// itself by this folder's CMakeLists.txt.
namespace {

TEST(SearchCheck, SaysWhatAPlantedFaultGetsWrong) {
  char said[256];
  EXPECT_FALSE(check_search(said, sizeof said));
  EXPECT_STREQ(said, "dfs completed 115516 walks, not 2036");
}

}  // namespace
