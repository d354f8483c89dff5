#pragma once
// Planar pile-group coupling: the summed reactions of the pile groups at the
// origin, the node layout and the axial head response of a planar group.
//
// Planar vectors hold components 1 .. 3 in [0 .. 2]: at the origin X
// (vertical), Y (horizontal) and the rotation or moment about Z; at a pile
// head in the pile's axes the axial, the lateral and the rotation component.

#include <string_view>

#include "core/tables/index.h"

namespace orven {

// Head displacement of the planar group in hand in the pile's axes: axial
// ua, lateral yt, rotation theta. The axial head force reads ua; the lateral
// pile solver is given yt and theta, and its result passes read ua.
inline Arr1<double, 3> head_disp_local_2d;

// Summed reactions of pile groups 1 .. npiles at the origin (force X, force
// Y, moment Z) for the cap displacement cap_disp_2d: per group the
// transform of pile_transform_2d, the head displacement T' u, the axial head
// force times the group's axial factor, the node layout, the lateral pile
// solution, and T (n Fa, n Flat, n M4) with n its number of piles. status is
// not cleared; a non-zero value ends the sum at that group (reaction then
// holds the groups before it). A group whose lateral solution does not close
// sets solution_status := 1 and the sum goes on.
void sum_pile_reactions_2d(double reaction[3], int& status);

// Node layout of pile group pile from its head coordinate VERT: nnodes,
// node_coords and the layer node ranges; status := 13 (with its fatal-error
// block) when a node lies below the deepest soil layer, else unchanged.
void pile_nodes_2d(int pile, int& status);

// Axial head force of group pile for the axial displacement ua of
// head_disp_local_2d, before its axial factor, from its load-settlement curve
// (0.0 with a failure warning outside the curve); rebuilds axial_profile with
// axial variation on a generated curve.
void axial_head_force_2d(int pile, double& force);

// The planar bearing-failure warning (the spatial text has a comma where
// this one has a blank).
inline constexpr std::string_view BEARING_WARNING_2D =
    "(/,5X,'** WARNING **  ','APPARENT FAILURE IN BEARING     ',2X,'PILE GROUP',I5,/,20X,"
    "'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";

}  // namespace orven
