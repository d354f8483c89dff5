// The clay p-y criteria (soil codes 1, 2, 3 and 10, and the soft-clay
// fallback for unknown codes): hand calculations from the criteria's own
// formulas, continuity where branches meet, the sign and multiplier rules,
// the layer sums, the undefined-y50 guard and the printed curves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/status_codes.h"
#include "tests/soil/py_clay_scene.h"

namespace orven::pytest {
namespace {

// Soft clay pu by hand: Np = 3 + gamma x / c + 0.5 x / D, pu = c D min(Np, 9).
double soft_pu(double c, double gamma, double x, double d) {
  const double np = 3.0 + gamma * x / c + 0.5 * x / d;
  return np <= 9.0 ? c * d * np : 9.0 * c * d;
}

// ---- Soft clay --------------------------------------------------------------

// A pile of diameter 24 with nodes every 40 down to 400 in one clay layer
// (c 20, gamma 0.03, e50 0.01): y50 = 0.6; node 4 lies at x = 120, node 11 at
// x = 400.
class SoftClay : public PyScene {
 protected:
  void SetUp() override {
    PyScene::SetUp();
    pile(400, 10, 24);
    soil({{0, 500, 1, {20, 20}, {0.03, 0.03}, {0.01, 0.01}}});
  }
  static constexpr double Y50 = 2.5 * 0.01 * 24;  // as the criterion forms it
  const double pu4 = 5.68 * 20 * 24;  // Np = 3 + 0.18 + 2.5
  const double pu11 = 9 * 20 * 24;    // Np = 3 + 0.6 + 8.33 > 9
};

TEST_F(SoftClay, StaticCurveByHand) {
  struct Case {
    double y, p4, p11;
  };
  const Case cases[] = {
      {2 * Y50, 0.5 * pu4 * std::cbrt(2.0), 0.5 * pu11 * std::cbrt(2.0)},  // power law
      {3 * Y50, 0.5 * pu4 * std::cbrt(3.0), 0.5 * pu11 * std::cbrt(3.0)},
      {8 * Y50, pu4, pu11},                                                // reaches pu
      {9 * Y50, pu4, pu11},                                                // plateau
      {10.0, pu4, pu11},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.y);
    ASSERT_EQ(analyse(k.y), 0);
    EXPECT_TRUE(near_rel(reaction(4), -k.p4));
    EXPECT_TRUE(near_rel(reaction(11), -k.p11));
    EXPECT_TRUE(near_rel(es(4), k.p4 / k.y));
    EXPECT_EQ(es(1), 0.0);  // at the ground surface
  }
  // A zero deflection: the secant of the static curve at 1.0E-14, p = +0.
  ASSERT_EQ(analyse(0.0), 0);
  const double es0 = 0.5 * pu4 * std::cbrt(std::pow(Y50 / 1.0E-14, 2.0)) / Y50;
  EXPECT_TRUE(near_rel(es(4), es0));
  EXPECT_EQ(reaction(4), 0.0);
  EXPECT_FALSE(std::signbit(reaction(4)));
}

TEST_F(SoftClay, CyclicCurveByHand) {
  run_options_state.static_switch = 0;
  const double xr = 6.0 * 20 * 24 / (0.5 * 20 + 0.03 * 24);  // 268.7: node 4 above, node 11 below
  const double pc4 = 0.72 * pu4, pcx4 = 0.72 * pu4 * 120 / xr, pc11 = 0.72 * pu11;
  struct Case {
    double y, p4, p11;
  };
  const Case cases[] = {
      {3 * Y50, 0.5 * pu4 * std::cbrt(3.0), 0.5 * pu11 * std::cbrt(3.0)},  // 0.7211 pu
      {3 * Y50 * (1 + 1e-9), pc4, pc11},                                  // drops to 0.72 pu
      {9 * Y50, 0.5 * (pc4 + pcx4), pc11},                                // halfway down the line
      {15 * Y50, pcx4, pc11},
      {20 * Y50, pcx4, pc11},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.y);
    ASSERT_EQ(analyse(k.y), 0);
    EXPECT_TRUE(near_rel(-reaction(4), k.p4));
    EXPECT_TRUE(near_rel(-reaction(11), k.p11));
  }
  // The line meets the residual at 15 y50.
  analyse(15 * Y50 * (1 - 1e-9));
  const double below = reaction(4);
  analyse(15 * Y50 * (1 + 1e-9));
  EXPECT_TRUE(near_rel(below, reaction(4), 1e-7));
}

