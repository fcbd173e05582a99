#include "explain.h"

#include <cstdint>

#include "search.h"

namespace {

constexpr int max_walks = 4096;
constexpr int max_cuts = max_walks / 2;
constexpr int max_points = 27;  // the centre and 13 mirrored pairs

// The marks of each completed walk, one bit per lattice point.
std::uint64_t walk_marks[max_walks];
int walks;
bool too_many;

// The distinct sets of marks, and how many walks left each.
std::uint64_t set_marks[max_walks];
int set_walks[max_walks];

// The distinct cuts: their points in order and their pieces.
int cut_row[max_cuts][max_points];
int cut_col[max_cuts][max_points];
int cut_length[max_cuts];
int cut_piece[max_cuts][6][6];
int cuts;

int by_steps[max_points];
int from_step[4];

int bit(int row, int col) { return row * 7 + col; }

bool marked(std::uint64_t marks, int row, int col) {
  return row >= 0 && row < 7 && col >= 0 && col < 7 &&
         (marks >> bit(row, col) & 1U) != 0;
}

bool border(int row, int col) {
  return row == 0 || row == 6 || col == 0 || col == 6;
}

// The orders of a walk's points: every path through all of `marks` from
// the path's last point to `end` that is its own image under the
// half-turn, each kept as a cut from index `first` on.
struct tracing {
  std::uint64_t marks;
  std::uint64_t visited;
  int total;
  int end_row;
  int end_col;
  int length;
  int row[max_points];
  int col[max_points];
  int first;
  int found;
  bool full;
};

bool symmetric(const tracing &t) {
  for (int j = 0; j < t.length; ++j) {
    if (t.row[j] != 6 - t.row[t.length - 1 - j] ||
        t.col[j] != 6 - t.col[t.length - 1 - j]) {
      return false;
    }
  }
  return true;
}

void trace(tracing &t) {
  const int r = t.row[t.length - 1];
  const int c = t.col[t.length - 1];
  if (r == t.end_row && c == t.end_col) {
    if (t.length != t.total || !symmetric(t)) {
      return;
    }
    const int i = t.first + t.found;
    if (i == max_cuts) {
      t.full = true;
      return;
    }
    cut_length[i] = t.length;
    for (int j = 0; j < t.length; ++j) {
      cut_row[i][j] = t.row[j];
      cut_col[i][j] = t.col[j];
    }
    ++t.found;
    return;
  }
  for (int s = 0; s < 4; ++s) {
    const int nr = r + x[s];
    const int nc = c + y[s];
    if (!marked(t.marks, nr, nc) || marked(t.visited, nr, nc)) {
      continue;
    }
    t.visited |= std::uint64_t{1} << bit(nr, nc);
    t.row[t.length] = nr;
    t.col[t.length] = nc;
    ++t.length;
    trace(t);
    --t.length;
    t.visited &= ~(std::uint64_t{1} << bit(nr, nc));
  }
}

// Keeps, as cuts from index `first` on, every cut whose points are
// `marks`, in order from its border point nearer row 0, column 0 to the
// other. Returns how many, or -1 when the marks do not hold two border
// points or there are more cuts than the explainer holds.
int orders(std::uint64_t marks, int first) {
  tracing t{};
  t.marks = marks;
  t.first = first;
  int ends = 0;
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) {
      if (!marked(marks, r, c)) {
        continue;
      }
      ++t.total;
      if (border(r, c)) {
        if (ends == 0) {
          t.row[0] = r;
          t.col[0] = c;
        } else {
          t.end_row = r;
          t.end_col = c;
        }
        ++ends;
      }
    }
  }
  if (ends != 2 || t.total > max_points) {
    return -1;
  }
  t.length = 1;
  t.visited = std::uint64_t{1} << bit(t.row[0], t.col[0]);
  trace(t);
  return t.full ? -1 : t.found;
}

// Whether the segment between lattice points a and b is on cut i.
bool on_cut(int i, int ar, int ac, int br, int bc) {
  for (int j = 1; j < cut_length[i]; ++j) {
    const int pr = cut_row[i][j - 1];
    const int pc = cut_col[i][j - 1];
    const int qr = cut_row[i][j];
    const int qc = cut_col[i][j];
    if ((pr == ar && pc == ac && qr == br && qc == bc) ||
        (pr == br && pc == bc && qr == ar && qc == ac)) {
      return true;
    }
  }
  return false;
}

// Fills piece 0 from the square at row 0, column 0 across every side that
// is not on cut i; the rest is piece 1.
void fill(int i, int row, int col) {
  cut_piece[i][row][col] = 0;
  // The side shared with each neighbour, as its two lattice points.
  const int dr[4] = {-1, 0, 1, 0};
  const int dc[4] = {0, 1, 0, -1};
  const int side[4][4] = {{row, col, row, col + 1},
                          {row, col + 1, row + 1, col + 1},
                          {row + 1, col, row + 1, col + 1},
                          {row, col, row + 1, col}};
  for (int s = 0; s < 4; ++s) {
    const int nr = row + dr[s];
    const int nc = col + dc[s];
    if (nr < 0 || nr > 5 || nc < 0 || nc > 5 || cut_piece[i][nr][nc] == 0 ||
        on_cut(i, side[s][0], side[s][1], side[s][2], side[s][3])) {
      continue;
    }
    fill(i, nr, nc);
  }
}

