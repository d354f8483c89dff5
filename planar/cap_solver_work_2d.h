#pragma once
// Work data of the planar cap solver. The load steps fill it; the outcome and
// tables that follow them read it. Static, not cleared between solutions:
// each solution sets what it reads. The current cap displacement itself is
// the shared cap_disp_2d, which the planar pile routines read.

#include "core/tables/index.h"
#include "spatial/load_steps.h"

namespace orven {

using Vec3 = Arr1<double, 3>;
using Mat3 = Arr2<double, 3, 3>;

struct CapSolverWork2d {
  Vec3 load_total;         // CAP_LOAD_TOTAL_2D: cap_load 1 .. 3 at entry, the full load
  Vec3 load;               // CAP_LOAD_2D: the load of the step, less the passive resistance
  Vec3 step_disp;          // CAP_STEP_DISP_2D: displacement accumulated within the step in hand
  Vec3 conv_disp;          // CAP_CONV_DISP_2D: displacement at the end of the last converged step
  Vec3 increment;          // CAP_INCREMENT_2D
  Vec3 residual;           // CAP_RESIDUAL_2D := load - reaction
  Vec3 reaction;           // CAP_REACTION_2D: summed reactions of the last reaction pass
  Vec3 minus[3];           // reactions at X - d, Y - d, theta - 1.0E-8
  Vec3 plus[3];            // reactions at X + d, Y + d, theta + 1.0E-8
  Mat3 stiffness;          // CAP_STIFFNESS_2D: the tangent, then its inverse in place
  Mat3 saved_stiffness;    // SAVED_STIFFNESS_2D: the tangent before the inversion
  Mat3 passive_stiffness;  // PASSIVE_STIFFNESS_2D: tangent of the passive resistance
  Mat3 cofactor;           // cofactors of the tangent
  double passive_force;    // PASSIVE_FORCE_2D of the main evaluation of the iteration (signed)
  double passive_position; // PASSIVE_POSITION_2D
  double step_length;      // d: the translation step of the tangent
  LoadSteps steps;         // STEP, TCUR, DTCUR, the last converged fraction and the step flag
  int iter;                // ITER: iteration within the load step in hand
  int axial_columns_flag;  // -1 when some group has a generated load-settlement curve, else 1
};

inline CapSolverWork2d cap_solver_work_2d;

// The passive resistance of an embedded cap (trapezoidal side model) at the
// cap displacement disp: force f (acting against +Y when disp(2) >= 0),
// moment m and position of the force. Reads ground_level, cap_thickness,
// cap_base_resistance and the head coordinate of group npiles.
void passive_side_2d(const double disp[3], double& f, double& m, double& position);

}  // namespace orven
