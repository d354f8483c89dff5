// Shape functions and Jacobian of the plate elements.

#include "plate/shape.h"

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"

namespace orven {

// The one work state of the element routines. shape_quad fills shape_values and shape_derivs, and
// the caller fills element_coords. jacob2 or cartesian_derivatives then read all three and write
// the Jacobian and cart_derivs, so each call overwrites what the last point left.
PlateShapeWork plate_shape_work;

namespace {

// These are the reference coordinates of nodes 1 to 9 in the header's order. bilinear reads the
// first four and serendipity the first eight.
constexpr double NODE_XI[PLATE_MAX_NODES] = {-1.0, 1.0, 1.0, -1.0, 0.0, 1.0, 0.0, -1.0, 0.0};
constexpr double NODE_ETA[PLATE_MAX_NODES] = {-1.0, -1.0, 1.0, 1.0, -1.0, 0.0, 1.0, 0.0, 0.0};

void bilinear(double xi, double eta) {
  auto& w = plate_shape_work;
  for (int i = 1; i <= 4; ++i) {
    const double xii = NODE_XI[i - 1], etai = NODE_ETA[i - 1];
    // Each corner's value is 1 at its own node and 0 at the others: at node 1 (-1, -1), N1 =
    // 2*2*0.25 = 1; at node 2 (1, -1), N1 = 0*2*0.25 = 0.
    w.shape_values(i) = (1.0 + xi * xii) * (1.0 + eta * etai) * 0.25;
    w.shape_derivs(1, i) = xii * (1.0 + eta * etai) * 0.25;
    w.shape_derivs(2, i) = etai * (1.0 + xi * xii) * 0.25;
  }
}

void serendipity(double xi, double eta) {
  auto& w = plate_shape_work;
  for (int i = 1; i <= 8; ++i) {
    const double xii = NODE_XI[i - 1], etai = NODE_ETA[i - 1];
    if (i <= 4) {
      // The factor c vanishes at the two mid-sides next to the corner: for node 1 at mid-side 5
      // (0, -1), c = 0 + 1 - 1 = 0.
      const double a = 1.0 + xi * xii, b = 1.0 + eta * etai, c = xi * xii + eta * etai - 1.0;
      w.shape_values(i) = a * b * c * 0.25;
      w.shape_derivs(1, i) = xii * b * (2.0 * xi * xii + eta * etai) * 0.25;
      w.shape_derivs(2, i) = etai * a * (xi * xii + 2.0 * eta * etai) * 0.25;
    } else if (xii == 0.0) {
      const double b = 1.0 + eta * etai;
      w.shape_values(i) = (1.0 - xi * xi) * b * 0.5;
      w.shape_derivs(1, i) = -xi * b;
      w.shape_derivs(2, i) = (1.0 - xi * xi) * etai * 0.5;
    } else {
      const double a = 1.0 + xi * xii;
      w.shape_values(i) = a * (1.0 - eta * eta) * 0.5;
      w.shape_derivs(1, i) = xii * (1.0 - eta * eta) * 0.5;
      w.shape_derivs(2, i) = -eta * a;
    }
  }
}

void lagrangian(double xi, double eta) {
  auto& w = plate_shape_work;
  for (int i = 1; i <= 9; ++i) {
    const double xii = NODE_XI[i - 1], etai = NODE_ETA[i - 1];
    if (i <= 4) {
      // fx is 2 at the node's own xi and 0 at the other two xi of the row, so fx * fy * 0.25 gives
      // 1 at the corner and 0 elsewhere.
      const double fx = xi * xii * (1.0 + xi * xii), fy = eta * etai * (1.0 + eta * etai);
      w.shape_values(i) = fx * fy * 0.25;
      w.shape_derivs(1, i) = xii * (1.0 + 2.0 * xi * xii) * fy * 0.25;
      w.shape_derivs(2, i) = fx * etai * (1.0 + 2.0 * eta * etai) * 0.25;
    } else if (i == 9) {
      // The centre node's function is 1 at (0, 0) and 0 on all four edges.
      w.shape_values(i) = (1.0 - xi * xi) * (1.0 - eta * eta);
      w.shape_derivs(1, i) = -2.0 * xi * (1.0 - eta * eta);
      w.shape_derivs(2, i) = -2.0 * eta * (1.0 - xi * xi);
    } else if (xii == 0.0) {
      const double fy = eta * etai * (1.0 + eta * etai);
      w.shape_values(i) = (1.0 - xi * xi) * fy * 0.5;
      w.shape_derivs(1, i) = -xi * fy;
      w.shape_derivs(2, i) = (1.0 - xi * xi) * etai * (1.0 + 2.0 * eta * etai) * 0.5;
    } else {
      const double fx = xi * xii * (1.0 + xi * xii);
      w.shape_values(i) = fx * (1.0 - eta * eta) * 0.5;
      w.shape_derivs(1, i) = xii * (1.0 + 2.0 * xi * xii) * (1.0 - eta * eta) * 0.5;
      w.shape_derivs(2, i) = -eta * fx;
    }
  }
}

}  // namespace

void shape_quad(double xi, double eta, int nodes) {
  switch (nodes) {
    case 4: bilinear(xi, eta); break;
    case 8: serendipity(xi, eta); break;
    case 9: lagrangian(xi, eta); break;
    // Any count other than 4, 8 or 9 leaves the shape arrays as the last call left them.
    default: index_fault("plate element node count", nodes, 4, 9);
  }
}

void jacob2(int element, double& det, int point, int nodes, int& status) {
  auto& w = plate_shape_work;
  double x = 0.0, y = 0.0;
  for (int i = 1; i <= nodes; ++i) {
    x = x + w.shape_values(i) * w.element_coords(1, i);
    y = y + w.shape_values(i) * w.element_coords(2, i);
  }
  w.gauss_point_coords(1, point) = x;
  w.gauss_point_coords(2, point) = y;
  cartesian_derivatives(element, det, nodes, status);
}

void cartesian_derivatives(int element, double& det, int nodes, int& status) {
  auto& w = plate_shape_work;
  // jacobian(a, b) is the sum over nodes of dN_i/d(local a) times coordinate b, so row 1 holds
  // dx/dxi and dy/dxi.
  for (int a = 1; a <= 2; ++a)
    for (int b = 1; b <= 2; ++b) {
      double s = 0.0;
      for (int i = 1; i <= nodes; ++i) s = s + w.shape_derivs(a, i) * w.element_coords(b, i);
      w.jacobian(a, b) = s;
    }
  // With 4 nodes on an axis-aligned square of side 4, J = 2I and det = 4, the area scale of the
  // reference square.
  det = w.jacobian(1, 1) * w.jacobian(2, 2) - w.jacobian(2, 1) * w.jacobian(1, 2);
  // Not (det > 0): a determinant that is not a number is refused as well.
  if (!(det > 0.0)) {
    rec::out(PLATE_LISTING_FILE,
             "(/,/,' PROGRAM HALTED IN SUBROUTINE JACOB2',/,11X,' ZERO OR NEGATIVE AREA',/,10X,"
             "' ELEMENT NUMBER ',I5)",
             element);
    status = STATUS_PLATE_ZERO_AREA;
    // Here the inverse and cart_derivs keep their earlier values, so the caller must test status
    // before using them.
    return;
  }
  // The 2x2 inverse is the adjugate divided by det, reached only once det is positive.
  w.jacobian_inverse(1, 1) = w.jacobian(2, 2) / det;
  w.jacobian_inverse(1, 2) = -w.jacobian(1, 2) / det;
  w.jacobian_inverse(2, 1) = -w.jacobian(2, 1) / det;
  w.jacobian_inverse(2, 2) = w.jacobian(1, 1) / det;
  for (int i = 1; i <= nodes; ++i) {
    const double dxi = w.shape_derivs(1, i), deta = w.shape_derivs(2, i);
    // By the chain rule, the Cartesian derivatives are the inverse Jacobian applied to (dN/dxi,
    // dN/deta).
    w.cart_derivs(1, i) = w.jacobian_inverse(1, 1) * dxi + w.jacobian_inverse(1, 2) * deta;
    w.cart_derivs(2, i) = w.jacobian_inverse(2, 1) * dxi + w.jacobian_inverse(2, 2) * deta;
  }
}

}  // namespace orven
