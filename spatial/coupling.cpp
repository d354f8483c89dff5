// Pile-to-cap coupling: transforms, head response and tangent, their sums at
// the origin, and the matrix utilities.

#include "spatial/coupling.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/tables/tables.h"
#include "spatial/cap_solver_work.h"
#include "spatial/lateral_pile.h"
#include "spatial/pile_head.h"

namespace orven {

namespace {

constexpr int MAX_INVERT_ORDER = 50;

void copy6(double* to, const double* from) {
  for (int i = 0; i < 6; ++i) to[i] = from[i];
}

}  // namespace

void pile_transform_3d(int pile) {
  auto& m = pile_transform_mats_3d;
  m.a.fill(0.0);
  m.a_t.fill(0.0);
  m.r.fill(0.0);
  m.r_t.fill(0.0);
  const PileGroup& g = pile_table(pile);
  const double x = g.cor_x, y = g.cor_y, z = g.cor_z;
  for (int i = 1; i <= 6; ++i) m.a(i, i) = 1.0;
  // u_head = u + theta x r, theta unchanged.
  m.a(1, 5) = z;
  m.a(1, 6) = -y;
  m.a(2, 4) = -z;
  m.a(2, 6) = x;
  m.a(3, 4) = y;
  m.a(3, 5) = -x;
  const double sa = std::sin(g.alpha), ca = std::cos(g.alpha);
  const double sb = std::sin(g.beta), cb = std::cos(g.beta);
  const double q[3][3] = {{sb, ca * cb, sa * cb}, {-cb, ca * sb, sa * sb}, {0.0, -sa, ca}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      m.r(i + 1, j + 1) = q[i][j];
      m.r(i + 4, j + 4) = q[i][j];
    }
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) {
      m.a_t(i, j) = m.a(j, i);
      m.r_t(i, j) = m.r(j, i);
    }
}

void pile_head_response(int pile, double f[6], const double u_in[6], int& status) {
  double u[6];
  copy6(u, u_in);  // u may be cap_disp itself
  pile_transform_3d(pile);
  for (int i = 0; i < 6; ++i) f[i] = 0.0;
  double saved[6];
  copy6(saved, cap_disp.data());
  copy6(cap_disp.data(), u);
  mat6_mul(pile_head_local.data(), mat_data(pile_transform_mats_3d.r), u, 1);

  const PileGroup& g = pile_table(pile);
  // Axial first: it also builds the axial load profile that the lateral
  // solution reads.
  double fa = 0.0;
  axial_head_force_3d(pile, fa);
  fa = fa * g.fact_axial_load;
  double t = 0.0;
  torsion_head_moment(pile, t);
  if (head_fixity(pile, 1) == 1 || head_fixity(pile, 2) == 1) t = 0.0;

  pile_nodes_3d(pile, status);
  double vy = 0.0, vz = 0.0, m1 = 0.0, m2 = 0.0;
  // A pile whose nodes could not be laid out is not solved: its result
  // would not be used and its nodes are only partly defined.
  if (status == 0)
    lateral_pile_3d(pile, pile_head_local(2), -pile_head_local(6), pile_head_local(3),
                    pile_head_local(5), fa, t, vy, vz, m1, m2, status);
  if (status != 0) return;

  const double p[6] = {fa, vy, vz, t, -m2, m1};
  const double n = g.no_of_pile;
  double scaled[6];
  for (int i = 0; i < 6; ++i) scaled[i] = -n * p[i];
  mat6_mul(f, mat_data(pile_transform_mats_3d.r_t), scaled, 1);
  copy6(cap_disp.data(), saved);
}

void pile_head_stiffness(int pile, double k[36], const double u_in[6], int& status) {
  double saved[6];
  copy6(saved, cap_disp.data());
  copy6(cap_disp.data(), u_in);
  const double ht = units_code == 2 ? sp(2.54E-9f) : sp(1.0E-7f);
  const double hr = sp(1.0E-13f);
  const double step[6] = {ht, ht, ht, hr, hr, hr};

  double unused[6], plus[6][6], minus[6][6];
  pile_head_response(pile, unused, cap_disp.data(), status);
  for (int j = 0; j < 6; ++j) {
    cap_disp.a[j] = cap_disp.a[j] + step[j];
    pile_head_response(pile, plus[j], cap_disp.data(), status);
    cap_disp.a[j] = cap_disp.a[j] - step[j];
  }
  for (int j = 0; j < 6; ++j) {
    cap_disp.a[j] = cap_disp.a[j] - step[j];
    pile_head_response(pile, minus[j], cap_disp.data(), status);
    cap_disp.a[j] = cap_disp.a[j] + step[j];
  }
  copy6(cap_disp.data(), saved);
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) k[j * 6 + i] = 0.5 * (plus[j][i] - minus[j][i]) / step[j];
}

