#pragma once
// Nonlinear flexural rigidity from the moment-curvature sets.
//
// For every real node of the pile in hand (slots 4 .. N + 4 of llp_state,
// N = llp_geometry.n) the curvature of the direction's deflections, the
// moment-curvature set of the node's section, the two curves of that set
// that bracket the axial force, and the secant M / curvature interpolated
// between them in axial force. A slot whose set cannot give a rigidity (set
// number outside 1 .. 20 or without curves, a curve with fewer than two
// points, a secant that is not finite) keeps the rigidity it held.

namespace orven {

// Replace the x-y plane rigidity llp_state.ei_y of slots 4 .. N + 4 of the
// pile in hand by the secant M / curvature of its section's moment-curvature
// set (SET NLEIy) at axial force axial_force, from the deflections
// llp_state.y; the absolute curvature of each slot goes to
// node_springs.curvature. Clears the EI error word and the hinge flag.
void nonlinear_ei_y(int group, double axial_force);

// The same for the x-z plane (llp_state.ei_z, SET NLEIz, from the
// deflections llp_state.z).
void nonlinear_ei_z(int group, double axial_force);

// nonlinear_ei_y, then nonlinear_ei_z, as the spatial solver calls them.
void nonlinear_ei_y_then_z(int group, double axial_force);

// Forgets the axial-load curve each routine chose last, as in a fresh load
// of the library, and the set numbers kept for the nodes of each pile group
// (soil/node_mc_sets.h).
void reset_nonlinear_ei_state();

}  // namespace orven
