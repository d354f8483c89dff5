// Planar laterally loaded pile: a beam-column bent in the plane of the
// analysis on one secant soil spring per node, solved again with new springs
// until the deflections stop changing. The finite-difference solve is the
// kernel the spatial solver uses for each of its two directions.

#include "planar/lateral_pile.h"

#include <algorithm>
#include <cmath>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "planar/lateral_pile_work.h"
#include "soil/lookups.h"
#include "soil/node_values.h"
#include "soil/nonlinear_ei.h"
#include "soil/py_dispatch.h"
#include "soil/user_py.h"
#include "spatial/lateral_kernel.h"
#include "spatial/lateral_pile.h"
#include "spatial/lateral_pile_seam.h"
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

// Head row 3 of the planar convention, the head rotation being the slope
// (y5 - y3) / (2h): code 1 pinned (zero moment), 2 fixed, any other a
// rotational spring kr, R4 (y3 - 2 y4 + y5) / h^2 = kr ((y5 - y3) / (2h) - theta).
void head_row_2d(int code, double yt, double theta, double kr, double r4, double h, double h2,
                 double& a3, double& c3) {
  if (code == 1) {
    a3 = 2.0 * yt;
    c3 = -1.0;
  } else if (code == 2) {
    a3 = -2.0 * h * theta;
    c3 = 1.0;
  } else {
    const double d = h * kr + 2.0 * r4;
    a3 = (4.0 * r4 * yt - 2.0 * theta * kr * h2) / d;
    c3 = (h * kr - 2.0 * r4) / d;
  }
}

// Stresses and demand/capacity ratios of the closed solve, for the passes.
void stresses_and_ratios(int pile, int prop, int tip) {
  LateralWork2d& w = lateral_work_2d;
  const double guard = sp(1.0E-14f);
  for (int k = 4; k <= tip; ++k) {
    const double x = node_coords(pile, k - 3);
    const double m = std::fabs(llp_state.m1(k));
    const int kind = section_kind_at(prop, x);
    const double d = kind < 2 ? section_diameter_at(prop, x) : section_height_at(prop, x);
    // The input keeps an area that divides at SMALLEST_RATIO_DIVISOR or more
    // (a moment of inertia below 1.0E-10 is a solid circle's); a stress
    // beyond the range is capped.
    w.stress(k) = capped(m * d / (2.0 * section_iz_at(prop, x)) +
                         std::fabs(w.q(k)) / section_area_at(prop, x));
    const double mn = section_mn_at(prop, x);
    w.dm(k) = mn > guard ? demand_ratio(m, mn, profile_output.bending_rf) : 0.0;
    const double vn = section_vn_at(prop, x);
    w.dv(k) = vn > guard ? demand_ratio(std::fabs(w.v(k)), vn, profile_output.shear_rf) : 0.0;
  }
}

}  // namespace

