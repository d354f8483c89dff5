#pragma once
// The flat-shell element of the plate: plane-stress membrane, thick plate in
// bending with transverse shear, and a diagonal drilling stiffness, on 4-,
// 8- and 9-node quadrilaterals with six degrees of freedom per node (u, v,
// w, the rotations in the x-z and y-z planes, the drilling rotation), with
// the spring supports and the pile heads of the plate data.

#include "core/tables/index.h"
#include "plate/plate_model.h"

namespace orven {

// One fixed work state, overwritten element by element.
struct PlateElementWork {
  Arr2<double, 3, 3> membrane_rigidity;
  Arr2<double, 5, 5> bending_rigidity;
  Arr2<double, 3, 2 * PLATE_MAX_NODES> membrane_strain_matrix;
  Arr2<double, 5, 3 * PLATE_MAX_NODES> bending_strain_matrix;
  Arr2<double, 3, 2 * PLATE_MAX_NODES> membrane_stress_matrix;
  Arr2<double, 5, 3 * PLATE_MAX_NODES> bending_stress_matrix;
  Arr2<double, 2 * PLATE_MAX_NODES, 2 * PLATE_MAX_NODES> membrane_stiffness;
  Arr2<double, 3 * PLATE_MAX_NODES, 3 * PLATE_MAX_NODES> bending_stiffness;
  Arr2<double, PLATE_MAX_EVAB, PLATE_MAX_EVAB> element_stiffness;
  double x0 = 0.0, y0 = 0.0;   // centroid
  double polar_moment = 0.0;   // J about the centroid
  double drilling_stiffness = 0.0;
  // The stress matrices of Gauss points 1 to 9 of the element: block k of
  // the element record (column-major within a block).
  Arr3<double, 5, 3 * PLATE_MAX_NODES, PLATE_MAX_POINTS> bending_blocks;
  Arr3<double, 3, 2 * PLATE_MAX_NODES, PLATE_MAX_POINTS> membrane_blocks;
};
extern PlateElementWork plate_element_work;

// Values of one element record of the element scratch file: the bending and
// membrane stress matrices of 9 Gauss points and their coordinates.
constexpr int ELEMENT_RECORD_BENDING = 5 * 3 * PLATE_MAX_NODES * PLATE_MAX_POINTS;
constexpr int ELEMENT_RECORD_MEMBRANE = 3 * 2 * PLATE_MAX_NODES * PLATE_MAX_POINTS;
constexpr int ELEMENT_RECORD_COORDS = 2 * PLATE_MAX_POINTS;

// Rigidity matrices of material mat (no thickness in the membrane part).
void dmat_membrane(const PlateModel& m, int mat);
void dmat_bending(const PlateModel& m, int mat);
// Strain matrices at the point of the last shape_quad and jacob2.
void bmat_membrane(int nnode);
void bmat_bending(int nnode);
// Stress matrices: rigidity times strain matrix.
void db_membrane(int nnode);
void db_bending(int nnode);

// Element matrices of the whole mesh at the current displacement asdis +
// tsdis into element_matrices, minus the resisting forces (elements,
// springs) and plus the pile-head forces into element_loads (which the
// caller has cleared), and one element record per element to the element
// scratch. status: STATUS_PLATE_ZERO_AREA from jacob2, or the status of a
// pile-head routine that found a data fault; the call then returns at once.
void plate_stiffness(PlateModel& m, int& status);

// How a pile-head point follows the nodes of its element: the head
// displacement in plate axes is w(a) = sum over the element's degrees of
// freedom r of b(a, r) u(r). The translations and the two slopes are
// interpolated by the shape functions; the rotation about the plate's
// normal is the membrane's in-plane rotation 1/2 (dv/dx - du/dy) at the
// point, so that a pile's torsion takes part with its lateral forces as
// under a rigid cap (the nodes' drilling rotations, tied to nothing else,
// take no part). The pile's force F (plate axes) acts on the element as
// b^T F and its stiffness as b^T K b: the tangent is the derivative of the
// forces the iteration balances, between every pair of the element's nodes.
struct PileHeadOperator {
  int nevab = 0;
  double b[6][PLATE_MAX_EVAB] = {};
};

// The operator of the point (xi, eta) of element e (loads the element's
// coordinates into the shape work state). False, with status
// STATUS_PLATE_ZERO_AREA and jacob2's diagnosis, when the element's
// mapping has no positive determinant at the point.
bool pile_head_operator(PlateModel& m, int e, double xi, double eta, PileHeadOperator& op,
                        int& status);

// w := b u for the element's displacements a (+ b when given).
void head_displacement(const PlateModel& m, int e, const PileHeadOperator& op,
                       const PlateVec2<double>& a, const PlateVec2<double>* b, double w[6]);

// The pile-head points of element e, coupled into element_stiffness and
// element_loads (a step of plate_stiffness).
void couple_pile_heads(PlateModel& m, int e, int& status);

// Plate axes against the axes of the pile analysis: plate = T x pile for
// displacements and forces alike (a signed permutation, so pile = T^T x
// plate); 6 x 6 column-major.
extern const double PLATE_FROM_PILE[36];
// pile(1..6) := T^T plate(1..6).
void plate_to_pile(const double plate[6], double pile[6]);
// plate(1..6) := T pile(1..6).
void pile_to_plate(const double pile[6], double plate[6]);

}  // namespace orven
