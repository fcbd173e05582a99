#ifndef EXERCISES_GRIDCUT_EXPLAIN_H
#define EXERCISES_GRIDCUT_EXPLAIN_H

#include "exported.h"

// The page's explainer of gridcut: runs the program's own search (dfs,
// search.cpp), linked with a walked() that records the marks of each
// completed walk, and works out from them what the page draws: each
// distinct cut as its points from one border end to the other, the two
// pieces it divides the grid into, and the walks by number of steps.

// Runs the whole search as gridcut does. Returns the number of distinct
// cuts; -1 when a walk's marks are not one path from the border to the
// border, or more than one; -2 when a cut does not divide the grid into
// two pieces that are images of each other under the half-turn; -3 when
// the search completes more walks than the explainer holds.
EXPORTED("cuts_explain") int cuts_explain();

// What a result of cuts_explain below 0 means, in words; "" for any other.
EXPORTED("cuts_problem") const char *cuts_problem(int code);

// The completed walks of the last cuts_explain: all of them, those of
// `steps` steps of the lead point, and those whose first step is s (0 to
// 3: up, right, down, left), from a search begun with that step alone.
EXPORTED("cuts_walks") int cuts_walks();
EXPORTED("cuts_walks_by_steps") int cuts_walks_by_steps(int steps);
EXPORTED("cuts_walks_from") int cuts_walks_from(int s);

// Cut i (0 <= i < cuts_explain()): its number of points, and the row and
// column of its point j, from the end nearer row 0, column 0 to the other.
EXPORTED("cuts_points") int cuts_points(int i);
EXPORTED("cuts_row") int cuts_row(int i, int j);
EXPORTED("cuts_col") int cuts_col(int i, int j);

// The piece, 0 or 1, of the unit square at row and col (0 to 5) under cut
// i; the square at row 0, column 0 is in piece 0.
EXPORTED("cuts_piece") int cuts_piece(int i, int row, int col);

// The same facts as arrays of ints, for the page to read at once: the
// shape they have, then where each starts in memory.
//   cuts_capacity    the most cuts the arrays hold (their first dimension);
//   cuts_most_points the most points of a cut (the second of the points');
//   cuts_side        the squares per side (pieces: [cut][row][col]);
//   cuts_first_steps the number of first steps (up, right, down, left).
EXPORTED("cuts_capacity") int cuts_capacity();
EXPORTED("cuts_most_points") int cuts_most_points();
EXPORTED("cuts_side") int cuts_side();
EXPORTED("cuts_first_steps") int cuts_first_steps();
// [cut] points; [cut][point] rows and columns; [cut][row][col] pieces;
// [steps] walks (steps 0 to cuts_most_points - 1); [first step] walks.
EXPORTED("cuts_lengths") const int *cuts_lengths();
EXPORTED("cuts_rows") const int *cuts_rows();
EXPORTED("cuts_cols") const int *cuts_cols();
EXPORTED("cuts_pieces") const int *cuts_pieces();
EXPORTED("cuts_by_steps") const int *cuts_by_steps();
EXPORTED("cuts_from") const int *cuts_from();

#endif
