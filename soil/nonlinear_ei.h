#pragma once
// Nonlinear flexural rigidity from the moment-curvature sets.

namespace orven {

// Replace the x-y plane rigidity llp_state.ei_y of slots 4 .. N + 4 of the
// pile in hand by the secant M / curvature of its section's moment-curvature
// set at axial force axial_force; clears the EI error word and the hinge flag.
void nonlinear_ei_y(int group, double axial_force);

// The same for the x-z plane (llp_state.ei_z, from the deflections z).
void nonlinear_ei_z(int group, double axial_force);

}  // namespace orven
