// Placeholders for routines that the planar solution calls and that are
// built later. Each is weak: the real routine replaces it. The solution goes
// on without them.

#include "planar/cap_solver_2d.h"
#include "planar/lateral_pile.h"

namespace orven {

// What follows the load steps.
__attribute__((weak)) void solve_cap_2d_outcome(int&, double*, double*) {}

// The result pass of the pile solver (kflag 1).
__attribute__((weak)) void lateral_pile_results_pass_2d(int, double) {}

}  // namespace orven
