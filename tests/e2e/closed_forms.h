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
#include <cmath>
#include <stdexcept>
#include <utility>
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

// A pile of finite length without axial load, its tip free (no moment, no
// shear), under a head force H = EI y3(0) and a head moment M = -EI y2(0)
// (yn the n-th derivative along the pile): y = exp(lambda x)(C1 cos + C2
// sin) + exp(-lambda x)(C3 cos + C4 sin) of lambda x, the four constants
// from the four end conditions. Returns y, y1, y2 and y3 at depth x.
std::array<double, 4> finite_pile(const Beam& b, double length, double h, double m, double x);
// The same pile in two sections, `upper` from the head down to `split` and
// `lower` below, joined with the same deflection, slope, moment and shear.
std::array<double, 4> two_section_pile(const Beam& upper, const Beam& lower, double split, double length,
                                       double h, double m, double x);

// Rotation R from global to pile-local axes (axial, y, z twice), and the
// rigid link A from the origin to the head (u_head = u + theta x r).
Mat6 local_rotation(const Pile& p);
Mat6 rigid_link(const Pile& p);
Mat6 multiply(const Mat6& a, const Mat6& b);
Mat6 transpose(const Mat6& a);
Vec6 multiply(const Mat6& a, const Vec6& v);
// Solves a x = f by Gaussian elimination with partial pivoting.
template <std::size_t N>
std::array<double, N> solve(std::array<std::array<double, N>, N> a, std::array<double, N> f) {
  for (std::size_t i = 0; i < N; ++i) {
    std::size_t p = i;
    for (std::size_t r = i + 1; r < N; ++r)
      if (std::fabs(a[r][i]) > std::fabs(a[p][i])) p = r;
    if (a[p][i] == 0.0) throw std::runtime_error("singular system in the hand statics");
    std::swap(a[i], a[p]);
    std::swap(f[i], f[p]);
    for (std::size_t r = i + 1; r < N; ++r) {
      const double q = a[r][i] / a[i][i];
      for (std::size_t c = i; c < N; ++c) a[r][c] -= q * a[i][c];
      f[r] -= q * f[i];
    }
  }
  std::array<double, N> x{};
  for (std::size_t i = N; i-- > 0;) {
    double s = f[i];
    for (std::size_t c = i + 1; c < N; ++c) s -= a[i][c] * x[c];
    x[i] = s / a[i][i];
  }
  return x;
}

// The local 6 by 6 head stiffness of one pile of the model (axial ka times
// the pile's axial factor,
// the two lateral pairs by the head codes, torsion kt unless a head code
// is 1) under the axial compression given.
Mat6 local_head_stiffness(const Model& m, const Pile& p, double compression);

// The stiffness of the rigid cap at the origin: every pile's head
// stiffness under its axial compression, turned into global axes, moved to
// the origin and summed.
Mat6 cap_stiffness(const Model& m, const std::vector<double>& compression);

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
