#pragma once
// Spatial rigid-cap solver.

namespace orven {

// Solve one load case (comb 0) or combination (comb 1) for the total load in
// cap_load by load-stepping Newton iteration on the six cap displacements;
// writes its outcome line and result tables. On a normal return (status 0)
// kflag := 0 and kpyop := py_flag; a stop request stores 4 and returns at
// once. load_out and disp_out receive cap_load and cap_disp at a
// target-search point only. A flexible cap is handed to the plate model.
// Every solution runs with kpyop = 0 (the p-y routines in solution mode).
void solve_cap_3d(int& comb, int& py_flag, int& status, double load_out[6], double disp_out[6]);

// The flexible-cap hand-over that solve_cap_3d makes for cap model 1 or 2:
// the plate model's entry, flexible_cap (plate/flexible_cap.h). The plate
// model is built on this solver's pile heads, so the solver cannot name it:
// the run layer hands it down before the analysis (run_analysis). A
// flexible cap solved before that is an engine fault.
using FlexibleCapEntry = void (*)(int& status);
void set_flexible_cap_entry(FlexibleCapEntry entry);

// What follows the load steps of a rigid-cap solution: the warning summaries,
// the outcome line, the stiffness-estimation and target-search records, the
// cap tables and the final passes over the piles (kflag 1 or 2 through
// sum_pile_reactions_3d). It reads the state the load steps left in
// cap_solver_work_3d, cap_disp, cap_load, solution_status and the warning
// counters; solve_cap_3d then takes its normal end (kpyop, kflag).
void solve_cap_3d_outcome(int& status, double load_out[6], double disp_out[6]);

}  // namespace orven