TEST_F(SoftClay, MultipliersSignsAndSoilMovement) {
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  ASSERT_EQ(analyse(10.0), 0);
  EXPECT_TRUE(near_rel(es(4), pu4 / 10.0 / 4.0));  // a quarter of the plain secant
  EXPECT_TRUE(near_rel(reaction(4), -0.5 * pu4));
  ASSERT_EQ(analyse(-10.0), 0);  // a negative deflection: a positive reaction
  EXPECT_TRUE(near_rel(reaction(4), 0.5 * pu4));
  // Below SMALL_DEFLECTION the modulus takes no multiplier.
  ASSERT_EQ(analyse(0.0), 0);
  EXPECT_TRUE(near_rel(es(4), 0.5 * pu4 * std::cbrt(std::pow(Y50 / 1.0E-14, 2.0)) / Y50));

  // Depth factors at X = 120: PF 0.8, YF 2 (the last point of set 1).
  depth_rf_switch = 1;
  pile_table(1).rfl_set = 1;
  depth_rf_p_factor(3, 1) = 0.8;
  ASSERT_EQ(analyse(10.0), 0);
  EXPECT_TRUE(near_rel(es(4), 0.8 * (pu4 / 10.0 / 4.0) / 2.0));
  EXPECT_TRUE(near_rel(reaction(4), -0.5 * pu4 * 0.8));
  depth_rf_switch = 0;

  // Soil movement 3 ahead of a deflection of 1: y = 2, the reaction pushes
  // the pile along (positive), and Es times s is stored.
  soil_move_count = 1;
  for (int j = 1; j <= 11; ++j) node_move_y(j) = 3.0;
  ASSERT_EQ(analyse(1.0), 0);
  const double p = 0.5 * pu4 * std::cbrt(2.0 / Y50);
  EXPECT_TRUE(near_rel(reaction(4), 0.5 * p));
  EXPECT_TRUE(near_rel(es(4), p * 0.5 / 2.0 / 2.0));
  EXPECT_TRUE(near_rel(node_es_move(4), 3.0 * es(4)));
}

TEST_F(SoftClay, UnknownCodesAreSoftClay) {
  ASSERT_EQ(analyse(1.0), 0);
  const double es_code1 = es(6);
  for (int code : {0, 12, -3}) {
    layer_soil_code(1) = code;
    node_springs.es(6) = -1.0;
    ASSERT_EQ(analyse(1.0), 0);
    EXPECT_EQ(es(6), es_code1) << code;
  }
}

// Layer sums: layer 1 holds node 1 only (X = 0, 20 below a ground surface
// at X = -20), layer 2 the rest, with an equivalent depth of 50.
class SoftClaySums : public PyScene {
 protected:
  void SetUp() override {
    PyScene::SetUp();
    pile(400, 10, 24, 0.0, -20.0);
    soil({{-20, 10, 1, {20, 20}, {0.03, 0.03}, {0.01, 0.01}},
          {10, 500, 1, {20, 20}, {0.03, 0.03}, {0.01, 0.01}}});
    eq_depth_table(1, 2) = 50.0;
  }
  const double pu1 = soft_pu(20, 0.03, 20, 24);
};

TEST_F(SoftClaySums, SurfaceTriangleThenNodeSums) {
  ASSERT_EQ(analyse(1.0), 0);
  // Static: the triangle -0.5 pu GROUND_LEVEL, then dx pu with dx = 40.
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1), 10.0 * pu1 + 40.0 * pu1));
  // Layer 2: nothing at its first node (node 2), then nodes 3 .. 11 at the
  // equivalent depth xe + (X - 10).
  double sum2 = 0.0;
  for (int j = 3; j <= 11; ++j) sum2 += 40.0 * soft_pu(20, 0.03, 50.0 + (40.0 * (j - 1) - 10.0), 24);
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(2), sum2));
  EXPECT_EQ(py_work.layer_eq_depth(2), 50.0);
  // Node 2 uses the equivalent depth 80, not its true depth 60.
  ASSERT_EQ(analyse(100.0), 0);
  EXPECT_TRUE(near_rel(es(2), soft_pu(20, 0.03, 80, 24) / 100.0));

  // Cyclic: dx pc, and dx pcx in addition above xr; the triangle keeps pu.
  run_options_state.static_switch = 0;
  ASSERT_EQ(analyse(1.0), 0);
  const double xr = 6.0 * 20 * 24 / (0.5 * 20 + 0.03 * 24);
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1),
                       10.0 * pu1 + 40.0 * 0.72 * pu1 + 40.0 * 0.72 * pu1 * 20.0 / xr));
}

TEST_F(SoftClay, ZeroE50IsRefusedUnlessTheCurveIsZero) {
  // e50 = 0 with a strength: y50 = 0 and the curve is undefined.
  soil({{0, 500, 1, {20, 20}, {0.03, 0.03}, {0.0, 0.0}}});
  EXPECT_EQ(analyse(1.0), STATUS_INPUT_BAD_VALUE);
  EXPECT_NE(report().find("SOIL LAYER   1, SOFT CLAY, DEPTH     40.00 BELOW THE GROUND: E50 =  0.000E+00,"
                          " DIAMETER =  2.400E+01; THE P-Y CURVE NEEDS BOTH ABOVE 0"),
            std::string::npos)
      << report();
  EXPECT_NE(run_log().find("**** WARNING ****"), std::string::npos);

  // No strength and no e50: the curve is zero, no fault, no NaN.
  soil({{0, 500, 1, {0, 0}, {0.03, 0.03}, {0.0, 0.0}}});
  for (double y : {0.0, 1.0}) {
    ASSERT_EQ(analyse(y), 0);
    for (int j = 1; j <= 11; ++j) {
      EXPECT_EQ(es(j), 0.0) << j;
      EXPECT_EQ(reaction(j), 0.0) << j;
    }
  }
  // No strength and no unit weight make xr 0/0; it becomes D, so the cyclic
  // residual is a plain zero.
  soil({{0, 500, 1, {0, 0}, {0.0, 0.0}, {0.01, 0.01}}});
  run_options_state.static_switch = 0;
  ASSERT_EQ(analyse(10.0), 0);
  for (int j = 1; j <= 11; ++j) EXPECT_EQ(es(j), 0.0) << j;
}

