#pragma once
// p-y dispatch by soil model.

namespace orven {

// Secant soil springs of the pile in hand (current_pile, its node layout and
// layer node ranges) at the deflections of node_springs.defl, real node j in
// element j: runs the p-y generator of every layer's soil-model code and
// stores Es per real node in node_springs.es and the reaction in
// node_soil_reaction; a soil-model data fault stores its code in status (the
// later layers are still evaluated; the caller returns when it sees it).
void py_dispatch(int& prop, int& status);

}  // namespace orven
