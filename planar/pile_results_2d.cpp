// The result pass that ends a closed solve of the planar laterally loaded
// pile in the final pass of a total-load solution (kflag 1): the pile-top
// tables, the pile's block of the profile scratch file, its envelopes and
// its along-pile table.

#include "planar/pile_results_2d.h"

#include <cmath>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/tables.h"
#include "planar/cap_solver_2d.h"
#include "planar/coupling.h"
#include "planar/envelopes.h"
#include "planar/lateral_pile.h"
#include "planar/lateral_pile_work.h"
#include "spatial/envelopes.h"
#include "spatial/pile_results.h"

namespace orven {

namespace {

// Along-pile arrays of the pass, by node slot (4 .. tip filled). The
// solver's own arrays stay as the solve left them: the coupling reads the
// head moment of llp_state after the return.
struct ResultArrays2d {
  ProfileArray m;       // bending moment, R (y(k-1) - 2 y(k) + y(k+1)) / h^2
  ProfileArray p;       // soil reaction
  ProfileArray qm, qa;  // axial movement and axial force
  ProfileArray xg, yg;  // displacements in global X and Y
  ProfileArray w;       // distributed load
  ProfileArray dm, dv;  // demand/capacity ratios
};
ResultArrays2d arrays_2d;

void top_row(const double v[7]) {
  put_blanks(REPORT_FILE, 6);
  for (int i = 0; i < 6; ++i) put_real(REPORT_FILE, 12, 4, v[i]);
  put_blanks(REPORT_FILE, 4);
  put_real(REPORT_FILE, 12, 4, v[6]);
  end_line(REPORT_FILE);
}

}  // namespace

void store_profile_2d(ProfileTable& table, const ProfileArray& y, const ProfileArray& m,
                      const ProfileArray& v, const ProfileArray& p, const ProfileArray& stress,
                      const ProfileArray& ei, const ProfileArray& dm, const ProfileArray& dv,
                      const ProfileArray& qm, const ProfileArray& qa, const ProfileArray& xg,
                      const ProfileArray& yg, const ProfileArray& w) {
  table.fill(0.0);
  const ProfileArray* in_order[] = {&qm, &y, &xg, &yg, &m, &v, &p, &qa, &stress, &ei, &w, &dm, &dv};
  constexpr int column_of[] = {1, 2, 5, 6, 9, 12, 15, 18, 19, 20, 22, 24, 25};
  for (int i = 0; i < 13; ++i)
    for (int k = 1; k <= MAX_NODE_SLOTS; ++k) table(k, column_of[i]) = (*in_order[i])(k);
}

void write_pile_top_tables_2d(const double g[7], const double l[7]) {
  const ReportUnits& u = report_units;
  const int r = REPORT_FILE;
  rec::out(r, "(/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,"
              "'---------------------------------------',/)");
  rec::out(r,
           "(8X,'DISP.X,',A2,3X,'DISP.Y,',A2,5X,'SLOPE',5X,'FOR.X,',A3,3X,'FOR.Y,',A3,3X,'BM,',"
           "A3,A1,A2,3X,'STRESS,',A3,A1,A2,A2,A1,/)",
           u.unit_len2, u.unit_len2, u.unit_force3, u.unit_force3, u.unit_force3, u.unit_minus,
           u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp2);
  top_row(g);
  rec::out(r, "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,"
              "'---------------------------------------',/)");
  rec::out(r,
           "(8X,'DISP.x,',A2,3X,'DISP.y,',A2,5X,'SLOPE',5X,'AXIAL,',A3,4X,'LAT,',A3,4X,'BM,',A3,"
           "A1,A2,3X,'STRESS,',A3,A1,A2,A2,A1,/)",
           u.unit_len2, u.unit_len2, u.unit_force3, u.unit_force3, u.unit_force3, u.unit_minus,
           u.unit_len2, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp2);
  top_row(l);
}

void lateral_pile_results_pass_2d(int pile, double fa) {
  const LateralWork2d& w = lateral_work_2d;
  const LlpState& s = llp_state;
  ResultArrays2d& a = arrays_2d;
  const PileGroup& g = pile_table(pile);
  const int tip = llp_geometry.tip;
  const double h = llp_geometry.h;
  const int print_option = control_params.print_option;
  profile_block_for(pile, 3);

  // Head displacements and forces in global axes; the transform is the
  // group's, set by the coupling for this evaluation.
  const double ua = head_disp_local_2d(1);
  const double yt = head_disp_local_2d(2);
  const double ca = std::cos(g.slope), sa = std::sin(g.slope);
  const double xt = ua * ca - yt * sa;
  const double ytg = ua * sa + yt * ca;
  const double slope = w.s(4);
  const double m4 = s.m1(4);
  const double local_forces[3] = {fa, w.flat, m4};
  double gf[3];
  mat3_mul(gf, pile_transform_mats_2d.t.column(1), local_forces, 1);
  const double stress = w.stress(4);
  // The moment of both systems is the head moment.
  const double ug[3] = {xt, ytg, slope}, pg[3] = {gf[0], gf[1], m4};
  const double ul[3] = {ua, yt, slope}, pl[3] = {fa, w.flat, m4};

  // 1. The report's headings.
  if (print_option > 0) {
    rec::out(REPORT_FILE, "(/,/,7X,'* PILE GROUP *',I3)", pile);
    rec::out(REPORT_FILE, "(/,/,7X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)");
  }

  // 2. Compact results.
  rec::out(SHORT_RESULTS_FILE, "('* PILE GROUP *',I6)", pile);
  rec::out(SHORT_RESULTS_FILE, "(7X,'* PILE TOP DISP. AND REACT. GLOBAL')");
  write_short_top_line(ug, pg, 3, stress);
  rec::out(SHORT_RESULTS_FILE, "(7X,'* PILE TOP DISP. AND REACT. LOCAL')");
  write_short_top_line(ul, pl, 3, stress);

  // 3. The report's pile-top tables.
  if (print_option > 0) {
    const double gv[7] = {ug[0], ug[1], ug[2], pg[0], pg[1], pg[2], stress};
    const double lv[7] = {ul[0], ul[1], ul[2], pl[0], pl[1], pl[2], stress};
    write_pile_top_tables_2d(gv, lv);
  }

  // 4, 5. Head records of the profile scratch block, and the envelopes.
  write_pile_top_block_2d(pile, ug, pg, stress, ul, pl, stress);
  envelope_pile_top_2d(pile, xt, ytg, slope, ua, yt, slope, gf[0], gf[1], m4, fa, w.flat, m4,
                       stress);

  // 6. Along-pile arrays.
  const bool moving_soil = soil_move_count > 0;
  // Input p-y curves keep their soil reactions by node slot, generated
  // curves by real node.
  const bool user_py = user_py_flag == 1 && g.py_curve > 0;
  const bool axial_off = control_params.axial_variation == 0 || g.ls_curve > 0;
  const bool load_case = profile_output.current_comb == 0;
  const double pi = 2.0 * std::asin(1.0);
  shared_consts.pi = pi;
  const double beta = g.alpha * pi / 180.0;  // the batter in degrees
  const double cb = std::cos(beta), sb = std::sin(beta);
  for (ProfileArray* p : {&a.m, &a.p, &a.qm, &a.qa, &a.xg, &a.yg, &a.w, &a.dm, &a.dv}) p->fill(0.0);
  for (int k = 4; k <= tip; ++k) {
    a.m(k) = -s.m1(k);
    a.p(k) = moving_soil ? node_soil_reaction(user_py ? k : k - 3) : w.p(k);
    a.qm(k) = axial_off ? 0.0 : w.qm(k);
    a.qa(k) = axial_off ? fa : w.qa(k);
    a.xg(k) = a.qm(k) * cb - s.y(k) * sb;
    a.yg(k) = a.qm(k) * sb + s.y(k) * cb;
    a.dm(k) = load_case ? 0.0 : w.dm(k);
    a.dv(k) = load_case ? 0.0 : w.dv(k);
    // The load column shows the distributed load alone, without the
    // soil-movement term.
    a.w(k) = moving_soil ? w.wd(k) : w.w(k);
  }

  // 7, 8. The pile's table, and its rows in the compact results file.
  store_profile_2d(profile_table, s.y, a.m, w.v, a.p, w.stress, s.ei_y, a.dm, a.dv, a.qm, a.qa,
                   a.xg, a.yg, a.w);
  pile_profile_outputs(pile, tip, g.ls_curve, h, llp_iter,
                       "(7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')",
                       "(/,/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)");
}

}  // namespace orven
