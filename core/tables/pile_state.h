#pragma once
// State of the pile being solved, exchanged between the pile solvers and the
// soil routines, and the node coordinates and distributed loads of every
// pile group.
//
// Two numberings meet here. A node slot k = 1 .. N + 7 numbers the solver's
// nodes: slot 4 is the pile head, slot N + 4 the tip, three fictitious slots
// beyond each end. A real node j = 1 .. N + 1 = NNODES numbers the pile's
// nodes from the head; real node j sits in slot j + 3. Each array says which
// numbering it uses; the node arrays exchanged with the soil routines are
// indexed by real node for the p-y dispatch and by slot for the user p-y
// springs, so they have room for every slot.

#include "core/tables/index.h"
#include "core/tables/sizes.h"

namespace orven {

// Secant soil springs of the pile in hand.
struct NodeSprings {
  Arr1<double, MAX_NODE_SLOTS> es;          // secant soil modulus Es of each node
  Arr1<double, MAX_NODE_SLOTS> defl;        // deflection handed to the p-y evaluation (resultant of y and z in a spatial run)
  Arr1<double, MAX_NODE_SLOTS> curvature;   // absolute curvature of each slot, left by the nonlinear rigidity
};
inline NodeSprings node_springs;

// Soil movement and soil reaction at the nodes of the pile in hand. The
// soil-movement points themselves and their count are input tables.
inline Arr1<double, MAX_NODE_SLOTS> node_move_y;          // soil movement along the first lateral direction, by real node
inline Arr1<double, MAX_NODE_SLOTS> node_move_z;          // soil movement along the second lateral direction, by real node
inline Arr1<double, MAX_NODE_SLOTS> node_soil_reaction;   // signed soil reaction p stored by the p-y evaluation
inline Arr1<double, MAX_NODE_SLOTS> node_es_move;         // Es times the soil movement at the node

// Node arrays of the lateral pile solvers, by node slot.
struct LlpState {
  Arr1<double, MAX_NODE_SLOTS> ei_y;   // flexural rigidity for bending in the local x-y plane (about z); the planar EI
  Arr1<double, MAX_NODE_SLOTS> ei_z;   // flexural rigidity for bending in the local x-z plane (about y)
  Arr1<double, MAX_NODE_SLOTS> y;      // deflection along local y
  Arr1<double, MAX_NODE_SLOTS> z;      // deflection along local z
  Arr1<double, MAX_NODE_SLOTS> m1;     // bending moment in the x-y plane; the planar moment (slot 4: head moment)
};
inline LlpState llp_state;

// Geometry of the pile being solved.
struct LlpGeometry {
  double h;       // increment length
  double h2;      // h squared
  int n;          // number of increments N
  int tip;        // tip slot N + 4
  int prop;       // pile property
  int hinge;      // plastic-hinge flag
};
inline LlpGeometry llp_geometry;

// Number of the current solve of the lateral pile iteration (1 for the first).
inline int llp_iter;

// Axial movement and axial load along the pile last marched, by node slot;
// the load is scaled by the group's axial factor after the march.
struct AxialProfile {
  Arr1<double, MAX_NODE_SLOTS> movement;   // axial movement
  Arr1<double, MAX_NODE_SLOTS> load;       // axial load
};
inline AxialProfile axial_profile;

// Coordinate X of real node j of pile group g, node_coords(g, j), as the
// node layouts leave it (node 1 at the head). The curve printer and the
// curve export place their pseudo-node in the column numbered by the pile
// property.
inline Arr2<double, MAX_WORK_GROUPS, MAX_REAL_NODES> node_coords;

// Number of real nodes of the pile group laid out last.
inline int nnodes;

// Distributed lateral loads of every pile group, point k = real node k.
struct PileDistLoads {
  Arr2<double, MAX_DIST_POINTS, MAX_WORK_GROUPS> dist_depth;    // distance of point k from the head, (k, g)
  Arr2<double, MAX_DIST_POINTS, MAX_WORK_GROUPS> dist_load_y;   // load along local y at point k, (k, g)
  Arr2<double, MAX_DIST_POINTS, MAX_WORK_GROUPS> dist_load_z;   // load along local z at point k, (k, g)
  Arr1<double, MAX_WORK_GROUPS> dist_axial_load;                // axial force of the group from global distributed loads
  Arr1<int, MAX_WORK_GROUPS> dist_points;                       // number of points N + 1; 0 while the group carries no load
  Arr1<double, MAX_NODE_SLOTS> dist_node_load;                  // distributed load at real node j of the pile in hand, last direction asked for
};
inline PileDistLoads pile_dist_loads;

// 1 once a global distributed load has put axial force into dist_axial_load
// for the current case or combination.
inline int dist_axial_flag;

// Transformations of the spatial pile group in hand, 6 x 6, column-major.
struct PileTransformMats3d {
  Arr2<double, 6, 6> a;     // rigid link from the origin to the pile head
  Arr2<double, 6, 6> a_t;   // its transpose
  Arr2<double, 6, 6> r;     // rotation to the pile-local axes
  Arr2<double, 6, 6> r_t;   // its transpose
};
inline PileTransformMats3d pile_transform_mats_3d;

// Transformation of the planar pile group in hand, 3 x 3, column-major: T
// carries head forces in pile axes to the origin, T' (its transpose) cap
// displacements to head displacements in pile axes.
struct PileTransformMats2d {
  Arr2<double, 3, 3> t;
  Arr2<double, 3, 3> t_t;
};
inline PileTransformMats2d pile_transform_mats_2d;

// Head displacement of the spatial pile in hand in local axes: axial,
// along y, along z, twist, rotation about y, rotation about z.
inline Arr1<double, 6> pile_head_local;

}  // namespace orven
