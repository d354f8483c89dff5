// Stand-ins for routines that the run driver calls and that other families
// build. Each is weak, so the real definition replaces it at link time;
// remove a stand-in once its routine is in the tree.
//
// The solvers refuse to run; the envelopes write nothing, so that a run
// without them still ends in order.

#include <stdexcept>

#include "planar/cap_solver_2d.h"
#include "planar/envelopes.h"
#include "spatial/envelopes.h"

namespace orven {

__attribute__((weak)) void solve_cap_2d(int&, int&, int&, double*, double*) {
  throw std::logic_error("solve_cap_2d is not built yet");
}

__attribute__((weak)) void envelope_reset_3d() {}
__attribute__((weak)) void print_envelopes_3d(int, int) {}
__attribute__((weak)) void envelope_reset_2d() {}
__attribute__((weak)) void print_envelopes_2d(int, int) {}

}  // namespace orven
