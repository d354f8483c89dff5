#pragma once
// Equivalent stiffness of the foundation at the origin: a linear beam model
// of every pile on its equivalent springs, reduced to the pile head (the
// move to the origin and the sum over the piles of either solution are the
// run's: run/stiffness_at_origin.h). Matrices are column-major with the
// leading dimension equal to their order.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

// Entry (i, j) of a column-major matrix of the given order.
struct Mat {
  double* a;
  int n;
  double& operator()(int i, int j) const { return a[(j - 1) * n + (i - 1)]; }
};

// Element stiffness of a beam-column of length l (12 DOFs: per end axial,
// lateral y, lateral z, twist, rotation about y, rotation about z; end 1 the
// lower node); option 1 adds the geometric stiffness of the axial force p.
void beam_stiffness_3d(double ei1, double ei2, double ea, double gj, double l, double p,
                       int option, double k[144]);

// The planar member (per end axial, lateral, rotation).
void beam_stiffness_2d(double ei, double ea, double l, double p, int option, double k[36]);

// Condenses the a x a matrix onto its last b DOFs by Gauss elimination
// without pivoting; a is overwritten. A zero pivot gives status 1 and r = 0.
void condense(double* a, double* r, int na, int nb, int& status);

// Head connection of one bending plane on the head stiffness k (order 6 or
// 3): code 1, or 3 with a zero spring, condenses the rotation DOF out; code 3
// puts the rotational spring in series; any other code leaves k unchanged.
void apply_head_connection(double* k, int order, int code, double spring, int lateral, int rotation);

// The linear beam of group i on its equivalent springs, reduced from the tip
// to the head (order 6 spatial, 3 planar), before the head connection; also
// writes the group's trace records.
void linear_pile_head(int i, int option, int order, double* k_head);

// Head stiffness of spatial group i in pile axes from the linear beam on the
// equivalent springs of eqv_springs, with the head connection applied.
// k_out is 6 x 6. status is passed through and not set.
void linear_pile_stiffness_3d(int i, int option, int& status, double k_out[36]);

// The point's level line, target line, equivalent load and cap displacement.
void print_eqv_load(int m, int p, double level_factor, double computed_defl, double target_defl,
                    const Arr1<double, MAX_STIFF_LEVELS>& levels, const double cap_load[6],
                    const double cap_disp[6]);

// The target line of a target-deflection basis on unit: nothing with basis 0.
void print_target(int unit, int m, double computed_defl, double target_defl,
                  const Arr1<double, MAX_STIFF_LEVELS>& levels);

}  // namespace orven
