/*
 * Stands in for the driver's cap solvers with a linear foundation, and sets up the tables and
 * files the driver tests need. DriverFiles::run opens the report units on files in the fixture
 * folder and installs linear_solve_2d/3d as solver hooks while run_analysis runs. It then closes
 * every unit. Each solver call stores a SolveCall snapshot in the shared foundation(), solves K u
 * = load, and writes what its mode expects: point records for a pushed dof, target-search
 * bookkeeping with the origin stiffness, or a plain completion line. reset_tables replaces the
 * foundation with a unit diagonal, so diagonal_foundation must follow it.
 */
#include "tests/run/driver_support.h"

#include <cmath>
#include <fstream>
#include <utility>

#include "run/driver.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/report_fields.h"
#include "core/tables/input_control.h"
#include "core/tables/load_cases.h"
#include "core/tables/piles.h"
#include "core/tables/run_files.h"
#include "core/tables/run_state.h"
#include "core/tables/user_curves_input.h"

namespace orven::driver_test {

namespace {

// Gaussian elimination with partial pivoting on a copy of the first n x n
// block of k.
void solve_linear(int n, const double (&k)[6][6], const double* f, double* u) {
  // Augmented matrix [K | f] with the right-hand side in column n; seven columns fit the largest
  // case, n = 6.
  double a[6][7];
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i][j] = k[i][j];
    a[i][n] = f[i];
  }
  // Forward elimination: the row with the largest magnitude in column c is swapped up whole,
  // right-hand side included, before rows below are reduced.
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
    for (int j = 0; j <= n; ++j) std::swap(a[c][j], a[piv][j]);
    for (int r = c + 1; r < n; ++r) {
      double m = a[r][c] / a[c][c];
      for (int j = c; j <= n; ++j) a[r][j] -= m * a[c][j];
    }
  }
  // Back substitution from the last row; each u[j] with j > i is already known.
  for (int i = n - 1; i >= 0; --i) {
    double s = a[i][n];
    for (int j = i + 1; j < n; ++j) s -= a[i][j] * u[j];
    u[i] = s / a[i][i];
  }
}

// Record layout: an integer level number, then up to seven reals in scaled G format.
constexpr const char* ROW = "(5X,I5,2X,1P,7(G18.8,3X))";

// The records of a pushed degree of freedom: the load-deflection pair to
// the curve-results file, the flexibility column to both files.
void write_point_records(int ndof, const double* u) {
  // In a flexibility push the point number is the pushed dof, so fk is that dof's load at this
  // level.
  const int n = stiff_state.level_no;
  const int k = stiff_state.point_no;
  const double fk = cap_load(k);
  // Load-deflection pair: the pushed load, then ndof displacements. A spatial run gives seven
  // values, all that ROW holds.
  std::vector<double> a{fk};
  for (int i = 0; i < ndof; ++i) a.push_back(u[i]);
  rec::out(CURVE_RESULTS_SCRATCH, ROW, n, a);
  std::vector<double> b;
  // Flexibility column u / fk, e.g. fk = 50 and u = 0.025 give 5E-4. Below 1E-14 in magnitude the
  // raw displacements are written instead of dividing.
  for (int i = 0; i < ndof; ++i) b.push_back(std::fabs(fk) >= 1.0E-14 ? u[i] / fk : u[i]);
  rec::out(CURVE_RESULTS_SCRATCH, ROW, n, b);
  rec::out(POINT_RESULTS_SCRATCH, ROW, n, b);
}

// A negative level number marks the failed level in both curve rows. The point-results file still
// gets a column: the unit vector at the pushed dof.
void write_failed_point_records(int ndof) {
  const int n = stiff_state.level_no;
  const int k = stiff_state.point_no;
  std::vector<double> z(ndof + 1, 0.0);
  rec::out(CURVE_RESULTS_SCRATCH, "(5X,I5,1P,2X,7(G18.8,3X))", -n, z);
  z.pop_back();
  rec::out(CURVE_RESULTS_SCRATCH, "(5X,I5,1P,2X,7(G18.8,3X))", -n, z);
  std::vector<double> e(ndof, 0.0);
  // k is 1-based, so point_no must lie in 1..ndof here.
  e[k - 1] = 1.0;
  rec::out(POINT_RESULTS_SCRATCH, ROW, n, e);
}