void lateral_pile_2d(int pile, double yt, double theta, double fa, double& flat, int& status) {
  LateralWork2d& w = lateral_work_2d;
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
  const double kr = g.spring;
  for (int k = 1; k <= n + 7; ++k) {
    s.ei_y(k) = s.y(k) = 0.0;
    w.es(k) = w.w(k) = w.wd(k) = w.q(k) = 0.0;
  }
  const bool moving_soil = soil_move_count > 0;
  if (moving_soil) {
    soil_move_pile_axes(pile);
    soil_move_at_nodes_y(pile);
  }
  if (pile_dist_loads.dist_points(pile) != 0) {
    for (int j = 1; j <= n + 1; ++j) pile_dist_loads.dist_node_load(j) = 0.0;
    dist_load_at_nodes_y(prop, pile);
    for (int j = 1; j <= n + 1; ++j) w.w(j + 3) = w.wd(j + 3) = pile_dist_loads.dist_node_load(j);
  }

  // 2. Moduli of the first solve: on input p-y curves the depth below the
  // head; otherwise the springs at a deflection falling in a straight line
  // from the head displacement to zero at the tip.
  const bool user_py = user_py_flag == 1 && g.py_curve > 0;
  if (user_py) {
    for (int k = 4; k <= tip; ++k) w.es(k) = (k - 4) * h;
  } else {
    for (int j = 1; j <= n + 1; ++j)
      node_springs.defl(j) = yt * (1.0 - static_cast<double>(j - 1) / n);
    int p = prop;
    py_dispatch(p, status);
    if (status != 0) return;
    for (int k = 4; k <= tip; ++k) w.es(k) = node_springs.es(k - 3);
  }

  // 3. Axial force along the pile.
  for (int k = 3; k <= n + 6; ++k) w.q(k) = fa;
  if (control_params.axial_variation == 1 && g.ls_curve <= 0) {
    w.q(3) = w.qa(4);
    for (int k = 4; k <= tip; ++k) w.q(k) = w.qa(k);
    for (int k = tip + 1; k <= n + 6; ++k) w.q(k) = w.qa(tip);
  }

  // 4. Flexural rigidity at the node coordinates; the fictitious nodes take
  // that of the nearest real node.
  set_up_rigidities(pile, prop, n, s.ei_y, nullptr);

  // 5. Head rows, once per call.
  double a3, c3;
  head_row_2d(head_fixity(pile, 1), yt, theta, kr, s.ei_y(4), h, h2, a3, c3);

  // The closure loop's node arrays: every slot below lies in 1 .. tip, checked
  // once here.
  const auto y = checked_view(s.y, 1, tip), yp = checked_view(w.yp, 1, tip);
  const auto es = checked_view(w.es, 1, tip);
  const auto defl = checked_view(node_springs.defl, 1, tip);
  const auto node_es = checked_view(node_springs.es, 1, tip);
  const double tol = control_params.llp_tolerance;
  for (;;) {
    begin_closure_iteration();
    // 6 to 8. One solve.
    std::copy_n(&y(4), n + 1, &yp(4));
    lateral_band_solve(s.ei_y, w.q, w.es, w.w, h2, h4, tip, yt, a3, c3, w.band, s.y);

    // 9. Rigidities from the new curvatures, then the closure test; the
    // first solve is never accepted.
    if (nonlinear_ei_switch == 1) nonlinear_ei_y(pile, fa);
    bool closed = llp_iter != 1;
    for (int k = 4; closed && k <= tip; ++k) closed = std::fabs(yp(k) - y(k)) < tol;
    if (closed) break;
    llp_iter += 1;
    if (llp_iter > control_params.llp_max_iter) {
      constexpr const char* layout =
          "(/,/,5X,'** WARNING **  ','NO CLOSURE OF A LLP AFTER ',I5,2X,'ITERATIONS',10X,"
          "'PILE GROUP',I5)";
      rec::out(REPORT_FILE, layout, control_params.llp_max_iter, pile);
      rec::out(RUN_LOG, layout, control_params.llp_max_iter, pile);
      solution_status = 1;
      return;
    }
    // New moduli at the new deflections.
    if (user_py) {
      // By node slot; the loads keep their values (soil movement does not
      // act on piles on input p-y curves).
      std::copy_n(&y(4), n + 1, &defl(4));
      user_springs(pile);
      std::copy_n(&node_es(4), n + 1, &es(4));
    } else {
      std::copy_n(&y(4), n + 1, &defl(1));
      int p = prop;
      py_dispatch(p, status);
      if (status != 0) return;
      std::copy_n(&node_es(1), n + 1, &es(4));
      // The soil movement acts as a load through the spring.
      if (moving_soil)
        for (int k = 4; k <= tip; ++k) w.w(k) = es(k) * node_move_y(k - 3) + w.wd(k);
    }
  }

  // 10. Results of the closed solve.
  double head = 0.0;
  lateral_band_results(s.ei_y, w.q, w.es, w.w, s.y, h, h2, tip, w.s, s.m1, w.v, w.p, head);
  flat = w.flat = head;
  if (kflag == 0) return;
  // The stresses and ratios are shown only by the result passes.
  stresses_and_ratios(pile, prop, tip);
  if (kflag == 2)
    lateral_pile_eqv_pass_2d(pile, fa);
  else
    lateral_pile_results_pass_2d(pile, fa);
}

}  // namespace orven
