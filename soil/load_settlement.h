#pragma once
// Load-settlement march of a pile property and the axial load profile of a
// pile head.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

// Generated load-settlement curve of pile property prop, mode 1 pull or 2
// push: the t-z and q-w curves, then a march from the tip to the head for
// nine tip movements. Leaves the nine head rows in ls_scratch (positive),
// stores head and tip rows in ls_table (push at points 11 .. 19, pull
// negated at points 9 .. 1) and prints the curves and the march to
// AXIAL_CURVE_LOG and AXIAL_MARCH_LOG. A fault stores its code in status
// and leaves ls_scratch and ls_table as they were.
void load_settlement_curve(int prop, int mode, int& status);

// For axial head movement head_movement of pile property prop, find the tip
// movement in the property's load-settlement table and march up the pile,
// storing movement and load of slots 4 .. N + 4 in axial_profile (negated
// for pull); range_flag := 0 within the table, 1 below it, 2 above it.
// Uses the curves that build_tz_curves and build_qw_curve left.
void axial_load_profile(int prop, double head_movement, int& range_flag);

// ---- The march shared with the torque-rotation curves ------------------------

// Largest number of trials of one increment's closure: an increment whose
// movement at its middle has not settled within the tolerance by then keeps
// its last trial.
constexpr int MAX_CLOSURE_TRIALS = 100;

enum class MarchOutcome {
  closed,          // every increment closed within the tolerance
  unclosed,        // some increment kept its last trial
  zero_rigidity,   // the rigidity at an increment's middle is zero (torsional: not above 0): no march
};

struct MarchState {
  Arr1<double, MAX_REAL_NODES> p;   // load (torque) of node m, node 1 at the tip
  Arr1<double, MAX_REAL_NODES> w;   // movement (rotation) of node m
  int first_unclosed;               // first increment m that kept its last trial (0: none)
  double fault_x;                   // distance below the head where the rigidity is zero
};

// Marches nodes 2 .. n + 1 up from the tip (node 1: tip_load, tip_move) over
// n increments of length length / n, with the curves of tz_curve_set, d_shaft and the
// rigidity of ae_table. radius <= 0 marches axial load and movement; radius
// > 0 marches torque and rotation, the side resistance read at the
// circumferential movement radius x rotation and its torque arm radius.
MarchOutcome march_to_head(int n, double length, double tip_load, double tip_move,
                           double radius, MarchState& s);

}  // namespace orven
