#pragma once
// Passive resistance of an embedded cap.

namespace orven {

// Passive force at the origin (f_out, components 1 .. 6 in [0 .. 5]) of the
// trapezoidal side model for the current cap_disp; stores cap_deflection.
void cap_side_resistance(double f_out[6], int& status);

// Soil force on the embedded cap evaluated as a short rigid pile for top
// deflections yt, zt and rotations theta_z, theta_y: forces fy, fz along
// local y and z, moments mz of the y-forces and my of the z-forces about the
// cap top. A p-y data fault is stored in status (not cleared on entry).
void cap_lateral(double yt, double theta_z, double zt, double theta_y,
                 double& fy, double& fz, double& mz, double& my, int& status);

}  // namespace orven
