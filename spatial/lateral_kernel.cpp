// Five-band finite-difference kernel of the laterally loaded pile.

#include "spatial/lateral_kernel.h"

#include "core/state_reset.h"
#include "core/tables/tables.h"
#include "spatial/pile_head.h"

namespace orven {

// Shared counters that grow with every band solve and every node it eliminates, across all piles.
LateralSolveCounts lateral_solve_counts;

// Gives the head row u3 = a3 + c3 u5 (b3 is zero); node 4 is the head with deflection ut. Pinned
// makes the curvature zero and fixed sets the slope to theta.
void lateral_head_row_3d(int code, double ut, double theta, double kr, double r4, double h,
                         double h2, double& a3, double& c3) {
  if (code == 1) {  // pinned: u3 - 2 u4 + u5 = 0
    a3 = 2.0 * ut;
    c3 = -1.0;
  } else if (code == 2) {  // fixed: u3 - u5 = 2 h theta
    a3 = 2.0 * h * theta;
    c3 = 1.0;
  } else {  // rotational spring
    // With kr = 0 this gives a3 = 2 ut, c3 = -1, the pinned row. As kr grows, a3 tends to 2 h
    // theta and c3 to 1, the fixed row.
    const double d = h * kr + 2.0 * r4;
    a3 = (2.0 * kr * h2 * theta + 4.0 * r4 * ut) / d;
    c3 = (h * kr - 2.0 * r4) / d;
  }
}

void lateral_band_solve(const NodeArray& r_table, const NodeArray& q_table,
                        const NodeArray& es_table, const NodeArray& w_table, double h2, double h4,
                        int tip, double ut, double a3, double c3, LateralBand& band,
                        NodeArray& u_table) {
  // Every access below lies in 1 .. tip + 3 and needs tip - 2 >= 1: checked
  // here once instead of at each access.
  check_index(tip - 2, 1, MAX_NODE_SLOTS);
  const int last = tip + 3;
  const auto r = checked_view(r_table, 1, last);
  const auto q = checked_view(q_table, 1, last);
  const auto es = checked_view(es_table, 1, last);
  const auto w = checked_view(w_table, 1, last);
  const auto u = checked_view(u_table, 1, last);
  const auto a = checked_view(band.a, 1, last);
  const auto b = checked_view(band.b, 1, last);
  const auto c = checked_view(band.c, 1, last);
  lateral_solve_counts.band_solves += 1;
  lateral_solve_counts.band_nodes += tip - 3;
  // Nodes 1 and 2 lie above the head and are zero. Row 4 has no coupling, which prescribes u4 =
  // ut.
  a(1) = a(2) = b(1) = b(2) = c(1) = c(2) = 0.0;
  a(3) = a3;
  b(3) = 0.0;
  c(3) = c3;
  a(4) = ut;
  b(4) = 0.0;
  c(4) = 0.0;
  // Forward elimination writes each row as u(m) = a(m) + b(m) u(m+1) + c(m) u(m+2), using the two
  // rows before it.
  for (int m = 5; m <= tip; ++m) {
    // The row's values read before it writes (saves reading them again
    // after each write).
    const double r0 = r(m - 1), r1 = r(m), r2 = r(m + 1), qm = q(m);
    const double a2 = a(m - 2), a1 = a(m - 1), b2 = b(m - 2), b1 = b(m - 1), c2 = c(m - 2), c1 = c(m - 1);
    const double bm = r0 * b2 - 2.0 * r0 - 2.0 * r1 + qm * h2;
    const double den = r0 * c2 + bm * b1 + es(m) * h4 + r2 + 4.0 * r1 + r0 - 2.0 * h2 * qm;
    // A zero denominator gives a zero row instead of a division by zero.
    const double f = den == 0.0 ? 0.0 : -1.0 / den;
    c(m) = f * r2;
    b(m) = f * (bm * c1 - 2.0 * r1 - 2.0 * r2 + qm * h2);
    a(m) = f * (r0 * a2 + bm * a1 - h4 * w(m));
  }
  // If det is zero below, u(tip+1) and u(tip+2) keep these zeros during the back substitution.
  u(tip + 1) = 0.0;
  u(tip + 2) = 0.0;
  u(tip + 3) = 0.0;

  // Tip: zero moment u(T-1) - 2u(T) + u(T+1) = 0 and zero shear
  // u(T+2) - 2u(T+1) + 2u(T-1) - u(T-2) + (Q h^2 / R)(u(T+1) - u(T-1)) = 0,
  // with the recursion substituted for u(T), u(T-1), u(T-2).
  const int t = tip;
  const double g = (q(t) * h2 - 2.0 * r(t)) / r(t);
  const double rr = b(t - 2) + g;
  const double tt = b(t - 1) - 2.0;
  const double a1 = tt * a(t) + a(t - 1);
  const double b1 = tt * b(t) + c(t - 1) + 1.0;
  const double c1 = tt * c(t);
  const double a2 = c(t - 2) * a(t) + (b(t - 1) * a(t) + a(t - 1)) * rr + a(t - 2);
  const double b2 = c(t - 2) * b(t) + (b(t - 1) * b(t) + c(t - 1)) * rr - g;
  const double c2 = c(t - 2) * c(t) + b(t - 1) * c(t) * rr - 1.0;
  // Solves the 2 x 2 system for u(T+1) and u(T+2) by Cramer's rule.
  const double det = c2 * b1 - b2 * c1;
  if (det != 0.0) {
    u(t + 1) = (a2 * c1 - c2 * a1) / det;
    u(t + 2) = (a1 * b2 - a2 * b1) / det;
  }
  // Back substitution from the tip up to node 1 fills every node.
  for (int k = t; k >= 1; --k) u(k) = a(k) + b(k) * u(k + 1) + c(k) * u(k + 2);
}

// Slope by central differences, moment as -R times curvature, shear from the moment gradient plus
// Q times slope, soil reaction es u, and the head force as a trapezoid sum.
void lateral_band_results(const NodeArray& r_table, const NodeArray& q_table,
                          const NodeArray& es_table, const NodeArray& w_table,
                          const NodeArray& u_table, double h, double h2, int tip,
                          NodeArray& s_table, NodeArray& m_table, NodeArray& v_table,
                          NodeArray& p_table, double& head_force) {
  // Every access below lies in 2 .. tip + 2: checked here once.
  const int first = 2, last = tip + 2;
  const auto r = checked_view(r_table, first, last);
  const auto q = checked_view(q_table, first, last);
  const auto es = checked_view(es_table, first, last);
  const auto w = checked_view(w_table, first, last);
  const auto u = checked_view(u_table, first, last);
  const auto s = checked_view(s_table, first, last);
  const auto m = checked_view(m_table, first, last);
  const auto v = checked_view(v_table, first, last);
  const auto p = checked_view(p_table, first, last);
  for (int k = 4; k <= tip + 1; ++k) {
    s(k) = (u(k + 1) - u(k - 1)) / (2.0 * h);
    m(k) = -r(k) * (u(k - 1) - 2.0 * u(k) + u(k + 1)) / h2;
  }
  m(2) = 0.0;
  m(tip + 2) = 0.0;
  // The head shear uses a one-sided difference because m(3) is never computed.
  v(4) = -(m(5) - m(4)) / h + q(4) * s(4);
  for (int k = 5; k <= tip; ++k) v(k) = -(m(k + 1) - m(k - 1)) / (2.0 * h) + q(k) * s(k);
  for (int k = 4; k <= tip; ++k) p(k) = es(k) * u(k);
  double sum = 0.0;
  for (int k = 4; k <= tip; ++k) {
    // The end nodes 4 and tip get half weight; tip = 6, for example, gives weights 0.5, 1 and 0.5.
    const double f = (k == 4 || k == tip) ? 0.5 : 1.0;
    sum = sum + (f * h * p(k) - h * w(k));
  }
  head_force = sum;
}

// Prepares one pile's lateral solves: it restarts llp_iter at 1 and stores the geometry in both
// the returned LateralSetup and the shared llp_geometry.
LateralSetup lateral_setup(int pile, double fa, NodeArray& qm, NodeArray& qa) {
  reset_pile_state();
  // Only the group holding the axial profile takes its movement and load along the pile; any other
  // group gets zero movement and the constant load fa.
  if (axial_profile_group == pile) {
    qm = axial_profile.movement;
    qa = axial_profile.load;
  } else {
    qm.fill(0.0);
    qa.fill(fa);
  }
  run_options_state.current_pile = pile;
  input_control_state.py_group = pile;
  LateralSetup g;
  g.prop = pile_table(pile).pile_prop;
  g.h = pile_types(g.prop).increment_length;
  g.n = pile_types(g.prop).increments;
  // Node 4 is the head, so n increments end at node n + 4. For example, n = 20 gives tip 24, and
  // the band solve uses nodes up to 27.
  g.tip = g.n + 4;
  g.h2 = g.h * g.h;
  g.h4 = g.h2 * g.h2;
  llp_geometry.h = g.h;
  llp_geometry.h2 = g.h2;
  llp_geometry.n = g.n;
  llp_geometry.tip = g.tip;
  llp_geometry.prop = g.prop;
  llp_iter = 1;
  return g;
}

}  // namespace orven
