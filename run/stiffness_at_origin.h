#pragma once
// Equivalent stiffness of the whole foundation at the origin: the linear
// head stiffness of every pile group (spatial/equivalent_stiffness.h,
// planar/linear_stiffness.h) carried to the origin and summed. It takes
// either solution by the analysis type, so it lies above both.

namespace orven {

// Form, write and print the equivalent stiffness matrix at the origin of
// search point p from eqv_springs by a linear beam model of every pile
// (consider_axial 1: with the geometric stiffness of the axial force).
// cap_load and cap_disp are the solver's outputs of the point's last
// solution; k_out is 6 x 6, column-major, K(i, j) at [(j - 1) * 6 + i - 1]
// (a planar run fills i, j = 1 .. 3 and clears the rest). status and case_no
// are only passed on.
void eqv_stiffness_origin(int& status, int consider_axial, int case_no, int m, int p,
                          double level_factor, const double cap_load[6], const double cap_disp[6],
                          double k_out[36]);

}  // namespace orven