TEST_F(SoftClay, PrintedCurve) {
  ASSERT_EQ(print_curve(120.0), 0);
  // Heading by the layouts: the blank record, the titles at 9X, the units,
  // then 8X F10.2, 6X F10.3, 3X E10.4, 2X E10.4, 1X E12.4; then a blank
  // record and 'Y,' at column 38. Points: 0, 0.008 y50, 0.25 y50 .. 3 y50,
  // 8, 15, 20 y50; the plateau pu = 2726.4 from 8 y50.
  const std::string expected =
      "\n"
      "         DEPTH BELOW GS      DIAM         C         GAMMA         E50\n"
      "               IN             IN      LBS/IN**2   LBS/IN**3\n"
      "            120.00          24.000   0.2000E+02  0.3000E-01   0.1000E-01\n"
      "\n"
      "                                     Y,IN             P,LBS/IN\n"
      "                                  0.00000             0.00000 \n"
      "                              4.80000E-03             272.640 \n"
      "                                  0.15000             858.762 \n"
      "                                  0.30000             1081.97 \n"
      "                                  0.45000             1238.55 \n"
      "                                  0.60000             1363.20 \n"
      "                                  0.75000             1468.46 \n"
      "                                  0.90000             1560.47 \n"
      "                                  1.05000             1642.75 \n"
      "                                  1.20000             1717.52 \n"
      "                                  1.35000             1786.30 \n"
      "                                  1.50000             1850.15 \n"
      "                                  1.65000             1909.87 \n"
      "                                  1.80000             1966.07 \n"
      "                                  4.80000             2726.40 \n"
      "                                  9.00000             2726.40 \n"
      "                                  12.0000             2726.40 \n";
  EXPECT_EQ(report(), expected);
  const auto plot_lines = lines_of(plot());
  ASSERT_EQ(plot_lines.size(), 18u);
  EXPECT_EQ(plot_lines[0], "   120.00000000000000     ");
  EXPECT_EQ(plot_lines[1], "   0.0000000       0.0000000    ");
  EXPECT_EQ(plot_lines[6], "  0.60000000       1363.2000    ");  // y50: 0.5 pu
  EXPECT_EQ(plot_lines[17], "   12.000000       2726.4000    ");
  // Hand checks of two rows: 0.5 pu at y50, 0.5 pu 3^(1/3) at 3 y50.
  EXPECT_TRUE(near_rel(0.5 * pu4, 1363.20, 1e-6));
  EXPECT_TRUE(near_rel(0.5 * pu4 * std::cbrt(3.0), 1966.07, 5e-6));
}

TEST_F(SoftClay, StoredCurvesOfTheFourClayCodes) {
  // A stored curve writes nothing to the report or the plot file; the buffer
  // holds y YM and p PM, and the export words name the code and the depth.
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  struct Case {
    int code;
    double p;  // p at y = 0.1, at node depth 120
  };
  const double as = double(0.6f), y50c2 = 0.01 * 24;
  const Case cases[] = {
      {1, 0.5 * pu4 * std::cbrt(0.1 / Y50)},
      {2, std::min(0.5 * 5280 * std::sqrt(0.1 / y50c2), 100.0 * 120 * 0.1)},  // below As y50
      {3, 0.5 * 2726.4 * std::pow(0.1 / Y50, 0.25)},
      {10, std::min(0.5 * 2726.4 * std::pow(0.1 / Y50, 0.25), 100.0 * 120 * 0.1)},
  };
  ASSERT_LT(0.1, as * y50c2);
  for (const Case& k : cases) {
    soil({{0, 500, k.code, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {100, 100}}});
    export_soil_code = 0;
    ASSERT_EQ(store_curve(120.0, {0.1, 0.0}), 0);
    EXPECT_EQ(export_soil_code, k.code);
    EXPECT_EQ(export_depth, 120.0);
    EXPECT_EQ(export_below_ground, 1);
    EXPECT_EQ(py_curve_buffer.y(1), 0.2);
    EXPECT_TRUE(near_rel(py_curve_buffer.p(1), 0.5 * k.p, 1e-5)) << k.code;
    EXPECT_EQ(py_curve_buffer.p(2), 0.0);
  }
  EXPECT_EQ(report(), "");
  EXPECT_EQ(plot(), "");
}

TEST_F(SoftClay, PrintedUserPointsAndTheSmallDeflectionWarning) {
  ASSERT_EQ(print_curve(120.0, {0.0, 1.0E-15, 0.6}), 0);
  const auto r = lines_of(report());
  // Five heading records, three rows, the warning after the second row only.
  ASSERT_EQ(r.size(), 6u + 3u + 4u);
  const double es0 = 0.5 * pu4 * std::cbrt(std::pow(Y50 / 1.0E-14, 2.0)) / Y50;
  EXPECT_EQ(r[6], "                                  0.00000             0.00000 ");
  EXPECT_EQ(r[7], "                              1.00000E-15         3.48211E-03 ");
  EXPECT_TRUE(near_rel(1.0E-15 * es0, 3.48211E-03, 5e-6));  // p = y Es0
  EXPECT_EQ(r[8], "");
  EXPECT_EQ(r[9], "                             **** WARNING ****");
  EXPECT_EQ(r[10], "     DEFLECTION IS LESS THAN 1.0E-14.  THE PROGRAM");
  EXPECT_EQ(r[11], "     USED A SOIL MODULUS OF   0.3482E+13");
  EXPECT_EQ(r[12], "                                  0.60000             1363.20 ");
  EXPECT_EQ(lines_of(plot()).size(), 4u);
}

