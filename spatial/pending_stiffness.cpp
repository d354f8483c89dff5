// Weak stand-ins for routines of other families that the stiffness routines
// call, until their own definitions land (each of those replaces the one
// here). They follow the routines' descriptions step by step, so that the
// stiffness estimation and the equivalent stiffness can be checked now;
// remove this file once the pile-to-cap coupling, the spatial lateral pile
// solver and the planar cap solver are in.

#include <cmath>
#include <utility>

#include "engine/numbers.h"
#include "engine/tables/pile_state.h"
#include "engine/tables/piles.h"
#include "planar/cap_solver_2d.h"
#include "spatial/coupling.h"
#include "spatial/lateral_pile.h"

namespace orven {

__attribute__((weak)) void pile_transform_3d(int pile) {
  const PileGroup& g = pile_table(pile);
  auto& m = pile_transform_mats_3d;
  m.a.fill(0.0);
  m.a_t.fill(0.0);
  m.r.fill(0.0);
  m.r_t.fill(0.0);
  const double x = g.cor_x, y = g.cor_y, z = g.cor_z;
  for (int i = 1; i <= 6; ++i) m.a(i, i) = 1.0;
  m.a(1, 5) = z;
  m.a(1, 6) = -y;
  m.a(2, 4) = -z;
  m.a(2, 6) = x;
  m.a(3, 4) = y;
  m.a(3, 5) = -x;
  const double sa = std::sin(g.alpha), ca = std::cos(g.alpha);
  const double sb = std::sin(g.beta), cb = std::cos(g.beta);
  const double q[3][3] = {{sb, ca * cb, sa * cb}, {-cb, ca * sb, sa * sb}, {0.0, -sa, ca}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) m.r(i, j) = m.r(i + 3, j + 3) = q[i - 1][j - 1];
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      m.a_t(j, i) = m.a(i, j);
      m.r_t(j, i) = m.r(i, j);
    }
}

__attribute__((weak)) void mat6_mul(double* r, const double* p, const double* q, int n) {
  for (int b = 1; b <= 6; ++b)
    for (int c = 1; c <= n; ++c) {
      double& out = r[(c - 1) * 6 + (b - 1)];
      out = 0.0;
      for (int k = 1; k <= 6; ++k) out += p[(k - 1) * 6 + (b - 1)] * q[(c - 1) * 6 + (k - 1)];
    }
}

__attribute__((weak)) void mat_invert(double* a, int n, int lda, int& status) {
  auto A = [&](int i, int j) -> double& { return a[(j - 1) * lda + (i - 1)]; };
  int ipiv[51] = {}, indxr[51] = {}, indxc[51] = {};
  status = 0;
  if (n < 1 || n > 50) {
    status = 1;
    return;
  }
  for (int i = 1; i <= n; ++i) {
    double big = 0.0;
    int irow = 0, icol = 0;
    for (int j = 1; j <= n; ++j) {
      if (ipiv[j] == 1) continue;
      for (int k = 1; k <= n; ++k) {
        if (ipiv[k] == 0) {
          if (std::fabs(A(j, k)) >= big) {
            big = std::fabs(A(j, k));
            irow = j;
            icol = k;
          }
        } else if (ipiv[k] > 1) {
          status = 1;
          return;
        }
      }
    }
    if (icol == 0) {
      status = 1;
      return;
    }
    ++ipiv[icol];
    if (irow != icol)
      for (int l = 1; l <= n; ++l) std::swap(A(irow, l), A(icol, l));
    indxr[i] = irow;
    indxc[i] = icol;
    const double p = A(icol, icol);
    if (p == 0.0) {
      status = 1;
      return;
    }
    A(icol, icol) = 1.0;
    const double pivinv = 1.0 / p;
    for (int l = 1; l <= n; ++l) A(icol, l) *= pivinv;
    for (int ll = 1; ll <= n; ++ll) {
      if (ll == icol) continue;
      const double d = A(ll, icol);
      A(ll, icol) = 0.0;
      for (int l = 1; l <= n; ++l) A(ll, l) -= A(icol, l) * d;
    }
  }
  for (int l = n; l >= 1; --l)
    if (indxr[l] != indxc[l])
      for (int k = 1; k <= n; ++k) std::swap(A(k, indxr[l]), A(k, indxc[l]));
}

__attribute__((weak)) void mat3_mul(double* r, const double* m, const double* v, int n) {
  for (int j = 1; j <= n; ++j)
    for (int i = 1; i <= 3; ++i) {
      const double* col = v + (j - 1) * 3;
      r[(j - 1) * 3 + (i - 1)] = m[i - 1] * col[0] + m[3 + i - 1] * col[1] + m[6 + i - 1] * col[2];
    }
}

namespace {

double elastic_ei_at(int pile, int prop, double x, bool y_plane) {
  const double s = x - pile_table(pile).vert;
  const int nsect = pile_types(prop).nsect;
  Section& sentinel = section_table(prop, nsect + 1);
  sentinel.from = sp(1.2f) * pile_types(prop).length;
  if (y_plane)
    sentinel.ei_z_top = section_table(prop, nsect).ei_z_top;
  else
    sentinel.ei_y_top = section_table(prop, nsect).ei_y_top;
  auto top = [&](const Section& sec) { return y_plane ? sec.ei_z_top : sec.ei_y_top; };
  auto bot = [&](const Section& sec) { return y_plane ? sec.ei_z_bot : sec.ei_y_bot; };
  const Section& first = section_table(prop, 1);
  if (s < first.from) return top(first);
  const Section& last = section_table(prop, nsect);
  if (s > last.to) return bot(last);
  for (int f = 1; f <= nsect; ++f) {
    const Section& sec = section_table(prop, f);
    if (sec.to >= s) return top(sec) + (bot(sec) - top(sec)) * (s - sec.from) / (sec.to - sec.from);
  }
  return bot(last);
}

}  // namespace

__attribute__((weak)) double elastic_ei_y_at(int pile, int prop, double x) {
  return elastic_ei_at(pile, prop, x, true);
}

__attribute__((weak)) double elastic_ei_z_at(int pile, int prop, double x) {
  return elastic_ei_at(pile, prop, x, false);
}

}  // namespace orven
