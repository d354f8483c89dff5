// What a spatial rigid-cap solution writes after its load steps: the
// warning summaries, exactly one outcome line, the records of the stiffness
// estimation and of the target search, TABLE L and the final passes.

#include "spatial/outcome_3d.h"

#include <cmath>
#include <span>
#include <string>

#include "core/scratch_files.h"
#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/tables.h"
#include "spatial/cap_solver_3d.h"
#include "spatial/cap_solver_work.h"
#include "spatial/coupling.h"
#include "spatial/envelopes.h"
#include "spatial/extremes.h"
#include "spatial/pile_results.h"
#include "spatial/profile.h"
#include "spatial/stiffness_estimation.h"

namespace orven {

// ---------------------------------------------------------------------------
// Pieces shared with the planar solver.

bool write_failure_summary(int count, std::string_view report_layout, std::string_view log_layout) {
  if (count <= 0) return false;
  rec::out(REPORT_FILE, report_layout);
  rec::out(RUN_LOG, log_layout);
  return true;
}

void copy_failure_warnings(int count) {
  open_run_scratch_or_end_run(WARNINGS_SCRATCH, SLOT_WARNINGS_SCRATCH, rec::Access::read);
  std::string line;
  for (int r = 1; r <= 3 * count; ++r) {
    if (rec::in(WARNINGS_SCRATCH, "(A256)", line) != rec::ReadStatus::ok) break;
    rec::out(REPORT_FILE, "(A256)", line);
    rec::out(RUN_LOG, "(A256)", line);
  }
  rec::close(WARNINGS_SCRATCH);
}

void write_partial_load_warning(double percent) {
  constexpr std::string_view layout =
      "(/,5X,'** WARNING **  ','  ORVEN COULD NOT GET SOLUTION FOR 100% OF THE LOAD',/,5X,"
      "'               ','  RESULTS ARE FOR ',F8.2,'% OF THE TOTAL LOAD',/)";
  rec::out(REPORT_FILE, layout, percent);
  rec::out(SUMMARY_FILE, layout, percent);
}

namespace {

void value_row(int unit, int blanks, int width, int nd, const double* v) {
  put_blanks(unit, blanks);
  for (int i = 0; i < 3; ++i) put_real(unit, width, nd, v[i]);
  end_line(unit);
}

}  // namespace

void write_cap_table_3d(int unit, int blanks, int width, int nd, const double load[6],
                        const double disp[6]) {
  const ReportUnits& u = report_units;
  rec::out(unit, "(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  rec::out(unit, "(/,/,5X,'* EQUIVALENT CONC. LOAD AT ORIGIN *')");
  rec::out(unit, "(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)",
           u.unit_force4, u.unit_force4, u.unit_force4);
  value_row(unit, blanks, width, nd, load);
  rec::out(unit,
           "(/,10X,'MOMENT X ,',A2,A1,A3,4X,'MOMENT Y,',A2,A1,A3,4X,'MOMENT Z,',A2,A1,A3)",
           u.unit_len2, u.unit_minus, u.unit_force3, u.unit_len2, u.unit_minus, u.unit_force3,
           u.unit_len2, u.unit_minus, u.unit_force3);
  value_row(unit, blanks, width, nd, load + 3);
  rec::out(unit, "(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  rec::out(unit, "(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)",
           u.unit_len2, u.unit_len2, u.unit_len2);
  value_row(unit, blanks, width, nd, disp);
  rec::out(unit, "(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)",
           u.unit_rad, u.unit_rad, u.unit_rad);
  value_row(unit, blanks, width, nd, disp + 3);
}

void write_short_cap_table(int n, const double load[], const double disp[]) {
  rec::out(SHORT_RESULTS_FILE, "(5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
  rec::out(SHORT_RESULTS_FILE, "('* EQUIVALENT CONC. LOAD AT ORIGIN *')");
  for (int i = 0; i < n; ++i) {
    put_real(SHORT_RESULTS_FILE, 18, 8, load[i]);
    put_blanks(SHORT_RESULTS_FILE, 5);
  }
  end_line(SHORT_RESULTS_FILE);
  rec::out(SHORT_RESULTS_FILE, "('* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
  for (int i = 0; i < n; ++i) {
    put_real(SHORT_RESULTS_FILE, 18, 8, disp[i]);
    put_blanks(SHORT_RESULTS_FILE, 5);
  }
  end_line(SHORT_RESULTS_FILE);
}

void write_table_m_heading() {
  constexpr std::string_view layout = "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')";
  rec::out(REPORT_FILE, layout);
  rec::out(SUMMARY_FILE, layout);
}

void write_short_table_m_heading() {
  rec::out(SHORT_RESULTS_FILE, "('* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
}

namespace {

// A search solution that failed.
void search_failed() {
  if (target_search.ts_active == 1) target_search.ts_state = -1;
}

void failed_point_rows(int ndof) {
  if (stiff_state.run_kind == 2)
    write_dof_failed_records(stiff_state.level_no, stiff_state.point_no, ndof);
}

}  // namespace

bool write_failure_outcome(int ndof, bool none_converged) {
  // A stiffness-estimation point always leaves its level's records, so that
  // the blocks of both scratch files stay aligned.
  if (solution_status == 1) {
    rec::out(STATUS_FILE, OUTCOME_PILES_NOT_CONVERGED);
    failed_point_rows(ndof);
    search_failed();
    return true;
  }
  if (solution_status == 2) {
    rec::out(STATUS_FILE, OUTCOME_SINGULAR);
    failed_point_rows(ndof);
    search_failed();
    return true;
  }
  if (none_converged) {
    failed_point_rows(ndof);
    rec::out(STATUS_FILE, OUTCOME_CAP_NOT_CONVERGED);
    search_failed();
    return true;
  }
  return false;
}

bool search_point_ends(double computed) {
  TargetSearch& ts = target_search;
  ts.ts_computed = computed;
  // The target is at least SMALLEST_RATIO_DIVISOR in magnitude; the error
  // printed is capped where it would pass the range of the numbers.
  const double e = capped(std::fabs((ts.ts_computed - ts.ts_target) / ts.ts_target));
  if (ts.ts_state == 1) {
    rec::out(RUN_LOG,
             "(/,5X,'STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',F11.4,"
             "' TARGET DEF.: ',F11.4,' ERROR(%): ',F11.4)",
             ts.ts_computed, ts.ts_target, capped(100.0 * e));
  } else if (ts.ts_state == 2) {
    rec::out(RUN_LOG,
             "(/,5X,'STIFFNESS ESTIMATION, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',F11.4,"
             "' ERROR(%): ',F11.4)",
             ts.ts_computed, ts.ts_target, capped(100.0 * e));
    if (e > ts.ts_tol / 100.0) {
      rec::out(STATUS_FILE, OUTCOME_SEARCH_GOES_ON);
      return false;
    }
    ts.ts_state = 0;
  } else {
    ts.ts_state = 0;
  }
  return true;
}

void write_eqv_matrix(int n, const double* k) {
  rec::out(EQV_STIFFNESS_FILE, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
  for (int i = 0; i < n; ++i) {
    put_blanks(EQV_STIFFNESS_FILE, 5);
    for (int j = 0; j < n; ++j) put_real(EQV_STIFFNESS_FILE, 19, 5, k[j * n + i]);
    end_line(EQV_STIFFNESS_FILE);
  }
}

void eqv_final_pass(SumReactions sum, double reaction[], int& status) {
  if (!open_run_scratch(PROFILE_SCRATCH, SLOT_PROFILE_SCRATCH, rec::Access::write, status)) return;
  kflag = 2;
  begin_eqv_blocks();
  sum(reaction, status);
  const int missing = end_eqv_blocks(npiles);
  rec::close(PROFILE_SCRATCH);
  kflag = 0;
  // A fault ends the run; it writes no outcome line.
  if (status != 0) return;
  if (missing > 0) {
    // Some pile left no springs at the final displacement: the point has
    // no equivalent stiffness.
    rec::out(STATUS_FILE, OUTCOME_PILES_NOT_CONVERGED);
    target_search.ts_state = -1;
    return;
  }
  rec::out(STATUS_FILE, OUTCOME_COMPLETED);
}

int profile_final_pass(SumReactions sum, double reaction[], int top_values, int& status) {
  // Every pile group prints its tables and writes its block of the profile
  // scratch file, one block per group even for a pile whose solution fails
  // at the final displacement (which no reaction pass of the iteration has
  // evaluated).
  if (!open_run_scratch(PROFILE_SCRATCH, SLOT_PROFILE_SCRATCH, rec::Access::write, status)) return 0;
  begin_profile_blocks(top_values);
  sum(reaction, status);
  const int missing = end_profile_blocks(npiles);
  rec::close(PROFILE_SCRATCH);
  return missing;
}

void write_total_load_outcome(int missing, double fraction) {
  // The outcome line follows the final pass, so that a pile without results
  // there is not reported as a completed analysis.
  if (missing > 0)
    rec::out(STATUS_FILE, OUTCOME_PILES_NOT_CONVERGED);
  else if (fraction >= 1.0)
    rec::out(STATUS_FILE, OUTCOME_COMPLETED);
  else
    rec::out(STATUS_FILE, OUTCOME_PARTIAL, 100.0 * fraction);
}

// ---------------------------------------------------------------------------
// The spatial sequence.

namespace {

constexpr std::string_view BEARING_SUMMARY =
    "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN BEARING!',/,5X,15X,'AXIAL DISPLACEMENT "
    "ESTIMATED IS LARGER THAN',/,5X,15X,'MAXIMUM DISPLACEMENT DEFINED',' IN AXIAL "
    "LOAD-DISPLACEMENT CURVE')";
constexpr std::string_view BEARING_SUMMARY_LOG =
    "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN BEARING!')";
constexpr std::string_view PULLOUT_SUMMARY =
    "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN PULL OUT!',/,5X,15X,'AXIAL DISPLACEMENT "
    "ESTIMATED IS SMALLER THAN',/,5X,15X,'MINIMUM DISPLACEMENT DEFINED',' IN AXIAL "
    "LOAD-DISPLACEMENT CURVE')";
constexpr std::string_view PULLOUT_SUMMARY_LOG =
    "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN PULL OUT!')";
constexpr std::string_view TORSION_SUMMARY =
    "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN TORSION!',/,5X,15X,'TORSIONAL ROTATION "
    "ESTIMATED IS LARGER/SMALLER',/,5X,15X,'THAN MAXIMUM/MINIMUM ROTATION DEFINED',' IN "
    "TORQUE-ROTATION CURVE')";
constexpr std::string_view TORSION_SUMMARY_LOG =
    "(/,5X,'** WARNING **  ','SOME PILES, MAY FAIL IN TORSION!')";

// Failure warnings of the last reaction pass. They make the solution status
// 3 whatever it was: a last iteration that failed on a pile or on a
// singular tangent is then reported by the steps that follow (no converged
// step, or the tables of the last converged step), as for the planar solver.
void failure_warnings() {
  RunFlagsState& f = run_flags_state;
  bool warned = write_failure_summary(f.bearing_count, BEARING_SUMMARY, BEARING_SUMMARY_LOG);
  warned = write_failure_summary(f.pullout_count, PULLOUT_SUMMARY, PULLOUT_SUMMARY_LOG) || warned;
  warned = write_failure_summary(f.torsion_count, TORSION_SUMMARY, TORSION_SUMMARY_LOG) || warned;
  if (warned) solution_status = 3;
  if (solution_status == 3) {
    copy_failure_warnings(f.bearing_count + f.pullout_count + f.torsion_count);
    if (target_search.ts_active == 1) target_search.ts_state = -1;
  }
}

// The equivalent stiffness block and the final pass of a target-search
// point that ends the search.
void end_search_point(int& status) {
  CapSolverWork3d& w = cap_solver_work_3d;
  if (!search_point_ends(cap_disp(target_search.ts_dof))) return;
  write_eqv_matrix(6, mat_data(w.saved_stiffness));
  eqv_final_pass(sum_pile_reactions_3d, w.reaction.data(), status);
}

void reduction_factor_table() {
  const std::string_view heading =
      rf_mode == 3
          ? "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS, COMBINED Y AND Z "
            "DIRECTIONS',/,7X,'USING A PREDEFINED MOVEMENT',7X,'                                 "
            "',/,7X,'     GROUP NO     P-FACTOR     Y-FACTOR        ',/)"
          : "(/,7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE',1X,'GROUPS, COMBINED Y AND Z "
            "DIRECTIONS',/,7X,'ESTIMATED USING MOVEMENT IN',1X,'THE DIRECTION OF PILE CAP "
            "DISPLACEMENTS',/,7X,'                                 ',/,7X,'     GROUP NO     "
            "P-FACTOR     Y-FACTOR        ',/)";
  rec::out(REPORT_FILE, heading);
  rec::out(SUMMARY_FILE, heading);
  for (int g = 1; g <= npiles; ++g) {
    for (int unit : {REPORT_FILE, SUMMARY_FILE}) {
      put_blanks(unit, 12);
      put_int(unit, 5, g);
      put_blanks(unit, 5);
      put_real(unit, 12, 4, group_rf.pm(g));
      put_blanks(unit, 1);
      put_real(unit, 12, 4, group_rf.ym(g));
      end_line(unit);
    }
  }
}

void cap_summary_rows() {
  const ReportUnits& u = report_units;
  const int s = CAP_SUMMARY_SCRATCH;
  rec::out(s, "(/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  rec::out(s,
           "(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,3X,'LOAD Z,',A3,2X,1X,' MOM X,',A2,A1,A3,"
           "1X,1X,' MOM Y,',A2,A1,A3,1X,1X,' MOM Z,',A2,A1,A3)",
           u.unit_force3, u.unit_force3, u.unit_force3, u.unit_len2, u.unit_minus, u.unit_force3,
           u.unit_len2, u.unit_minus, u.unit_force3, u.unit_len2, u.unit_minus, u.unit_force3);
  put_blanks(s, 7);
  for (int i = 1; i <= 6; ++i) put_real(s, 15, 5, cap_load(i));
  end_line(s);
  rec::out(s, "(/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')");
  rec::out(s,
           "(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,4X,'DISP Z,',A2,2X,3X,' ROT X,',A3,2X,3X,"
           "' ROT Y,',A3,2X,3X,' ROT Z,',A3)",
           u.unit_len2, u.unit_len2, u.unit_len2, u.unit_rad, u.unit_rad, u.unit_rad);
  put_blanks(s, 7);
  for (int i = 1; i <= 6; ++i) put_real(s, 15, 5, cap_disp(i));
  end_line(s);
}

void passive_table() {
  const CapSolverWork3d& w = cap_solver_work_3d;
  const ReportUnits& u = report_units;
  for (int unit : {REPORT_FILE, SUMMARY_FILE}) {
    rec::out(unit, "(/,/,5X,'* PASIVE RESISTANCE IN PILE CAP *')");
    rec::out(unit, "(/,5X,8X,'HOR. LOAD Y,',A3,4X,'HOR. LOAD Z,',A3,6X,'POSITION,',A3)",
             u.unit_force3, u.unit_force3, u.unit_len3);
  }
  for (int unit : {REPORT_FILE, SUMMARY_FILE}) {
    put_blanks(unit, 5);
    put_real(unit, 19, 5, w.passive_fy);
    put_real(unit, 19, 5, w.passive_fz);
    put_real(unit, 19, 5, w.passive_position);
    end_line(unit);
  }
}

// The tables of a total-load solution and its final pass over the piles.
void total_load_tables(int& status) {
  CapSolverWork3d& w = cap_solver_work_3d;
  if (rf_mode > 0) reduction_factor_table();
  for (int i = 1; i <= 6; ++i) cap_load(i) = w.steps.last_conv * w.load_total(i);

  write_cap_table_3d(REPORT_FILE, 5, 19, 5, cap_load.data(), cap_disp.data());
  rec::out(REPORT_FILE, "(/,/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4)", w.iter);
  rec::out(RUN_LOG, "(/,10X,'NUMBER OF GLOBAL ITERATIONS = ',I4,/)", w.iter);
  rec::flush(RUN_LOG);
  cap_summary_rows();
  // A target code outside the cap's six components names no displacement
  // (the run driver has refused its search points).
  const int dof = target_search.ts_dof;
  if (dof >= 1 && dof <= 6) target_search.ts_computed = cap_disp(dof);
  write_cap_table_3d(SUMMARY_FILE, 5, 19, 5, cap_load.data(), cap_disp.data());
  write_short_cap_table(6, cap_load.data(), cap_disp.data());

  envelope_cap(cap_load.data(), cap_disp.data());

  const double fraction = w.steps.last_conv;
  if (fraction < 1.0) write_partial_load_warning(100.0 * fraction);

  kflag = 1;
  if (control_params.print_option > 0) {
    // The passive values come from the embedded cap of the iteration.
    if (cap_passive_option > 0 && cap_side_model == 0) passive_table();
    write_table_m_heading();
  }
  write_short_table_m_heading();

  // Final pass over the piles.
  const int missing = profile_final_pass(sum_pile_reactions_3d, w.reaction.data(), 6, status);
  // A fault ends the run; it writes no outcome line.
  if (status != 0) return;
  write_total_load_outcome(missing, fraction);

  int columns[25];
  profile_columns(0, w.axial_columns_flag, control_params.axial_variation, analysis_type, columns);
  print_group_extremes_3d(0, npiles, profile_output.current_comb, w.axial_columns_flag, columns);

  // The solution reached its tables: the cap and every group with results
  // are in the envelopes, so it counts, even with a group left out.
  env_first_flag = env_first_flag + 1;
}

}  // namespace

void solve_cap_3d_outcome(int& status, double load_out[6], double disp_out[6]) {
  CapSolverWork3d& w = cap_solver_work_3d;
  TargetSearch& ts = target_search;
  const bool dof_point = stiff_state.run_kind == 2;
  const bool none_converged = w.steps.step == 1 && w.steps.step_flag == -1;

  failure_warnings();
  if (write_failure_outcome(6, none_converged)) return;

  // A stiffness-estimation point with a converged step. The reaction is
  // that of the last iteration; the solver keeps it with the opposite sign
  // of the load.
  if (dof_point) {
    const int k = stiff_state.point_no;
    write_dof_level_records(stiff_state.level_no, k, 6, -w.reaction(k), cap_disp.data(), cap_load(k));
    rec::out(STATUS_FILE, OUTCOME_COMPLETED);
    return;
  }

  if (ts.ts_active == 1) {
    for (int i = 1; i <= 6; ++i) {
      load_out[i - 1] = cap_load(i);
      disp_out[i - 1] = cap_disp(i);
    }
    if (ts.ts_state > 0) {
      end_search_point(status);
      return;
    }
  }
  total_load_tables(status);
}

}  // namespace orven
