#pragma once
// Work data of the spatial cap solver. The load steps fill it; the outcome
// and tables that follow the load steps, the embedded-cap resistance and the
// tangent pass read it. Static, not cleared between solutions: each solution
// sets what it reads.

#include "core/tables/index.h"
#include "spatial/coupling.h"
#include "spatial/load_steps.h"

namespace orven {

struct CapSolverWork3d {
  Arr1<double, 6> load_total;   // CAP_LOAD_TOTAL: cap_load at entry, the full load of the solution
  Arr1<double, 6> step_disp;    // CAP_STEP_DISP: displacement accumulated within the load step in hand
  Arr1<double, 6> conv_disp;    // CAP_CONV_DISP: displacement at the end of the last converged step
  Arr1<double, 6> increment;    // CAP_INCREMENT
  Arr1<double, 6> residual;     // CAP_RESIDUAL := -cap_load - reaction
  Arr1<double, 6> reaction;     // CAP_REACTION: summed reactions of the last reaction pass
  Mat6 stiffness;               // CAP_STIFFNESS: the tangent, then its inverse in place
  Mat6 saved_stiffness;         // SAVED_STIFFNESS: copy of the tangent taken before the inversion
  Arr1<double, 6> passive_force;  // passive force of the embedded cap at the origin
  Mat6 passive_stiffness;       // its tangent
  double passive_fy;            // |Fy| of the passive force, kept for the passive table
  double passive_fz;            // |Fz| of the passive force
  double passive_position;      // position of the passive force
  LoadSteps steps;              // STEP, TCUR, DTCUR, the last converged fraction and the step flag
  int iter;                     // ITER: iteration within the load step in hand
  int axial_columns_flag;       // -1 when some group has a generated load-settlement curve, else 1
};

inline CapSolverWork3d cap_solver_work_3d;

}  // namespace orven
