// The points of one load case: the per-degree-of-freedom flexibility
// points, the target-deflection search points and the total-load solution
// that always comes last.

#include "run/stiffness_points.h"

#include <cmath>
#include <string_view>

#include "core/scratch_files.h"
#include "run/driver.h"
#include "run/loads.h"
#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/run_files.h"
#include "core/tables/run_state.h"
#include "spatial/cap_response.h"
#include "spatial/equivalent_springs.h"
#include "run/stiffness_at_origin.h"
#include "spatial/stiffness_estimation.h"

namespace orven::driver_detail {

namespace {

bool planar() { return analysis_type == 2; }

double level(int row) { return stiff_state.levels(row); }

void log_flushed(std::string_view layout) {
  rec::out(RUN_LOG, layout);
  rec::flush(RUN_LOG);
}

// A search point that cannot be solved in order ends with this warning and
// the failure path of the search (no stiffness matrix for the point).
void search_warning(int p, std::string_view why) {
  for (int unit : {REPORT_FILE, RUN_LOG})
    rec::out(unit, "(/,5X,'**** WARNING ****',/,5X,'STIFFNESS ESTIMATION, POINT : ',I4,/,5X,A)", p,
             why);
  rec::flush(RUN_LOG);
}

// Every solution of a load case: the equivalent-stiffness file starts anew
// with the case line; the solver adds to it at the end of a search point.
void solve_case(DriverRun& r, int case_no, int& status) {
  if (!open_run_scratch(EQV_STIFFNESS_FILE, SLOT_EQV_STIFFNESS_FILE, rec::Access::write, status)) return;
  rec::out(EQV_STIFFNESS_FILE, "('LOAD CASE : ',I5)", case_no);
  solve(r, 0, status);
  // A write that failed here is kept by the record layer: the run ends with
  // it, at the latest when the file would be read back.
  rec::close(EQV_STIFFNESS_FILE);
}

void case_loads(int case_no) {
  case_resultant(case_no);
  case_dist_loads(case_no);
  dist_axial_resultant();
}

// Last point of a case with option 0 to 10: the total load.
void total_load_point(DriverRun& r, int case_no, int p, int& status) {
  if (stiff_state.npoints > 1)
    cap_stiff_matrix(r.stiff_print, r.matrix_option, stiff_state.nl, r.ndof, 6,
                     stiff_state.levels);
  const int nlev = 1;
  stiff_state.run_kind = 0;
  apply_py_flag_rule(r);
  case_loads(case_no);
  take_base_load(r);
  target_search.ts_count = 0;
  for (int lv = 1; lv <= nlev; ++lv) {
    stiff_state.level_no = lv;
    load_base(r);
    if (p > 1) {
      log_flushed("(/,5X,'ANALYSIS DUE TO TOTAL LOAD')");
      rec::out(ITERATION_TRACE, "(5X,'ANALYSIS DUE TO TOTAL LOAD')");
      rec::flush(ITERATION_TRACE);
    }
    rec::out(STATUS_FILE, "(6X,'ANALYSIS DUE TO TOTAL LOAD')");
    solve_case(r, case_no, status);
    if (status != 0) return;
  }
  print_cap_response(stiff_state.run_kind, p, nlev, analysis_type, r.ndof, r.unit12_open);
}

// Options 1 to 10, point p: degree of freedom p pushed alone at every level.
void dof_point(DriverRun& r, int case_no, int p, int& status) {
  clear_dist_loads();
  int nlev = stiff_state.nl;
  stiff_state.run_kind = 2;
  int skip = 0;
  cap_dof_header(2, p, analysis_type, nlev, r.ndof, r.base, skip);
  if (skip != 0) return;
  if (!open_run_scratch(CURVE_RESULTS_SCRATCH, SLOT_CURVE_RESULTS_SCRATCH, rec::Access::write, status)) return;
  r.unit12_open = 1;
  target_search.ts_count = 0;
  for (int lv = 1; lv <= nlev; ++lv) {
    stiff_state.level_no = lv;
    for (int c = 1; c <= r.ndof; ++c) cap_load(c) = 0.0;
    cap_load(p) = r.base[p - 1] * level(lv);
    rec::out(RUN_LOG, "(5X,'DOF : ',I5,' POINT : ',I5)", p, lv);
    rec::flush(RUN_LOG);
    rec::out(STATUS_FILE, "(6X,'DOF : ',I5,' POINT : ',I5)", p, lv);
    solve_case(r, case_no, status);
    if (status != 0) return;
  }
  print_cap_response(stiff_state.run_kind, p, nlev, analysis_type, r.ndof, r.unit12_open);
}

// The degree-of-freedom code of a search and its target, as the cap vector
// of the analysis has them: planar 1, 2 and 3 (6 given for 3), spatial 1 to 6.
bool valid_target_dof(int dof) { return dof >= 1 && dof <= (planar() ? 3 : 6); }

double target_of(const DriverRun& r, int dof) {
  if (planar()) return level(r.m + (dof == 3 ? 8 : 2 + dof));
  return level(r.m + 2 + dof);
}

// cap_load := factor x B in all components, or B with only the target
// component multiplied.
void scaled_load(const DriverRun& r, double factor) {
  const TargetSearch& ts = target_search;
  for (int c = 1; c <= 6; ++c)
    cap_load(c) = ts.ts_dof_only != 0 ? r.base[c - 1] : factor * r.base[c - 1];
  if (ts.ts_dof_only != 0) cap_load(ts.ts_dof) = factor * r.base[ts.ts_dof - 1];
}

// Options above 10, search point p: the load factor at which the target
// degree of freedom reaches its target (basis 1), or the point's load as it
// stands (basis 0), then the equivalent stiffness at the origin.
void search_point(DriverRun& r, int case_no, int p, int& status) {
  TargetSearch& ts = target_search;
  apply_py_flag_rule(r);
  case_loads(case_no);
  if (p == 1) print_stiff_estimate(r.basis);

  const bool target_basis = r.basis != 0;
  stiff_state.run_kind = 0;
  ts.ts_active = 1;
  ts.ts_tol = 1.0;
  int nlev = 1;
  if (target_basis) {
    nlev = truncate_to_int(level(r.m + 10));
    ts.ts_tol = level(r.m + 9);
  }

  ts.ts_count = 0;
  // The case's first pair seeds every later point. A basis-1 case whose
  // points have recorded none yet starts the next point from a zero factor
  // rather than from a pair of another case; a basis-0 point never reads the
  // pair, but still counts it in its iteration lines.
  if (p > 1 && (r.seed_recorded || !target_basis)) {
    ts.ts_defl(1) = ts.ts_first_defl;
    ts.ts_factor(1) = ts.ts_first_factor;
    ts.ts_count = 1;
  }

  ts.ts_dof = truncate_to_int(level(r.m + 2));
  if (planar() && ts.ts_dof == 6) ts.ts_dof = 3;
  const bool dof_ok = valid_target_dof(ts.ts_dof);
  ts.ts_dof_only = target_basis ? truncate_to_int(level(r.m + 12)) : 0;
  if (!dof_ok) ts.ts_dof_only = 0;  // no component to single out

  const double f = level(p);
  ts.ts_current = f;
  ts.ts_target = dof_ok ? f * target_of(r, ts.ts_dof) : 0.0;

  take_base_load(r);
  if (ts.ts_dof_only != 0) {
    r.base[ts.ts_dof - 1] = f * r.base[ts.ts_dof - 1];
  } else {
    for (double& b : r.base) b = f * b;
  }

  rec::out(RUN_LOG, "(/,5X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)", p,
           stiff_state.npoints - 1, f);
  rec::flush(RUN_LOG);
  rec::out(STATUS_FILE, "(6X,'STIFFNESS ESTIMATION, ','POINT : ',I4,'/',I4,' FACTOR : ',F12.5)",
           p, stiff_state.npoints - 1, f);
  rec::out(REPORT_FILE, "(/,4X,'   N:',I5,'  FACTOR :',F10.4)", p, level(p));

  // Points the solver could not run in order: a code that names no cap
  // component (the solver reads the displacement of that component), a
  // zero or tiny target (the relative error divides by it), and a search without
  // room for the solution that writes the point's equivalent springs.
  std::string_view refused;
  if (!dof_ok)
    refused = "THE TARGET DEGREE OF FREEDOM IS NOT ONE OF THE PILE CAP: NO SEARCH FOR THIS POINT";
  else if (target_basis && ts.ts_target == 0.0)
    refused = "THE TARGET DEFLECTION IS ZERO: NO SEARCH FOR THIS POINT";
  else if (target_basis && std::fabs(ts.ts_target) < SMALLEST_RATIO_DIVISOR)
    refused = "THE TARGET DEFLECTION IS BELOW 1.0E-30 IN MAGNITUDE: NO SEARCH FOR THIS POINT";
  else if (target_basis && nlev < 2)
    refused = "THE ITERATION LIMIT IS BELOW 2: NO SEARCH FOR THIS POINT";
  if (!refused.empty()) {
    search_warning(p, refused);
    ts.ts_state = -1;
    nlev = 0;
  }
  // The pair table: one pair per iteration after the seed.
  if (nlev > MAX_TARGET_PAIRS - ts.ts_count) nlev = MAX_TARGET_PAIRS - ts.ts_count;

  double solved_factor = 0.0;  // factor of the point's last solution
  for (int lv = 1; lv <= nlev; ++lv) {
    stiff_state.level_no = lv;
    if (!target_basis) {
      load_base(r);
    } else {
      ts.ts_current = 1.0;
      if (ts.ts_count == 1) {
        for (int c = 1; c <= 6; ++c) cap_load(c) = r.base[c - 1];
      } else {
        // Two bracketing pairs with the same deflection leave no slope to
        // follow: the interpolation refuses (with its message) and the
        // search of this point ends without its matrix.
        if (target_interp() != 0 || !std::isfinite(ts.ts_current)) {
          ts.ts_current = solved_factor;
          ts.ts_state = -1;
          break;
        }
        ts.ts_dof_only = truncate_to_int(level(r.m + 12));
        scaled_load(r, ts.ts_current);
      }
      rec::out(RUN_LOG, "(/,5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)",
               ts.ts_count, ts.ts_current);
      rec::out(RUN_LOG, "(/,5X,'LOAD : ',6E13.5)", cap_load.a);
      rec::flush(RUN_LOG);
      rec::out(ITERATION_TRACE, "(5X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)",
               ts.ts_count, ts.ts_current);
      rec::flush(ITERATION_TRACE);
    }
    rec::out(STATUS_FILE, "(6X,'STIFFNESS ESTIMATION, ','ITER : ',I5,' FACTOR : ',F12.5)",
             ts.ts_count, ts.ts_current);

    ts.ts_state = target_basis ? 0 : 3;
    if (nlev > 1) ts.ts_state = lv >= nlev ? 1 : 2;

    solve_case(r, case_no, status);
    if (status != 0) return;
    solved_factor = ts.ts_current;

    if (ts.ts_active == 1) {
      if (ts.ts_state < 1) break;
      if (ts.ts_count == 0) {
        ts.ts_first_defl = ts.ts_computed;
        ts.ts_first_factor = ts.ts_current;
        r.seed_recorded = true;
      }
      ts.ts_count += 1;
      ts.ts_defl(ts.ts_count) = ts.ts_computed;
      ts.ts_factor(ts.ts_count) = ts.ts_current;
    }
  }

  print_cap_response(stiff_state.run_kind, p, nlev, analysis_type, r.ndof, r.unit12_open);
  if (ts.ts_active == 1) {
    if (ts.ts_state < 0) {
      rec::out(SHORT_RESULTS_FILE, "(4X,'   -1','   N:',I5,'  FACTOR :',F10.4)", p, level(p));
    } else if (read_eqv_springs() != 0) {
      // The file does not hold the point's springs (the reader has said
      // so): no equivalent stiffness for this point.
      rec::out(SHORT_RESULTS_FILE, "(4X,'   -1','   N:',I5,'  FACTOR :',F10.4)", p, level(p));
    } else {
      rec::out(STIFFNESS_TRACE, "(5X,'POINT=',I5)", p);
      eqv_stiffness_origin(status, r.consider_axial, case_no, r.m, p, level(p), r.load_out,
                           r.disp_out, r.k_out);
    }
  }
}

// Options above 10, last point: the total load.
void search_total_point(DriverRun& r, int case_no, int p, int& status) {
  int nlev = 1;
  stiff_state.run_kind = 0;
  apply_py_flag_rule(r);
  case_loads(case_no);
  take_base_load(r);
  log_flushed("(/,5X,'ANALYSIS DUE TO TOTAL LOAD')");
  rec::out(STATUS_FILE, "(6X,'ANALYSIS DUE TO TOTAL LOAD')");
  for (int lv = 1; lv <= nlev; ++lv) {
    stiff_state.level_no = lv;
    load_base(r);
    solve_case(r, case_no, status);
    if (status != 0) return;
  }
  print_cap_response(stiff_state.run_kind, p, nlev, analysis_type, r.ndof, r.unit12_open);
}

}  // namespace

void apply_py_flag_rule(DriverRun& r) {
  if (current_case == r.last_running) r.py_flag = r.saved_kpyop;
}

void solve(DriverRun& r, int comb, int& status) {
  // Every analysis solution runs in solve mode: a solver that leaves the
  // p-y flag in kpyop must not carry it into the next solution.
  kpyop = 0;
  status = 0;
  int comb_flag = comb;
  CapSolver solver = planar() ? solver_hooks().solve_2d : solver_hooks().solve_3d;
  solver(comb_flag, r.py_flag, status, r.load_out, r.disp_out);
}

void take_base_load(DriverRun& r) {
  for (int c = 1; c <= 6; ++c) r.base[c - 1] = cap_load(c);
  if (planar()) r.base[2] = cap_load(6);
}

void load_base(const DriverRun& r) {
  for (int c = 1; c <= r.ndof; ++c) cap_load(c) = r.base[c - 1];
}

void setup_case_points(DriverRun& r, int case_no) {
  const int option = load_case_table(CASE_STIFF_OPTION, case_no);
  const int nl = load_case_table(CASE_NLEV, case_no);
  stiff_state.nl = nl;
  r.m = nl >= 13 ? nl - 12 : nl;
  stiff_state.npoints = 1;
  if (option > 0) {
    // The reader keeps at most MAX_STIFF_LEVELS rows, the size of LEVELS.
    for (int row = 1; row <= nl; ++row) stiff_state.levels(row) = stiff_levels(row, case_no);
    stiff_state.npoints = option > 10 ? r.m + 1 : r.ndof + 1;
  }
  r.seed_recorded = false;
}

bool prepare_case_points(DriverRun& r, int case_no, int& status) {
  const int option = stiff_option;
  take_base_load(r);
  if (stiff_state.npoints > 1 && option <= 10) {
    for (int unit : {REPORT_FILE, SUMMARY_FILE})
      rec::out(unit, "(/,/,5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
    rec::out(SHORT_RESULTS_FILE, "(5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
    log_flushed("(5X,'* PILE CAP FLEXIBILITY ESTIMATION *')");
    if (!open_run_scratch(POINT_RESULTS_SCRATCH, SLOT_POINT_RESULTS_SCRATCH, rec::Access::write, status)) return false;
  }
  r.basis = 0;
  r.consider_axial = 0;
  if (option > 10) {
    r.consider_axial = level(r.m + 11) > 0.0 ? 1 : 0;
    rec::out(STIFFNESS_TRACE, "(5X,'LOAD CASE=',I5,5X,'NPOINTS=',I5)", case_no,
             stiff_state.npoints - 1);
    r.basis = truncate_to_int(level(r.m + 1));
  }
  return true;
}

void run_case_points(DriverRun& r, int case_no, int& status) {
  const int option = stiff_option;
  const int np = stiff_state.npoints;
  for (int p = 1; p <= np; ++p) {
    stiff_state.point_no = p;
    linear_mode = 0;
    // Only the search points of this case are search solutions.
    target_search.ts_active = 0;
    if (option <= 10) {
      if (p == np)
        total_load_point(r, case_no, p, status);
      else
        dof_point(r, case_no, p, status);
    } else {
      if (p == np)
        search_total_point(r, case_no, p, status);
      else
        search_point(r, case_no, p, status);
    }
    if (status != 0) return;
  }
}

}  // namespace orven::driver_detail
