// Placeholders for routines that the spatial solution calls and that are
// built elsewhere (or later). Each is weak: the real routine replaces it.
// Routines whose caller must go on are harmless no-ops; the others throw.

#include <stdexcept>

#include "spatial/cap_solver_3d.h"
#include "spatial/lateral_pile.h"

#define ORVEN_PENDING(name) throw std::logic_error(name " is not built yet")

namespace orven {

// What follows the load steps, and the result passes of the pile solver:
// the solution goes on without them.
__attribute__((weak)) void solve_cap_3d_outcome(int&, double*, double*) {}
__attribute__((weak)) void lateral_pile_results_pass_3d(int, double, double) {}
__attribute__((weak)) void lateral_pile_eqv_pass_3d(int, double, double) {}

}  // namespace orven
