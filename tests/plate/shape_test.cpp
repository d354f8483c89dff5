// Shape functions and Jacobian of the plate elements: partition of unity,
// nodal interpolation, derivatives against finite differences, the mapped
// area of distorted elements, and the refusal of a clockwise element.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/status_codes.h"
#include "plate/plate_model.h"
#include "plate/shape.h"
#include "plate_fixture.h"

namespace orven {
namespace {

// Natural coordinates of nodes 1 to 9: corners counter-clockwise from (-1,-1), then the midpoints
// of sides 1-2, 2-3, 3-4 and 4-1, then the centre.
constexpr double NODE_XI[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr double NODE_ETA[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};

TEST(PlateShape, PartitionOfUnityAndNodalInterpolation) {
  // A fixed seed makes the random points the same on every run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  auto& s = plate_shape_work;
  for (int nodes : {4, 8, 9}) {
    for (int trial = 0; trial < 50; ++trial) {
      // Each call overwrites shape_values and shape_derivs in plate_shape_work, so they are read
      // before the next call.
      shape_quad(u(rng), u(rng), nodes);
      double sum = 0.0, dxi = 0.0, deta = 0.0;
      for (int i = 1; i <= nodes; ++i) {
        sum += s.shape_values(i);
        dxi += s.shape_derivs(1, i);
        deta += s.shape_derivs(2, i);
      }
      // The functions sum to 1 everywhere, so their derivatives must sum to 0.
      EXPECT_NEAR(sum, 1.0, 1e-14) << nodes;
      EXPECT_NEAR(dxi, 0.0, 1e-14) << nodes;
      EXPECT_NEAR(deta, 0.0, 1e-14) << nodes;
    }
    // At its own node a function is exactly 1 and every other one exactly 0, so the comparison is
    // exact, not near.
    for (int j = 1; j <= nodes; ++j) {
      shape_quad(NODE_XI[j - 1], NODE_ETA[j - 1], nodes);
      for (int i = 1; i <= nodes; ++i)
        EXPECT_EQ(s.shape_values(i), i == j ? 1.0 : 0.0) << nodes << ": N" << i << " at node " << j;
    }
  }
  // The centre of the quadratic elements.
  shape_quad(0.0, 0.0, 8);
  // At the centre of the 8-node element a corner function gives 1/4 x 1 x 1 x (0 + 0 - 1) = -0.25
  // and a mid-side one 1/2 x 1 x 1 = 0.5.
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(s.shape_values(i), i <= 4 ? -0.25 : 0.5) << i;
  shape_quad(0.0, 0.0, 9);
  for (int i = 1; i <= 9; ++i) EXPECT_EQ(s.shape_values(i), i == 9 ? 1.0 : 0.0) << i;
}

TEST(PlateShape, DerivativesAgreeWithCentralDifferences) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-0.95, 0.95);
  auto& s = plate_shape_work;
  // The range of ±0.95 keeps xi ± h inside the element. For these quadratic functions the central
  // difference is exact apart from rounding of about 1e-16/1e-6, well under 1e-8.
  const double h = 1e-6;
  for (int nodes : {4, 8, 9}) {
    for (int trial = 0; trial < 20; ++trial) {
      const double xi = u(rng), eta = u(rng);
      double np[9], nm[9], ep[9], em[9], dxi[9], deta[9];
      // The derivatives are copied first because the shifted calls below overwrite the work state.
      shape_quad(xi, eta, nodes);
      for (int i = 1; i <= nodes; ++i) {
        dxi[i - 1] = s.shape_derivs(1, i);
        deta[i - 1] = s.shape_derivs(2, i);
      }
      shape_quad(xi + h, eta, nodes);
      for (int i = 1; i <= nodes; ++i) np[i - 1] = s.shape_values(i);
      shape_quad(xi - h, eta, nodes);
      for (int i = 1; i <= nodes; ++i) nm[i - 1] = s.shape_values(i);
      shape_quad(xi, eta + h, nodes);
      for (int i = 1; i <= nodes; ++i) ep[i - 1] = s.shape_values(i);
      shape_quad(xi, eta - h, nodes);
      for (int i = 1; i <= nodes; ++i) em[i - 1] = s.shape_values(i);
      for (int i = 0; i < nodes; ++i) {
        EXPECT_NEAR(dxi[i], (np[i] - nm[i]) / (2 * h), 1e-8) << nodes << " N" << i + 1;
        EXPECT_NEAR(deta[i], (ep[i] - em[i]) / (2 * h), 1e-8) << nodes << " N" << i + 1;
      }
    }
  }
}

// Corner coordinates of a distorted quadrilateral and its mid-side nodes at
// the side midpoints (and the centre node at the bilinear centre).
void distorted_element(int nodes, double x[9], double y[9]) {
  // The corners run counter-clockwise, and the shoelace sum is (0 + 16.5 + 22.5 + 0)/2 = 19.5.
  const double cx[4] = {0.0, 5.0, 6.0, -1.0}, cy[4] = {0.0, 1.0, 4.5, 3.0};
  for (int i = 0; i < 4; ++i) {
    x[i] = cx[i];
    y[i] = cy[i];
  }
  // The mid-side nodes sit on straight sides and the centre node at the corner average. The 8- and
  // 9-node mappings then reduce to the bilinear one and give the same area.
  for (int i = 0; i < 4; ++i) {
    x[4 + i] = 0.5 * (cx[i] + cx[(i + 1) % 4]);
    y[4 + i] = 0.5 * (cy[i] + cy[(i + 1) % 4]);
  }
  x[8] = 0.25 * (cx[0] + cx[1] + cx[2] + cx[3]);
  y[8] = 0.25 * (cy[0] + cy[1] + cy[2] + cy[3]);
  (void)nodes;
}

TEST(PlateShape, GaussAreaOfADistortedQuadIsItsShoelaceArea) {
  test::PlateDir dir("area");
  rec::open(PLATE_LISTING_FILE, "list", rec::Access::write);
  auto& s = plate_shape_work;
  double x[9], y[9];
  distorted_element(9, x, y);
  double shoelace = 0.0;
  for (int i = 0; i < 4; ++i) shoelace += x[i] * y[(i + 1) % 4] - x[(i + 1) % 4] * y[i];
  shoelace *= 0.5;
  for (int nodes : {4, 8, 9}) {
    for (int ngaus : {2, 3}) {
      PlateModel m;
      m.c.ngaus = ngaus;
      // gauss_rule fills gauss_positions and gauss_weights for m.c.ngaus points per direction.
      gauss_rule(m);
      for (int i = 1; i <= nodes; ++i) {
        s.element_coords(1, i) = x[i - 1];
        s.element_coords(2, i) = y[i - 1];
      }
      double area = 0.0;
      int k = 0, status = 0;
      for (int i = 1; i <= ngaus; ++i)
        for (int j = 1; j <= ngaus; ++j) {
          // jacob2 works from the derivatives of the latest shape_quad call and from
          // element_coords, so both must be set first.
          shape_quad(m.gauss_positions(i), m.gauss_positions(j), nodes);
          double det = 0.0;
          // k numbers the points 1 to ngaus squared, row by row, and gauss_point_coords(., k)
          // receives the mapped point.
          jacob2(1, det, ++k, nodes, status);
          ASSERT_EQ(status, 0);
          // For a straight-sided quadrilateral the determinant is linear in xi and eta, so even 2
          // x 2 points integrate the area exactly.
          area += det * m.gauss_weights(i) * m.gauss_weights(j);
          // The point lies where the mapping puts it.
          double px = 0.0;
          for (int n = 1; n <= nodes; ++n) px += s.shape_values(n) * x[n - 1];
          EXPECT_EQ(s.gauss_point_coords(1, k), px);
        }
      // The rule's single-precision points and weights limit the match.
      EXPECT_NEAR(area, shoelace, 1e-6 * shoelace) << nodes << " nodes, " << ngaus << " points";
    }
  }
}

// The unit square maps from [-1,1] x [-1,1] at half scale, so the determinant is 0.25 at every
// point and the Cartesian derivatives are twice the natural ones.
TEST(PlateShape, UnitSquareAndClockwiseElement) {
  test::PlateDir dir("jacob");
  rec::open(PLATE_LISTING_FILE, "list", rec::Access::write);
  auto& s = plate_shape_work;
  const double x[4] = {0, 1, 1, 0}, y[4] = {0, 0, 1, 1};
  for (int i = 1; i <= 4; ++i) {
    s.element_coords(1, i) = x[i - 1];
    s.element_coords(2, i) = y[i - 1];
  }
  int status = 0;
  double det = 0.0;
  shape_quad(0.3, -0.6, 4);
  jacob2(1, det, 1, 4, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(det, 0.25);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(s.cart_derivs(1, i), 2.0 * s.shape_derivs(1, i));
    EXPECT_EQ(s.cart_derivs(2, i), 2.0 * s.shape_derivs(2, i));
  }
  // The same element numbered clockwise.
  const double cw_x[4] = {0, 0, 1, 1}, cw_y[4] = {0, 1, 1, 0};
  for (int i = 1; i <= 4; ++i) {
    s.element_coords(1, i) = cw_x[i - 1];
    s.element_coords(2, i) = cw_y[i - 1];
  }
  shape_quad(0.0, 0.0, 4);
  // Clockwise numbering flips the determinant to -0.25. jacob2 sets the status and writes the halt
  // message with the element number passed in, here 17.
  jacob2(17, det, 1, 4, status);
  EXPECT_EQ(status, STATUS_PLATE_ZERO_AREA);
  EXPECT_EQ(det, -0.25);
  // The listing is closed before it is read back.
  rec::close(PLATE_LISTING_FILE);
  EXPECT_EQ(dir.read("list"),
            "\n\n PROGRAM HALTED IN SUBROUTINE JACOB2\n            ZERO OR NEGATIVE AREA\n"
            "           ELEMENT NUMBER    17\n");
}

}  // namespace
}  // namespace orven
