#include "soil/user_py.h"

#include <cmath>
#include <cstdlib>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "soil/lookups.h"
#include "soil/node_values.h"

namespace orven {
namespace {

const InputPyCurves& sets() { return input_py_curves; }

// Resistance of curve q of set s at deflection y: at the first point k >= 2
// with y(k) >= y, the point itself or the line through points k - 1 and k
// (below point 1 the first segment extended); beyond the last point its
// resistance held.
double curve_resistance(int s, int q, double y) {
  const int n = sets().n(s, q);
  if (n < 1) return 0.0;
  for (int k = 2; k <= n; ++k) {
    const double yk = sets().y(s, q, k);
    if (yk < y) continue;
    const double pk = sets().p(s, q, k);
    if (yk == y) return pk;
    const double y0 = sets().y(s, q, k - 1), p0 = sets().p(s, q, k - 1);
    if (yk == y0) return p0;
    return p0 + (pk - p0) / (yk - y0) * (y - y0);
  }
  return sets().p(s, q, n);
}

// What one node takes from the set at search depth xs and deflection y.
struct NodeFromCurves {
  double es;      // secant modulus interpolated in depth
  double p_deep;  // resistance of the deeper curve c (the reaction's magnitude)
  double p_bare;  // resistance interpolated in depth like Es
  double pu;      // last-point resistance interpolated in depth like Es
};

// Linear in depth between curves c - 1 and c at xs, as the moduli are
// interpolated: v(c) - (v(c) - v(c - 1)) (d(c) - xs) / (d(c) - d(c - 1)).
double in_depth(int s, int c, double xs, double v_upper, double v_deep) {
  const double dc = sets().d(s, c), du = sets().d(s, c - 1);
  if (dc == du) return v_deep;  // two curves at one depth: the deeper one alone
  return v_deep - (v_deep - v_upper) * (dc - xs) / (dc - du);
}

// Moves the cursor c to the first curve at or below xs; false when no
// curve of the set reaches xs.
bool bracket(int s, int& c, double xs) {
  const int nc = sets().nc(s);
  while (c <= nc && sets().d(s, c) < xs) ++c;
  return c <= nc;
}

NodeFromCurves evaluate(int s, int c, double xs, double y, double pm, double ym, bool factors,
                        double pf, double yf) {
  const auto secant = [&](double p) {
    // A zero deflection only reaches here in the cap pass (the cap
    // deflection is not raised to the small-deflection threshold).
    double es = y > 0.0 ? p * pm / (y * ym) : 0.0;
    if (factors) es = pf * es / yf;
    return es;
  };
  const int last_c = sets().n(s, c);
  const double p_deep = curve_resistance(s, c, y);
  const double pu_deep = last_c >= 1 ? sets().p(s, c, last_c) : 0.0;
  NodeFromCurves r{secant(p_deep), p_deep, p_deep, pu_deep};
  if (sets().d(s, c) == xs) return r;
  const int last_u = sets().n(s, c - 1);
  const double p_upper = curve_resistance(s, c - 1, y);
  const double pu_upper = last_u >= 1 ? sets().p(s, c - 1, last_u) : 0.0;
  r.es = in_depth(s, c, xs, secant(p_upper), r.es);
  r.p_bare = in_depth(s, c, xs, p_upper, p_deep);
  r.pu = in_depth(s, c, xs, pu_upper, pu_deep);
  return r;
}

// |P-Y CURVE| of the group (without overflow for the most negative integer).
int user_set_of(int group) {
  const long v = std::labs(static_cast<long>(pile_table(group).py_curve));
  return v > MAX_USER_PY_SETS ? MAX_USER_PY_SETS + 1 : static_cast<int>(v);
}

double soil_movement_at_node(int j) {
  if (soil_move_count <= 0) return 0.0;
  return std::sqrt(node_move_y(j) * node_move_y(j) + node_move_z(j) * node_move_z(j));
}

}  // namespace

int user_py_sets_read() {
  if (user_py_flag != 1 || user_py_set_count < 0) return 0;
  return user_py_set_count;
}

void input_py_springs(int group) {
  const int g = group;
  const PileGroup& pg = pile_table(g);
  if (kpyop == 0 || kpyop == 1) soil_layers.ground_level = pg.ground;
  const int s = user_set_of(g);
  input_control_state.py_group = g;
  // A set that was not read in this run has no curves to serve (stale
  // curves of an earlier run are not used).
  if (s < 1 || s > user_py_sets_read() || s > MAX_USER_PY_SETS) {
    rec::out(REPORT_FILE, "(/,/,'  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE')");
    solution_status = 1;
    return;
  }
  const double pm = group_rf.pm(g), ym = group_rf.ym(g);
  const double h = llp_geometry.h;
  const int tip = llp_geometry.n + 4;
  // Depths from the ground surface, so that the springs do not depend on
  // where the origin of X lies: a node above the ground surface has none,
  // the reduction factors are looked up at the node's distance below the
  // head taken down from the ground surface, and the cap's level lies 0.99
  // of the head's depth below it.
  const double ground = ground_surface();
  const double cap_x = ground + sp(0.99f) * (pg.vert - ground);
  int c = 2;
  for (int pass = cap_passive_option >= 1 ? 1 : 2; pass <= 2; ++pass) {
    const bool cap_pass = pass == 1;
    const bool cap_level = cap_pass && cap_passive_option == 1;
    const int last = cap_pass ? 5 : tip;
    for (int m = 4; m <= last; ++m) {
      double pf = 1.0, yf = 1.0;
      int n = 0;
      if (depth_rf_switch == 1) depth_reduction_factors(g, n, ground + h * (m - 4), pf, yf);
      const bool factors = depth_rf_switch == 1 && n > 0;
      const double x = pg.vert + h * (m - 4);
      if (x - ground < 0.0) {
        node_springs.es(m) = 0.0;
        continue;
      }
      const double xs = cap_level ? cap_x : x;
      if (!bracket(s, c, xs)) {
        rec::out(REPORT_FILE, "(/,/,'  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE')");
        solution_status = 1;
        return;
      }
      const double sm = soil_movement_at_node(m - 3);
      double y = std::fabs(node_springs.defl(m) - sm);
      if (y < shared_consts.small_deflection) y = shared_consts.small_deflection;
      if (cap_level) y = cap_deflection;
      const NodeFromCurves r = evaluate(s, c, xs, y, pm, ym, factors, pf, yf);
      node_springs.es(m) = r.es;
      if (cap_level) cap_base_resistance = r.p_bare;
      if (kpyop == 0 && soil_move_count > 0) node_es_move(m) = sm * r.es;
      double reaction = node_springs.defl(m) > sm ? -r.p_deep * pm : r.p_deep * pm;
      if (factors) reaction = reaction * pf;
      node_soil_reaction(m) = reaction;
    }
  }
}

void py_user_curves(int& prop, int& layer) {
  const int g = run_options_state.current_pile;
  const int L = layer;
  const PileGroup& pg = pile_table(g);
  const int s = user_set_of(g);
  if (kpyop == 0 || kpyop == 1) soil_layers.ground_level = pg.ground;
  input_control_state.py_group = g;
  if (s < 1 || s > user_py_sets_read() || s > MAX_USER_PY_SETS) {
    solution_status = 1;
    return;
  }
  const double pm = group_rf.pm(g), ym = group_rf.ym(g);
  const double h = llp_geometry.h;
  const int first = layer_node_range.first, last = layer_node_range.last;
  const int column = curve_mode != 0 ? prop : g;
  // The cap's level as input_py_springs takes it.
  const double ground = ground_surface();
  const double cap_x = ground + sp(0.99f) * (pg.vert - ground);
  int c = 2;
  for (int pass = cap_passive_option >= 1 ? 1 : 2; pass <= 2; ++pass) {
    const bool cap_pass = pass == 1;
    const bool cap_level = cap_pass && cap_passive_option == 1;
    for (int j = first; j <= last; ++j) {
      if (cap_pass && j != first) break;
      if (j == first) py_work.layer_pu_sum(L) = 0.0;
      const double x = node_coords(column, j);
      double pf = 1.0, yf = 1.0;
      int n = 0;
      if (depth_rf_switch == 1) depth_reduction_factors(g, n, x, pf, yf);
      const bool factors = depth_rf_switch == 1 && n > 0;
      const double xs = cap_level ? cap_x : x;
      if (!bracket(s, c, xs)) {
        rec::out(REPORT_FILE, "(/,/,'     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE')");
        solution_status = 1;
        return;
      }
      const double sm = soil_movement_at_node(j);
      double y = std::fabs(node_springs.defl(j) - sm);
      if (y < shared_consts.small_deflection) y = shared_consts.small_deflection;
      if (cap_level) y = cap_deflection;
      const NodeFromCurves r = evaluate(s, c, xs, y, pm, ym, factors, pf, yf);
      py_work.layer_pu_sum(L) = py_work.layer_pu_sum(L) + h * r.pu;
      node_springs.es(j) = r.es;
      if (cap_level) cap_base_resistance = r.p_bare;
      if (kpyop == 0 && soil_move_count > 0) node_es_move(j) = sm * r.es;
      node_soil_reaction(j) = node_springs.defl(j) > sm ? -r.p_deep * pm : r.p_deep * pm;
    }
  }
}

}  // namespace orven
