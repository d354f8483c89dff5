#pragma once
// Cap stiffness estimation: pushed degrees of freedom, stiffness matrices per
// level, the target-deflection search step, and the records of the two
// scratch files that carry the per-level results from the cap solvers to the
// printing routines.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

// Heading of pushed degree of freedom k (mode 2). When |base_load(k)| <
// 1.0E-12 it writes the not-considered lines and unit-vector records and sets
// skip := 1, else skip := 0. base_load holds components 1 .. 6 in [0 .. 5]
// (planar: the moment about Z in [2]). Any other mode writes nothing and
// leaves skip 0.
void cap_dof_header(int mode, int k, int analysis_type, int nlev, int ndof,
                    const double base_load[6], int& skip);

// Stiffness matrix per level from the pushed-DOF records of the point-results
// scratch file, printed when print_flag is 1 (otherwise nothing is read or
// written): calls cap_stiff_matrix_2d when ndof is 3, else
// cap_stiff_matrix_3d, with the same arguments. ld is the leading dimension
// of the flexibility matrix (6). A point-results file whose blocks are not
// those of nlev levels per DOF ends the run with an engine fault.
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
// target_search by factor and sets ts_current for ts_target by linear
// interpolation (extrapolation beyond the end pairs). Returns 0 when a factor
// was set. Returns 1 when the two pairs that bracket the target have equal
// deflections (or the factor would not be finite): ts_current is then left as
// it was, ts_state := -1, and the message is in the run log and the report;
// the caller ends the point's search without solving, as for a failed
// solution.
int target_interp();

// Records of pushed DOF k at level n for the cap solvers (units 11 and 12,
// layout (5X,I5,2X,1P,7(G18.8,3X))). A level with a converged step: record A
// (n, f, disp(1..ndof)) to the curve-results file, then the flexibility
// column (n, disp(i) / f) to the curve-results and the point-results files,
// or the undivided displacements when |load_k| < 1.0E-14. f is the force the
// foundation carries in DOF k with the sign of the applied load, load_k the
// applied load in DOF k, disp the converged cap displacement.
void write_dof_level_records(int n, int k, int ndof, double f, const double disp[],
                             double load_k);
// A level without a converged step, and any other level of a pushed DOF that
// ends without results: (-n, ndof + 1 zeros) and (-n, ndof zeros) to the
// curve-results file, (n, e_k) to the point-results file, so that the blocks
// of both files stay aligned.
void write_dof_failed_records(int n, int k, int ndof);

}  // namespace orven