// ---- Stiff clay with free water (code 2) ---------------------------------------

// Diameter 24, nodes every 40; c 20, gamma 0.03, e50 0.01 (y50 = 0.24). At
// node 4 (x = 120, x / D = 5) As = 0.6, Ac = 0.3 and pc is the flow value
// 11 c D = 5280 (the wedge gives 7838.4).
class StiffClayFreeWater : public PyScene {
 protected:
  void SetUp() override {
    PyScene::SetUp();
    pile(400, 10, 24);
    stiff(1.0E6);
  }
  void stiff(double k) { soil({{0, 500, 2, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {k, k}}}); }
  // As and Ac as the coefficient table holds them (single-precision).
  static constexpr double Y50 = 0.01 * 24, AS = double(0.6f), AC = double(0.3f), PC = 5280;
};

TEST_F(StiffClayFreeWater, StaticBranchesByHand) {
  const double r = 0.5 * std::sqrt(6 * AS) - 0.411 - 0.75 * AS;  // residual / pc
  struct Case {
    double y, p;
  };
  const Case cases[] = {
      {0.1, 0.5 * PC * std::sqrt(0.1 / Y50)},
      {0.5, 0.5 * PC * std::sqrt(0.5 / Y50) - 0.055 * PC * std::pow(0.5 / (AS * Y50) - 1, 1.25)},
      {1.5, 0.5 * PC * std::sqrt(6 * AS) - 0.411 * PC - 0.0625 * PC * (1.5 - 6 * AS * Y50) / Y50},
      {5.0, r * PC},
      {50.0, r * PC},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(analyse(k.y), 0);
    EXPECT_TRUE(near_rel(-reaction(4), k.p)) << k.y;
  }
  // Where the branches meet: exactly at As y50 and 18 As y50; at 6 As y50
  // the two branches differ by (0.055 x 5^1.25 - 0.411) pc = 0.0002 pc.
  for (double at : {AS * Y50, 6 * AS * Y50, 18 * AS * Y50}) {
    analyse(at * (1 - 1e-9));
    const double below = reaction(4);
    analyse(at * (1 + 1e-9));
    EXPECT_TRUE(near_rel(reaction(4), below, at == 6 * AS * Y50 ? 1e-3 : 1e-6)) << at;
  }
  // The wedge governs near the surface: node 2 (x = 40, x / D = 5/3, As =
  // 0.46 + 0.09 x 2/3), pct = 2 c D + gamma D x + 2.83 c x.
  const double pct = 2 * 20 * 24 + 0.03 * 24 * 40 + 2.83 * 20 * 40;
  ASSERT_EQ(analyse(0.01), 0);
  EXPECT_TRUE(near_rel(-reaction(2), 0.5 * pct * std::sqrt(0.01 / Y50)));
}

TEST_F(StiffClayFreeWater, CyclicBranchesAndTheInitialLine) {
  run_options_state.static_switch = 0;
  const double yp = 4.1 * AC * Y50;
  const double tail = 0.936 * AC * PC - 0.102 * PC * yp / Y50;
  struct Case {
    double y, p;
  };
  const Case cases[] = {
      {0.45 * yp, AC * PC},  // the peak
      {0.3 * yp, AC * PC * (1 - std::pow(1.0 / 3.0, 2.5))},
      {1.2 * yp, 0.936 * AC * PC - 0.085 * PC * (0.6 * yp) / Y50},
      {1.8 * yp, tail},
      {3.0 * yp, tail},
  };
  for (const Case& k : cases) {
    ASSERT_EQ(analyse(k.y), 0);
    EXPECT_TRUE(near_rel(-reaction(4), k.p)) << k.y;
  }
  ASSERT_EQ(analyse(0.0), 0);  // below SMALL_DEFLECTION: Es = k x, p = 0
  EXPECT_EQ(es(4), 1.0E6 * 120);
  EXPECT_EQ(reaction(4), 0.0);

  // A soft initial line governs: k x y below the curve.
  run_options_state.static_switch = 1;
  stiff(100.0);
  ASSERT_EQ(analyse(0.1), 0);
  EXPECT_TRUE(near_rel(-reaction(4), 100.0 * 120 * 0.1));
  EXPECT_TRUE(near_rel(es(4), 100.0 * 120));
  stiff(0.0);
  ASSERT_EQ(analyse(0.1), 0);
  EXPECT_EQ(reaction(4), 0.0);
}

// Layer 1 holds node 1 only (20 below a ground surface at X = -20); layer
// 2 lies below it with an equivalent depth of 20.
class StiffClayFreeWaterLayers : public PyScene {
 protected:
  void SetUp() override {
    PyScene::SetUp();
    pile(400, 10, 24, 0.0, -20.0);
    soil({{-20, 10, 2, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {1e6, 1e6}},
          {10, 500, 2, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {1e6, 1e6}}});
    eq_depth_table(1, 2) = 20.0;
  }
};

