#pragma once
// Springs from the user p-y curves (input_py_curves, the sets of input
// section 11): both routines find the two curves of the set that bracket the
// node's depth, read p at the node's deflection on each, form the secant
// modulus with the group and depth multipliers and interpolate it linearly
// in depth. A node below the deepest curve of the set writes its message,
// sets solution_status := 1 and ends the routine (the nodes not yet
// evaluated keep their values); there is no status argument.

namespace orven {

// Secant moduli of node slots 4 .. N + 4 of the pile in hand (slot 4 the
// head, N = llp_geometry.n) from the user p-y curve set |P-Y CURVE| of the
// group, at the deflections of node_springs.defl by slot; results by slot in
// node_springs.es, node_soil_reaction and node_es_move. Serves a group whose
// P-Y CURVE number is positive, for the whole pile.
void input_py_springs(int group);

// The p-y generator of soil code 5: the nodes of layer `layer`
// (layer_node_range, real node numbers, element j for node j) from the set
// |P-Y CURVE| of current_pile. A set that was not read in this run ends it
// at once with solution_status := 1 (py_dispatch reports that fault).
void py_user_curves(int& prop, int& layer);

// Number of user p-y sets read in this run (0 when input section 11 was not
// read), the range |P-Y CURVE| of a code-5 layer must lie in.
int user_py_sets_read();

}  // namespace orven
