#pragma once
// The moment-curvature set numbers of the nodes of a pile, kept per pile
// group between calls of the nonlinear rigidity.
//
// The rigidity asks for the set of every node at every closure iteration of
// every lateral solve, in both bending directions, and the answer depends on
// nothing that an iteration or a solve changes: the section search by the
// next section's FROM at the node's depth below the head. So the two set
// numbers of each node are looked up once and kept, under the rule of
// soil/kept_node_values.h. The key (key_of in node_mc_sets.cpp) holds the
// pile group, the pile property, the number of real nodes, the head
// coordinate of the current pile (the lookups measure the depth from it),
// the property's section count, the FROM of every section after the first
// and both set numbers of every section; the node coordinates are compared
// as the rule says. The pile length, which sets the sentinel FROM after the
// last section, never decides: at or beyond the sentinel the search gives
// the last section all the same.

namespace orven {

// The set numbers of nodes 1 .. nodes of pile group `group` (property
// prop) for the call in hand: the kept ones when they hold, else looked up
// afresh (at node_coords(group, j)) and kept. Writes the section sentinel as
// the lookups do.
class NodeMcSets {
 public:
  NodeMcSets(int group, int prop, int nodes);
  // SET NLEIy (y_plane) or SET NLEIz of the section of each node, node j at
  // [j - 1]. The numbers live in the kept store: use them before the next
  // NodeMcSets of a group in the same slot is made.
  const int* of(bool y_plane) const { return y_plane ? y_ : z_; }

 private:
  const int* y_;
  const int* z_;
};

// Forgets every kept set number.
void clear_node_mc_sets();

}  // namespace orven
