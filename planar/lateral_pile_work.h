#pragma once
// Work data of the planar laterally loaded pile solver, by node slot (slot 4
// the head, T = N + 4 the tip). The deflections y, the rigidities and the
// moment live in llp_state (ei_y, y, m1); everything else of a solve is
// here. After a closed solve the result passes (kflag 1 and 2) read these
// arrays for the pile just solved.

#include "spatial/lateral_kernel.h"

namespace orven {

struct LateralWork2d {
  NodeArray es;      // Es: secant soil modulus
  NodeArray w;       // W: lateral load per unit length (soil movement included)
  NodeArray wd;      // the distributed loads alone, w(j) of real node j at slot j + 3
  NodeArray q;       // Q: axial force along the pile
  NodeArray qm, qa;  // m and q: axial movement and axial force along the pile, copied at entry
  NodeArray yp;      // deflections of the previous solve
  LateralBand band;  // recursion coefficients A, B, C
  // Results of the closed solve (slots 4 .. T; slopes and moments to T + 1).
  NodeArray s;       // slope dy/dx
  NodeArray v;       // shear
  NodeArray p;       // soil reaction Es y
  double flat;       // lateral head force
  // Filled for the result passes only (kflag 1 or 2).
  NodeArray stress;  // total stress
  NodeArray dm, dv;  // moment and shear demand/capacity ratios
};

inline LateralWork2d lateral_work_2d;

}  // namespace orven
