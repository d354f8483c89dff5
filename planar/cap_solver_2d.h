#pragma once
// Planar rigid-cap solver.

namespace orven {

// Planar twin of solve_cap_3d for cap_load components 1 .. 3 (vertical force,
// horizontal force, moment about Z). At its start it stores kpyop into
// py_flag and sets kpyop, kflag, curve_mode and solution_status to 0; it does
// not set kpyop again on return. load_out and disp_out receive components
// 1 .. 3 at a target-search point only.
void solve_cap_2d(int& comb, int& py_flag, int& status, double load_out[6], double disp_out[6]);

// r(3 x n) := m(3 x 3) v(3 x n), column-major with leading dimension 3;
// nothing is written when n <= 0.
void mat3_mul(double* r, const double* m, const double* v, int n);

}  // namespace orven
