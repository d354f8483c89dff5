#pragma once
// Cap stiffness estimation: pushed degrees of freedom, stiffness matrices per
// level, and the target-deflection search step.

#include "engine/tables/index.h"
#include "engine/tables/sizes.h"

namespace orven {

// Heading of pushed degree of freedom k (mode 2). When |base_load(k)| <
// 1.0E-12 it writes the not-considered lines and unit-vector records and sets
// skip := 1, else skip := 0. base_load holds components 1 .. 6 in [0 .. 5].
void cap_dof_header(int mode, int k, int analysis_type, int nlev, int ndof,
                    const double base_load[6], int& skip);

// Stiffness matrix per level from the pushed-DOF records of the scratch file,
// printed when print_flag is 1: calls cap_stiff_matrix_2d when ndof is 3,
// else cap_stiff_matrix_3d, with the same arguments. ld is the leading
// dimension (6).
void cap_stiff_matrix(int print_flag, int matrix_option, int nlev, int ndof, int ld,
                      const Arr1<double, MAX_STIFF_LEVELS>& levels);
void cap_stiff_matrix_2d(int print_flag, int matrix_option, int nlev, int ndof, int ld,
                         const Arr1<double, MAX_STIFF_LEVELS>& levels);
void cap_stiff_matrix_3d(int print_flag, int matrix_option, int nlev, int ndof, int ld,
                         const Arr1<double, MAX_STIFF_LEVELS>& levels);

// Banner of a target-deflection search: basis 0 total applied load, else
// target deflection.
void print_stiff_estimate(int basis);

// Load factor of the next search solution: orders the recorded pairs of
// target_search by factor and interpolates ts_current for ts_target.
void target_interp();

}  // namespace orven
