#pragma once
// Spatial rigid-cap solver.

namespace orven {

// Solve one load case (comb 0) or combination (comb 1) for the total load in
// cap_load by load-stepping Newton iteration on the six cap displacements;
// writes its outcome line and result tables. On a normal return (status 0)
// kflag := 0 and kpyop := py_flag; a stop request stores 4 and returns at
// once. load_out and disp_out receive cap_load and cap_disp at a
// target-search point only. A flexible cap is handed to the plate model.
void solve_cap_3d(int& comb, int& py_flag, int& status, double load_out[6], double disp_out[6]);

}  // namespace orven
