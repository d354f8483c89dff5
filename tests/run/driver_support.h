#pragma once
// A harness for the run-driver tests: the driver's files in a temporary
// folder, the input tables of a few load cases and combinations, and a
// stand-in for the cap solvers that keeps their contract with a linear
// foundation (cap displacement = K^-1 times the cap load).

#include <string>
#include <vector>

#include "tests/support/run_fixture.h"

namespace orven::driver_test {

// What the driver had set up when it called the solver.
struct SolveCall {
  int solver = 3;  // 2 planar, 3 spatial
  int comb = 0;
  int py_flag = 0;       // p-y flag on entry
  int kpyop = 0;         // kpyop on entry
  int case_no = 0;       // current_case
  int current_comb = 0;  // profile_output.current_comb
  int run_kind = 0;
  int point_no = 0;
  int level_no = 0;
  int npoints = 0;
  int stiff_option = 0;
  int ts_active = 0;
  int ts_state_in = 0;
  int ts_state_out = 0;
  int ts_dof = 0;
  int ts_count = 0;
  int ts_dof_only = 0;
  double ts_target = 0.0;
  double ts_current = 0.0;
  double ts_tol = 0.0;
  double load[6] = {};   // cap_load on entry
  double disp[6] = {};   // cap displacement of the solution
  bool eqv_open = false;          // the equivalent-stiffness file was open
  bool point_scratch_open = false;
  bool curve_scratch_open = false;
  bool matrix_open = false;  // the stiffness-matrix file was open
  double bending_rf = 0.0;
  double tolerance = 0.0;
  int max_iter = 0;
  int env_first_flag = 0;
};

// The stand-in solver's foundation and scripted outcomes.
struct LinearFoundation {
  double k[6][6] = {};           // K(i, j) = k[i][j]; a planar run uses the first 3 x 3
  int fail_call = 0;             // this call (1-based) finds no converged load step
  int fault_call = 0;            // this call returns fault_status (no outcome line)
  int fault_status = 0;
  int stop_after_call = 0;       // this call writes a stop request
  bool no_eqv_records = false;   // a search solution leaves the equivalent-stiffness file as it found it
  std::vector<SolveCall> calls;
};

LinearFoundation& foundation();

// The stand-ins, installed as the driver's solver hooks by DriverFiles::run.
void linear_solve_3d(int& comb, int& py_flag, int& status, double load_out[6], double disp_out[6]);
void linear_solve_2d(int& comb, int& py_flag, int& status, double load_out[6], double disp_out[6]);

// The files of a run, opened on their units as the entry routine opens them,
// with the scratch names in run_file_names.
class DriverFiles {
 public:
  DriverFiles();
  ~DriverFiles();
  DriverFiles(const DriverFiles&) = delete;
  DriverFiles& operator=(const DriverFiles&) = delete;

  // Opens the run's units, runs run_analysis with the stand-in solvers and
  // closes every unit; returns the status.
  int run(int saved_kpyop);

  std::string read(const std::string& name) const { return fixture_.read_file(name); }
  std::vector<std::string> lines(const std::string& name) const;
  std::string path(const std::string& name) const;
  void write(const std::string& name, const std::string& content) const {
    fixture_.write_file(name, content);
  }

  // After run: whether the driver left these units open.
  bool stiffness_matrix_left_open = false;
  bool curve_scratch_left_open = false;

 private:
  test::RunFixture fixture_{"driver"};
};

// Fresh input tables: spatial, no cases, no combinations, no pile groups,
// envelope switches off, the title "DRIVER TEST TITLE".
void reset_tables();

struct CaseSetup {
  double load[6] = {};  // X, Y, Z forces, moments about X, Y and Z at the origin
  int option = 0;       // stiffness option
  std::vector<double> levels;
  int not_analysed = 0;
  int load_type = 1;
  int stiff_print = 0;
  std::string name = "CASE";
};
// Adds load case nlc + 1 with one concentrated load at the origin.
void add_case(const CaseSetup& setup);

// Adds a combination of the given (case, factor) members.
void add_comb(const std::vector<std::pair<int, double>>& members, int not_analysed = 0,
              const std::string& name = "COMB");

// A diagonal foundation stiffness.
void diagonal_foundation(const double (&kd)[6]);

}  // namespace orven::driver_test
