#pragma once
// Spatial laterally loaded pile solver.

namespace orven {

// Solve pile group pile for head deflections yt, zt and rotations theta_y,
// theta_z of the two lateral systems (a fixed head has y3 - y5 = 2 h theta_y
// and z3 - z5 = 2 h theta_z) under axial head force fa (compression
// positive) and torque t; after a closed solve writes the head shears vy, vz
// and moments m1 (x-y plane), m2 (x-z plane). A p-y data fault is stored in
// status (not cleared on entry); no closure sets solution_status := 1 and
// leaves the outputs unwritten. With kflag 1 or 2 a closed solve then runs
// the result pass or the equivalent-stiffness pass below.
void lateral_pile_3d(int pile, double yt, double theta_y, double zt, double theta_z,
                     double fa, double t, double& vy, double& vz, double& m1, double& m2,
                     int& status);

// Flexural rigidity of property prop for bending in the x-y plane at
// coordinate x along pile group pile (section ends held, linear inside).
double elastic_ei_y_at(int pile, int prop, double x);

// The same for bending in the x-z plane.
double elastic_ei_z_at(int pile, int prop, double x);

// The passes that end a closed solve of lateral_pile_3d in a final pass of
// the cap solver, with the solve's arrays in lateral_work_3d and llp_state
// (stresses and demand/capacity ratios filled): kflag 1 prints the pile's
// results and writes its rows; kflag 2 writes its equivalent stiffnesses.
// fa and t are the head axial force and torque of the call.
void lateral_pile_results_pass_3d(int pile, double fa, double t);
void lateral_pile_eqv_pass_3d(int pile, double fa, double t);

}  // namespace orven
