#pragma once
// Run driver over the load cases and combinations.

namespace orven {

// Solve every load case, the case envelopes, every combination, the
// combination envelopes, then the printed p-y curves and the curve export.
// saved_kpyop is the p-y print code the input echo kept before clearing
// kpyop. Returns with status 4 on a stop request and with a solver's
// non-zero status at once.
void run_analysis(int saved_kpyop, int& status);

// The curve phases that end the analysis (run/curve_output.cpp): kpyop
// := saved_kpyop, whatever the solvers left in it; TABLE N with the
// requested p-y curves when kpyop is not 0; the curve data file when its
// switch is 1 (with kpyop 1); then kpyop := 0 when it is 1, and kflag := 0.
// The status word is handed on and not tested between the phases.
void curve_phases(int saved_kpyop, int& status);

// The cap solvers as the driver calls them, with the arguments of
// solve_cap_3d and solve_cap_2d.
using CapSolver = void (*)(int& comb, int& py_flag, int& status, double load_out[6],
                           double disp_out[6]);
struct SolverHooks {
  CapSolver solve_2d;  // planar analysis
  CapSolver solve_3d;  // any other analysis type
};

// Test seam: the solvers the driver calls, solve_cap_2d and solve_cap_3d
// unless a test has put stand-ins there. Tests only; reset afterwards.
SolverHooks& solver_hooks();
void reset_solver_hooks();

}  // namespace orven