void sum_pile_reactions_3d(double reaction[6], int& status) {
  for (int i = 0; i < 6; ++i) reaction[i] = 0.0;
  double u[6];
  copy6(u, cap_disp.data());
  double f[6], at_origin[6];
  for (int pile = 1; pile <= npiles; ++pile) {
    pile_transform_3d(pile);
    mat6_mul(cap_disp.data(), mat_data(pile_transform_mats_3d.a), u, 1);
    pile_head_response(pile, f, cap_disp.data(), status);
    if (status != 0) return;
    mat6_mul(at_origin, mat_data(pile_transform_mats_3d.a_t), f, 1);
    for (int i = 0; i < 6; ++i) reaction[i] = reaction[i] + at_origin[i];
  }
  copy6(cap_disp.data(), u);
}

void sum_pile_stiffness(int& status) {
  Mat6& total = cap_solver_work_3d.stiffness;
  total.fill(0.0);
  double u[6];
  copy6(u, cap_disp.data());
  double ki[36], left[36];
  for (int pile = 1; pile <= npiles; ++pile) {
    pile_transform_3d(pile);
    mat6_mul(cap_disp.data(), mat_data(pile_transform_mats_3d.a), u, 1);
    pile_head_stiffness(pile, ki, cap_disp.data(), status);
    // A^T Ki A, formed from the left.
    mat6_mul(left, mat_data(pile_transform_mats_3d.a_t), ki, 6);
    mat6_mul(ki, left, mat_data(pile_transform_mats_3d.a), 6);
    double* t = mat_data(total);
    for (int i = 0; i < 36; ++i) t[i] = t[i] + ki[i];
  }
  copy6(cap_disp.data(), u);
}

void mat6_mul(double* r, const double* p, const double* q, int n) {
  for (int b = 0; b < 6; ++b)
    for (int c = 0; c < n; ++c) {
      double s = 0.0;
      for (int k = 0; k < 6; ++k) s = s + p[k * 6 + b] * q[c * 6 + k];
      r[c * 6 + b] = s;
    }
}

void mat_invert(double* a, int n, int lda, int& status) {
  if (n < 1 || n > MAX_INVERT_ORDER) index_fault("matrix order", n, 1, MAX_INVERT_ORDER);
  auto at = [a, lda](int i, int j) -> double& { return a[(j - 1) * lda + (i - 1)]; };
  int count[MAX_INVERT_ORDER + 1] = {};
  int pivot_row[MAX_INVERT_ORDER + 1] = {};
  int pivot_col[MAX_INVERT_ORDER + 1] = {};
  status = 0;
  for (int i = 1; i <= n; ++i) {
    double largest = 0.0;
    int row = 0, col = 0;
    for (int j = 1; j <= n; ++j) {
      if (count[j] == 1) continue;
      for (int k = 1; k <= n; ++k) {
        if (count[k] == 0) {
          if (std::fabs(at(j, k)) >= largest) {
            row = j;
            col = k;
            largest = std::fabs(at(j, k));
          }
        } else if (count[k] > 1) {
          status = 1;
          return;
        }
      }
    }
    // No candidate at all (every entry NaN): as singular as a zero pivot.
    if (col == 0) {
      status = 1;
      return;
    }
    count[col] += 1;
    if (row != col)
      for (int l = 1; l <= n; ++l) {
        const double t = at(row, l);
        at(row, l) = at(col, l);
        at(col, l) = t;
      }
    pivot_row[i] = row;
    pivot_col[i] = col;
    const double p = at(col, col);
    if (p == 0.0) {
      status = 1;
      return;
    }
    at(col, col) = 1.0;
    const double inverse = 1.0 / p;
    for (int l = 1; l <= n; ++l) at(col, l) = at(col, l) * inverse;
    for (int ll = 1; ll <= n; ++ll) {
      if (ll == col) continue;
      const double d = at(ll, col);
      at(ll, col) = 0.0;
      for (int l = 1; l <= n; ++l) at(ll, l) = at(ll, l) - at(col, l) * d;
    }
  }
  for (int l = n; l >= 1; --l) {
    if (pivot_row[l] == pivot_col[l]) continue;
    for (int k = 1; k <= n; ++k) {
      const double t = at(k, pivot_row[l]);
      at(k, pivot_row[l]) = at(k, pivot_col[l]);
      at(k, pivot_col[l]) = t;
    }
  }
}

void disp_norms_3d(const double v[6], double& t, double& r) {
  t = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  r = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
}

namespace {

// Largest magnitude of three values; NaN when any is NaN, so that a NaN
// increment never passes a tolerance.
double max_abs3(double a, double b, double c) {
  if (std::isnan(a) || std::isnan(b) || std::isnan(c)) return std::nan("");
  double m = std::fabs(a);
  if (std::fabs(b) > m) m = std::fabs(b);
  if (std::fabs(c) > m) m = std::fabs(c);
  return m;
}

}  // namespace

void disp_maxabs_3d(const double v[6], double& t, double& r) {
  t = max_abs3(v[0], v[1], v[2]);
  r = max_abs3(v[3], v[4], v[5]);
}

}  // namespace orven
