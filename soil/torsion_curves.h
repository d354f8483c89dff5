#pragma once
// Torque-rotation curves of the pile heads of a spatial analysis.

namespace orven {

// Torque-rotation march of pile property prop, mode 1 negative rotation or
// 2 positive: the t-z curves of the shaft read at its circumferential
// movement, the torsional rigidity GJ of the sections, and a march from the
// tip to the head for nine tip rotations. Leaves the nine rows in
// ls_scratch (head torque in ls_top_load, head rotation in ls_top_movement,
// positive) and prints the curves to AXIAL_CURVE_LOG. A fault stores its
// code in status and leaves ls_scratch as it was; a section with a zero GJ
// writes its error text and ends the run with its own status.
void torque_rotation_curve(int prop, int mode, int& status);

// Bearing factor of the tip check: e^(3.1416 tan phi) tan^2(0.7854 + phi / 2),
// phi in radians.
double torsion_bearing_factor(double phi);

}  // namespace orven
