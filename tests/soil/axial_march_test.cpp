// The load-settlement march against closed-form load-transfer solutions,
// its tables and logs, and its faults.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/status_codes.h"
#include "soil/axial_curves.h"
#include "soil/load_settlement.h"
#include "tests/soil/axial_fixture.h"

namespace orven {
namespace {

using axial_test::AxialFixture;
using axial_test::clay_driven_ratio;
using axial_test::LayerValues;
using axial_test::lines_of;
using axial_test::read_file;
using axial_test::TIP_MOVES_IN;

// A driven pile of 500 in, 50 increments of 10 in, diameter 24 in, area 400,
// in one clay layer (code 1) from 0 to 1000 with side friction f, strength
// 5 psi, E50 0.005 and no input tip resistance: QMAX = 9 c A, w50 = 2 D E50.
class LoadSettlement : public AxialFixture {
 protected:
  static constexpr double LENGTH = 500.0;
  static constexpr int N = 50;
  static constexpr double H = 10.0;
  static constexpr double D = 24.0;
  static constexpr double AREA = 400.0;

  void clay_pile(double f, double e) {
    LayerValues v;
    v.unit_weight = 0.04;
    v.strength = 5.0;
    v.e50 = 0.005;
    v.side_friction = f;
    add_layer(1, 0.0, 1000.0, v);
    set_property(1, LENGTH, N, 1, D, AREA, e);
    set_group(1, 1, 0.0);
  }
  static double push_qmax() { return 9.0 * 5.0 * AREA; }
  // The tip load of the parabola's table at a tip movement, by hand.
  static double clay_tip_load(double w, double qmax) {
    const double w50 = 2.0 * D * 0.005;
    const double k = 0.5 * qmax / std::sqrt(w50);
    double pw[10], pq[10];
    pw[0] = pq[0] = 0.0;
    for (int i = 1; i <= 7; ++i) {
      pw[i] = 4.0 * w50 * 0.125 * i;
      pq[i] = k * std::sqrt(pw[i]);
    }
    pw[8] = 4.0 * w50;
    pq[8] = qmax;
    pw[9] = 40.0 * w50;
    pq[9] = qmax;
    for (int i = 1; i < 10; ++i)
      if (w <= pw[i]) return pq[i - 1] + (w - pw[i - 1]) * (pq[i] - pq[i - 1]) / (pw[i] - pw[i - 1]);
    return pq[9];
  }
  double top_load(int j) const { return ls_scratch.ls_top_load(j); }
  double top_move(int j) const { return ls_scratch.ls_top_movement(j); }
};

// Tip movements from 0.5 in on keep every increment beyond 0.16 in, where
// the driven clay curve is flat at 0.93 TMAX: each increment transfers
// T = 0.93 f pi D h, and the pile shortens under a load that grows
// linearly from Q at the tip to Q + N T at the head.
TEST_F(LoadSettlement, FlatTransferGivesTheClosedFormHeadLoadAndMovement) {
  const double f = 2.0, e = 4.0e6, ae = e * AREA;
  clay_pile(f, e);
  int status = 0;
  load_settlement_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  const double t = 0.93 * f * D * 3.1416 * H;
  for (int j = 7; j <= 9; ++j) {
    const double w = ls_table.tip_movement(10 + j, 1);
    const double q = clay_tip_load(w, push_qmax());
    EXPECT_NEAR(ls_table.tip_load(10 + j, 1), q, 1e-6 * q) << j;
    EXPECT_NEAR(top_load(j), q + N * t, 1e-6 * (q + N * t)) << j;
    const double shortening = (q * LENGTH + t * N * LENGTH / 2.0) / ae;
    EXPECT_NEAR(top_move(j), w + shortening, 1e-6 * shortening) << j;
  }
  // Rows 8 and 9 lie on the flat top of the tip curve: QMAX itself.
  EXPECT_EQ(ls_table.tip_load(18, 1), push_qmax());
  EXPECT_EQ(ls_table.tip_load(19, 1), push_qmax());
}

// Side friction near zero: the head carries the tip load and moves by the
// elastic shortening Q L / AE.
TEST_F(LoadSettlement, NoSideFrictionGivesTheTipLoadAndElasticShortening) {
  const double e = 4.0e6, ae = e * AREA;
  clay_pile(1.0e-9, e);
  int status = 0;
  load_settlement_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  for (int j = 1; j <= 9; ++j) {
    const double w = ls_table.tip_movement(10 + j, 1);
    const double q = ls_table.tip_load(10 + j, 1);
    EXPECT_NEAR(w, TIP_MOVES_IN[j - 1], 1e-7 * w);
    EXPECT_NEAR(q, clay_tip_load(w, push_qmax()), 1e-6 * q) << j;
    // Bounds of what a friction of 1.0E-9 can add along the pile.
    const double most_transfer = N * 1.0e-9 * D * 3.1416 * H;
    EXPECT_NEAR(top_load(j), q, most_transfer) << j;
    EXPECT_NEAR(top_move(j), w + q * LENGTH / ae,
                1e-12 * (q * LENGTH / ae) + most_transfer * LENGTH / ae) << j;
  }
}

// A rigid pile moves as a whole: every increment sees the tip movement, and
// transfers ratio(w) f pi D h of the driven clay curve.
TEST_F(LoadSettlement, RigidPileMovesAsAWholeAndSumsItsTransfers) {
  const double f = 2.0;
  clay_pile(f, 1.0e30);
  int status = 0;
  load_settlement_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  for (int j = 1; j <= 9; ++j) {
    const double w = ls_table.tip_movement(10 + j, 1);
    EXPECT_NEAR(top_move(j), w, 1e-15 * w) << j;
    const double transfers = N * clay_driven_ratio(w) * f * D * 3.1416 * H;
    EXPECT_NEAR(top_load(j) - ls_table.tip_load(10 + j, 1), transfers, 1e-6 * transfers) << j;
  }
}

// A head 100 in above the soil: the ten increments above the first curve
// depth take its 1.0E-6 friction.
TEST_F(LoadSettlement, PileAboveTheSoilTakesTheFirstCurveThere) {
  const double f = 2.0;
  clay_pile(f, 1.0e30);
  pile_table(1).vert = -100.0;
  int status = 0;
  load_settlement_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  const double per = 0.93 * D * 3.1416 * H;
  EXPECT_NEAR(top_load(9) - ls_table.tip_load(19, 1), 40 * per * f + 10 * per * 1.0e-6,
              1e-6 * 40 * per * f);
}

TEST_F(LoadSettlement, PullRunStoresNegatedRowsBelowTheOrigin) {
  clay_pile(2.0, 4.0e6);
  for (int p = 1; p <= 19; ++p) ls_table.top_movement(p, 1) = 0.0;
  int status = 0;
  load_settlement_curve(1, 1, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(axial_shaft.a_tip, sp(1.0e-4f));
  EXPECT_EQ(qw_curve.qmax, 9.0 * 5.0 * sp(1.0e-4f));
  const double pull_top9 = top_load(9);
  load_settlement_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ls_table.top_load(1, 1), -pull_top9);
  EXPECT_EQ(ls_table.tip_movement(1, 1), -2.0);
  for (int p = 2; p <= 19; ++p)
    EXPECT_LT(ls_table.top_movement(p - 1, 1), ls_table.top_movement(p, 1)) << p;
  EXPECT_EQ(ls_scratch.ls_count, 9);
}

TEST_F(LoadSettlement, NinthTipMovementIsAtLeastFivePercentOfTheDiameter) {
  struct Case {
    int units;
    double d;
    double ninth;
  };
  const Case cases[] = {
      {1, 48.0, sp(0.05f) * 48.0},
      {1, 36.0, 2.0},
      {2, 1.5, sp(0.05f) * 1.5},
      {2, 0.9, 2.0 * sp(0.0254f)},
  };
  for (const Case& k : cases) {
    SetUp();
    units_code = k.units;
    LayerValues v;
    v.unit_weight = 0.04;
    v.strength = 5.0;
    v.e50 = 0.005;
    v.side_friction = 1.0;
    add_layer(1, 0.0, 100.0, v);
    set_property(1, 50.0, 10, 1, k.d, 1.0, 1.0e6);
    set_group(1, 1, 0.0);
    int status = 0;
    load_settlement_curve(1, 2, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(ls_table.tip_movement(19, 1), k.ninth) << k.units << " " << k.d;
  }
}

// What the two logs hold, checked by hand against their layouts.
TEST_F(LoadSettlement, LogsOfThePullAndPushRuns) {
  clay_pile(2.0, 4.0e6);
  int status = 0;
  load_settlement_curve(1, 1, status);
  load_settlement_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  const auto curves = lines_of(text("curves.log"));
  const auto march = lines_of(read_file(path("march.log")));
  // t-z tables of the pull run: heading, then per curve its line and ten
  // points (curve c at line 6 + 11 (c - 1)).
  ASSERT_GE(curves.size(), 75u);
  EXPECT_EQ(curves[0], "");
  EXPECT_EQ(curves[2], "     T-Z CURVES, PILE PROPERTY:  1");
  EXPECT_EQ(curves[4], "          CURVE   N. POINTS     DEPTH           T Value         Z Value");
  EXPECT_EQ(curves[5], std::string(32, ' ') + "(IN.)            (PSI)           (IN.)");
  EXPECT_EQ(curves[6], "            1         10      0.0000E+00");
  EXPECT_EQ(curves[7], std::string(47, ' ') + "0.0000E+00      0.0000E+00");
  EXPECT_EQ(curves[6 + 22], "            3         10      0.1000E+00");
  EXPECT_EQ(curves[6 + 22 + 6], std::string(47, ' ') + "0.2000E+01      0.8000E-01");
  EXPECT_EQ(curves[6 + 44], "            5         10      0.9990E+03");
  // The pull summary is negated.
  const std::size_t top = 6 + 44 + 10;
  EXPECT_EQ(curves[top + 3], "");
  EXPECT_EQ(curves[top + 4], "        TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT     TIP  LOAD");
  EXPECT_EQ(curves[top + 5], "           LBS             IN.              IN.            LBS");
  EXPECT_EQ(curves[top + 6].substr(0, 6), "      ");
  EXPECT_EQ(curves[top + 6].substr(35, 15), " -0.1000000E-03");
  EXPECT_EQ(curves[top + 14].substr(35, 30), " -0.2000000E+01 -0.4500000E-02");
  // The q-w table of the push run.
  std::size_t qw = 0;
  for (std::size_t i = 0; i < curves.size(); ++i)
    if (curves[i] == "     Q-W CURVE, PILE PROPERTY:  1") qw = i;
  ASSERT_GT(qw, 0u);
  EXPECT_EQ(curves[qw + 2], "         Q Value            W Value");
  EXPECT_EQ(curves[qw + 3], "          (LBS)              (IN.)");
  EXPECT_EQ(curves[qw + 4], "        0.0000E+00         0.0000E+00");
  EXPECT_EQ(curves[qw + 13], "        0.1800E+05         0.9600E+01");
  // The march log: its header once, then a table per tip movement.
  ASSERT_GE(march.size(), 6u);
  EXPECT_EQ(march[1], "     T-Z CURVES, PILE PROPERTY:    1");
  EXPECT_EQ(march[3], "           9           1           9          50   10.000000000000000     ");
  EXPECT_EQ(march[5], "       N    DEPTH      AXIAL LOAD           MOVEMENT");
  EXPECT_EQ(march[6], "             IN.            LBS                IN.");
  EXPECT_EQ(march[7].substr(0, 18), "       1   500.000");
  EXPECT_EQ(march[7 + 50].substr(0, 18), "      51     0.000");
  // 2 runs x 9 tables of 3 + 51 records, and the header of 4 records.
  EXPECT_EQ(march.size(), 4u + 2u * 9u * 54u);
}

TEST_F(LoadSettlement, ZeroAxialRigidityEndsTheRunInsteadOfHanging) {
  clay_pile(2.0, 0.0);
  ls_scratch.ls_top_load(1) = 123.0;
  ls_table.top_load(11, 1) = 456.0;
  int status = 0;
  load_settlement_curve(1, 2, status);
  EXPECT_EQ(status, STATUS_ZERO_AXIAL_RIGIDITY);
  EXPECT_EQ(ls_scratch.ls_top_load(1), 123.0);
  EXPECT_EQ(ls_table.top_load(11, 1), 456.0);
  const std::string report = text("report.txt");
  EXPECT_NE(report.find("PILE PROPERTY 1: THE AXIAL RIGIDITY E x AREA IS ZERO AT   4.9500E+02"),
            std::string::npos)
      << report;
  EXPECT_NE(read_file(path("run.log")).find("AXIAL RIGIDITY E x AREA IS ZERO"), std::string::npos);
}

TEST_F(LoadSettlement, ShaftWithoutDiameterOrSectionsIsRejected) {
  clay_pile(2.0, 4.0e6);
  section_table(1, 1).diam_top = 0.0;
  int status = 0;
  load_settlement_curve(1, 2, status);
  EXPECT_EQ(status, STATUS_INPUT_BAD_VALUE);
  SetUp();
  clay_pile(2.0, 4.0e6);
  pile_types(1).nsect = 0;
  status = 0;
  load_settlement_curve(1, 1, status);
  EXPECT_EQ(status, STATUS_INPUT_BAD_VALUE);
  EXPECT_NE(text("report.txt").find("PILE PROPERTY 1 HAS NO SECTIONS"), std::string::npos);
}

// A lookup fault of the t-z curves ends the run before anything is printed
// to the logs: a pile group whose head lies below the soil.
TEST_F(LoadSettlement, LookupFaultLeavesTheTablesAndLogsAlone) {
  clay_pile(2.0, 4.0e6);
  soil_layers.layer_bottom(1) = 1000.0;
  soil_curve_table.points(2, SOIL_CURVE_DEPTH) = 300.0;  // the soil ends above the tip
  soil_layers.layer_bottom(1) = 300.0;
  ls_table.top_load(11, 1) = 456.0;
  int status = 0;
  load_settlement_curve(1, 2, status);
  EXPECT_NE(status, 0);
  EXPECT_EQ(ls_table.top_load(11, 1), 456.0);
  EXPECT_EQ(text("march.log"), "");
}

// A curve whose resistance drops from its peak to nothing over a tiny
// movement: each trial throws the movement at the middle across the drop,
// so the closure never settles. The trials are bounded and the march ends.
TEST_F(LoadSettlement, ClosureThatCannotSettleIsBounded) {
  auto& s = tz_curve_set;
  s.ncurves = 1;
  s.tz_depth(1) = 0.0;
  for (int i = 1; i <= 10; ++i) {
    s.tz_z(i, 1) = i == 1 ? 0.0 : (i == 2 ? 0.01 : 0.0100001 * i);
    s.tz_t(i, 1) = i == 2 ? 1.0 : 0.0;
  }
  axial_shaft.d_shaft = 24.0;
  ae_table.npoints = 2;
  ae_table.coord(1) = 0.0;
  ae_table.coord(2) = 100.0;
  // One increment of 10: the movement at its middle with t = 1 is
  // 1.0E-4 + (24 x 3.1416 x 10 / 4) x 10 / (2 AE) = 0.5 with this AE.
  const double ae = 188.496 * 10.0 / (2.0 * 0.4999);
  ae_table.rigidity(1) = ae_table.rigidity(2) = ae;
  MarchState state;
  EXPECT_EQ(march_to_head(1, 10.0, 0.0, 1.0e-4, 0.0, state), MarchOutcome::unclosed);
  EXPECT_EQ(state.first_unclosed, 2);
  EXPECT_TRUE(std::isfinite(state.w(2)));
}

}  // namespace
}  // namespace orven
