// Placeholders for routines that the spatial solution calls and that are
// built elsewhere (or later). Each is weak: the real routine replaces it.
// Routines whose caller must go on are harmless no-ops; the others throw.

#include <stdexcept>

#include "engine/loads.h"
#include "plate/flexible_cap.h"
#include "soil/axial_curves.h"
#include "soil/load_settlement.h"
#include "soil/lookups.h"
#include "soil/node_values.h"
#include "soil/nonlinear_ei.h"
#include "soil/py_dispatch.h"
#include "soil/user_py.h"
#include "spatial/cap_solver_3d.h"
#include "spatial/embedded_cap.h"
#include "spatial/lateral_pile.h"

#define ORVEN_PENDING(name) throw std::logic_error(name " is not built yet")

namespace orven {

// Soil response curves.
__attribute__((weak)) void py_dispatch(int&, int&) { ORVEN_PENDING("py_dispatch"); }
__attribute__((weak)) void input_py_springs(int) { ORVEN_PENDING("input_py_springs"); }
__attribute__((weak)) void nonlinear_ei_y(int, double) { ORVEN_PENDING("nonlinear_ei_y"); }
__attribute__((weak)) void nonlinear_ei_z(int, double) { ORVEN_PENDING("nonlinear_ei_z"); }
__attribute__((weak)) void dist_load_at_nodes_y(int, int) { ORVEN_PENDING("dist_load_at_nodes_y"); }
__attribute__((weak)) void dist_load_at_nodes_z(int, int) { ORVEN_PENDING("dist_load_at_nodes_z"); }
__attribute__((weak)) void soil_move_at_nodes_y(int) { ORVEN_PENDING("soil_move_at_nodes_y"); }
__attribute__((weak)) void soil_move_at_nodes_z(int) { ORVEN_PENDING("soil_move_at_nodes_z"); }
__attribute__((weak)) double soil_k_default_at(double) { ORVEN_PENDING("soil_k_default_at"); }
__attribute__((weak)) int section_kind_at(int, double) { ORVEN_PENDING("section_kind_at"); }
__attribute__((weak)) double section_diameter_at(int, double) { ORVEN_PENDING("section_diameter_at"); }
__attribute__((weak)) double section_height_at(int, double) { ORVEN_PENDING("section_height_at"); }
__attribute__((weak)) double section_width_at(int, double) { ORVEN_PENDING("section_width_at"); }
__attribute__((weak)) double section_iz_at(int, double) { ORVEN_PENDING("section_iz_at"); }
__attribute__((weak)) double section_iy_at(int, double) { ORVEN_PENDING("section_iy_at"); }
__attribute__((weak)) double section_area_at(int, double) { ORVEN_PENDING("section_area_at"); }
__attribute__((weak)) double section_mn_at(int, double) { ORVEN_PENDING("section_mn_at"); }
__attribute__((weak)) double section_vn_at(int, double) { ORVEN_PENDING("section_vn_at"); }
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
