// The harness of gridcut's traced build: the marks of the lattice, used,
// are watched from the start, so the trace holds every mark the search
// sets and clears and every mark it reads.
#include "trace.h"
#include "exported.h"
#include "search.h"

namespace {

constexpr int side = sizeof used / sizeof used[0];
constexpr int points = side * side;

// Only used's address is taken, which is fixed before any initialization.
// NOLINTNEXTLINE(cppcoreguidelines-interfaces-global-init)
const bool watching = (trace_watch(&used[0][0], points), true);

}  // namespace

// The lattice's points per side: position p of the watched range is the
// point (p / side, p % side).
EXPORTED("grid_side") int grid_side() { return watching ? side : 0; }