TEST_F(StiffClayFreeWaterLayers, LayerSumWithTheTrapezoidOfThePreviousNode) {
  // Node 1: x = 20, As at x / D = 20/24, pc the wedge value.
  const double as = 0.223 + (0.46 - 0.223) * (20.0 / 24.0);
  const double f = 1.225 * std::sqrt(as) - 0.75 * as - 0.411;
  const double pc = 2 * 20 * 24 + 0.03 * 24 * 20 + 2.83 * 20 * 20;
  const double triangle = -0.5 * soft_pu(20, 0.03, 20, 24) * -20.0;
  ASSERT_EQ(analyse(1.0), 0);
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1), triangle + 0.5 * (pc + 0.0) * f * 40 + f * pc * 40, 1e-5));
  // The previous node's pc is kept between calls: in the second call node 1
  // pairs with itself (the last code-2 node was node 11 of layer 2).
  const double pc11 = std::min(2 * 20 * 24 + 0.03 * 24 * 400 + 2.83 * 20 * 400, 11.0 * 20 * 24);
  ASSERT_EQ(analyse(1.0), 0);
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1), triangle + 0.5 * (pc + pc11) * f * 40 + f * pc * 40, 1e-5));
}

TEST_F(StiffClayFreeWaterLayers, CyclicLayerSumTakesTheCyclicFactor) {
  // Cyclic loading: F = 0.936 Ac - 0.418 As (As with the static table, Ac
  // with the cyclic one), both at x / D = 20/24 for node 1; the triangle
  // keeps the soft-clay pu.
  run_options_state.static_switch = 0;
  const double as = 0.223 + (0.46 - 0.223) * (20.0 / 24.0);
  const double ac = 0.2 + (0.29 - 0.2) * (20.0 / 24.0);
  const double f = 0.936 * ac - 0.418 * as;
  const double pc = 2 * 20 * 24 + 0.03 * 24 * 20 + 2.83 * 20 * 20;
  const double triangle = -0.5 * soft_pu(20, 0.03, 20, 24) * -20.0;
  ASSERT_EQ(analyse(1.0), 0);
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1), triangle + 0.5 * (pc + 0.0) * f * 40 + f * pc * 40, 1e-5));
}

TEST_F(StiffClayFreeWaterLayers, EquivalentDepthShiftsOnlyTheCoefficients) {
  // Node 2 (X = 40, true depth 60): As and Ac at (20 + 30) / 24, pc at the
  // true depth with the layer average c of its first node.
  const double as = 0.55 + (0.59 - 0.55) * (50.0 / 24.0 - 2.0);
  const double pc = 2 * 20 * 24 + 0.03 * 24 * 60 + 2.83 * 20 * 60;
  ASSERT_EQ(analyse(10.0), 0);
  EXPECT_TRUE(near_rel(-reaction(2), pc * (0.5 * std::sqrt(6 * as) - 0.411 - 0.75 * as), 1e-5));
  EXPECT_EQ(py_work.layer_eq_depth(2), 20.0);
}

// The head at X = -5 and GROUND 3 (X = -2), with a layer 1 of no
// thickness at X = -3 (its bottom not below the ground surface, its top):
// the ground-level reduction of the lower-layer depth makes the coefficient
// depth of node 5 (X = -1, 1 below X = -2) 0 + (X + 3) - 3 = -1. It takes
// the coefficients at the surface, not the table extrapolated to As = 0.223
// - 0.237 < 0, whose square root is NaN.
TEST_F(StiffClayFreeWater, NegativeCoefficientDepthTakesTheSurfaceValues) {
  pile(20, 20, 1.0, -5.0, 3.0);
  soil({{-3, -3, 1, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {1e6, 1e6}},
        {-3, 500, 2, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {1e6, 1e6}}});
  // Node 5: true depth 1, ca = c = 20, pc = 2 ca D + gamma D x + 2.83 ca x;
  // y50 = 0.01 and As = 0.223 put 0.005 on the second static branch.
  const double as = double(0.223f), y50 = 0.01, pc = 2 * 20 + 0.03 * 1 + 2.83 * 20;
  const double p = 0.5 * pc * std::sqrt(0.005 / y50) - 0.055 * pc * std::pow(0.005 / (as * y50) - 1, 1.25);
  ASSERT_EQ(analyse(0.005), 0);
  EXPECT_TRUE(near_rel(-reaction(5), p, 1e-5));
  for (double y : {0.001, 0.1}) {
    for (int loading : {1, 0}) {
      run_options_state.static_switch = loading;
      ASSERT_EQ(analyse(y), 0);
      for (int j = 1; j <= 21; ++j)
        EXPECT_TRUE(std::isfinite(es(j)) && std::isfinite(reaction(j))) << y << " " << loading << " " << j;
      EXPECT_TRUE(std::isfinite(py_work.layer_pu_sum(2)));
    }
  }
}

TEST_F(StiffClayFreeWater, CapWidthInTheCapPassWhateverTheOption) {
  // The head 5 below the ground, the cap from X = -3 to 0; with option 2 the
  // curve at the head is printed twice: with the cap width (pass 1) and with
  // the section diameter (pass 2). Soft clay uses the section diameter in
  // both passes.
  pile(400, 10, 24, 0.0, -5.0);
  soil({{-5, 500, 2, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {100, 100}}});
  cap_passive_option = 2;
  cap_width = 10.0;
  ASSERT_EQ(print_curve(0.0), 0);
  auto r = lines_of(report());
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[3], "               5.00         10.000   0.20E+02   0.20E+02   0.30E-01  0.1000E-01");
  EXPECT_EQ(r[26], "               5.00         24.000   0.20E+02   0.20E+02   0.30E-01  0.1000E-01");
  EXPECT_EQ(cap_base_resistance, 0.0);  // option 2 stores none
}

