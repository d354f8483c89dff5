#pragma once
// Spatial laterally loaded pile solver.

namespace orven {

// Solve pile group pile for head deflections yt, zt and rotations theta_y,
// theta_z of the two lateral systems under axial head force fa (compression
// positive) and torque t; after a closed solve writes the head shears vy, vz
// and moments m1 (x-y plane), m2 (x-z plane). A p-y data fault is stored in
// status (not cleared on entry); no closure sets solution_status := 1.
void lateral_pile_3d(int pile, double yt, double theta_y, double zt, double theta_z,
                     double fa, double t, double& vy, double& vz, double& m1, double& m2,
                     int& status);

// Flexural rigidity of property prop for bending in the x-y plane at
// coordinate x along pile group pile (section ends held, linear inside).
double elastic_ei_y_at(int pile, int prop, double x);

// The same for bending in the x-z plane.
double elastic_ei_z_at(int pile, int prop, double x);

}  // namespace orven
