#pragma once
// Passive resistance of an embedded cap. Force vectors hold components
// 1 .. 6 in [0 .. 5]; stiffness matrices are 6 x 6, column-major.

namespace orven {

// Passive force at the origin (f_out, components 1 .. 6 in [0 .. 5]) of the
// trapezoidal side model for the current cap_disp; stores cap_deflection.
void cap_side_resistance(double f_out[6], int& status);

// Its tangent by central differences.
void group_stiffness_capside(double k_out[36]);

// Reaction at the origin of the cap evaluated as an extra short pile
// (element npiles + 1) for the current cap_disp.
void cap_pile_reaction(double f_out[6], int& status);

// Reaction of element npiles + 1 at its head, global axes, for head
// displacement u.
void cap_pile_response(double f_out[6], const double u[6], int& status);

// Tangent of cap_pile_reaction by central differences.
void group_stiffness_cappile(double k_out[36]);

// Soil force on the embedded cap evaluated as a short rigid pile for top
// deflections yt, zt and rotations theta_z, theta_y: forces fy, fz along
// local y and z, moments mz of the y-forces and my of the z-forces about the
// cap top. A p-y data fault is stored in status (not cleared on entry).
void cap_lateral(double yt, double theta_z, double zt, double theta_y,
                 double& fy, double& fz, double& mz, double& my, int& status);

}  // namespace orven
