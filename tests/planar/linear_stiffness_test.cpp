// Planar linear pile stiffness and the planar equivalent stiffness at the
// origin, against the whole-pile assembly, the beam on an elastic
// foundation and the transformation by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/input_control.h"
#include "core/tables/pile_state.h"
#include "core/tables/piles.h"
#include "core/tables/run_state.h"
#include "planar/linear_stiffness.h"
#include "spatial/equivalent_stiffness.h"
#include "run/stiffness_at_origin.h"
#include "tests/spatial/eqv_test_support.h"
#include "tests/spatial/stiffness_test_support.h"

namespace orven {
namespace {

using test::Head2;
using test::PileLayout;

// Reads entry (i, j) of a 3 by 3 matrix stored column by column with 1-based indices: at3(k, 2, 3)
// reads k[7].
double at3(const double* k, int i, int j) { return k[(j - 1) * 3 + (i - 1)]; }
// The same for a 6 by 6 matrix: at6(k, 2, 6) reads k[31].
double at6(const double* k, int i, int j) { return k[(j - 1) * 6 + (i - 1)]; }

// The tolerance scales with |expected|, so an expected zero demands an exact match.
void expect_rel(double actual, double expected, double tol, const char* what) {
  EXPECT_NEAR(actual, expected, tol * std::fabs(expected)) << what;
}

// Each test starts from emptied pile, fixity, spring and search tables, so values set by an
// earlier test cannot leak into the stiffness.
class PlanarLinearStiffness : public test::RunFilesFixture {
 protected:
  void SetUp() override {
    RunFilesFixture::SetUp();
    analysis_type = 2;
    pile_table = {};
    head_fixity = {};
    eqv_springs = EqvSprings{};
    stiff_state = StiffState{};
    target_search = TargetSearch{};
  }
  // Returns the 3 by 3 head stiffness of group i, column by column; the status set by the call is
  // not checked.
  std::vector<double> head(int i = 1, int option = 0) {
    std::vector<double> k(9);
    int status = 0;
    linear_pile_stiffness_2d(i, option, status, k.data());
    return k;
  }
};

TEST_F(PlanarLinearStiffness, TransformByHand) {
  // Vertical pile at VERT 0, HOR 2: an axial force F gives -2 F about Z.
  test::layout_group(1, PileLayout{}, 0.0, 2.0, 0.0, 0.0, 0.0);
  pile_transform_2d(1);
  // Rows of the expected matrix: only the moment row picks up -HOR times the axial force, -2 for
  // HOR = 2.
  const double t[3][3] = {{1, 0, 0}, {0, 1, 0}, {-2, 0, 1}};
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      // t_t is checked as the transpose of t.
      EXPECT_EQ(pile_transform_mats_2d.t(r, c), t[r - 1][c - 1]) << r << c;
      EXPECT_EQ(pile_transform_mats_2d.t_t(c, r), t[r - 1][c - 1]);
    }
  // A batter of 90 degrees turns the axial direction into Y; the head at
  // (V, H) = (3, 4): row 3 is (s V - c H, s H + c V, 1).
  const double slope = test::HALF_PI;
  test::layout_group(1, PileLayout{}, 3.0, 4.0, 0.0, slope, 0.0);
  pile_transform_2d(1);
  // With a slope of pi/2 the cosine is only nearly zero, so the entries it touches are compared
  // within 1e-15. With s = 1 and c near 0, row 3 is (3, 4, 1).
  const auto& m = pile_transform_mats_2d.t;
  EXPECT_NEAR(m(1, 1), 0.0, 1e-15);
  EXPECT_EQ(m(2, 1), 1.0);
  EXPECT_EQ(m(1, 2), -1.0);
  EXPECT_NEAR(m(3, 1), 3.0, 1e-15);
  EXPECT_NEAR(m(3, 2), 4.0, 1e-15);
  EXPECT_EQ(m(3, 3), 1.0);
}

TEST_F(PlanarLinearStiffness, HeadStiffnessAgainstTheWholePileAssembly) {
  for (int n_incr : {1, 5}) {
    PileLayout pl;
    pl.length = 10.0;
    pl.increments = n_incr;
    pl.ei_y_plane = 5.0e4;
    pl.ei_z_plane = 1.0;  // not used by the planar model
    pl.axial_force = 3.0e3;
    test::layout_property(pl);
    test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, 0.0);
    const double h = pl.length / n_incr;
    std::vector<double> s;
    for (int n = 1; n <= n_incr + 1; ++n) {
      // A distinct spring at each node, 50, 80, 130, ..., so a spring placed on the wrong node
      // changes the result.
      s.push_back(40.0 + 10.0 * n * n);
      eqv_springs.node_spring(n, 1) = s.back();
    }
    // Both options are checked against the assembly built with the matching flag.
    for (int option : {0, 1}) {
      auto k = head(1, option);
      const Head2 y = test::assembled_head_stiffness(pl.ei_y_plane, h, s, pl.axial_force, option == 1);
      expect_rel(at3(k.data(), 2, 2), y.vv, 1e-10, "K22");
      expect_rel(at3(k.data(), 2, 3), y.vt, 1e-10, "K23");
      expect_rel(at3(k.data(), 3, 3), y.tt, 1e-10, "K33");
      // The axial entry is the section's axial stiffness exactly, and the axial terms do not
      // couple with the lateral ones.
      EXPECT_EQ(at3(k.data(), 1, 1), pl.axial_stiff);
      EXPECT_EQ(at3(k.data(), 1, 2), 0.0);
      EXPECT_EQ(at3(k.data(), 3, 1), 0.0);
    }
  }
}

