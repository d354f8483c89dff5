#include "tests/e2e/closed_forms.h"

#include <cmath>
#include <complex>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace orven::e2e {

double Beam::lambda() const { return std::pow(k / (4.0 * ei), 0.25); }

HeadPair fixed_head_pair(const Beam& b, double compression) {
  const double l = b.lambda();
  const double a = std::sqrt(l * l - compression / (4.0 * b.ei));
  return {b.k * a / (l * l), 2.0 * b.ei * l * l, 2.0 * b.ei * a};
}

HeadPair connected_pair(const Beam& b, double compression, int code, double kr) {
  const HeadPair f = fixed_head_pair(b, compression);
  if (code == 2) return f;
  if (code == 1) return {f.yy - f.ys * f.ys / f.ss, 0.0, 0.0};
  // The pile head's own slope is an inner unknown: M = kr (cap - head).
  const double d = f.ss + kr;
  return {f.yy - f.ys * f.ys / d, f.ys * kr / d, kr * f.ss / d};
}

Profile free_head_profile(const Beam& b, double h, double x) {
  const double l = b.lambda(), e = std::exp(-l * x), c = std::cos(l * x), s = std::sin(l * x);
  return {2.0 * h * l / b.k * e * c, h / l * e * s, h * e * (c - s)};
}

Profile fixed_head_profile(const Beam& b, double h, double x) {
  const double l = b.lambda(), e = std::exp(-l * x), c = std::cos(l * x), s = std::sin(l * x);
  return {h * l / b.k * e * (c + s), -h / (2.0 * l) * e * (c - s), h * e * c};
}

namespace {

// Basis exp((s + i) lambda x), s = +1 and -1, real and imaginary parts: the
// n-th derivative is (lambda (s + i))^n times the same exponential.
double basis_derivative(double lambda, int basis, int n, double at) {
  const std::complex<double> w(basis < 2 ? 1.0 : -1.0, 1.0);
  const std::complex<double> v = std::pow(lambda * w, n) * std::exp(w * (lambda * at));
  return basis % 2 == 0 ? v.real() : v.imag();
}

// Segment i of a pile from its top at[i] to at[i + 1], rigidity and
// subgrade modulus of beams[i], each with its own four constants in a
// coordinate from the segment's top; the head force and moment at the top,
// a free tip, and continuity of y, y1, EI y2 and EI y3 between segments.
template <std::size_t S>
std::array<double, 4> segmented_pile(const std::array<Beam, S>& beams, const std::array<double, S + 1>& at,
                                     double h, double m, double x) {
  constexpr std::size_t N = 4 * S;
  std::array<std::array<double, N>, N> a{};
  std::array<double, N> f{};
  std::size_t row = 0;
  for (int j = 0; j < 4; ++j) {
    const double l = beams[0].lambda();
    a[0][j] = beams[0].ei * basis_derivative(l, j, 3, 0.0);
    a[1][j] = -beams[0].ei * basis_derivative(l, j, 2, 0.0);
  }
  f[0] = h;
  f[1] = m;
  row = 2;
  for (std::size_t i = 0; i + 1 < S; ++i, row += 4) {
    const double len = at[i + 1] - at[i];
    for (int n = 0; n < 4; ++n)
      for (int j = 0; j < 4; ++j) {
        const double w = n < 2 ? 1.0 : 0.0;  // y and y1 match, moment and shear with EI
        a[row + n][4 * i + j] = (w + (1.0 - w) * beams[i].ei) * basis_derivative(beams[i].lambda(), j, n, len);
        a[row + n][4 * (i + 1) + j] = -(w + (1.0 - w) * beams[i + 1].ei) * basis_derivative(beams[i + 1].lambda(), j, n, 0.0);
      }
  }
  for (int j = 0; j < 4; ++j) {
    const double l = beams[S - 1].lambda(), len = at[S] - at[S - 1];
    a[row][4 * (S - 1) + j] = basis_derivative(l, j, 2, len);      // no moment at the tip
    a[row + 1][4 * (S - 1) + j] = basis_derivative(l, j, 3, len);  // no shear at the tip
  }
  const std::array<double, N> c = solve(a, f);
  std::size_t i = 0;
  while (i + 1 < S && x > at[i + 1]) ++i;
  std::array<double, 4> y{};
  for (int n = 0; n < 4; ++n)
    for (int j = 0; j < 4; ++j) y[n] += c[4 * i + j] * basis_derivative(beams[i].lambda(), j, n, x - at[i]);
  return y;
}

}  // namespace

std::array<double, 4> finite_pile(const Beam& b, double length, double h, double m, double x) {
  return segmented_pile<1>({b}, {0.0, length}, h, m, x);
}

