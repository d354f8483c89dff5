#pragma once
// Planar linear pile model of the equivalent stiffness at the origin.

namespace orven {

// Fills pile_transform_mats_2d for group i: T carries pile-head forces in
// pile axes (axial, lateral, moment) to forces at the origin (X, Y, moment
// about Z); T' carries cap displacements to head displacements.
void pile_transform_2d(int i);

// Head stiffness of group i in pile axes (axial, lateral, rotation) from the
// linear beam on the equivalent springs of eqv_springs; option 1 adds the
// geometric stiffness of the axial force. k_out is 3 x 3, column-major.
// status is passed through and not set.
void linear_pile_stiffness_2d(int i, int option, int& status, double k_out[9]);

}  // namespace orven
