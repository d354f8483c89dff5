#pragma once
// The depth-only values of a lateral pile solve's set-up, kept per pile
// group between solves.
//
// Every solve of a pile group starts from the same elastic rigidities of its
// node slots and, on generated p-y curves, from the same first soil moduli:
// both depend on the node coordinates, the group's head and ground and the
// input tables, never on the displacements or the iteration. So they are
// formed once per group and kept with a key of everything they are formed
// from.
//
// They are kept under the rule of soil/kept_node_values.h. The keys
// (rigidity_key and moduli_key in lateral_setup_values.cpp) hold:
// - the rigidities: the pile group, the pile property, the planes (both, or
//   the x-y plane alone of a planar run), the number of real nodes, the
//   group's head coordinate, the property's section count, and per section
//   FROM, TO and the top and bottom rigidities of both planes;
// - the first moduli: the pile group, the number of real nodes, the group's
//   ground level, the layer count and the top of every layer, the units
//   code, the soil curve point count, and the depth and k of every point.
// The node coordinates are compared as the rule says.

#include "spatial/lateral_kernel.h"

namespace orven {

// The elastic rigidities of slots 3 .. n + 6 of pile group pile (property
// prop, n increments), each slot that of the nearest real node: the x-y
// plane into ei_y and, when ei_z is given, the x-z plane into ei_z, as
// elastic_ei_y_at and elastic_ei_z_at give them; the section sentinel
// written as those lookups write it.
void set_up_rigidities(int pile, int prop, int n, NodeArray& ei_y, NodeArray* ei_z);

// The moduli of the first solve of pile group pile on generated p-y curves,
// slots 4 .. n + 4: 0 down to the top of the first layer, below it the
// depth below the ground times the subgrade modulus of the soil table
// (soil_k_default_at).
void set_up_first_moduli(int pile, int n, NodeArray& es);

// Forgets every kept value.
void clear_lateral_setup_values();

}  // namespace orven
