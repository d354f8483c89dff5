// The banded solve of the laterally loaded pile against a dense solve of the
// same finite-difference system, assembled here from the equations
// themselves: the head conditions of each connection code, the beam-column
// equation at every node and the zero-moment, zero-shear tip.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "spatial/lateral_kernel.h"

namespace orven {
namespace {

struct Case {
  const char* name;
  int n;
  int code;         // head connection code
  double kr;        // rotational spring (code 3)
  double axial;     // axial force scale (compression positive)
  bool varying;     // rigidity, modulus, axial force and load vary along the pile
};

// Dense Gaussian elimination with partial pivoting in long double.
std::vector<long double> dense_solve(std::vector<std::vector<long double>> a, std::vector<long double> b) {
  const int n = static_cast<int>(b.size());
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    std::swap(a[p], a[c]);
    std::swap(b[p], b[c]);
    for (int r = c + 1; r < n; ++r) {
      const long double f = a[r][c] / a[c][c];
      for (int k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<long double> x(n);
  for (int r = n - 1; r >= 0; --r) {
    long double s = b[r];
    for (int k = r + 1; k < n; ++k) s -= a[r][k] * x[k];
    x[r] = s / a[r][r];
  }
  return x;
}

class BandVsDense : public ::testing::TestWithParam<Case> {};

TEST_P(BandVsDense, SameDeflections) {
  const Case c = GetParam();
  const int n = c.n, tip = n + 4;
  const double length = 600.0, h = length / n, h2 = h * h, h4 = h2 * h2;
  NodeArray r, q, es, w;
  for (int k = 1; k <= n + 7; ++k) {
    const double s = static_cast<double>(k) / (n + 7);
    r(k) = c.varying ? 4.0e9 * (1.0 + 0.8 * s * s) : 4.0e9;
    q(k) = c.axial * (c.varying ? (1.0 - 0.5 * s) : 1.0);
    es(k) = c.varying ? 800.0 * s + 5.0 : 600.0;
    w(k) = c.varying ? 3.0 * std::sin(7.0 * s) : 0.0;
  }
  const double ut = 0.37, theta = -2.1e-3;
  double a3 = 0.0, c3 = 0.0;
  lateral_head_row_3d(c.code, ut, theta, c.kr, r(4), h, h2, a3, c3);
  LateralBand band;
  NodeArray u;
  lateral_band_solve(r, q, es, w, h2, h4, tip, ut, a3, c3, band, u);

  // Unknowns u(3) .. u(T+2), index i = k - 3.
  const int m_count = tip;  // T + 2 - 3 + 1
  std::vector<std::vector<long double>> a(m_count, std::vector<long double>(m_count, 0.0L));
  std::vector<long double> b(m_count, 0.0L);
  auto col = [](int k) { return k - 3; };
  int row = 0;
  // Head condition of the connection code.
  if (c.code == 1) {  // zero moment
    a[row][col(3)] = 1;
    a[row][col(4)] = -2;
    a[row][col(5)] = 1;
  } else if (c.code == 2) {  // u3 - u5 = 2 h theta
    a[row][col(3)] = 1;
    a[row][col(5)] = -1;
    b[row] = 2.0L * h * theta;
  } else {  // R4 (u3 - 2u4 + u5) / h^2 = kr (theta - (u3 - u5) / (2h))
    const long double r4 = r(4) / h2, kk = c.kr / (2.0L * h);
    a[row][col(3)] = r4 + kk;
    a[row][col(4)] = -2.0L * r4;
    a[row][col(5)] = r4 - kk;
    b[row] = c.kr * theta;
  }
  ++row;
  a[row][col(4)] = 1;
  b[row] = ut;
  ++row;
  for (int m = 5; m <= tip; ++m, ++row) {
    const long double qh = q(m) * h2;
    if (m - 2 >= 3) a[row][col(m - 2)] = r(m - 1);
    a[row][col(m - 1)] = -2.0L * r(m - 1) - 2.0L * r(m) + qh;
    a[row][col(m)] = r(m - 1) + 4.0L * r(m) + r(m + 1) - 2.0L * qh + es(m) * (long double)h4;
    a[row][col(m + 1)] = -2.0L * r(m) - 2.0L * r(m + 1) + qh;
    a[row][col(m + 2)] = r(m + 1);
    b[row] = w(m) * (long double)h4;
  }
  // Tip: zero moment and zero shear with the axial term.
  a[row][col(tip - 1)] = 1;
  a[row][col(tip)] = -2;
  a[row][col(tip + 1)] = 1;
  ++row;
  const long double g = q(tip) * h2 / r(tip);
  a[row][col(tip + 2)] = 1;
  a[row][col(tip + 1)] = -2 + g;
  a[row][col(tip - 1)] = 2 - g;
  a[row][col(tip - 2)] = -1;
  ++row;
  ASSERT_EQ(row, m_count);
  const auto x = dense_solve(a, b);

  long double scale = 0;
  for (const auto v : x) scale = std::fmax(scale, std::fabs(v));
  for (int k = 3; k <= tip + 2; ++k)
    EXPECT_NEAR(u(k), static_cast<double>(x[col(k)]), 1e-9 * static_cast<double>(scale))
        << c.name << " node " << k;
  EXPECT_EQ(u(1), 0.0);
  EXPECT_EQ(u(2), 0.0);
  EXPECT_EQ(u(tip + 3), 0.0);
  EXPECT_EQ(u(4), ut);
}

INSTANTIATE_TEST_SUITE_P(
    HeadCodes, BandVsDense,
    ::testing::Values(Case{"pinned", 40, 1, 0.0, 0.0, false}, Case{"fixed", 40, 2, 0.0, 0.0, false},
                      Case{"spring", 40, 3, 3.0e8, 0.0, false},
                      Case{"other code as spring", 40, 7, 5.0e7, 0.0, false},
                      Case{"pinned, varying, axial", 60, 1, 0.0, 2.0e5, true},
                      Case{"fixed, varying, axial", 60, 2, 0.0, 2.0e5, true},
                      Case{"spring, varying, axial", 60, 3, 3.0e8, 2.0e5, true},
                      Case{"fixed, varying, tension", 25, 2, 0.0, -3.0e5, true},
                      Case{"spring, one increment", 1, 3, 3.0e8, 1.0e5, true},
                      Case{"fixed, two increments", 2, 2, 0.0, 1.0e5, true},
                      Case{"pinned, hundred increments", 100, 1, 0.0, 1.0e5, true}),
    [](const ::testing::TestParamInfo<Case>& i) {
      std::string s = i.param.name;
      for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

// The kernel checks its index range once, before its loops, instead of at
// every access: a tip whose rows leave the node tables is still an engine
// fault, never a write past them.
TEST(BandSolve, TipOutsideTheTablesIsAFault) {
  static NodeArray r, q, es, w, u;
  static LateralBand band;
  r.fill(1.0e6);
  es.fill(1.0);
  for (int tip : {2, MAX_NODE_SLOTS - 2, MAX_NODE_SLOTS + 10}) {
    EXPECT_THROW(lateral_band_solve(r, q, es, w, 1.0, 1.0, tip, 0.01, 0.02, -1.0, band, u), IndexFault)
        << tip;
    NodeArray sl, m, v, p;
    double head = 0.0;
    if (tip + 2 > MAX_NODE_SLOTS) {  // its rows reach tip + 2
      EXPECT_THROW(lateral_band_results(r, q, es, w, u, 1.0, 1.0, tip, sl, m, v, p, head), IndexFault)
          << tip;
    }
  }
  // The last tip that fits solves.
  EXPECT_NO_THROW(lateral_band_solve(r, q, es, w, 1.0, 1.0, MAX_NODE_SLOTS - 3, 0.01, 0.02, -1.0, band, u));
}

}  // namespace
}  // namespace orven
