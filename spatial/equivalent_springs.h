#pragma once
// Equivalent springs of the piles at a target-search point.

namespace orven {

// Read the equivalent-stiffness file (opened and closed by itself) into
// eqv_springs: pile-top values and node springs times h (h / 2 at both ends).
void read_eqv_springs();

// Copy eqv_springs.node_spring(1 .. N + 1, group) into slots 1 .. N + 1 of
// node_springs.es for the linear pile models.
void get_pile_springs(int group);

}  // namespace orven