void linear_solve(int solver, int& comb, int& py_flag, int& status, double* load_out,
                  double* disp_out) {
  LinearFoundation& fd = foundation();
  SolveCall c;
  c.solver = solver;
  c.comb = comb;
  c.py_flag = py_flag;
  c.kpyop = kpyop;
  // The planar solver takes its p-y flag from kpyop and clears kpyop and kflag. Only the spatial
  // path restores kpyop from py_flag in normal_end.
  if (solver == 2) {
    py_flag = kpyop;
    kpyop = 0;
    kflag = 0;
  } else {
    cap_element_flag = 0;
  }
  curve_mode = 0;
  solution_status = 0;

  TargetSearch& ts = target_search;
  c.case_no = current_case;
  c.current_comb = profile_output.current_comb;
  c.run_kind = stiff_state.run_kind;
  c.point_no = stiff_state.point_no;
  c.level_no = stiff_state.level_no;
  c.npoints = stiff_state.npoints;
  c.stiff_option = stiff_option;
  c.ts_active = ts.ts_active;
  c.ts_state_in = ts.ts_state;
  c.ts_dof = ts.ts_dof;
  c.ts_count = ts.ts_count;
  c.ts_dof_only = ts.ts_dof_only;
  c.ts_target = ts.ts_target;
  c.ts_current = ts.ts_current;
  c.ts_tol = ts.ts_tol;
  for (int i = 1; i <= 6; ++i) c.load[i - 1] = cap_load(i);
  c.eqv_open = rec::is_open(EQV_STIFFNESS_FILE);
  c.point_scratch_open = rec::is_open(POINT_RESULTS_SCRATCH);
  c.curve_scratch_open = rec::is_open(CURVE_RESULTS_SCRATCH);
  c.matrix_open = rec::is_open(STIFFNESS_MATRIX_FILE);
  c.bending_rf = profile_output.bending_rf;
  c.tolerance = control_params.tolerance;
  c.max_iter = control_params.max_iter;
  c.env_first_flag = env_first_flag;
  // Pushed before the fault check, so faulted calls are counted too. call_no is 1-based, like
  // fail_call, fault_call and stop_after_call.
  fd.calls.push_back(c);
  const int call_no = static_cast<int>(fd.calls.size());

  // A fault leaves no displacement, status line or search change; its disp stays zero.
  if (call_no == fd.fault_call) {
    status = fd.fault_status;
    return;
  }

  // A planar run solves the first 3 x 3 block of K, with the Z moment as cap_load(3).
  const int ndof = solver == 2 ? 3 : 6;
  double f[6] = {}, u[6] = {};
  for (int i = 0; i < ndof; ++i) f[i] = cap_load(i + 1);
  solve_linear(ndof, fd.k, f, u);
  for (int i = 0; i < ndof; ++i) {
    if (solver == 2)
      cap_disp_2d(i + 1) = u[i];
    else
      cap_disp(i + 1) = u[i];
  }
  // Still valid: nothing is pushed onto calls after this point.
  SolveCall& rc = fd.calls.back();
  for (int i = 0; i < 6; ++i) rc.disp[i] = u[i];

  if (call_no == fd.stop_after_call)
    std::ofstream(std::string(run_file_names(SLOT_STOP_REQUEST_FILE).trimmed())) << "1\n";

  // Stores the search state as the call leaves it. The spatial path restores kpyop.
  auto normal_end = [&] {
    rc.ts_state_out = ts.ts_state;
    kflag = 0;
    if (solver == 3) kpyop = py_flag;
  };

  // A scripted failure writes the failure records for a pushed point and a no-convergence status
  // line. State -1 ends an active search point.
  if (call_no == fd.fail_call) {
    if (stiff_state.run_kind == 2) write_failed_point_records(ndof);
    rec::out(STATUS_FILE, "('    3 NO CONVERGENCE ON PILE CAP')");
    if (ts.ts_active == 1) ts.ts_state = -1;
    normal_end();
    return;
  }

  // Flexibility pushes do no search bookkeeping.
  if (stiff_state.run_kind == 2) {
    write_point_records(ndof, u);
    rec::out(STATUS_FILE, "('    1 ANALYSIS COMPLETED')");
    normal_end();
    return;
  }

  // Search solutions hand the load and displacement back. A positive ts_state means this solution
  // closes or checks a point.
  if (ts.ts_active == 1) {
    for (int i = 0; i < ndof; ++i) {
      load_out[i] = cap_load(i + 1);
      disp_out[i] = u[i];
    }
    // States 1 and 2 log the error against the target. Any higher state accepts the solution
    // unchecked.
    if (ts.ts_state > 0) {
      ts.ts_computed = u[ts.ts_dof - 1];
      if (ts.ts_state <= 2) {
        // Relative error, e.g. target 0.01 and computed 0.0098 give e = 0.02, logged as 2%.
        const double e = std::fabs((ts.ts_computed - ts.ts_target) / ts.ts_target);
        if (ts.ts_state == 1) {
          rec::out(RUN_LOG,
                   "(/,5X,'STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',F11.4,"
                   "' TARGET DEF.: ',F11.4,' ERROR(%): ',F11.4)",
                   ts.ts_computed, ts.ts_target, 100.0 * e);
        } else {
          rec::out(RUN_LOG,
                   "(/,5X,'STIFFNESS ESTIMATION, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',F11.4,"
                   "' ERROR(%): ',F11.4)",
                   ts.ts_computed, ts.ts_target, 100.0 * e);
          // ts_tol is a percentage: with tol 1.0, e = 0.02 exceeds 0.01. State 2 is kept and no
          // matrix is written, so the driver iterates again.
          if (e > ts.ts_tol / 100.0) {
            rec::out(STATUS_FILE, "('    10 ANALYSIS COMPLETED')");
            normal_end();
            return;
          }
          // Within tolerance: state 0 ends the point's search.
          ts.ts_state = 0;
        }
      } else {
        ts.ts_state = 0;
      }
      // The equivalent stiffness at the origin is K itself, ndof rows, unless no_eqv_records
      // suppresses it.
      if (!fd.no_eqv_records) rec::out(EQV_STIFFNESS_FILE, "(5X,'* EQV. STIFFNESS MATRIX AT ORIGIN *')");
      for (int i = 0; i < ndof && !fd.no_eqv_records; ++i) {
        put_blanks(EQV_STIFFNESS_FILE, 5);
        for (int j = 0; j < ndof; ++j) put_real(EQV_STIFFNESS_FILE, 19, 5, fd.k[i][j]);
        end_line(EQV_STIFFNESS_FILE);
      }
      rec::out(STATUS_FILE, "('    1 ANALYSIS COMPLETED')");
      normal_end();
      return;
    }
  }

  // Every other solution, such as the total load. ts_computed is set only for a dof in range, and
  // env_first_flag counts these completions.
  rec::out(STATUS_FILE, "('    1 ANALYSIS COMPLETED')");
  if (ts.ts_dof >= 1 && ts.ts_dof <= ndof) ts.ts_computed = u[ts.ts_dof - 1];
  env_first_flag += 1;
  normal_end();
}

