#pragma once
// Planar pile-group coupling: node layout and axial head response.

namespace orven {

// Node layout of pile group pile from its head coordinate VERT: nnodes,
// node_coords and the layer node ranges; status := 13 (with its fatal-error
// block) when a node lies below the deepest soil layer, else unchanged.
void pile_nodes_2d(int pile, int& status);

// Axial head force of group pile before its axial factor, from its
// load-settlement curve (0.0 with a failure warning outside the curve);
// rebuilds axial_profile with axial variation on a generated curve.
void axial_head_force_2d(int pile, double& force);

}  // namespace orven