TEST_F(StiffClayFreeWater, PrintedCurve) {
  stiff(100.0);
  ASSERT_EQ(print_curve(120.0), 0);
  // Points 0, 0.5 As y50 .. 6 As y50, 10, 14, 18 and 200 As y50; the early
  // points on the line k x y = 12000 y (864 at 0.072), the flat tail
  // 5280 (0.5 sqrt(3.6) - 0.411 - 0.45) = 462.97.
  const std::string expected =
      "\n"
      "         DEPTH BELOW GS      DIAM        C         CAVG      GAMMA        E50\n"
      "               IN             IN     LBS/IN**2  LBS/IN**2  LBS/IN**3\n"
      "             120.00         24.000   0.20E+02   0.20E+02   0.30E-01  0.1000E-01\n"
      "\n"
      "             AS =.60     AC =.30     Y,IN             P,LBS/IN\n"
      "                                  0.00000             0.00000 \n"
      "                                0.0720000             864.000 \n"
      "                                  0.14400             1728.00 \n"
      "                                  0.21600             2382.43 \n"
      "                                  0.28800             2601.58 \n"
      "                                  0.36000             2751.26 \n"
      "                                  0.43200             2851.24 \n"
      "                                  0.50400             2912.83 \n"
      "                                  0.57600             2943.31 \n"
      "                                  0.64800             2947.75 \n"
      "                                  0.72000             2929.86 \n"
      "                                  0.79200             2892.48 \n"
      "                                  0.86400             2837.80 \n"
      "                                  1.44000             2046.97 \n"
      "                                  2.01600             1254.97 \n"
      "                                  2.59200             462.968 \n"
      "                                  28.8000             462.968 \n";
  EXPECT_EQ(report(), expected);
  EXPECT_TRUE(near_rel(PC * (0.5 * std::sqrt(3.6) - 0.411 - 0.45), 462.968, 2e-6));
  EXPECT_TRUE(near_rel(0.5 * PC * std::sqrt(0.216 / Y50) - 0.055 * PC * std::pow(0.216 / 0.144 - 1, 1.25),
                       2382.43, 2e-6));
  const auto plot_lines = lines_of(plot());
  ASSERT_EQ(plot_lines.size(), 18u);
  EXPECT_EQ(plot_lines[17], "   28.800001       462.96775    ");
}

TEST_F(StiffClayFreeWater, CyclicDefaultPointsAndF32Coefficients) {
  run_options_state.static_switch = 0;
  ASSERT_EQ(print_curve(120.0), 0);
  const auto r = lines_of(report());
  const double yp = 4.1 * AC * Y50;  // 0.2952: steps of 0.05 yp, then 0.4 yp, last 20 yp
  ASSERT_EQ(r.size(), 6u + 17u);
  EXPECT_EQ(r[7].substr(21, 20), "           0.0147600");  // 0.05 yp, seven decimals below 0.1
  EXPECT_EQ(r[18].substr(21, 20), "             0.17712");  // 0.6 yp
  EXPECT_EQ(r[19].substr(21, 20), "             0.29520");  // 1.0 yp
  EXPECT_EQ(r[22].substr(21, 20), "             5.90400");  // 20 yp
  EXPECT_TRUE(near_rel(0.6 * yp, 0.17712, 1e-6));
}

// In layer 1 both stiff clays take ca from the ground-surface average of the
// soil curve, not from the running average of the layer's nodes: with the
// soil from X = -20 and c = X + 30, at node 4 (X = 120, x = 140) ca = 80,
// while the nodes from X = 0 average 90.
TEST_F(StiffClayFreeWater, LayerOneAveragesFromTheSoilTopForBothStiffClays) {
  const double x = 140, d = 24;
  const double as = double(0.6f);
  const double pc2 = std::min(2 * 80.0 * d + 0.03 * d * x + 2.83 * 80.0 * x, 11 * 150.0 * d);
  const double pu3 = std::min(3 * 80.0 * d + 0.03 * d * x + 0.5 * 80.0 * x, 9 * 150.0 * d);
  pile(400, 10, 24, 0.0, -20.0);
  for (int code : {2, 3}) {
    soil({{-20, 500, code, {10, 530}, {0.03, 0.03}, {0.01, 0.01}, {1e6, 1e6}}});
    ASSERT_EQ(analyse(100.0), 0);
    const double p = code == 2 ? pc2 * (0.5 * std::sqrt(6 * as) - 0.411 - 0.75 * as) : pu3;
    EXPECT_TRUE(near_rel(-reaction(4), p, 1e-5)) << code;
  }
}

// ---- Stiff clay without free water (codes 3 and 10) ------------------------------

// Diameter 24, nodes every 40, c 20, gamma 0.03, e50 0.01: y50 = 0.6; at
// node 4 (x = 120) pu is the wedge 3 c D + gamma D x + 0.5 c x = 2726.4.
class StiffClayNoWater : public PyScene {
 protected:
  void SetUp() override {
    PyScene::SetUp();
    pile(400, 10, 24);
    profile(3, 100.0);
  }
  void profile(int code, double k) {
    soil({{0, 500, code, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {k, k}}});
  }
  static constexpr double Y50 = 2.5 * 0.01 * 24, PU = 2726.4;
};

