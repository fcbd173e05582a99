// Reads what the project's C++ worked out, out of a module's memory, into
// plain data for the page: the record of a traced build's run
// (common/trace.h) and gridcut's cuts (gridcut/explain.h). Each reads the
// arrays the C++ writes through typed arrays, with the lengths and
// constants it exports; nothing here works anything out.

// A C string in the module's memory.
function text(e, at) {
  const bytes = new Uint8Array(e.memory.buffer, at);
  return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
}

// The trace of the run just made: its records (a copy), how many events
// there were in all (the records keep those from the event numbered
// `first` on), each guard's count, the event numbers of the marked
// block's entries, and what went wrong, if anything.
export function trace(e) {
  const words = e.trace_record_size();
  return {
    records: new Uint32Array(e.memory.buffer, e.trace_records(), e.trace_length() * words).slice(),
    words,
    capacity: e.trace_capacity_records(),
    events: e.trace_events(),
    first: e.trace_first(),
    marks: [...new Uint32Array(e.memory.buffer, e.trace_marks(), e.trace_mark_count())],
    counts: new Uint32Array(e.memory.buffer, e.trace_counts(), e.trace_guards()).slice(),
    problem: text(e, e.trace_problem()) || null,
  };
}

// What a traced build exports beyond its trace: sortdemo's capacity for a
// list of one's own, gridcut's lattice side.
export function constants(e) {
  return {
    sortCapacity: e.sort_capacity?.() ?? null,
    gridSide: e.grid_side?.() ?? null,
  };
}

// Every distinct cut with its pieces, and the walks that found them.
export function cuts(e) {
  const count = e.cuts_explain();
  if (count < 0) {
    return { problem: text(e, e.cuts_problem(count)) || `code ${count}` };
  }
  const ints = (at, length) => new Int32Array(e.memory.buffer, at, length);
  const capacity = e.cuts_capacity();
  const most = e.cuts_most_points();
  const side = e.cuts_side();
  const lengths = ints(e.cuts_lengths(), capacity);
  const rows = ints(e.cuts_rows(), capacity * most);
  const cols = ints(e.cuts_cols(), capacity * most);
  const pieces = ints(e.cuts_pieces(), capacity * side * side);
  const all = [];
  for (let i = 0; i < count; i += 1) {
    const points = [];
    for (let j = 0; j < lengths[i]; j += 1) {
      points.push([rows[i * most + j], cols[i * most + j]]);
    }
    const grid = [];
    for (let row = 0; row < side; row += 1) {
      const at = (i * side + row) * side;
      grid.push([...pieces.subarray(at, at + side)]);
    }
    all.push({ points, pieces: grid });
  }
  const bySteps = [];
  ints(e.cuts_by_steps(), most).forEach((walks, steps) => {
    if (walks > 0) {
      bySteps.push({ steps, walks });
    }
  });
  return {
    walks: e.cuts_walks(),
    from: [...ints(e.cuts_from(), e.cuts_first_steps())],
    side,
    bySteps,
    cuts: all,
  };
}
