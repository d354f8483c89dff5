#pragma once
// Printed p-y curves at the depths that input section 10 asks for (TABLE N
// of the report), and the one-node pseudo-pile that the printed curves and
// the curve export both hand to the p-y dispatch.

namespace orven {

// Prints every request of section 10 as TABLE N's body: the two headings
// with the number of requests, then per request either a refusal message
// (depth at or above the ground, below the tip, above the cap or the pile
// head, outside the soil, in a layer of user curves, a second cap-level
// curve, or a pile group that is not one of 1 .. NPILES) or the curve that
// the layer's p-y generator prints. Every request leaves one PLOT_FILE
// record: its number, its group and its point count (0 when refused).
// The caller has set kpyop (requests exist only when it is 1, the value
// that made the reader read section 10) and curve_store_mode 0. A status
// code that a generator stores stays in status; the requests go on.
void print_requested_py_curves(int& status);

// Puts the pseudo-node at coordinate x into node 1 of the node_coords
// column numbered prop; node 2 keeps its distance to node 1.
void place_curve_node(int prop, double x);

// Gives the pseudo-node to the first layer whose bottom lies below x (first
// and last node 1; layers above it first node 0, layers below it first
// node 0 and last node 1), so that the dispatch evaluates that layer alone.
// Returns the layer, or 0 when x is at or below the bottom of every layer
// (every first node is then 0).
int assign_curve_node_layer(double x);

}  // namespace orven