TEST_F(StiffClayNoWater, StaticAndCyclicByHand) {
  struct Case {
    int static_switch;
    double cycles, y, p;
  };
  const Case cases[] = {
      {1, 1, 4 * Y50, 0.5 * PU * std::sqrt(2.0)},
      {1, 1, 16 * Y50, PU},  // 0.5 x 16^(1/4) pu
      {1, 1, 30 * Y50, PU},
      {2, 1, 4 * Y50, 0.5 * PU * std::sqrt(2.0)},  // any non-zero switch is static
      {0, 1, 4 * Y50, 0.5 * PU * std::sqrt(2.0)},  // N = 1: the static curve
      {0, 100, 4 * 2.2 * Y50, 0.5 * PU * std::sqrt(2.0)},  // scale (1 + 0.6 log10 100) y50
      {0, 100, 35.2 * Y50, PU},
      {0, 100, 50 * Y50, PU},
      {0, 0, 4 * Y50, 0.5 * PU * std::sqrt(2.0)},  // no cycles: counted as one
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.static_switch << " " << k.cycles << " " << k.y);
    run_options_state.static_switch = k.static_switch;
    run_options_state.cycles = k.cycles;
    ASSERT_EQ(analyse(k.y), 0);
    EXPECT_TRUE(near_rel(-reaction(4), k.p));
    EXPECT_TRUE(std::isfinite(es(4)));
  }
}

TEST_F(StiffClayNoWater, StaticResetsCyclesOnlyWithSwitchOne) {
  run_options_state.static_switch = 1;
  run_options_state.cycles = 7.0;
  analyse(1.0);
  EXPECT_EQ(run_options_state.cycles, 1.0);
  run_options_state.static_switch = 2;
  run_options_state.cycles = 7.0;
  analyse(1.0);
  EXPECT_EQ(run_options_state.cycles, 7.0);
}

TEST_F(StiffClayNoWater, BelowTheSmallDeflectionTheCurveKeepsItsValue) {
  group_rf.pm(1) = 0.5;
  const double y = 1.0E-15;
  ASSERT_EQ(analyse(y), 0);
  EXPECT_TRUE(near_rel(es(4), 0.5 * PU * std::pow(Y50 / 1.0E-14, 0.75) / Y50));
  EXPECT_TRUE(near_rel(reaction(4), -0.5 * PU * std::pow(y / Y50, 0.25) * 0.5));
}

TEST_F(StiffClayNoWater, InitialKLimitsTheCurve) {
  profile(10, 1.0);  // k x = 120 at node 4
  ASSERT_EQ(analyse(1.0), 0);
  EXPECT_TRUE(near_rel(-reaction(4), 120.0));
  EXPECT_TRUE(near_rel(es(4), 120.0));
  ASSERT_EQ(analyse(1.0E-15), 0);  // below SMALL_DEFLECTION: Es0 = k x
  EXPECT_EQ(es(4), 120.0);
  profile(10, 0.0);  // k = 0: the line is the axis
  for (double y : {0.0, 1.0, 100.0}) {
    ASSERT_EQ(analyse(y), 0);
    EXPECT_EQ(reaction(4), 0.0);
    EXPECT_EQ(es(4), 0.0);
  }
  profile(3, 0.0);  // code 3 ignores k
  ASSERT_EQ(analyse(16 * Y50), 0);
  EXPECT_TRUE(near_rel(-reaction(4), PU));
}

TEST_F(StiffClayNoWater, LowerLayerAverageAndEquivalentDepth) {
  // Layer 2 from X = 10 with c rising from 20 to 420 (c = X + 10); nodes 2,
  // 3, 4 at X = 40, 80, 120 with c 50, 90, 130: the average from node 2 is
  // 90 at node 4; x = xe + (X - 10) = 140 with xe = 30.
  soil({{0, 10, 3, {20, 20}, {0.03, 0.03}, {0.01, 0.01}},
        {10, 410, 3, {20, 420}, {0.03, 0.03}, {0.01, 0.01}}});
  eq_depth_table(1, 2) = 30.0;
  const double pct = 3 * 90.0 * 24 + 0.03 * 24 * 140 + 0.5 * 90.0 * 140;
  ASSERT_EQ(analyse(100.0), 0);
  EXPECT_TRUE(near_rel(-reaction(4), std::min(pct, 9 * 130.0 * 24)));
  // A printed curve averages the layer top and the node: (20 + 130) / 2.
  ASSERT_EQ(print_curve(120.0), 0);
  const auto r = lines_of(report());
  ASSERT_GE(r.size(), 4u);
  EXPECT_EQ(r[3], "              120.00         24.000  0.13E+03  0.75E+02  0.30E-01  0.1000E-01");
}

