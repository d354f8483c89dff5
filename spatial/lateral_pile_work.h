#pragma once
// Work data of the spatial laterally loaded pile solver, by node slot (slot 4
// the head, T = N + 4 the tip). The deflections y, z, the rigidities and the
// x-y plane moment live in llp_state; everything else of a solve is here.
// After a closed solve the result passes (kflag 1 and 2) read these arrays
// for the pile just solved.

#include "spatial/lateral_kernel.h"

namespace orven {

struct LateralWork3d {
  NodeArray es;        // secant soil modulus, common to both directions
  NodeArray wy, wz;    // lateral load per unit length along y and z (soil movement included)
  NodeArray dy, dz;    // the distributed loads alone
  NodeArray q;         // axial force used in both directions
  NodeArray qm, qa;    // axial movement and axial force along the pile, copied at entry
  NodeArray yp, zp;    // deflections of the previous solve, by real node j (slot j + 3)
  LateralBand band_y, band_z;
  // Results of the closed solve (slots 4 .. T; moments and slopes to T + 1).
  NodeArray sy, sz;    // slopes dy/dx and dz/dx
  NodeArray m2;        // moment of the x-z plane (the x-y plane moment is llp_state.m1)
  NodeArray vy, vz;    // shears
  NodeArray py, pz;    // soil reactions Es y and Es z
  double head_vy, head_vz;  // lateral head forces of the closed solve
  // Filled for the result passes only (kflag 1 or 2).
  NodeArray stress;    // total stress
  NodeArray dm, dv;    // moment and shear demand/capacity ratios
};

inline LateralWork3d lateral_work_3d;

}  // namespace orven
