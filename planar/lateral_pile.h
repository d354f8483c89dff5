#pragma once
// Planar laterally loaded pile solver.

namespace orven {

// Solve pile group pile for head deflection yt and rotation theta under
// axial head force fa (compression positive); after a closed solve writes
// the lateral head force flat, the head moment staying in llp_state.m1(4).
// A p-y data fault is stored in status (not cleared on entry); no closure
// sets solution_status := 1.
void lateral_pile_2d(int pile, double yt, double theta, double fa, double& flat, int& status);

}  // namespace orven