struct UnitFile {
  int unit;
  const char* name;
};
// Units the driver writes through, opened for writing by run on these fixture files.
constexpr UnitFile RUN_UNITS[] = {
    {REPORT_FILE, "run.out"},        {SUMMARY_FILE, "run.sum"},     {RUN_LOG, "run.log"},
    {STATUS_FILE, "run.sts"},        {SHORT_RESULTS_FILE, "run.sht"}, {ITERATION_TRACE, "run.itr"},
    {STIFFNESS_TRACE, "run.stt"},    {CAP_SUMMARY_SCRATCH, "run.css"}};

struct SlotFile {
  int slot;
  const char* name;
};
// Scratch slots the driver opens itself; the constructor points each at its fixture file.
constexpr SlotFile RUN_SLOTS[] = {
    {SLOT_WARNINGS_SCRATCH, "run.wrn"}, {SLOT_POINT_RESULTS_SCRATCH, "run.pts"},
    {SLOT_CURVE_RESULTS_SCRATCH, "run.crv"}, {SLOT_PROFILE_SCRATCH, "run.prf"},
    {SLOT_PROGRESS_FILE, "run.prg"},    {SLOT_STOP_REQUEST_FILE, "run.stp"},
    {SLOT_EQV_STIFFNESS_FILE, "run.eqv"}, {SLOT_STIFFNESS_MATRIX_FILE, "run.stm"}};

