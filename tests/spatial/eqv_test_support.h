#pragma once
// Independent oracles for the linear pile models: the head stiffness of a
// beam on nodal springs by assembling the whole pile and condensing it
// densely, the closed form of a long beam on an elastic foundation, and a
// fixture that lays out pile groups on one pile property.

#include <cmath>
#include <utility>
#include <vector>

#include "core/tables/input_control.h"
#include "core/tables/pile_state.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"

namespace orven::test {

// Head stiffness [[Kvv, Kvt], [Ktv, Ktt]] (v lateral, t = dv/dx with x down
// the pile) of a beam of nodes 1 (head) .. N + 1 at spacing h, flexural
// rigidity ei, axial compression p (geometric terms with the lateral
// coefficient 1.0 when geometric is set), nodal springs s[0 .. N]: the
// textbook element between a top node a and a bottom node b, assembled for
// the whole pile and condensed onto the head by Gaussian elimination with
// partial pivoting.
struct Head2 {
  double vv, vt, tt;
};

// Element el (0-based, from the head down) has the rigidity ei_el[el].
inline Head2 assembled_head_stiffness(const std::vector<double>& ei_el, double h, const std::vector<double>& s,
                                      double p = 0.0, bool geometric = false) {
  const int nodes = static_cast<int>(s.size());
  const int n = 2 * nodes;
  std::vector<double> k(static_cast<std::size_t>(n * n), 0.0);
  auto K = [&](int i, int j) -> double& { return k[static_cast<std::size_t>(i * n + j)]; };
  const double g = geometric ? -p / h : 0.0;
  const double kg[4][4] = {{g, g * h / 10, -g, g * h / 10},
                           {g * h / 10, g * 2 * h * h / 15, -g * h / 10, -g * h * h / 30},
                           {-g, -g * h / 10, g, -g * h / 10},
                           {g * h / 10, -g * h * h / 30, -g * h / 10, g * 2 * h * h / 15}};
  for (int el = 0; el + 1 < nodes; ++el) {
    const double c = ei_el[static_cast<std::size_t>(el)] / (h * h * h);
    const double e[4][4] = {{12 * c, 6 * h * c, -12 * c, 6 * h * c},
                            {6 * h * c, 4 * h * h * c, -6 * h * c, 2 * h * h * c},
                            {-12 * c, -6 * h * c, 12 * c, -6 * h * c},
                            {6 * h * c, 2 * h * h * c, -6 * h * c, 4 * h * h * c}};
    const int dof[4] = {2 * el, 2 * el + 1, 2 * el + 2, 2 * el + 3};
    for (int a = 0; a < 4; ++a)
      for (int b = 0; b < 4; ++b) K(dof[a], dof[b]) += e[a][b] + kg[a][b];
  }
  for (int i = 0; i < nodes; ++i) K(2 * i, 2 * i) += s[static_cast<std::size_t>(i)];
  // Eliminate DOFs 2 .. n-1 (everything below the head), pivoting among them.
  for (int col = 2; col < n; ++col) {
    int piv = col;
    for (int r = col + 1; r < n; ++r)
      if (std::fabs(K(r, col)) > std::fabs(K(piv, col))) piv = r;
    for (int j = 0; j < n; ++j) std::swap(K(col, j), K(piv, j));
    for (int r = 0; r < n; ++r) {
      if (r == col) continue;
      const double f = K(r, col) / K(col, col);
      if (f == 0.0) continue;
      for (int j = 0; j < n; ++j) K(r, j) -= f * K(col, j);
    }
  }
  return {K(0, 0), K(0, 1), K(1, 1)};
}

// The same with one rigidity along the whole pile.
inline Head2 assembled_head_stiffness(double ei, double h, const std::vector<double>& s, double p = 0.0,
                                      bool geometric = false) {
  return assembled_head_stiffness(std::vector<double>(s.size(), ei), h, s, p, geometric);
}

// A long beam on a continuous foundation of modulus k (force per length per
// deflection): K = [[k / beta, k / (2 beta^2)], [k / (2 beta^2), k / (2 beta^3)]]
// with beta = (k / (4 EI))^(1/4), t = dv/dx.
inline Head2 winkler_head_stiffness(double ei, double k) {
  const double beta = std::pow(k / (4.0 * ei), 0.25);
  return {k / beta, k / (2.0 * beta * beta), k / (2.0 * beta * beta * beta)};
}

// Nodal springs of a modulus k over n increments of length h (h / 2 at the ends).
inline std::vector<double> trapezoid_springs(double k, int n, double h) {
  std::vector<double> s(static_cast<std::size_t>(n + 1), k * h);
  s.front() = s.back() = 0.5 * k * h;
  return s;
}

// Pile groups on pile property 1 (one uniform section), with their
// equivalent springs, as the search point's last solution leaves them.
struct PileLayout {
  double length = 250.0;
  int increments = 100;
  double ei_y_plane = 1.0e7;   // E Iz: bending in the x-y plane
  double ei_z_plane = 1.0e7;   // E Iy: bending in the x-z plane
  double modulus = 100.0;      // soil modulus along the whole pile
  double axial_force = 0.0;    // compression positive
  double axial_stiff = 4.0e5;
  double torsion_stiff = 2.5e7;
};

inline void layout_property(const PileLayout& pl) {
  pile_types = {};
  section_table = {};
  PileType& t = pile_types(1);
  t.length = pl.length;
  t.increments = pl.increments;
  t.increment_length = pl.length / pl.increments;
  t.nsect = 1;
  Section& s = section_table(1, 1);
  s.from = 0.0;
  s.to = pl.length;
  s.ei_z_top = s.ei_z_bot = pl.ei_y_plane;
  s.ei_y_top = s.ei_y_bot = pl.ei_z_plane;
}

// Group i with its head at (x, y, z), batter angles alpha and beta
// (radians), head codes in the two planes, rotational springs and number of
// piles; its springs and pile-top values from pl.
inline void layout_group(int i, const PileLayout& pl, double x, double y, double z, double alpha, double beta,
                         int code_y = 2, int code_z = 2, double spring_y = 0.0, double spring_z = 0.0,
                         double n_piles = 1.0) {
  PileGroup& g = pile_table(i);
  g = PileGroup{};
  g.vert = g.cor_x = x;
  g.hor = g.cor_y = y;
  g.cor_z = z;
  g.alpha = alpha;
  g.beta = beta;
  g.slope = alpha;  // the planar batter angle
  g.spring = spring_y;
  g.sp_z = spring_z;
  g.no_of_pile = n_piles;
  g.pile_prop = 1;
  head_fixity(i, 1) = code_y;
  head_fixity(i, 2) = code_z;
  const double h = pl.length / pl.increments;
  const auto s = trapezoid_springs(pl.modulus, pl.increments, h);
  for (int n = 1; n <= pl.increments + 1; ++n) {
    node_coords(i, n) = x + (n - 1) * h;
    eqv_springs.node_spring(n, i) = s[static_cast<std::size_t>(n - 1)];
  }
  eqv_springs.top_axial_force(i) = pl.axial_force;
  eqv_springs.top_axial_stiff(i) = pl.axial_stiff;
  eqv_springs.top_torsion_stiff(i) = pl.torsion_stiff;
}

inline const double HALF_PI = 2.0 * std::asin(1.0) / 2.0;

}  // namespace orven::test
