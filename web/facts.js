// Reads what each explainer (<program>/explain.h) worked out, through the
// functions it exports, into plain data for the pictures. The explainers
// do the work; this only asks them and copies the answers out.

// The codes the explainers return for a run that went wrong.
const sortProblems = {
  [-1]: 'the list is longer than the explainer takes',
  [-2]: "the explained exchanges differ from quicksort's own",
};
const cutProblems = {
  [-1]: 'the marks of a walk are not the cuts the search counted',
  [-2]: 'a cut does not divide the grid into two halves',
  [-3]: 'the search completed more walks than the explainer holds',
};
const kinds = ['call', 'exchange', 'placed'];

export const facts = {
  // Every step of the sort of `numbers`.
  sortdemo(e, numbers) {
    new Int32Array(e.memory.buffer, e.sort_numbers(), numbers.length).set(numbers);
    const count = e.sort_explain(numbers.length);
    if (count < 0) {
      return { problem: sortProblems[count] ?? `code ${count}` };
    }
    const steps = [];
    for (let i = 0; i < count; i += 1) {
      steps.push({
        kind: kinds[e.sort_kind(i)],
        lo: e.sort_lo(i),
        hi: e.sort_hi(i),
        depth: e.sort_depth(i),
        first: e.sort_first(i),
        second: e.sort_second(i),
        pivot: e.sort_pivot(i),
        after: numbers.map((_, j) => e.sort_value(i, j)),
      });
    }
    return { numbers, steps };
  },

  // Every distinct cut with its pieces, and the walks that found them.
  gridcut(e) {
    const count = e.cuts_explain();
    if (count < 0) {
      return { problem: cutProblems[count] ?? `code ${count}` };
    }
    const cuts = [];
    for (let i = 0; i < count; i += 1) {
      const points = [];
      for (let j = 0; j < e.cuts_points(i); j += 1) {
        points.push([e.cuts_row(i, j), e.cuts_col(i, j)]);
      }
      const pieces = [];
      for (let row = 0; row < 6; row += 1) {
        pieces.push([0, 1, 2, 3, 4, 5].map((col) => e.cuts_piece(i, row, col)));
      }
      cuts.push({ points, pieces });
    }
    const bySteps = [];
    for (let steps = 0; steps < 27; steps += 1) {
      const walks = e.cuts_walks_by_steps(steps);
      if (walks > 0) {
        bySteps.push({ steps, walks });
      }
    }
    return {
      walks: e.cuts_walks(),
      from: [0, 1, 2, 3].map((s) => e.cuts_walks_from(s)),
      bySteps,
      cuts,
    };
  },
};
