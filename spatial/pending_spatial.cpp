// Placeholders for routines that the spatial solution calls and that are
// built elsewhere (or later). Each is weak: the real routine replaces it.
// Routines whose caller must go on are harmless no-ops; the others throw.

#include <stdexcept>

#include "engine/loads.h"
#include "plate/flexible_cap.h"
#include "soil/axial_curves.h"
#include "soil/load_settlement.h"
#include "spatial/cap_solver_3d.h"
#include "spatial/embedded_cap.h"
#include "spatial/lateral_pile.h"

#define ORVEN_PENDING(name) throw std::logic_error(name " is not built yet")

namespace orven {

// Axial load transfer.
__attribute__((weak)) void build_tz_curves(int, double, int&) { ORVEN_PENDING("build_tz_curves"); }
__attribute__((weak)) void build_qw_curve(int, double, int&) { ORVEN_PENDING("build_qw_curve"); }
__attribute__((weak)) void axial_load_profile(int, double, int&) { ORVEN_PENDING("axial_load_profile"); }

// Run control: the soil movement along a pile.
__attribute__((weak)) void soil_move_pile_axes(int) { ORVEN_PENDING("soil_move_pile_axes"); }

// Flexible cap.
__attribute__((weak)) void flexible_cap(int&) { ORVEN_PENDING("flexible_cap"); }

// Embedded cap resistance.
__attribute__((weak)) void cap_side_resistance(double*, int&) { ORVEN_PENDING("cap_side_resistance"); }
__attribute__((weak)) void group_stiffness_capside(double*) { ORVEN_PENDING("group_stiffness_capside"); }
__attribute__((weak)) void cap_pile_reaction(double*, int&) { ORVEN_PENDING("cap_pile_reaction"); }
__attribute__((weak)) void group_stiffness_cappile(double*) { ORVEN_PENDING("group_stiffness_cappile"); }

// What follows the load steps, and the result passes of the pile solver:
// the solution goes on without them.
__attribute__((weak)) void solve_cap_3d_outcome(int&, double*, double*) {}
__attribute__((weak)) void lateral_pile_results_pass_3d(int, double, double) {}
__attribute__((weak)) void lateral_pile_eqv_pass_3d(int, double, double) {}

}  // namespace orven
