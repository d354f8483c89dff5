// Spatial laterally loaded pile: a beam-column bent in its two lateral
// directions on one secant soil spring per node, solved again with new
// springs until the deflections stop changing.

#include "spatial/lateral_pile.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "soil/lookups.h"
#include "soil/node_values.h"
#include "soil/nonlinear_ei.h"
#include "soil/py_dispatch.h"
#include "soil/user_py.h"
#include "spatial/lateral_kernel.h"
#include "spatial/lateral_pile_seam.h"
#include "spatial/lateral_pile_work.h"
#include "spatial/lateral_setup_values.h"
#include "spatial/pile_head.h"

namespace orven {

namespace {

void user_springs(int pile) {
  if (user_springs_seam != nullptr)
    user_springs_seam(pile);
  else
    input_py_springs(pile);
}

// Stresses and demand/capacity ratios of the closed solve, for the passes.
void stresses_and_ratios(int pile, int prop, int tip) {
  LateralWork3d& w = lateral_work_3d;
  const double guard = sp(1.0E-14f);
  for (int k = 4; k <= tip; ++k) {
    const double x = node_coords(pile, k - 3);
    const double m1 = llp_state.m1(k), m2 = w.m2(k);
    const int kind = section_kind_at(prop, x);
    double sigma_b;
    if (kind < 2) {
      const double d = section_diameter_at(prop, x);
      const double s1 = m1 * d / (2.0 * section_iz_at(prop, x));
      const double s2 = d * m2 / (2.0 * section_iy_at(prop, x));
      sigma_b = resultant_of(s1, s2);
    } else {
      const double s1 = m1 * section_height_at(prop, x) / (2.0 * section_iz_at(prop, x));
      const double s2 = section_width_at(prop, x) * m2 / (2.0 * section_iy_at(prop, x));
      sigma_b = std::fabs(s1) + std::fabs(s2);
    }
    // The input keeps an area that divides at SMALLEST_RATIO_DIVISOR or more
    // (a moment of inertia below 1.0E-10 is a solid circle's); a stress
    // beyond the range is capped.
    w.stress(k) = capped(std::fabs(w.q(k)) / section_area_at(prop, x) + sigma_b);
    const double mn = section_mn_at(prop, x);
    w.dm(k) = mn > guard ? demand_ratio(resultant_of(m1, m2), mn, profile_output.bending_rf) : 0.0;
    const double vn = section_vn_at(prop, x);
    w.dv(k) = vn > guard
                  ? demand_ratio(resultant_of(w.vy(k), w.vz(k)), vn, profile_output.shear_rf)
                  : 0.0;
  }
}

// The sentinel row after the last section, as every rigidity lookup writes
// it for the planes it serves.
void write_sentinel(int prop, bool y_plane, bool z_plane) {
  const PileType& t = pile_types(prop);
  const int ns = t.nsect;
  Section& sentinel = section_table(prop, ns + 1);
  sentinel.from = sp(1.2f) * t.length;
  if (y_plane) sentinel.ei_z_top = section_table(prop, ns).ei_z_top;
  if (z_plane) sentinel.ei_y_top = section_table(prop, ns).ei_y_top;
}

// The section row that gives the rigidity at depth s below the pile's top,
// and how: below the first section's start its top value, past the last
// section's end (or for a NaN depth) its bottom value, otherwise the
// interpolation along the row. Writes the sentinel row after the last
// section for the planes given.
enum class EiFrom { top, bottom, along };
struct EiRow {
  const Section* c;
  EiFrom how;
};
EiRow ei_row(int prop, double s, bool y_plane, bool z_plane) {
  write_sentinel(prop, y_plane, z_plane);
  const int ns = pile_types(prop).nsect;
  const Section& first = section_table(prop, 1);
  if (s < first.from) return {&first, EiFrom::top};
  const Section& last = section_table(prop, ns);
  if (s > last.to) return {&last, EiFrom::bottom};
  for (int f = 1; f <= ns; ++f) {
    const Section& c = section_table(prop, f);
    if (c.to >= s) return {&c, EiFrom::along};
  }
  return {&last, EiFrom::bottom};  // only a NaN depth comes here
}

double ei_value(const EiRow& row, double s, double top, double bot) {
  const Section& c = *row.c;
  if (row.how == EiFrom::top) return top;
  if (row.how == EiFrom::bottom) return bot;
  return top + (bot - top) * (s - c.from) / (c.to - c.from);
}

// Rigidity of one bending plane; y_plane selects the x-y plane values.
double elastic_ei_at(int pile, int prop, double x, bool y_plane) {
  const double s = x - pile_table(pile).vert;
  if (pile_types(prop).nsect < 1) return 0.0;  // a property without sections has no rigidity
  const EiRow row = ei_row(prop, s, y_plane, !y_plane);
  const Section& c = *row.c;
  return y_plane ? ei_value(row, s, c.ei_z_top, c.ei_z_bot) : ei_value(row, s, c.ei_y_top, c.ei_y_bot);
}

}  // namespace

void write_rigidity_sentinel(int prop, bool y_plane, bool z_plane) {
  if (pile_types(prop).nsect >= 1) write_sentinel(prop, y_plane, z_plane);
}

// One search of the sections serves the two planes.
void elastic_ei_both_at(int pile, int prop, double x, double& ei_y, double& ei_z) {
  const double s = x - pile_table(pile).vert;
  if (pile_types(prop).nsect < 1) {
    ei_y = ei_z = 0.0;
    return;
  }
  const EiRow row = ei_row(prop, s, true, true);
  const Section& c = *row.c;
  ei_y = ei_value(row, s, c.ei_z_top, c.ei_z_bot);
  ei_z = ei_value(row, s, c.ei_y_top, c.ei_y_bot);
}

void begin_closure_iteration() {
  lateral_solve_counts.closure_iterations += 1;
  poll_stop_request();
}

void write_no_closure_warning(int pile) {
  constexpr const char* layout =
      "(/,/,5X,'** WARNING **  ','NO CLOSURE OF A LLP AFTER ',I5,2X,'ITERATIONS',10X,"
      "'PILE GROUP',I5)";
  rec::out(REPORT_FILE, layout, control_params.llp_max_iter, pile);
  rec::out(RUN_LOG, layout, control_params.llp_max_iter, pile);
}

void NoClosureJournal::note(int pile) {
  // One solve per pile group and pass: a journal that overflows is misused.
  if (count >= MAX_WORK_GROUPS) index_fault("no-closure journal entry", count + 1, 1, MAX_WORK_GROUPS);
  piles[count] = pile;
  count += 1;
}

double elastic_ei_y_at(int pile, int prop, double x) { return elastic_ei_at(pile, prop, x, true); }

double elastic_ei_z_at(int pile, int prop, double x) { return elastic_ei_at(pile, prop, x, false); }

void lateral_pile_3d(int pile, double yt, double theta_y, double zt, double theta_z, double fa,
                     double t, double& vy, double& vz, double& m1, double& m2, int& status) {
  LateralWork3d& w = lateral_work_3d;
  LlpState& s = llp_state;
  const PileGroup& g = pile_table(pile);

  lateral_solve_counts.pile_solves += 1;

  // 1. Set-up.
  const LateralSetup geo = lateral_setup(pile, fa, w.qm, w.qa);
  const int prop = geo.prop;
  const double h = geo.h;
  const int n = geo.n;
  const int tip = geo.tip;
  const double h2 = geo.h2;
  const double h4 = geo.h4;
  for (int k = 1; k <= n + 7; ++k) {
    s.ei_y(k) = s.ei_z(k) = s.y(k) = s.z(k) = 0.0;
    w.es(k) = w.wy(k) = w.wz(k) = w.dy(k) = w.dz(k) = w.q(k) = 0.0;
  }
  const bool moving_soil = soil_move_count > 0;
  if (moving_soil) {
    soil_move_pile_axes(pile);
    soil_move_at_nodes_y(pile);
    soil_move_at_nodes_z(pile);
  }
  if (pile_dist_loads.dist_points(pile) != 0) {
    for (int j = 1; j <= n + 1; ++j) pile_dist_loads.dist_node_load(j) = 0.0;
    dist_load_at_nodes_y(prop, pile);
    for (int j = 1; j <= n + 1; ++j) w.wy(j + 3) = w.dy(j + 3) = pile_dist_loads.dist_node_load(j);
    for (int j = 1; j <= n + 1; ++j) pile_dist_loads.dist_node_load(j) = 0.0;
    dist_load_at_nodes_z(prop, pile);
    for (int j = 1; j <= n + 1; ++j) w.wz(j + 3) = w.dz(j + 3) = pile_dist_loads.dist_node_load(j);
  }

  // 2. Moduli of the first solve.
  const bool user_py = user_py_flag == 1 && g.py_curve > 0;
  if (user_py) {
    for (int k = 4; k <= tip; ++k) node_springs.defl(k) = 0.0;
    user_springs(pile);
    for (int k = 4; k <= tip; ++k) w.es(k) = node_springs.es(k);
  } else {
    // Growing with depth below the ground from the top of the first layer.
    set_up_first_moduli(pile, n, w.es);
  }

  // 3. Axial force along the pile.
  {
    const auto q = checked_view(w.q, 1, n + 7);
    for (int k = 1; k <= n + 7; ++k) q(k) = fa;
  }
  if (control_params.axial_variation == 1 && g.ls_curve < 1) {
    w.q(3) = w.qa(4);
    for (int k = 4; k <= tip; ++k) w.q(k) = w.qa(k);
  }

  // 4. Flexural rigidity; the fictitious nodes take that of the nearest real node.
  set_up_rigidities(pile, prop, n, s.ei_y, &s.ei_z);

  // 5. Head rows, once per call.
  double a3y, c3y, a3z, c3z;
  lateral_head_row_3d(head_fixity(pile, 1), yt, theta_y, g.spring, s.ei_y(4), h, h2, a3y, c3y);
  lateral_head_row_3d(head_fixity(pile, 2), zt, theta_z, g.sp_z, s.ei_z(4), h, h2, a3z, c3z);

  // The closure loop's node arrays: every slot below lies in 1 .. n + 7
  // (real node j at slot j + 3), checked once here.
  const int last = n + 7;
  const auto y = checked_view(s.y, 1, last), z = checked_view(s.z, 1, last);
  const auto yp = checked_view(w.yp, 1, last), zp = checked_view(w.zp, 1, last);
  const auto es = checked_view(w.es, 1, last);
  const auto defl = checked_view(node_springs.defl, 1, last);
  const auto node_es = checked_view(node_springs.es, 1, last);
  const double tol = control_params.llp_tolerance;
  for (;;) {
    begin_closure_iteration();
    // 6 to 8. Solve y, then z.
    std::copy_n(&y(4), n + 1, &yp(1));
    lateral_band_solve(s.ei_y, w.q, w.es, w.wy, h2, h4, tip, yt, a3y, c3y, w.band_y, s.y);
    std::copy_n(&z(4), n + 1, &zp(1));
    lateral_band_solve(s.ei_z, w.q, w.es, w.wz, h2, h4, tip, zt, a3z, c3z, w.band_z, s.z);

    // 9. Rigidities from the new curvatures, then the closure test; the
    // first solve is never accepted.
    if (nonlinear_ei_switch == 1) nonlinear_ei_y_then_z(pile, fa);
    bool closed = llp_iter != 1;
    for (int j = 1; closed && j <= n + 1; ++j)
      closed = std::fabs(yp(j) - y(j + 3)) < tol && std::fabs(zp(j) - z(j + 3)) < tol;
    if (closed) break;
    llp_iter += 1;
    if (llp_iter > control_params.llp_max_iter) {
      write_no_closure_warning(pile);
      if (no_closure_journal != nullptr) no_closure_journal->note(pile);
      solution_status = 1;
      return;
    }
    // New moduli at the resultant deflections.
    if (user_py) {
      for (int k = 4; k <= tip; ++k) defl(k) = std::sqrt(y(k) * y(k) + z(k) * z(k));
      user_springs(pile);
      for (int k = 4; k <= tip; ++k) es(k) = node_es(k);
    } else {
      for (int j = 1; j <= n + 1; ++j) {
        const int k = j + 3;
        defl(j) = std::sqrt(y(k) * y(k) + z(k) * z(k));
      }
      int p = prop;
      py_dispatch(p, status);
      if (status != 0) return;
      std::copy_n(&node_es(1), n + 1, &es(4));
      if (moving_soil) {
        for (int j = 1; j <= n + 1; ++j) {
          const int k = j + 3;
          w.wy(k) = es(k) * node_move_y(j) + w.dy(k);
          w.wz(k) = es(k) * node_move_z(j) + w.dz(k);
        }
      }
    }
  }

  // 10. Results of the closed solve.
  double head_vy = 0.0, head_vz = 0.0;
  lateral_band_results(s.ei_y, w.q, w.es, w.wy, s.y, h, h2, tip, w.sy, s.m1, w.vy, w.py, head_vy);
  lateral_band_results(s.ei_z, w.q, w.es, w.wz, s.z, h, h2, tip, w.sz, w.m2, w.vz, w.pz, head_vz);
  vy = w.head_vy = head_vy;
  vz = w.head_vz = head_vz;
  m1 = s.m1(4);
  m2 = w.m2(4);
  if (kflag == 0) return;
  // The stresses and ratios are shown only by the result passes.
  stresses_and_ratios(pile, prop, tip);
  if (kflag == 2)
    lateral_pile_eqv_pass_3d(pile, fa, t);
  else
    lateral_pile_results_pass_3d(pile, fa, t);
}

}  // namespace orven