TEST_F(PlanarLinearStiffness, SameAsTheSpatialModelInItsPlane) {
  PileLayout pl;
  pl.length = 30.0;
  pl.increments = 12;
  pl.ei_z_plane = 9.0e8;
  test::layout_property(pl);
  for (int code : {1, 2, 3}) {
    // The spatial pile is set up with a pi/2 angle, so its 2-6 bending plane carries the planar
    // pile. Codes 1, 2 and 3 must all give identical entries, not just close ones.
    test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, test::HALF_PI, code, 2, 2.0e6, 0.0);
    double k3[36];
    int status = 0;
    linear_pile_stiffness_3d(1, 0, status, k3);
    auto k = head();
    EXPECT_EQ(at3(k.data(), 2, 2), at6(k3, 2, 2)) << code;
    EXPECT_EQ(at3(k.data(), 2, 3), at6(k3, 2, 6)) << code;
    EXPECT_EQ(at3(k.data(), 3, 3), at6(k3, 6, 6)) << code;
  }
}

TEST_F(PlanarLinearStiffness, LongPileAndItsHeadConnections) {
  PileLayout pl;
  test::layout_property(pl);
  // The closed form for a long beam on springs; 0.2% is allowed for the length and spacing of the
  // default layout.
  const Head2 w = test::winkler_head_stiffness(pl.ei_y_plane, pl.modulus);
  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, 0.0, 2);
  const auto fixed = head();
  expect_rel(at3(fixed.data(), 2, 2), w.vv, 0.002, "fixed head");
  expect_rel(at3(fixed.data(), 2, 3), w.vt, 0.002, "coupling");
  expect_rel(at3(fixed.data(), 3, 3), w.tt, 0.002, "rotation");
  // Codes 1 and 3 with a zero spring both free the head. The lateral stiffness then falls to half
  // the fixed value, and the rotation row and column are zero.
  for (int code : {1, 3}) {
    test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, 0.0, code, 2, 0.0);
    auto k = head();
    expect_rel(at3(k.data(), 2, 2), w.vv / 2.0, 0.01, "free head");
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(at3(k.data(), i, 3), 0.0);
      EXPECT_EQ(at3(k.data(), 3, i), 0.0);
    }
  }
  const double kr = 1.0e8;
  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, 0.0, 3, 2, kr);
  auto k = head();
  const double k22 = at3(fixed.data(), 2, 2), k23 = at3(fixed.data(), 2, 3), k33 = at3(fixed.data(), 3, 3);
  // A rotational spring kr in series with the fixed head condenses out the rotation. For example,
  // kr = 0 gives K33 = 0 and K22 = K22 - K23^2 / K33, the free head.
  expect_rel(at3(k.data(), 2, 2), k22 - k23 * k23 / (k33 + kr), 1e-12, "spring K22");
  expect_rel(at3(k.data(), 3, 3), k33 * kr / (k33 + kr), 1e-12, "spring K33");
  // Any other code leaves the fixed head.
  test::layout_group(1, pl, 0.0, 0.0, 0.0, 0.0, 0.0, 7, 2, kr);
  EXPECT_EQ(head(), fixed);
}

