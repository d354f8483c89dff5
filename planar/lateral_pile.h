#pragma once
// Planar laterally loaded pile solver.

namespace orven {

// Solve pile group pile for head deflection yt and rotation theta (a fixed
// head has the slope (y5 - y3) / (2h) = theta) under axial head force fa
// (compression positive); after a closed solve writes the lateral head
// force flat, the head moment staying in llp_state.m1(4). A p-y data fault
// is stored in status (not cleared on entry) and ends the call at once; no
// closure sets solution_status := 1 and leaves flat unwritten. With kflag 1
// or 2 a closed solve then runs the result pass or the equivalent-stiffness
// pass below.
void lateral_pile_2d(int pile, double yt, double theta, double fa, double& flat, int& status);

// The passes that end a closed solve of lateral_pile_2d in a final pass of
// the cap solver, with the solve's arrays in lateral_work_2d and llp_state
// (stresses and demand/capacity ratios filled) and the group's transform in
// pile_transform_mats_2d: kflag 1 prints the pile's results and writes its
// rows; kflag 2 writes its equivalent stiffnesses. fa is the head axial
// force of the call.
void lateral_pile_results_pass_2d(int pile, double fa);
void lateral_pile_eqv_pass_2d(int pile, double fa);

}  // namespace orven
