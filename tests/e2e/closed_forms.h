#pragma once
// Independent engineering solutions for the end-to-end tests.
//
// A long elastic pile (flexural rigidity EI) on a uniform subgrade modulus k
// under an axial compression P obeys EI y'''' + P y'' + k y = 0. With
// lambda^4 = k / (4 EI) and p = P / (4 EI) its decaying solution is
// y = exp(-a x) (C1 cos bx + C2 sin bx), a^2 = lambda^2 - p, b^2 = lambda^2 + p
// (Hetenyi's beam on elastic foundation; P = 0 gives a = b = lambda). At the
// head, for the deflection y0 and the slope s = y'(0), the horizontal force
// H = integral of k y = EI y''' + P y' and the moment M = -EI y'' are
//   H = (k / (2 lambda^2)) (2 a y0 + s),   M = 2 EI (lambda^2 y0 + a s),
// a symmetric head stiffness (k / (2 lambda^2) = 2 EI lambda^2). A free
// (pinned) head carries no moment; a rotational spring kr couples the pile
// head's slope to the cap's rotation. The rigid-cap statics adds every
// pile's head stiffness, turned into global axes and moved to the origin.

#include <array>
#include <vector>

#include "tests/e2e/e2e_model.h"

namespace orven::e2e {

using Vec6 = std::array<double, 6>;
using Mat6 = std::array<Vec6, 6>;  // m[row][column]

struct Beam {
  double ei, k;
  double lambda() const;
};

// Head stiffness of one lateral direction, (H, M) against (y0, slope).
struct HeadPair {
  double yy, ys, ss;
};
HeadPair fixed_head_pair(const Beam& b, double compression);
// The pair of a head connection code (1 pinned, 2 fixed, any other a
// rotational spring kr between the pile head and the cap), against the
// head deflection and the cap's rotation.
HeadPair connected_pair(const Beam& b, double compression, int code, double kr);

// Profiles of a long pile without axial load, by depth x below the head,
// for a head force H: deflection, EI y'' and shear EI y'''.
struct Profile {
  double y, eiy2, shear;
};
Profile free_head_profile(const Beam& b, double h, double x);
Profile fixed_head_profile(const Beam& b, double h, double x);

// Rotation R from global to pile-local axes (axial, y, z twice), and the
// rigid link A from the origin to the head (u_head = u + theta x r).
Mat6 local_rotation(const Pile& p);
Mat6 rigid_link(const Pile& p);
Mat6 multiply(const Mat6& a, const Mat6& b);
Mat6 transpose(const Mat6& a);
Vec6 multiply(const Mat6& a, const Vec6& v);
// Solves a x = f by Gaussian elimination with partial pivoting.
Vec6 solve(Mat6 a, Vec6 f);

// The local 6 by 6 head stiffness of one pile of the model (axial ka times
// the pile's axial factor,
// the two lateral pairs by the head codes, torsion kt unless a head code
// is 1) under the axial compression given.
Mat6 local_head_stiffness(const Model& m, const Pile& p, double compression);

struct Statics {
  Vec6 cap;                         // displacement at the origin
  std::vector<double> compression;  // axial force of every pile
  std::vector<Vec6> head_local;     // head displacement in pile axes
};
// The rigid cap on the model's piles under the load at the origin. The
// lateral head stiffnesses depend on the axial forces, which depend on the
// cap displacement: fixed-point iteration until the forces stand still.
Statics rigid_cap_statics(const Model& m, const Vec6& load);

// The load of a case at the origin: the forces summed, each moment its own
// plus r x F.
Vec6 load_at_origin(const Case& c);

}  // namespace orven::e2e