TEST_F(PlanarLinearStiffness, GroupAtTheOriginCountsItsPiles) {
  // Three identical vertical piles at HOR = d: n [[ka, 0, -d ka], [0, kyy, kyt],
  // [-d ka, kty, ktt + d^2 ka]]; a second group of one pile at the origin.
  PileLayout pl;
  pl.length = 20.0;
  pl.increments = 10;
  test::layout_property(pl);
  npiles = 2;
  const double d = 1.5;
  // Group 1 holds three piles at HOR = 1.5, and group 2 holds one pile at the origin, so
  // translations sum over 4 piles but the offset terms come only from group 1.
  test::layout_group(1, pl, 0.0, d, 0.0, 0.0, 0.0, 2, 2, 0.0, 0.0, 3.0);
  test::layout_group(2, pl, 0.0, 0.0, 0.0, 0.0, 0.0, 2, 2, 0.0, 0.0, 1.0);
  const auto kp = head(1);
  double k[36];
  int status = 0;
  const double load[6] = {}, disp[6] = {};
  eqv_stiffness_origin(status, 0, 1, 1, 1, 1.0, load, disp, k);
  const double ka = pl.axial_stiff, kyy = at3(kp.data(), 2, 2), kyt = at3(kp.data(), 2, 3),
               ktt = at3(kp.data(), 3, 3);
  expect_rel(at6(k, 1, 1), 4 * ka, 1e-14, "X");
  expect_rel(at6(k, 1, 3), -3 * d * ka, 1e-14, "X - rotation");
  expect_rel(at6(k, 3, 1), -3 * d * ka, 1e-14, "rotation - X");
  expect_rel(at6(k, 2, 2), 4 * kyy, 1e-14, "Y");
  expect_rel(at6(k, 2, 3), 4 * kyt, 1e-14, "Y - rotation");
  // 4 ktt + 3 (1.5)^2 ka = 4 ktt + 6.75 ka.
  expect_rel(at6(k, 3, 3), 4 * ktt + 3 * d * d * ka, 1e-14, "rotation");
  EXPECT_EQ(at6(k, 1, 2), 0.0);
  // Only the upper-left 3 by 3 block is filled; rows and columns 4 to 6 stay zero.
  for (int i = 1; i <= 6; ++i)
    for (int j = 4; j <= 6; ++j) {
      EXPECT_EQ(at6(k, i, j), 0.0);
      EXPECT_EQ(at6(k, j, i), 0.0);
    }

  // Planar blocks: three rows; the trace carries the axial secant alone.
  auto matrix = lines(STIFFNESS_MATRIX_FILE);
  ASSERT_EQ(matrix.size(), 4u);
  // A line of 5 + 3 * 19 + 1 = 63 characters.
  EXPECT_EQ(matrix[1].size(), 5u + 3u * 19u + 1u);
  auto trace = lines(STIFFNESS_TRACE);
  // The model of group 1 alone above, then the sum: its NPILES record and
  // both groups.
  ASSERT_EQ(trace.size(), 13u + 1u + 2u * 13u);
  EXPECT_EQ(trace[0], "     PILE=    1     NNODES=   11");
  EXPECT_EQ(trace[13], "     NPILES=    2");
  EXPECT_EQ(trace[14 + 13], "     PILE=    2     NNODES=   11");
  // The head line of the trace holds one number, the axial secant stiffness.
  EXPECT_EQ(std::stod(trace[15]), pl.axial_stiff);
  std::istringstream top(trace[15]);
  int values = 0;
  for (double v; top >> v;) ++values;
  EXPECT_EQ(values, 1);
  auto shortl = lines(SHORT_RESULTS_FILE);
  ASSERT_EQ(shortl.size(), 5u + 1u + 3u);
  auto report = lines(REPORT_FILE);
  ASSERT_EQ(report.size(), 2u + 2u + 1u + 3u);
  EXPECT_EQ(report[4], "    DOF          1              2              3");
}

}  // namespace
}  // namespace orven
