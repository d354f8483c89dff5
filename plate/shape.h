#pragma once
// Shape functions of the 4-, 8- and 9-node quadrilaterals and the Jacobian
// of the element in hand, over one fixed element work state shared by the
// element routines.
//
// Reference square, node order of all three types: corners 1 (-1, -1),
// 2 (1, -1), 3 (1, 1), 4 (-1, 1); mid-sides 5 (0, -1), 6 (1, 0), 7 (0, 1),
// 8 (-1, 0); centre 9 (0, 0).

#include "core/tables/index.h"
#include "plate/plate_model.h"

namespace orven {

struct PlateShapeWork {
  Arr1<double, PLATE_MAX_NODES> shape_values;      // N_i at the last point
  Arr2<double, 2, PLATE_MAX_NODES> shape_derivs;   // dN_i/dxi, dN_i/deta
  Arr2<double, 2, PLATE_MAX_NODES> element_coords; // x, y of the element's nodes
  Arr2<double, 2, PLATE_MAX_NODES> cart_derivs;    // dN_i/dx, dN_i/dy
  Arr2<double, 2, PLATE_MAX_POINTS> gauss_point_coords;  // x, y of point k
  Arr2<double, 2, 2> jacobian;
  Arr2<double, 2, 2> jacobian_inverse;
};
extern PlateShapeWork plate_shape_work;

// Shape values and local derivatives at (xi, eta) for an element of nodes
// nodes (4, 8 or 9; any other count is an engine fault).
void shape_quad(double xi, double eta, int nodes);

// The point's coordinates (into gauss_point_coords slot point), the
// Jacobian, its determinant det and the Cartesian derivatives, from the
// last shape_quad and element_coords. A determinant of 0 or less writes the
// diagnosis naming element (its position in the element list) to the plate
// listing and sets status to STATUS_PLATE_ZERO_AREA.
void jacob2(int element, double& det, int point, int nodes, int& status);

// jacob2 without the point's coordinates: the Jacobian, det and the
// Cartesian derivatives at the point of the last shape_quad (a pile-head
// point), with the same diagnosis.
void cartesian_derivatives(int element, double& det, int nodes, int& status);

}  // namespace orven
