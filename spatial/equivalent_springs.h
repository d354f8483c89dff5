#pragma once
// Equivalent springs of the piles at a target-search point: the pile-group
// blocks of the equivalent-stiffness file, their reader, and the hand-over to
// the linear pile models.

#include "core/numbers.h"
#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

// Displacements at or below this magnitude give no secant stiffness.
inline constexpr double EQV_SMALL_DISP = sp(1.0E-14f);

// Block of pile group pile in the equivalent-stiffness file, written by the
// spatial pile solver in its KFLAG = 2 pass after a closed solve: the head
// axial force fa, the axial and torsional secant stiffnesses as the solver
// chose them (fa / ua, or the initial curve slope when |ua| <= EQV_SMALL_DISP;
// the same for the twist), the increment length h, and for node slots
// k = 4 .. tip the depth (k - 4) h and the secant moduli py(k) / y(k) and
// pz(k) / z(k) (0.0 where the deflection is at most EQV_SMALL_DISP).
void write_eqv_springs_3d(int pile, double fa, double axial_stiff, double torsion_stiff,
                          double h, int tip,
                          const Arr1<double, MAX_NODE_SLOTS>& py, const Arr1<double, MAX_NODE_SLOTS>& y,
                          const Arr1<double, MAX_NODE_SLOTS>& pz, const Arr1<double, MAX_NODE_SLOTS>& z);

// The planar block: fa and the axial secant stiffness fa / ua (0.0 when
// |ua| <= EQV_SMALL_DISP) computed here, h, and per node slot the depth and
// p(k) / y(k).
void write_eqv_springs_2d(int pile, double fa, double ua, double h, int tip,
                          const Arr1<double, MAX_NODE_SLOTS>& p, const Arr1<double, MAX_NODE_SLOTS>& y);

// Reads the equivalent-stiffness file (opened by name and closed by itself)
// into eqv_springs: pile-top values and node springs times h (h / 2 at both
// ends). Returns 0 when every record of every pile group was read. Returns 1
// when the file does not hold them (it ends early, or a record is not the
// one expected), after a warning to the report and the run log; the caller
// then forms no equivalent stiffness for the point.
int read_eqv_springs();

// Copy eqv_springs.node_spring(1 .. N + 1, group) into slots 1 .. N + 1 of
// node_springs.es for the linear pile models.
void get_pile_springs(int group);

}  // namespace orven