// Puts the real solvers back however the run ends.
struct HookGuard {
  // Hooks are set on construction and reset on destruction, however run_analysis returns.
  HookGuard() { solver_hooks() = SolverHooks{&linear_solve_2d, &linear_solve_3d}; }
  ~HookGuard() { reset_solver_hooks(); }
};

}  // namespace

LinearFoundation& foundation() {
  // One foundation shared by every test in the process; reset_tables replaces it.
  static LinearFoundation f;
  return f;
}

void linear_solve_3d(int& comb, int& py_flag, int& status, double load_out[6],
                     double disp_out[6]) {
  linear_solve(3, comb, py_flag, status, load_out, disp_out);
}

void linear_solve_2d(int& comb, int& py_flag, int& status, double load_out[6],
                     double disp_out[6]) {
  linear_solve(2, comb, py_flag, status, load_out, disp_out);
}

DriverFiles::DriverFiles() {
  for (const SlotFile& s : RUN_SLOTS) run_file_names(s.slot).set(path(s.name));
}

// Clears the record units' state so the next test starts with none.
DriverFiles::~DriverFiles() { rec::reset_for_tests(); }

std::string DriverFiles::path(const std::string& name) const {
  return (fixture_.dir() / name).string();
}

std::vector<std::string> DriverFiles::lines(const std::string& name) const {
  return test::records(read(name));
}

int DriverFiles::run(int saved_kpyop) {
  // status starts at 0 and is returned as run_analysis leaves it. The left-open flags are read
  // before close_all closes everything.
  for (const UnitFile& u : RUN_UNITS) rec::open(u.unit, path(u.name), rec::Access::write);
  HookGuard hooks;
  int status = 0;  // as the entry routine hands it on
  run_analysis(saved_kpyop, status);
  stiffness_matrix_left_open = rec::is_open(STIFFNESS_MATRIX_FILE);
  curve_scratch_left_open = rec::is_open(CURVE_RESULTS_SCRATCH);
  rec::close_all();
  return status;
}

void reset_tables() {
  analysis_type = 3;
  units_code = 1;
  nlc = 0;
  ncomb = 0;
  npiles = 0;
  case_env_switch = 0;
  comb_env_switch = 0;
  // The curve phases end every run: no curve data file, no print requests.
  curve_export_switch = 0;
  py_request_count = 0;
  kpyop = 0;
  kflag = 0;
  env_first_flag = 0;
  stiff_option = 0;
  stiff_state = StiffState{};
  target_search = TargetSearch{};
  cap_load.fill(0.0);
  const std::string title = "DRIVER TEST TITLE";
  // The title is held in 20 four-character words: the 17 characters fill words 0 to 4, and the
  // rest are set empty.
  for (int w = 0; w < 20; ++w)
    run_title[w].set(w * 4 < static_cast<int>(title.size()) ? title.substr(w * 4, 4) : "");
  // Scripted outcomes and recorded calls are cleared, and K becomes the unit diagonal.
  foundation() = LinearFoundation{};
  const double unit[6] = {1, 1, 1, 1, 1, 1};
  diagonal_foundation(unit);
}

