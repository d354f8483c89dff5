#pragma once
// The solutions of one load case: the total load alone, or the
// stiffness-estimation points (every cap degree of freedom pushed alone at
// the case's levels, or the target-deflection search points) followed by
// the total load. Used by the run driver only.

namespace orven::driver_detail {

// The run driver's own state for one run.
struct DriverRun {
  int saved_kpyop = 0;   // the p-y print code kept by the input echo
  int py_flag = 0;       // the p-y flag handed to the solvers
  int unit12_open = 0;   // 1 while the curve-results scratch file is open
  int ndof = 6;          // cap degrees of freedom: 3 planar, 6 spatial
  int last_running = 0;  // NLC + NCOMB
  int stiff_print = 0;   // stiffness print flag of the case
  int matrix_option = 0; // stiffness-matrix layout option of the case

  // Stiffness set-up of the case in hand.
  int m = 0;               // number of search points (options above 10)
  int basis = 0;           // 0 total applied load, otherwise target deflection
  int consider_axial = 0;  // 1: the equivalent stiffness includes the axial loads
  bool seed_recorded = false;  // the case's first search pair has been recorded

  double base[6] = {};      // base load B of the points
  double load_out[6] = {};  // cap load returned by the last search solution
  double disp_out[6] = {};  // cap displacement returned by the last search solution
  double k_out[36] = {};    // equivalent stiffness at the origin of the last point
};

// From the solution whose running number is NLC + NCOMB on, the p-y flag
// carries the saved KPYOP.
void apply_py_flag_rule(DriverRun& r);

// One solution through the solver of the analysis type: kpyop := 0 and
// status := 0 first. comb is 0 for a load case, 1 for a combination.
void solve(DriverRun& r, int comb, int& status);

// B := cap_load, with the moment about Z moved into place 3 in a planar
// analysis.
void take_base_load(DriverRun& r);
// cap_load(1 .. ndof) := B.
void load_base(const DriverRun& r);

// Before the case's resultant: the level count, the levels, the number of
// points and the search parameters of an analysed case.
void setup_case_points(DriverRun& r, int case_no);

// After the case's resultant: the base load, the flexibility banner and the
// point-results scratch file, the stiffness-trace line of a search. False,
// with status set, when the scratch file cannot be opened.
bool prepare_case_points(DriverRun& r, int case_no, int& status);

// Every point of the case in order. Returns at once when a solution leaves
// a non-zero status.
void run_case_points(DriverRun& r, int case_no, int& status);

}  // namespace orven::driver_detail
