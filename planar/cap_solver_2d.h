#pragma once
// Planar rigid-cap solver.

namespace orven {

// Planar twin of solve_cap_3d for cap_load components 1 .. 3 (vertical force,
// horizontal force, moment about Z): load steps from DT to the full load, a
// Newton iteration on the three cap displacements of cap_disp_2d at each
// step with the tangent by central differences of sum_pile_reactions_2d,
// then solve_cap_2d_outcome. Every solution runs with kpyop = 0 (and
// kflag = 0 while it iterates); py_flag is not used. A stop request stores 4
// and returns at once, as does a fault status of the reaction pass.
// load_out and disp_out receive components 1 .. 3 at a target-search point
// only.
void solve_cap_2d(int& comb, int& py_flag, int& status, double load_out[6], double disp_out[6]);

// What follows the load steps of a planar solution: the warning summaries,
// the outcome line, the stiffness-estimation and target-search records, the
// cap tables and the final passes over the piles (kflag 1 or 2 through
// sum_pile_reactions_2d). It reads the state the load steps left in
// cap_solver_work_2d, cap_disp_2d, cap_load, solution_status and the
// warning counters.
void solve_cap_2d_outcome(int& status, double load_out[6], double disp_out[6]);

// r(3 x n) := m(3 x 3) v(3 x n), column-major with leading dimension 3:
// r(i, j) = m(i, 1) v(1, j) + m(i, 2) v(2, j) + m(i, 3) v(3, j); nothing is
// written when n <= 0. r must not share storage with m or v.
void mat3_mul(double* r, const double* m, const double* v, int n);

// Norms of a planar vector: dsp = sqrt(v1^2 + v2^2), rot = sqrt(v3^2).
void disp_norms_2d(const double v[3], double& dsp, double& rot);

// Largest absolute translation (of v1, v2) and the absolute rotation |v3|.
void disp_maxabs_2d(const double v[3], double& dsp, double& rot);

}  // namespace orven
