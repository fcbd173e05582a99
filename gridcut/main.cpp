// gridcut: counts the cuts along the grid lines of a 6 x 6 grid that run
// from the border through the centre to the border and are symmetric under
// a half-turn, taking a cut and its quarter-turn rotation as one.
//
// Each cut is completed twice, once from each of its halves, and the two
// halves begin with opposite steps: the 2036 completed walks are the 1018
// distinct cuts, 509 beginning with a vertical step and 509 with a
// horizontal one. A quarter-turn maps the one kind onto the other, so the
// walks divided by four count the cuts up to that rotation: 509.
#include <cstdio>

#include "progio.h"
#include "search.h"

int main() {
  binaryio();
  const point centre = {3, 3};
  used[3][3] = 1;
  dfs(centre, centre);
  std::printf("%d\n", count / 4);
  return close_stdout("gridcut");
}
