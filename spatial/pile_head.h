#pragma once
// Pile nodes and the axial head response of the spatial solution.

namespace orven {

// Node layout of pile group pile: nnodes, node_coords and the layer node
// ranges; status := 3 (with its fatal-error block) when a node lies below
// the deepest soil layer, else 0.
void pile_nodes_3d(int pile, int& status);

// The same for the embedded cap as element npiles + 1.
void cap_nodes(int& status);

// Axial head force of one pile of group pile for its local axial head
// displacement, from its load-settlement curve (0.0 with a failure warning
// outside the curve); rebuilds axial_profile with axial variation on a
// generated curve.
void axial_head_force_3d(int pile, double& force);

}  // namespace orven
