#pragma once
// Pile nodes and the axial and torsional head response of the spatial
// solution, with the kernels that the planar twins share (node layout,
// curve lookup, axial head force, the check of the head curves).

#include <string_view>

namespace orven {

// Node layout of pile group pile: nnodes, node_coords and the layer node
// ranges; status := 3 (with its fatal-error block) when a node lies below
// the deepest soil layer, else 0.
void pile_nodes_3d(int pile, int& status);

// The same for the embedded cap as element npiles + 1: its increments and
// thickness, head X stored in cap_pile_geometry; status 3 on the fatal error.
void cap_nodes(int& status);

// Axial head force of one pile of group pile for its local axial head
// displacement, from its load-settlement curve (0.0 with a failure warning
// outside the curve); rebuilds axial_profile with axial variation on a
// generated curve. The caller applies the group's axial factor.
void axial_head_force_3d(int pile, double& force);

// Head torque of one pile of group pile for its local twist, from its
// torque-rotation curve (0.0 with a failure warning outside the curve).
void torsion_head_moment(int pile, double& torque);

// Slope of the first segment at or beyond zero displacement (rotation) of
// the group's load-settlement (torque-rotation) curve; mode is 1.
void axial_curve_slope(int pile, int mode, double& slope);
void torsion_curve_slope(int pile, int mode, double& slope);

// ---------------------------------------------------------------------------
// Kernels shared with the planar solution.

// Node layout of group g: n increments of length h below head coordinate
// head_x into node_coords(g, 1 .. n + 1) and nnodes. Unless input p-y curves
// apply (user_py), the layer node ranges too, and a node below the deepest
// layer writes the fatal-error block (with reported_length and the length
// label) to REPORT_FILE and RUN_LOG, stores fatal_code in status and stops.
// status is not touched otherwise.
void lay_out_pile_nodes(int g, int n, double h, double head_x, bool user_py,
                        double reported_length, int fatal_code, int& status);

// Axial head force for axial head displacement u of group pile; the bearing
// warning is written with bearing_layout (the spatial and the planar texts
// differ by a comma).
void axial_head_force(int pile, double u, std::string_view bearing_layout, double& force);

// The warning layouts of the axial and torsional failures.
inline constexpr std::string_view BEARING_WARNING_3D =
    "(/,5X,'** WARNING **  ','APPARENT FAILURE IN BEARING    ,',2X,'PILE GROUP',I5,/,20X,"
    "'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
inline constexpr std::string_view PULLOUT_WARNING =
    "(/,5X,'** WARNING **  ','APPARENT FAILURE IN PULL OUT    ',2X,'PILE GROUP',I5,/,20X,"
    "'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
inline constexpr std::string_view TORSION_WARNING =
    "(/,5X,'** WARNING **  ','APPARENT FAILURE IN TORSION     ',2X,'PILE GROUP',I5,/,20X,"
    "'ROTATION =',E12.4,' > ',E12.4,5X,'T. MOMENT=',E12.4)";

// The pile group whose axial load profile axial_profile holds for the
// evaluation in hand: set by the axial head force when it rebuilds the
// profile, 0 when it did not (zero displacement, a displacement outside the
// curve, no axial variation). The lateral solvers use the profile only when
// it belongs to the group they solve, else the head force at every node.
inline int axial_profile_group;

// Before a solution: every curve that a group 1 .. npiles refers to (its
// load-settlement curve and, with torsion, its torque-rotation curve) must
// exist and hold at least two points. Otherwise the fault block is written
// and status := STATUS_INPUT_BAD_REFERENCE or STATUS_INPUT_BAD_VALUE.
void check_head_curves(bool torsion, int& status);

}  // namespace orven
