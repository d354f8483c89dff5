#pragma once
// Node values of the pile in hand: distributed loads and soil movement.

namespace orven {

// Distributed lateral load along the first lateral direction at real nodes
// 1 .. nnodes, interpolated in the group's distributed-load points, into
// pile_dist_loads.dist_node_load (0.0 outside their depth range). No failure.
void dist_load_at_nodes_y(int prop, int group);

// The same along the second lateral direction.
void dist_load_at_nodes_z(int prop, int group);

// Soil movement along the first lateral direction at real nodes 1 .. nnodes,
// interpolated in the point tables left by soil_move_pile_axes, into
// node_move_y (0.0 outside their depth range). No failure.
void soil_move_at_nodes_y(int group);

// The same along the second lateral direction, into node_move_z.
void soil_move_at_nodes_z(int group);

}  // namespace orven
