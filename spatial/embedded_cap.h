#pragma once
// Passive resistance of an embedded cap: the trapezoidal side model, and the
// cap evaluated as a short rigid pile (element npiles + 1). Force vectors
// hold components 1 .. 6 in [0 .. 5]; stiffness matrices are 6 x 6,
// column-major.

namespace orven {

// Passive force at the origin (f_out) of the trapezoidal side model for the
// current cap_disp: stores cap_deflection (the resultant horizontal cap
// displacement), then makes a reaction pass of the pile groups with status
// to refresh cap_base_resistance and the ground level, and spreads the
// pressure resultant over Y and Z against the movement. cap_disp is left as
// found.
void cap_side_resistance(double f_out[6], int& status);

// Its tangent by central differences (translation steps 1.0E-7, 2.54E-9 in
// SI units; rotations 1.0E-13), each perturbation preceded by a reaction
// pass, which is left out when cap_side_resistance's own pass repeats it
// with the same result (no input p-y curve reads cap_deflection); all status
// is swallowed.
void group_stiffness_capside(double k_out[36]);

// Reaction at the origin of the cap evaluated as an extra short pile
// (element npiles + 1) for the current cap_disp. On a fault f_out is 0,
// status is set and cap_disp holds the cap element's head displacement.
void cap_pile_reaction(double f_out[6], int& status);

// Reaction of element npiles + 1 at its head, global axes, for head
// displacement u: cap_nodes, then cap_lateral.
void cap_pile_response(double f_out[6], const double u[6], int& status);

// Tangent of cap_pile_reaction by central differences (translation step
// 1.0E-7 in every units system; rotations 1.0E-13), each perturbation
// preceded by a reaction pass; all status is swallowed.
void group_stiffness_cappile(double k_out[36]);

// Soil force on the embedded cap evaluated as a short rigid pile for top
// deflections yt, zt and rotations theta_z, theta_y: forces fy, fz along
// local y and z, moments mz of the y-forces and my of the z-forces about the
// cap top, as reactions on the cap. Writes a trace of its nodes to the
// report. A p-y data fault is stored in status (not cleared on entry) and
// ends the call without outputs or trace.
void cap_lateral(double yt, double theta_z, double zt, double theta_y,
                 double& fy, double& fz, double& mz, double& my, int& status);

}  // namespace orven
