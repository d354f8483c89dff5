#pragma once
// Pile-to-cap coupling of the spatial solution: the rigid link and rotation of
// each pile group, the head response of a group and its tangent by central
// differences, their sums at the origin, and the small matrix utilities that
// several routines share.
//
// Cap and head vectors hold components 1 .. 6 in [0 .. 5]: X (vertical), Y,
// Z, then rotations or moments about X, Y, Z. A 6 x 6 matrix is column-major,
// K(i, j) at [(j - 1) * 6 + i - 1] (the layout of Arr2<double, 6, 6>).

#include "core/tables/index.h"

namespace orven {

using Mat6 = Arr2<double, 6, 6>;

inline double* mat_data(Mat6& m) { return m.column(1); }
inline const double* mat_data(const Mat6& m) { return m.column(1); }

// Fill pile_transform_mats_3d for pile group pile: the rigid link A from the
// origin to the head, the rotation R to the pile axes, and their transposes.
void pile_transform_3d(int pile);

// Reaction of pile group pile on the cap, at its head and in global axes,
// for head displacement u (at the head, global axes): axial, torsional and
// lateral head response of one pile times the group's number of piles. f is
// 0 when status is non-zero on return. cap_disp is left as found on success
// and holds u after a fault.
void pile_head_response(int pile, double f[6], const double u[6], int& status);

// Tangent of pile_head_response at u by central differences (steps 1.0E-7,
// 2.54E-9 in SI units, for translations; 1.0E-13 for rotations), 6 x 6
// column-major into k. status is passed to every evaluation, not tested.
void pile_head_stiffness(int pile, double k[36], const double u[6], int& status);

// Summed reactions of pile groups 1 .. npiles at the origin for cap_disp;
// returns at once on a non-zero status (cap_disp then holds that group's head
// displacement), else restores cap_disp.
void sum_pile_reactions_3d(double reaction[6], int& status);

// Summed tangent stiffness at the origin into the cap solver's stiffness
// (cap_solver_work_3d.stiffness); status is not tested. Right after the
// reaction pass at the same cap displacement, a group's first evaluation
// at u is left out when it would change nothing: the reaction pass's
// evaluation of the group at u closed, wrote nothing and found the same
// carried words as the tangent does now, and nothing the group's soil
// models and rigidity keep from call to call can reach a later result
// (coupling.cpp says what crosses from one evaluation to the next).
void sum_pile_stiffness(int& status);

// Test-only: when sum_pile_stiffness leaves the first evaluation out (by
// default when_exact; never: the evaluation as the tangent defines it;
// always: left out whatever it would change, to show what the condition
// guards), and how many it has left out since the last run reset.
enum class TangentSkip { when_exact, never, always };
void set_tangent_skip_for_tests(TangentSkip mode);
long long tangent_first_evaluations_left_out();

// Forgets the reaction pass kept for the tangent and the count above (the
// run reset).
void reset_tangent_basis();

// r(6 x n) := p(6 x 6) q(6 x n), all column-major with leading dimension 6;
// r must not share storage with p or q.
void mat6_mul(double* r, const double* p, const double* q, int n);

// Invert the n x n matrix a (leading dimension lda) in place by Gauss-Jordan
// elimination with full pivoting; status := 1 when it is singular (a zero
// pivot, a column chosen twice, or no pivot found at all, as with NaN
// entries), else 0. n must lie in 1 .. 50.
void mat_invert(double* a, int n, int lda, int& status);

// Euclidean norms of the translations (components 1 .. 3) and rotations (4 .. 6).
void disp_norms_3d(const double v[6], double& t, double& r);

// Largest absolute translation and rotation.
void disp_maxabs_3d(const double v[6], double& t, double& r);

}  // namespace orven
