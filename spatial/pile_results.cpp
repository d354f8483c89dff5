// The passes that end a closed solve of the spatial laterally loaded pile in
// a final pass of the cap solver: the equivalent springs of a target-search
// point (kflag 2) and the pile's results (kflag 1).

#include "spatial/pile_results.h"

#include <cmath>
#include <span>

#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/tables.h"
#include "spatial/coupling.h"
#include "spatial/envelopes.h"
#include "spatial/equivalent_springs.h"
#include "spatial/lateral_pile.h"
#include "spatial/lateral_pile_work.h"
#include "spatial/pile_head.h"
#include "spatial/profile.h"

namespace orven {

namespace {

// Along-pile arrays that the pass forms, by node slot (4 .. tip filled).
struct ResultArrays {
  ProfileArray r, mr, vr, pr;        // resultants of deflection, moment, shear, soil reaction
  ProfileArray xg, yg, zg, yzg;      // global displacements and the horizontal resultant
};
ResultArrays arrays;

void value_line(int unit, const double* v, int n) {
  put_blanks(unit, 3);
  for (int i = 0; i < n; ++i) put_real(unit, 13, 4, v[i]);
  end_line(unit);
}

int eqv_last = 0;     // group of the last equivalent-spring block of the pass
int eqv_missing = 0;  // groups of the pass that wrote none

}  // namespace

void write_pile_top_report_3d(int pile, const double ug[6], const double pg[6], const double ul[6],
                              const double pl[6], double stress) {
  const ReportUnits& u = report_units;
  const int r = REPORT_FILE;
  rec::out(r, "(/,/,7X,'* PILE GROUP *',I6)", pile);
  rec::out(r, "(/,/,8X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)");
  rec::out(r, "(/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,"
              "'---------------------------------------',/)");
  rec::out(r,
           "(/,5X,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,'ROT. Y,',"
           "A3,3X,'ROT. Z,',A3,2X)",
           u.unit_len2, u.unit_len2, u.unit_len2, u.unit_rad, u.unit_rad, u.unit_rad);
  value_line(r, ug, 6);
  rec::out(r,
           "(/,5X,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,2X,'MOM X,',A3,A1,A2,1X,'MOM Y,',"
           "A3,A1,A2,1X,'MOM Z,',A3,A1,A2)",
           u.unit_force3, u.unit_force3, u.unit_force3, u.unit_force3, u.unit_minus, u.unit_len2,
           u.unit_force3, u.unit_minus, u.unit_len2, u.unit_force3, u.unit_minus, u.unit_len2);
  value_line(r, pg, 6);
  constexpr const char* stress_heading = "(/,5X,'STR,',A3,A1,A2,A2,A1)";
  rec::out(r, stress_heading, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp2);
  value_line(r, &stress, 1);
  rec::out(r, "(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,"
              "'---------------------------------------',/)");
  rec::out(r,
           "(/,5X,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,'ROT. y,',"
           "A3,3X,'ROT. z,',A3,2X)",
           u.unit_len2, u.unit_len2, u.unit_len2, u.unit_rad, u.unit_rad, u.unit_rad);
  value_line(r, ul, 6);
  rec::out(r,
           "(/,5X,'  AXIAL,',A3,3X,'LAT. y,',A3,3X,'LAT. z,',A3,2X,'MOM x,',A3,A1,A2,1X,'MOM y,',"
           "A3,A1,A2,1X,'MOM z,',A3,A1,A2)",
           u.unit_force3, u.unit_force3, u.unit_force3, u.unit_force3, u.unit_minus, u.unit_len2,
           u.unit_force3, u.unit_minus, u.unit_len2, u.unit_force3, u.unit_minus, u.unit_len2);
  value_line(r, pl, 6);
  rec::out(r, stress_heading, u.unit_force3, u.unit_slash, u.unit_len2, u.unit_power, u.unit_exp2);
  value_line(r, &stress, 1);
}

void write_short_top_line(const double* u, const double* p, int n, double stress) {
  put_blanks(SHORT_RESULTS_FILE, 3);
  for (int i = 0; i < n; ++i) put_real(SHORT_RESULTS_FILE, 17, 8, u[i]);
  for (int i = 0; i < n; ++i) put_real(SHORT_RESULTS_FILE, 17, 8, p[i]);
  put_real(SHORT_RESULTS_FILE, 17, 8, stress);
  end_line(SHORT_RESULTS_FILE);
}

void begin_eqv_blocks() {
  eqv_last = 0;
  eqv_missing = 0;
}

int end_eqv_blocks(int npiles_run) {
  for (int g = eqv_last + 1; g <= npiles_run; ++g) {
    write_no_results_warning(g);
    ++eqv_missing;
  }
  const int missing = eqv_missing;
  begin_eqv_blocks();
  return missing;
}

void eqv_block_for(int pile) {
  if (pile <= eqv_last) begin_eqv_blocks();
  for (int g = eqv_last + 1; g < pile; ++g) {
    write_no_results_warning(g);
    ++eqv_missing;
  }
  eqv_last = pile;
}

void lateral_pile_eqv_pass_3d(int pile, double fa, double t) {
  eqv_block_for(pile);

  const LateralWork3d& w = lateral_work_3d;
  const double ua = pile_head_local(1);
  const double phi = pile_head_local(4);
  double axial = 0.0, torsion = 0.0;
  if (std::fabs(ua) <= EQV_SMALL_DISP)
    axial_curve_slope(pile, 1, axial);
  else
    axial = fa / ua;
  if (std::fabs(phi) <= EQV_SMALL_DISP)
    torsion_curve_slope(pile, 1, torsion);
  else
    torsion = t / phi;
  write_eqv_springs_3d(pile, fa, axial, torsion, llp_geometry.h, llp_geometry.tip, w.py, llp_state.y,
                       w.pz, llp_state.z);
}

void lateral_pile_results_pass_3d(int pile, double fa, double t) {
  LateralWork3d& w = lateral_work_3d;
  LlpState& s = llp_state;
  ResultArrays& a = arrays;
  const PileGroup& g = pile_table(pile);
  const int tip = llp_geometry.tip;
  const double h = llp_geometry.h;
  const int print_option = control_params.print_option;
  profile_block_for(pile);

  // 2. The compact results file's heading. The report's headings (1) are
  // written with its pile-top tables (5): nothing else goes to the report
  // between them.
  rec::out(SHORT_RESULTS_FILE, "('* PILE GROUP *',I6)", pile);

  // 3. Head reactions in local axes, and both vectors in global axes.
  pile_transform_3d(pile);
  const double pl[6] = {fa, w.head_vy, w.head_vz, t, -w.m2(4), s.m1(4)};
  double pg[6], ug[6], ul[6];
  for (int i = 0; i < 6; ++i) ul[i] = pile_head_local(i + 1);
  mat6_mul(pg, mat_data(pile_transform_mats_3d.r_t), pl, 1);
  mat6_mul(ug, mat_data(pile_transform_mats_3d.r_t), ul, 1);
  const double stress = w.stress(4);

  // 4. Compact results.
  rec::out(SHORT_RESULTS_FILE, "(7X,'* PILE TOP DISP. AND REACT. GLOBAL')");
  write_short_top_line(ug, pg, 6, stress);
  rec::out(SHORT_RESULTS_FILE, "(7X,'* PILE TOP DISP. AND REACT. LOCAL')");
  write_short_top_line(ul, pl, 6, stress);

  // 1, 5. The report's pile-top tables.
  if (print_option > 0) write_pile_top_report_3d(pile, ug, pg, ul, pl, stress);

  // 6, 7. Head records of the profile scratch block, and the envelopes.
  write_pile_top_block_3d(pile, ug, pg, ul, pl, stress);
  envelope_pile_top_3d(pile, stress, ug, ul, pg, pl);

  // 8. Along-pile arrays, node by node.
  const bool moving_soil = soil_move_count > 0;
  // Input p-y curves keep their soil reactions by node slot, generated
  // curves by real node.
  const bool user_py = user_py_flag == 1 && g.py_curve > 0;
  const bool axial_off = control_params.axial_variation == 0 || g.ls_curve > 0;
  const bool load_case = profile_output.current_comb == 0;
  for (ProfileArray* p : {&a.r, &a.mr, &a.vr, &a.pr, &a.xg, &a.yg, &a.zg, &a.yzg}) p->fill(0.0);
  for (int k = 4; k <= tip; ++k) {
    const int j = k - 3;
    s.m1(k) = -s.m1(k);
    w.m2(k) = -w.m2(k);
    const double pn = moving_soil ? node_soil_reaction(user_py ? k : j) : 0.0;
    if (moving_soil) {
      const double sy = node_move_y(j), sz = node_move_z(j);
      if (std::fabs(sy) > 0.0 || std::fabs(sz) > 0.0) {
        const double rs = resultant_of(sy, sz);
        w.pz(k) = sz * pn / rs;
        w.py(k) = pn * sy / rs;
      }
    }
    a.r(k) = resultant2(s.y(k), s.z(k));
    a.mr(k) = resultant2(s.m1(k), w.m2(k));
    a.vr(k) = resultant2(w.vy(k), w.vz(k));
    a.pr(k) = moving_soil ? pn : resultant2(w.py(k), w.pz(k));
    if (axial_off) {
      w.qa(k) = fa;
      w.qm(k) = 0.0;
    }
    local_to_global(pile, w.qm(k), s.y(k), s.z(k), a.xg(k), a.yg(k), a.zg(k));
    a.yzg(k) = resultant2(a.yg(k), a.zg(k));
    if (load_case) {
      w.dm(k) = 0.0;
      w.dv(k) = 0.0;
    }
  }
  // 9. The load columns show the distributed loads alone.
  if (moving_soil)
    for (int k = 4; k <= tip; ++k) {
      w.wy(k) = w.dy(k);
      w.wz(k) = w.dz(k);
    }

  // 10, 11. The pile's table, and its rows in the compact results file.
  store_profile_3d(profile_table, s.y, s.z, s.m1, w.m2, w.vy, w.vz, w.py, w.pz, w.stress, s.ei_y,
                   s.ei_z, a.r, a.mr, a.pr, a.vr, w.dm, w.dv, w.qm, w.qa, a.xg, a.yg, a.zg, a.yzg, w.wy,
                   w.wz);
  pile_profile_outputs(pile, tip, g.ls_curve, h, llp_iter,
                       "(8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')",
                       "(/,/,8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)");
}

void pile_profile_outputs(int pile, int tip, int ls_curve, double h, int llp_iterations,
                          std::string_view short_heading, std::string_view report_heading) {
  rec::out(SHORT_RESULTS_FILE, short_heading);
  profile_plot_rows(tip, ls_curve, control_params.axial_variation, profile_output.current_comb,
                    analysis_type, h, profile_table);

  // The report's along-pile table.
  if (control_params.print_option > 1) {
    rec::out(REPORT_FILE, report_heading);
    int columns[25];
    profile_columns(0, ls_curve, control_params.axial_variation, analysis_type, columns);
    profile_headings(analysis_type, 0, columns);
    profile_rows(columns, tip, control_params.print_step, analysis_type, h, profile_table);
    rec::out(REPORT_FILE, "(/,5X,'NUMBER OF ITERATIONS IN LLP = ',I5)", llp_iterations);
    rec::out(RUN_LOG, "(5X,'NUMBER OF ITERATIONS IN LLP = ',I4,' (PILE No ',I4,')')", llp_iterations, pile);
  }

  // The summary block of the profile scratch file, and the envelope.
  write_profile_table(pile, tip, analysis_type, h, profile_table);
  envelope_pile_profile(pile, tip, analysis_type, h, profile_table);
}

}  // namespace orven