// Layer 1 holds node 1 only (20 below a ground surface at X = -20), layer 2
// the rest with an equivalent depth of 20: the layer sums of codes 3 and 10.
TEST_F(StiffClayNoWater, LayerSumsOfBothCodes) {
  pile(400, 10, 24, 0.0, -20.0);
  // pu = min(3 ca D + gamma D x + 0.5 ca x, 9 c D) with ca = c = 20.
  const auto pu = [](double x) { return std::min(3 * 20.0 * 24 + 0.03 * 24 * x + 0.5 * 20.0 * x, 9 * 20.0 * 24); };
  for (int code : {3, 10}) {
    SCOPED_TRACE(code);
    soil({{-20, 10, code, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {100, 100}},
          {10, 500, code, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {100, 100}}});
    eq_depth_table(1, 2) = 20.0;
    ASSERT_EQ(analyse(1.0), 0);
    // Layer 1: the surface triangle -0.5 pu GROUND_LEVEL, then dx pu (dx = 40).
    EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1), 0.5 * pu(20) * 20.0 + 40.0 * pu(20)));
    // Layer 2: nothing at its first node (node 2); nodes 3 .. 11 at the
    // equivalent depth xe + (X - 10), the flow value 9 c D from x = 268.7 on.
    double sum2 = 0.0;
    for (int j = 3; j <= 11; ++j) sum2 += 40.0 * pu(20.0 + (40.0 * (j - 1) - 10.0));
    EXPECT_TRUE(near_rel(py_work.layer_pu_sum(2), sum2));
  }
}

// In a lower layer the initial line of code 10 takes the equivalent depth,
// that of code 2 the true depth: node 4 (X = 120, true depth 120) with xe =
// 30 lies at x = 30 + (120 - 10) = 140.
TEST_F(StiffClayNoWater, InitialLineDepthInALowerLayer) {
  struct Case {
    int code;
    double kx;
  } cases[] = {{10, 140.0}, {2, 120.0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    soil({{0, 10, k.code, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {1, 1}},
          {10, 500, k.code, {20, 20}, {0.03, 0.03}, {0.01, 0.01}, {1, 1}}});
    eq_depth_table(1, 2) = 30.0;
    ASSERT_EQ(analyse(1.0), 0);  // the curve lies far above k x y here
    EXPECT_TRUE(near_rel(-reaction(4), k.kx));
    EXPECT_TRUE(near_rel(es(4), k.kx));
    ASSERT_EQ(analyse(0.0), 0);  // Es0 = k x
    EXPECT_TRUE(near_rel(es(4), k.kx));
  }
}

TEST_F(StiffClayNoWater, PrintedCurvesOfBothCodes) {
  // Depth record first, then the heading; points 0, A y50 / 15 .. A y50
  // (16 y50 with N = 1), 1.25 A y50.
  const std::string heading =
      "\n"
      "          DEPTH BELOW GS     DIAM        C       CAVG      GAMMA       E50\n"
      "                IN            IN     LBS/IN**2 LBS/IN**2 LBS/IN**3\n"
      "              120.00         24.000  0.20E+02  0.20E+02  0.30E-01  0.1000E-01\n"
      "                                      Y                   P\n"
      "                                      IN               LBS/IN\n";
  ASSERT_EQ(print_curve(120.0), 0);
  const std::string code3 = report();
  EXPECT_EQ(code3.substr(0, heading.size()), heading);
  const auto r = lines_of(code3);
  ASSERT_EQ(r.size(), 6u + 17u);
  EXPECT_EQ(r[6], "                                  0.00000             0.00000 ");
  EXPECT_EQ(r[7], "                                  0.64000             1385.37 ");
  EXPECT_EQ(r[21], "                                  9.60000             2726.40 ");
  EXPECT_EQ(r[22], "                                  12.0000             2726.40 ");
  EXPECT_TRUE(near_rel(0.5 * PU * std::pow(0.64 / Y50, 0.25), 1385.37, 3e-6));
  const auto p = lines_of(plot());
  ASSERT_EQ(p.size(), 18u);
  EXPECT_EQ(p[0], "   120.00000000000000     ");
  EXPECT_EQ(p[2], "  0.64000000       1385.3731    ");

  // Code 10 with k x = 1200: the line caps the first points.
  ASSERT_TRUE(rec::open(REPORT_FILE, (dir_ / "report10.txt").string(), rec::Access::write));
  profile(10, 10.0);
  ASSERT_EQ(print_curve(120.0), 0);
  rec::flush(REPORT_FILE);
  const auto r10 = lines_of(soiltest::read_file(dir_ / "report10.txt"));
  ASSERT_EQ(r10.size(), 6u + 17u);
  EXPECT_EQ(r10[3], r[3]);
  EXPECT_EQ(r10[7], "                                  0.64000             768.000 ");
  EXPECT_EQ(r10[8], "                                  1.28000             1536.00 ");
  EXPECT_EQ(r10[9], "                                  1.92000             1823.25 ");
}

TEST_F(StiffClayNoWater, ZeroE50IsRefused) {
  soil({{0, 500, 10, {20, 20}, {0.03, 0.03}, {0.0, 0.0}, {100, 100}}});
  EXPECT_EQ(analyse(0.0), STATUS_INPUT_BAD_VALUE);
  EXPECT_NE(report().find("STIFF CLAY WITHOUT FREE WATER, INITIAL K"), std::string::npos);
  // A zero-strength layer is a zero curve whatever e50.
  soil({{0, 500, 3, {0, 0}, {0.03, 0.03}, {0.0, 0.0}}});
  ASSERT_EQ(analyse(0.0), 0);
  EXPECT_EQ(es(4), 0.0);
  EXPECT_EQ(reaction(4), 0.0);
}

}  // namespace
}  // namespace orven::pytest