std::array<double, 4> two_section_pile(const Beam& upper, const Beam& lower, double split, double length,
                                       double h, double m, double x) {
  return segmented_pile<2>({upper, lower}, {0.0, split, length}, h, m, x);
}

Mat6 local_rotation(const Pile& p) {
  const double al = p.alpha * std::numbers::pi / 180.0, be = p.beta * std::numbers::pi / 180.0;
  // Local axis 1 along the pile (down for beta 90), 2 and 3 the lateral axes.
  const double q[3][3] = {{std::sin(be), std::cos(al) * std::cos(be), std::sin(al) * std::cos(be)},
                          {-std::cos(be), std::cos(al) * std::sin(be), std::sin(al) * std::sin(be)},
                          {0.0, -std::sin(al), std::cos(al)}};
  Mat6 r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = r[i + 3][j + 3] = q[i][j];
  return r;
}

Mat6 rigid_link(const Pile& p) {
  Mat6 a{};
  for (int i = 0; i < 6; ++i) a[i][i] = 1.0;
  // Translation at the head from the cap rotation: theta x r.
  const double s[3][3] = {{0.0, p.z, -p.y}, {-p.z, 0.0, p.x}, {p.y, -p.x, 0.0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][3 + j] = s[i][j];
  return a;
}

Mat6 multiply(const Mat6& a, const Mat6& b) {
  Mat6 c{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k) c[i][j] += a[i][k] * b[k][j];
  return c;
}

Mat6 transpose(const Mat6& a) {
  Mat6 t{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) t[i][j] = a[j][i];
  return t;
}

Vec6 multiply(const Mat6& a, const Vec6& v) {
  Vec6 r{};
  for (int i = 0; i < 6; ++i)
    for (int k = 0; k < 6; ++k) r[i] += a[i][k] * v[k];
  return r;
}

Mat6 local_head_stiffness(const Model& m, const Pile& p, double compression) {
  const Beam b{m.ei(), m.k};
  Mat6 k{};
  k[0][0] = m.ka * p.axial_factor;
  if (p.connect_y != 1 && p.connect_z != 1) k[3][3] = m.kt;
  // y with the rotation about local z (slope dy/dx = rotation about z).
  const HeadPair y = connected_pair(b, compression, p.connect_y, p.spring_y);
  k[1][1] = y.yy;
  k[1][5] = k[5][1] = y.ys;
  k[5][5] = y.ss;
  // z with the rotation about local y (slope dz/dx = -rotation about y).
  const HeadPair z = connected_pair(b, compression, p.connect_z, p.spring_z);
  k[2][2] = z.yy;
  k[2][4] = k[4][2] = -z.ys;
  k[4][4] = z.ss;
  return k;
}

Mat6 cap_stiffness(const Model& m, const std::vector<double>& compression) {
  Mat6 kc{};
  for (std::size_t i = 0; i < m.piles.size(); ++i) {
    const Mat6 t = multiply(local_rotation(m.piles[i]), rigid_link(m.piles[i]));
    const Mat6 ki = multiply(transpose(t), multiply(local_head_stiffness(m, m.piles[i], compression.at(i)), t));
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c) kc[r][c] += ki[r][c];
  }
  return kc;
}

Statics rigid_cap_statics(const Model& m, const Vec6& load) {
  Statics s;
  s.compression.assign(m.piles.size(), 0.0);
  s.head_local.assign(m.piles.size(), Vec6{});
  for (int pass = 0; pass < 100; ++pass) {
    s.cap = solve(cap_stiffness(m, s.compression), load);
    double change = 0.0, scale = 0.0;
    for (std::size_t i = 0; i < m.piles.size(); ++i) {
      const Mat6 t = multiply(local_rotation(m.piles[i]), rigid_link(m.piles[i]));
      s.head_local[i] = multiply(t, s.cap);
      const double f = m.ka * m.piles[i].axial_factor * s.head_local[i][0];
      change = std::fmax(change, std::fabs(f - s.compression[i]));
      scale = std::fmax(scale, std::fabs(f));
      s.compression[i] = f;
    }
    if (change <= 1.0e-13 * scale) break;
  }
  return s;
}

Vec6 load_at_origin(const Case& c) {
  Vec6 f{};
  for (const Load& l : c.loads) {
    f[0] += l.p;
    f[1] += l.hy;
    f[2] += l.hz;
    f[3] += l.mx + (l.y * l.hz - l.z * l.hy);
    f[4] += l.my + (l.z * l.p - l.x * l.hz);
    f[5] += l.mz + (l.x * l.hy - l.y * l.p);
  }
  for (double& v : f) v *= c.scale;
  return f;
}

}  // namespace orven::e2e