// Works out the pieces of cut i. False unless they are two, each the
// other's image under the half-turn.
bool pieces(int i) {
  for (auto &row : cut_piece[i]) {
    for (int &square : row) {
      square = 1;
    }
  }
  fill(i, 0, 0);
  for (int r = 0; r < 6; ++r) {
    for (int c = 0; c < 6; ++c) {
      if (cut_piece[i][r][c] == cut_piece[i][5 - r][5 - c]) {
        return false;
      }
    }
  }
  return true;
}

void clear() {
  for (auto &row : used) {
    for (int &cell : row) {
      cell = 0;
    }
  }
  count = 0;
}

}  // namespace

// The explainer's walked: counts the walk, as the program's does, and
// records its marks.
void walked() {
  ++count;
  if (walks == max_walks) {
    too_many = true;
    return;
  }
  std::uint64_t marks = 0;
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 7; ++c) {
      if (used[r][c] != 0) {
        marks |= std::uint64_t{1} << bit(r, c);
      }
    }
  }
  walk_marks[walks++] = marks;
}

int cuts_explain() {
  // The walks from each first step, each from a search begun with that
  // step alone, as the program's search takes it.
  const point centre = {3, 3};
  for (int s = 0; s < 4; ++s) {
    clear();
    walks = 0;
    const point lead = {centre.row + x[s], centre.col + y[s]};
    const point image = {centre.row - x[s], centre.col - y[s]};
    used[3][3] = 1;
    used[lead.row][lead.col] = 1;
    used[image.row][image.col] = 1;
    dfs(lead, image);
    from_step[s] = count;
  }

  // The whole search, as gridcut's main runs it.
  clear();
  walks = 0;
  too_many = false;
  cuts = 0;
  for (int &n : by_steps) {
    n = 0;
  }
  used[3][3] = 1;
  dfs(centre, centre);
  if (too_many) {
    return -3;
  }

  // The walks by their marks. Marks may hold more than one cut, and the
  // search completes each cut twice, once from each half: the walks with
  // the same marks are twice the cuts through them.
  int sets = 0;
  for (int w = 0; w < walks; ++w) {
    const std::uint64_t marks = walk_marks[w];
    int points = 0;
    for (int b = 0; b < 49; ++b) {
      points += static_cast<int>(marks >> b & 1U);
    }
    ++by_steps[(points - 1) / 2];
    int set = 0;
    while (set < sets && set_marks[set] != marks) {
      ++set;
    }
    if (set == sets) {
      set_marks[sets] = marks;
      set_walks[sets++] = 0;
    }
    ++set_walks[set];
  }
  for (int set = 0; set < sets; ++set) {
    const int found = orders(set_marks[set], cuts);
    if (found <= 0 || 2 * found != set_walks[set]) {
      return -1;
    }
    for (int i = cuts; i < cuts + found; ++i) {
      if (!pieces(i)) {
        return -2;
      }
    }
    cuts += found;
  }
  return cuts;
}

int cuts_walks() { return walks; }

int cuts_walks_by_steps(int steps) {
  return steps >= 0 && steps < max_points ? by_steps[steps] : 0;
}

int cuts_walks_from(int s) { return s >= 0 && s < 4 ? from_step[s] : 0; }

namespace {

bool point_of(int i, int j) {
  return i >= 0 && i < cuts && j >= 0 && j < cut_length[i];
}

}  // namespace

int cuts_points(int i) { return i >= 0 && i < cuts ? cut_length[i] : 0; }

int cuts_row(int i, int j) { return point_of(i, j) ? cut_row[i][j] : -1; }

int cuts_col(int i, int j) { return point_of(i, j) ? cut_col[i][j] : -1; }

int cuts_piece(int i, int row, int col) {
  return i >= 0 && i < cuts && row >= 0 && row < 6 && col >= 0 && col < 6
             ? cut_piece[i][row][col]
             : -1;
}

int cuts_capacity() { return max_cuts; }
int cuts_most_points() { return max_points; }
int cuts_side() { return sizeof cut_piece[0] / sizeof cut_piece[0][0]; }
int cuts_first_steps() { return sizeof from_step / sizeof from_step[0]; }
const int *cuts_lengths() { return cut_length; }
const int *cuts_rows() { return &cut_row[0][0]; }
const int *cuts_cols() { return &cut_col[0][0]; }
const int *cuts_pieces() { return &cut_piece[0][0][0]; }
const int *cuts_by_steps() { return by_steps; }
const int *cuts_from() { return from_step; }

const char *cuts_problem(int code) {
  switch (code) {
    case -1:
      return "the marks of a walk are not the cuts the search counted";
    case -2:
      return "a cut does not divide the grid into two halves";
    case -3:
      return "the search completed more walks than the explainer holds";
    default:
      return "";
  }
}
