// What a planar rigid-cap solution writes after its load steps: the warning
// summaries, exactly one outcome line, the records of the stiffness
// estimation and of the target search, TABLE L and the final passes. The
// sequence is the spatial one (spatial/outcome_3d.cpp) with the planar
// records; planar/results_side_by_side.md lists where the two differ.

#include "planar/outcome_2d.h"

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/tables.h"
#include "planar/cap_solver_2d.h"
#include "planar/cap_solver_work_2d.h"
#include "planar/coupling.h"
#include "planar/extremes_2d.h"
#include "spatial/envelopes.h"
#include "spatial/outcome_3d.h"
#include "spatial/profile.h"
#include "spatial/stiffness_estimation.h"

namespace orven {

void write_cap_table_2d(int unit, int blanks, std::string_view disp_heading, const double load[3],
                        const double disp[3]) {
  const ReportUnits& u = report_units;
  auto row = [&](const double* v) {
    put_blanks(unit, blanks);
    for (int i = 0; i < 3; ++i) put_real(unit, 18, 5, v[i]);
    end_line(unit);
  };
  rec::out(unit, "(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  rec::out(unit, "(/,/,5X,'* EQUIVALENT CONC. LOAD AT ORIGIN *')");
  rec::out(unit, "(/,13X,'VERT. LOAD,',A4,4X,'HORI. LOAD,',A4,4X,'MOMENT,',A2,A1,A3)",
           u.unit_force4, u.unit_force4, u.unit_len2, u.unit_minus, u.unit_force3);
  row(load);
  rec::out(unit, "(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  rec::out(unit, disp_heading, u.unit_len2, u.unit_len2, u.unit_rad);
  row(disp);
}

namespace {

constexpr std::string_view BEARING_SUMMARY_2D =
    "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN BEARING!',/,5X,15X,'AXIAL DISPLACEMENT "
    "ESTIMATED IS LARGER THAN',/,5X,15X,'MAXIMUM DISPLACEMENT DEFINED',' IN LOAD-SETTLEMENT "
    "CURVE')";
constexpr std::string_view BEARING_SUMMARY_LOG_2D =
    "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN BEARING!')";
constexpr std::string_view PULLOUT_SUMMARY_2D =
    "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN PULL OUT!',/,5X,15X,'AXIAL DISPLACEMENT "
    "ESTIMATED IS SMALLER THAN',/,5X,15X,'MINIMUM DISPLACEMENT DEFINED',' IN LOAD-SETTLEMENT "
    "CURVE')";
constexpr std::string_view PULLOUT_SUMMARY_LOG_2D =
    "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN PULL OUT!')";

// Failure warnings of the last reaction pass. They make the solution status
// 3 whatever it was, so that a last iteration which failed on a pile or on
// a singular tangent is reported by the steps that follow (no converged
// step, or the tables of the last converged step), not by lines 6 and 7.
void failure_warnings() {
  const RunFlagsState& f = run_flags_state;
  bool warned = write_failure_summary(f.bearing_count, BEARING_SUMMARY_2D, BEARING_SUMMARY_LOG_2D);
  warned = write_failure_summary(f.pullout_count, PULLOUT_SUMMARY_2D, PULLOUT_SUMMARY_LOG_2D) || warned;
  if (warned) solution_status = 3;
  if (solution_status == 3) {
    copy_failure_warnings(f.bearing_count + f.pullout_count);
    if (target_search.ts_active == 1) target_search.ts_state = -1;
  }
}

void cap_summary_rows(const double load[3], const double disp[3]) {
  const ReportUnits& u = report_units;
  const int s = CAP_SUMMARY_SCRATCH;
  rec::out(s, "(/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  rec::out(s, "(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,1X,' MOM Z,',A2,A1,A3)", u.unit_force3,
           u.unit_force3, u.unit_len2, u.unit_minus, u.unit_force3);
  put_blanks(s, 7);
  for (int i = 0; i < 3; ++i) put_real(s, 15, 5, load[i]);
  end_line(s);
  rec::out(s, "(/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  rec::out(s, "(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,3X,' ROT Z,',A3)", u.unit_len2,
           u.unit_len2, u.unit_rad);
  put_blanks(s, 7);
  for (int i = 0; i < 3; ++i) put_real(s, 15, 5, disp[i]);
  end_line(s);
}

// The passive resistance of the embedded cap in the last iteration: the
// force with its sign and its position.
void passive_table() {
  const CapSolverWork2d& w = cap_solver_work_2d;
  const ReportUnits& u = report_units;
  for (int unit : {REPORT_FILE, SUMMARY_FILE}) {
    rec::out(unit, "(/,/,5X,'* PASIVE RESISTANCE IN PILE CAP *')");
    rec::out(unit, "(/,5X,9X,'HORI. LOAD,',A3,6X,'POSITION,',A3)", u.unit_force3, u.unit_len3);
  }
  for (int unit : {REPORT_FILE, SUMMARY_FILE}) {
    put_blanks(unit, 10);
    put_real(unit, 18, 5, w.passive_force);
    put_real(unit, 18, 5, w.passive_position);
    end_line(unit);
  }
}

// The tables of a total-load solution and its final pass over the piles.
void total_load_tables(int& status) {
  CapSolverWork2d& w = cap_solver_work_2d;
  // The load carried: the fraction of the last converged step of the full
  // load (the work data keep the load of the last iteration).
  const double fraction = w.steps.last_conv;
  double load[3];
  for (int i = 1; i <= 3; ++i) load[i - 1] = fraction * w.load_total(i);
  const double* disp = cap_disp_2d.data();

  write_cap_table_2d(REPORT_FILE, 10, CAP_DISP_HEADING_2D, load, disp);
  rec::out(REPORT_FILE, "(/,/,10X,'NUMBER OF ITERATIONS = ',I3)", w.iter);
  rec::out(RUN_LOG, "(/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4,/)", w.iter);
  rec::flush(RUN_LOG);
  cap_summary_rows(load, disp);
  write_cap_table_2d(SUMMARY_FILE, 10, CAP_DISP_HEADING_2D, load, disp);
  write_short_cap_table(3, load, disp);

  // The stores keep six cap components; the planar ones are 1 to 3.
  const double load6[6] = {load[0], load[1], load[2], 0.0, 0.0, 0.0};
  const double disp6[6] = {disp[0], disp[1], disp[2], 0.0, 0.0, 0.0};
  envelope_cap(load6, disp6);

  if (fraction < 1.0) write_partial_load_warning(100.0 * fraction);

  kflag = 1;
  if (control_params.print_option > 0) {
    if (cap_passive_option == 1) passive_table();
    write_table_m_heading();
  }
  write_short_table_m_heading();

  // Final pass over the piles, one block per group.
  const int missing = profile_final_pass(sum_pile_reactions_2d, w.reaction.data(), 3, status);
  // A fault ends the run; it writes no outcome line.
  if (status != 0) return;
  write_total_load_outcome(missing, fraction);

  int columns[25];
  profile_columns(0, w.axial_columns_flag, control_params.axial_variation, analysis_type, columns);
  print_group_extremes_2d(0, npiles, profile_output.current_comb, w.axial_columns_flag, columns);

  // The solution reached its tables: the cap and every group with results
  // are in the envelopes, so it counts, even with a group left out.
  env_first_flag = env_first_flag + 1;
  // kflag stays 1 (the run driver resets it).
}

}  // namespace

void solve_cap_2d_outcome(int& status, double load_out[6], double disp_out[6]) {
  CapSolverWork2d& w = cap_solver_work_2d;
  TargetSearch& ts = target_search;
  const bool none_converged = w.steps.step == 1 && w.steps.step_flag == -1;

  failure_warnings();
  if (write_failure_outcome(3, none_converged)) return;

  // A stiffness-estimation point with a converged step. The planar reaction
  // has the sign of the load.
  if (stiff_state.run_kind == 2) {
    const int k = stiff_state.point_no;
    write_dof_level_records(stiff_state.level_no, k, 3, w.reaction(k), cap_disp_2d.data(), cap_load(k));
    rec::out(STATUS_FILE, OUTCOME_COMPLETED);
    return;
  }

  if (ts.ts_active == 1) {
    // The load of the last iteration, less the passive resistance.
    for (int i = 1; i <= 3; ++i) {
      load_out[i - 1] = w.load(i);
      disp_out[i - 1] = cap_disp_2d(i);
    }
    if (ts.ts_state > 0) {
      if (!search_point_ends(cap_disp_2d(ts.ts_dof))) return;
      write_eqv_matrix(3, w.saved_stiffness.column(1));
      eqv_final_pass(sum_pile_reactions_2d, w.reaction.data(), status);
      return;
    }
  }
  total_load_tables(status);
}

}  // namespace orven
