// The analysis loop of a run: the result banners, every load case with its
// stiffness-estimation points, the case envelopes, every load combination,
// the combination envelopes and the curve phases.

#include "run/driver.h"

#include "core/scratch_files.h"
#include "core/labels.h"
#include "run/loads.h"
#include "core/progress_stop.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "run/stiffness_points.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/run_files.h"
#include "core/tables/run_state.h"
#include "planar/cap_solver_2d.h"
#include "planar/envelopes.h"
#include "plate/flexible_cap.h"
#include "soil/py_node_cache.h"
#include "spatial/cap_solver_3d.h"
#include "spatial/envelopes.h"

namespace orven {

namespace {

// Holds the pair of cap solvers that solver_hooks() hands out, and that reset_solver_hooks() sets
// back to these same two functions.
SolverHooks g_solver_hooks{&solve_cap_2d, &solve_cap_3d};

using driver_detail::DriverRun;

// Analysis type 2 is the planar analysis; every other type takes the spatial routines here, just
// as run_analysis gives it 3 degrees of freedom against 6.
bool planar() { return analysis_type == 2; }

void envelope_reset() {
  if (planar())
    envelope_reset_2d();
  else
    envelope_reset_3d();
}

// Prints both envelope sets, 1 then 2, for one kind: kind 1 follows the load cases and kind 2 the
// load combinations.
void print_envelopes(int kind) {
  for (int which : {1, 2}) {
    if (planar())
      print_envelopes_2d(kind, which);
    else
      print_envelopes_3d(kind, which);
  }
}

void to_report_and_summary(std::string_view layout) {
  rec::out(REPORT_FILE, layout);
  rec::out(SUMMARY_FILE, layout);
}

// Returns from within the case loop close what the driver holds open there.
void close_case_units(DriverRun& r) {
  if (r.unit12_open == 1) rec::close(CURVE_RESULTS_SCRATCH);
  r.unit12_open = 0;
  rec::close(STIFFNESS_MATRIX_FILE);
}

void start_banners() {
  rec::out(RUN_LOG, "(/,/,/,5X,'COMPUTATION IS PROCEEDING......')");
  // The flush makes the message reach the run log while the computation is still going.
  rec::flush(RUN_LOG);
  for (int unit : {REPORT_FILE, SUMMARY_FILE}) {
    rec::out(unit, "(/,/,/,/,17X,'*****',5X,'COMPUTATION RESULTS',5X,'*****',/)");
    rec::out(unit, "(/,/,5X,20A4)", run_title);
  }
  rec::out(SHORT_RESULTS_FILE, "('** COMPUTATION RESULTS **')");
  rec::out(SHORT_RESULTS_FILE, "(20A4)", run_title);
  rec::out(STATUS_FILE, "('COMPUTATION RESULTS')");
  rec::out(STATUS_FILE, "(20A4)", run_title);
}

// These status lines are written in place of results for a case or combination that is marked not
// to be analysed.
void not_analysed_status_lines() {
  rec::out(STATUS_FILE, "('       ANALYSIS TO NOT RUN   ')");
  rec::out(STATUS_FILE, "('     9 ANALYSIS NOT PERFORMED')");
}

// Every control of the solution is overwritten from column i of the case tables, so nothing of the
// previous case is carried over. The cycle count is stored as an integer and is converted to
// double.
void copy_case_controls(int i) {
  ControlParams& c = control_params;
  c.tolerance = case_reals(CASE_TOL_CAP, i);
  c.llp_tolerance = case_reals(CASE_TOL_PILE, i);
  c.dt = case_reals(CASE_DT, i);
  c.dtmin = case_reals(CASE_DTMIN, i);
  c.alt_tol_disp = case_reals(CASE_ALT_TOL_DEFL, i);
  c.alt_tol_rot = case_reals(CASE_ALT_TOL_ROT, i);
  c.max_iter = load_case_table(CASE_MAXITER_CAP, i);
  c.llp_max_iter = load_case_table(CASE_MAXITER_PILE, i);
  c.print_option = load_case_table(CASE_PRINT_OPTION, i);
  c.print_step = load_case_table(CASE_PRINT_STEP, i);
  c.alt_tol_switch = load_case_table(CASE_ALT_TOL, i);
  c.axial_variation = load_case_table(CASE_AXIAL_VARIATION, i);
  run_options_state.static_switch = load_case_table(CASE_STATIC, i);
  run_options_state.cycles = static_cast<double>(load_case_table(CASE_CYCLES, i));
}

// This is the combination counterpart of copy_case_controls. It also takes the bending and shear
// reduction factors from column j, where a case sets them to 1.0 instead.
void copy_comb_controls(int j) {
  ControlParams& c = control_params;
  c.tolerance = comb_reals(COMB_TOL_CAP, j);
  c.llp_tolerance = comb_reals(COMB_TOL_PILE, j);
  c.dt = comb_reals(COMB_DT, j);
  c.dtmin = comb_reals(COMB_DTMIN, j);
  c.alt_tol_disp = comb_reals(COMB_ALT_TOL_DEFL, j);
  c.alt_tol_rot = comb_reals(COMB_ALT_TOL_ROT, j);
  c.max_iter = load_comb_table(COMB_MAXITER_CAP, j);
  c.llp_max_iter = load_comb_table(COMB_MAXITER_PILE, j);
  c.print_option = load_comb_table(COMB_PRINT_OPTION, j);
  c.print_step = load_comb_table(COMB_PRINT_STEP, j);
  c.alt_tol_switch = load_comb_table(COMB_ALT_TOL, j);
  c.axial_variation = load_comb_table(COMB_AXIAL_VARIATION, j);
  run_options_state.static_switch = load_comb_table(COMB_STATIC, j);
  run_options_state.cycles = static_cast<double>(load_comb_table(COMB_CYCLES, j));
  profile_output.bending_rf = comb_reals(COMB_BENDING_RF, j);
  profile_output.shear_rf = comb_reals(COMB_SHEAR_RF, j);
}

// One load case. False when the driver must return (stop or status).
bool run_case(DriverRun& r, int i, int& status) {
  current_case = i;
  progress_message("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED',/,/)", i, nlc);
  // The stop request is tested before anything is written for the case. It ends the run with
  // STATUS_STOPPED_BY_USER and closes the case units.
  if (stop_check()) {
    status = STATUS_STOPPED_BY_USER;
    close_case_units(r);
    return false;
  }

  // current_comb 0 marks the output as a case, not a combination. The stiffness settings are
  // cleared here so that a case skipped below leaves them at 0.
  profile_output.current_comb = 0;
  stiff_option = 0;
  r.stiff_print = 0;
  r.matrix_option = 0;
  target_search.ts_active = 0;

  // The result headings go out once, before the first case. env_first_flag is set and the envelope
  // stores are cleared so that the case envelopes begin with this run.
  if (i == 1) {
    rec::out(CAP_SUMMARY_SCRATCH, "(/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')");
    rec::out(CAP_SUMMARY_SCRATCH, "(/,/,17X,'*****',5X,'LOAD CASES RESULTS ',5X,'*****')");
    to_report_and_summary("(/,/,/,/,17X,'*****',5X,'LOAD CASES RESULTS ',5X,'*****')");
    rec::out(SHORT_RESULTS_FILE, "('LOAD CASES RESULTS ')");
    rec::out(STATUS_FILE, "('LOAD CASES RESULTS ')");
    env_first_flag = 1;
    envelope_reset();
  }

  Text<32> type_name;
  load_type_name(load_case_table(CASE_LOAD_TYPE, i), type_name);
  for (int unit : {REPORT_FILE, SUMMARY_FILE}) {
    rec::out(unit, "(/,/,/,5X,'LOAD CASE : ',I5,/,5X,'CASE NAME : ',A80)", i, case_names(i));
    rec::out(unit, "(5X,'LOAD TYPE : ',A32)", type_name);
  }
  rec::out(RUN_LOG, "(/,/,/,5X,'LOAD CASE : ',I5,/,5X,'CASE NAME : ',A80)", i, case_names(i));
  rec::flush(RUN_LOG);
  rec::out(SHORT_RESULTS_FILE, "('LOAD CASE : ',I5)", i);
  rec::out(STATUS_FILE, "('LOAD CASE : ',I5)", i);

  // A case marked as not analysed gets only its note. It returns true so that the loop goes on,
  // without copying controls or solving.
  if (load_case_table(CASE_NOT_ANALYSED, i) == 1) {
    for (int unit : {REPORT_FILE, SUMMARY_FILE, RUN_LOG})
      rec::out(unit, "(5X,'NOTE: LOAD CASE WILL NOT BE ANALYZED')");
    not_analysed_status_lines();
    return true;
  }

  rec::out(CAP_SUMMARY_SCRATCH, "(/,5X,'LOAD CASE : ',I5)", i);
  rec::out(ITERATION_TRACE, "('LOAD CASE : ',I5)", i);
  copy_case_controls(i);
  profile_output.bending_rf = 1.0;
  profile_output.shear_rf = 1.0;
  r.stiff_print = load_case_table(CASE_STIFF_PRINT, i);
  r.matrix_option = load_case_table(CASE_MATRIX_LAYOUT, i);
  stiff_option = load_case_table(CASE_STIFF_OPTION, i);
  driver_detail::setup_case_points(r, i);

  // The resultant is always formed. Distributed loads are built only without a stiffness option
  // (stiff_option below 1); otherwise they are cleared.
  case_resultant(i);
  if (stiff_option < 1)
    case_dist_loads(i);
  else
    clear_dist_loads();
  // The points are run only when their preparation succeeds. The status is tested in either case,
  // so a failed preparation that leaves status at 0 counts as a finished case.
  if (driver_detail::prepare_case_points(r, i, status)) driver_detail::run_case_points(r, i, status);
  if (status != 0) {
    close_case_units(r);
    return false;
  }

  progress_message("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED',/,/)", i, nlc);
  rec::out(RUN_LOG, "('     ANALYSIS FOR LOAD CASE ',I3,'/',I3,' FINISHED',/,/)", i, nlc);
  rec::flush(RUN_LOG);
  // A stop request made during the solution is honoured once the finish message has been written.
  if (stop_check()) {
    status = STATUS_STOPPED_BY_USER;
    close_case_units(r);
    return false;
  }
  return true;
}

// One load combination. False when the driver must return (stop or status).
bool run_comb(DriverRun& r, int j, int& status) {
  current_case = j;
  progress_message("('- ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' STARTED',/,/)", j, ncomb);
  if (stop_check()) {
    status = STATUS_STOPPED_BY_USER;
    // Only the curve scratch needs closing here, because the stiffness-matrix file was already
    // closed after the case loop.
    if (r.unit12_open == 1) rec::close(CURVE_RESULTS_SCRATCH);
    r.unit12_open = 0;
    return false;
  }

  profile_output.current_comb = j;
  stiff_option = 0;
  target_search.ts_active = 0;
  // A combination is one total-load solution, whatever the last case left.
  stiff_state.run_kind = 0;

  // The combination headings go out once, before the first combination, and the envelope stores
  // are cleared so that the combination envelopes do not include case results.
  if (j == 1) {
    rec::out(CAP_SUMMARY_SCRATCH, "(/,/,17X,'*****',5X,'LOAD COMBINATIONS RESULTS ',5X,'*****')");
    to_report_and_summary("(/,/,/,/,17X,'*****',5X,'LOAD COMBINATIONS RESULTS ',5X,'*****')");
    rec::out(SHORT_RESULTS_FILE, "('LOAD COMBINATIONS RESULTS ')");
    rec::out(STATUS_FILE, "('LOAD COMBINATIONS RESULTS ')");
    env_first_flag = 1;
    envelope_reset();
  }

  for (int unit : {REPORT_FILE, SUMMARY_FILE, RUN_LOG})
    rec::out(unit, "(/,/,/,5X,'LOAD COMB. : ',I5,/,5X,'COMB. NAME : ',A80)", j, comb_names(j));
  rec::flush(RUN_LOG);
  rec::out(SHORT_RESULTS_FILE, "('LOAD COMB. : ',I5)", j);
  rec::out(STATUS_FILE, "('LOAD COMB. : ',I5)", j);

  if (load_comb_table(COMB_NOT_ANALYSED, j) == 1) {
    for (int unit : {REPORT_FILE, SUMMARY_FILE, RUN_LOG})
      rec::out(unit, "(5X,'NOTE: LOAD COMB WILL NOT BE ANALYZED')");
    not_analysed_status_lines();
    return true;
  }

  rec::out(CAP_SUMMARY_SCRATCH, "(/,5X,'LOAD COMB : ',I5)", j);
  // A combination is solved at a single point.
  stiff_state.npoints = 1;
  copy_comb_controls(j);
  comb_resultant(j);
  comb_dist_loads(j);

  // The resultant and distributed loads are built both before and after apply_py_flag_rule, and
  // the solve takes the second build.
  driver_detail::apply_py_flag_rule(r);
  comb_resultant(j);
  comb_dist_loads(j);
  dist_axial_resultant();
  driver_detail::take_base_load(r);
  driver_detail::load_base(r);
  rec::out(STATUS_FILE, "(6X,'ANALYSIS DUE TO TOTAL LOAD')");
  driver_detail::solve(r, 1, status);
  // A solver failure returns with the solver's status, without the finish message or the stop
  // check.
  if (status != 0) return false;

  progress_message("('- ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' FINISHED',/,/)", j, ncomb);
  rec::out(RUN_LOG, "('     ANALYSIS FOR LOAD COMB. ',I3,'/',I3,' FINISHED',/,/)", j, ncomb);
  rec::flush(RUN_LOG);
  if (stop_check()) {
    status = STATUS_STOPPED_BY_USER;
    if (r.unit12_open == 1) rec::close(CURVE_RESULTS_SCRATCH);
    r.unit12_open = 0;
    return false;
  }
  return true;
}

}  // namespace

SolverHooks& solver_hooks() { return g_solver_hooks; }
void reset_solver_hooks() { g_solver_hooks = SolverHooks{&solve_cap_2d, &solve_cap_3d}; }

void run_analysis(int saved_kpyop, int& status) {
  // The p-y criteria keep their depth-only values per node while the analysis goes on.
  const PyNodeCacheScope py_node_cache;
  DriverRun r;
  r.saved_kpyop = saved_kpyop;
  r.ndof = planar() ? 3 : 6;
  // last_running counts every case and combination: for example, 4 cases and 3 combinations give
  // 7.
  r.last_running = nlc + ncomb;
  linear_mode = 0;
  // The spatial solver hands a flexible cap to the plate model, which lies
  // above it: the run gives it the plate's entry.
  set_flexible_cap_entry(&flexible_cap);

  start_banners();
  env_first_flag = 0;
  // The stiffness-matrix file must be open for writing before the first case. When it cannot be
  // opened, the run returns at once with the status that open_run_scratch left.
  if (!open_run_scratch(STIFFNESS_MATRIX_FILE, SLOT_STIFFNESS_MATRIX_FILE, rec::Access::write, status))
    return;

  for (int i = 1; i <= nlc; ++i)
    if (!run_case(r, i, status)) return;

  // The file is closed once every case is done, and the combinations run without it.
  rec::close(STIFFNESS_MATRIX_FILE);
  // Envelopes of nothing would print whatever the stores held before.
  if (case_env_switch > 0 && nlc > 0) print_envelopes(1);

  for (int j = 1; j <= ncomb; ++j)
    if (!run_comb(r, j, status)) return;

  // This uses the same guard as for the cases: the envelopes are printed only when the switch is
  // on and at least one combination exists.
  if (comb_env_switch > 0 && ncomb > 0) print_envelopes(2);

  // This is reached only when no case or combination ended the run early. saved_kpyop is handed on
  // because the solvers leave their own value in kpyop.
  curve_phases(saved_kpyop, status);
}

}  // namespace orven
