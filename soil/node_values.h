#pragma once
// Node values of the pile in hand: distributed loads, soil movement and the
// depth-variable reduction factors.
//
// The load and movement routines interpolate tables given against depth at
// the real nodes 1 .. nnodes of the pile (node 1 the head), with a cursor
// that only moves forward; a node outside the table's depth range gets 0.0.
// The depths are distances below the pile's head and so is each node's:
// its X minus the head's X, in the group's own column of node_coords (the
// node layout lays the length along X, for a battered pile too), so a pile
// takes the same values wherever its head lies.

namespace orven {

// Distributed lateral load along the first lateral direction at real nodes
// 1 .. nnodes, interpolated in the group's distributed-load points, into
// pile_dist_loads.dist_node_load (0.0 outside their depth range). The points
// are the pile's own nodes: a head or tip node that the rounding of the
// head's coordinate puts outside them, by no more than 1.0E-12 of the
// magnitudes of the head's and the tip's X, takes the end point's load.
// prop is not used. No failure.
void dist_load_at_nodes_y(int prop, int group);

// The same along the second lateral direction.
void dist_load_at_nodes_z(int prop, int group);

// Turn the input soil-movement points into the axes of pile group group's
// pile (depth below its head, movement along its two lateral directions),
// starting each time from the copy of the points as read; also stores
// shared_consts.pi := 2 asin(1). No failure.
void soil_move_pile_axes(int group);

// Soil movement along the first lateral direction at real nodes 1 .. nnodes,
// interpolated in the point tables left by soil_move_pile_axes (vertical
// distances below the head), into node_move_y (0.0 outside their depth
// range). A head or tip node beyond the first or last point by no more than
// the slack of the distributed loads takes that point's movement, so a point
// given at the head's or the tip's X reaches it wherever the head lies.
// No failure.
void soil_move_at_nodes_y(int group);

// The same along the second lateral direction, into node_move_z, then
// multiplied by the batter factor cos(|sin ALPHA| x |BETA - 1.5708|).
void soil_move_at_nodes_z(int group);

// Soil movement at the nodes 1 .. nnodes of the embedded cap element `cap`
// (npiles + 1), into node_move_y and node_move_z, from the point tables that
// soil_move_pile_axes(cap) has just left (distances below the cap top). Its
// nodes are those cap_nodes laid out in its own node_coords column, each
// takes the movement at its own distance below the cap top, and the cap is
// vertical: no batter factor applies. No failure.
void soil_move_at_cap_nodes(int cap);

// Depth-variable p- and y-factors of pile group `group` at depth x: n := the
// group's R-F-L SET; pf = yf = 1.0 when n < 1. Otherwise the factors of set
// n, linear between its points, the end values held beyond them. A set that
// was not read in this run (above the number of sets, or without points)
// gives n := 0 and both factors 1.0, so that callers apply none.
void depth_reduction_factors(int group, int& n, double x, double& pf, double& yf);

}  // namespace orven