void add_case(const CaseSetup& setup) {
  // The new case is 1-based nlc. Every column is zeroed first, then set. Some values vary with i,
  // e.g. case 2 gets cap tolerance 2E-5 and pile iteration limit 102.
  const int i = ++nlc;
  for (int col = 1; col <= LOAD_CASE_COLUMNS; ++col) load_case_table(col, i) = 0;
  load_case_table(CASE_STATIC, i) = 1;
  load_case_table(CASE_CYCLES, i) = 0;
  load_case_table(CASE_MAXITER_CAP, i) = 100;
  load_case_table(CASE_MAXITER_PILE, i) = 100 + i;
  load_case_table(CASE_LOAD_TYPE, i) = setup.load_type;
  load_case_table(CASE_STIFF_OPTION, i) = setup.option;
  load_case_table(CASE_STIFF_PRINT, i) = setup.stiff_print;
  load_case_table(CASE_NCONC, i) = 1;
  load_case_table(CASE_NLEV, i) = static_cast<int>(setup.levels.size());
  load_case_table(CASE_PRINT_STEP, i) = 1;
  load_case_table(CASE_NOT_ANALYSED, i) = setup.not_analysed;
  for (int col = 1; col <= 7; ++col) case_reals(col, i) = 0.0;
  case_reals(CASE_TOL_CAP, i) = 1.0E-5 * i;
  case_reals(CASE_TOL_PILE, i) = 1.0E-5;
  case_reals(CASE_DT, i) = 1.0;
  case_reals(CASE_DTMIN, i) = 0.01;
  case_reals(CASE_SCALE, i) = 1.0;
  case_names(i).set(setup.name + " " + std::to_string(i));
  for (int comp = 1; comp <= 9; ++comp) case_conc_loads(comp, 1, i) = 0.0;
  case_conc_loads(CONC_VERT_X, 1, i) = setup.load[0];
  case_conc_loads(CONC_HOR_Y, 1, i) = setup.load[1];
  case_conc_loads(CONC_HOR_Z, 1, i) = setup.load[2];
  case_conc_loads(CONC_MOMENT_X, 1, i) = setup.load[3];
  case_conc_loads(CONC_MOMENT_Y, 1, i) = setup.load[4];
  case_conc_loads(CONC_MOMENT_Z, 1, i) = setup.load[5];
  // Level rows are stored 1-based, with the search rows following the point factors.
  for (std::size_t r = 0; r < setup.levels.size(); ++r)
    stiff_levels(static_cast<int>(r) + 1, i) = setup.levels[r];
}

void add_comb(const std::vector<std::pair<int, double>>& members, int not_analysed,
              const std::string& name) {
  // Same pattern for combinations: the 1-based index is ncomb, and the members and factors go in
  // table rows 1..size.
  const int j = ++ncomb;
  for (int col = 1; col <= LOAD_COMB_COLUMNS; ++col) load_comb_table(col, j) = 0;
  load_comb_table(COMB_STATIC, j) = 1;
  load_comb_table(COMB_MAXITER_CAP, j) = 200 + j;
  load_comb_table(COMB_MAXITER_PILE, j) = 100;
  load_comb_table(COMB_NMEMBERS, j) = static_cast<int>(members.size());
  load_comb_table(COMB_PRINT_STEP, j) = 1;
  load_comb_table(COMB_NOT_ANALYSED, j) = not_analysed;
  for (int col = 1; col <= 8; ++col) comb_reals(col, j) = 0.0;
  comb_reals(COMB_TOL_CAP, j) = 2.0E-5;
  comb_reals(COMB_DT, j) = 1.0;
  comb_reals(COMB_BENDING_RF, j) = 0.75;
  comb_reals(COMB_SHEAR_RF, j) = 0.5;
  comb_names(j).set(name + " " + std::to_string(j));
  for (std::size_t m = 0; m < members.size(); ++m) {
    comb_members(static_cast<int>(m) + 1, j) = members[m].first;
    comb_factors(static_cast<int>(m) + 1, j) = members[m].second;
  }
}

void diagonal_foundation(const double (&kd)[6]) {
  // All 36 entries are replaced, off-diagonals set to zero. Scripted outcomes and recorded calls
  // are kept.
  LinearFoundation& fd = foundation();
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) fd.k[i][j] = i == j ? kd[i] : 0.0;
}

}  // namespace orven::driver_test
