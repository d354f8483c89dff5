// The sand p-y generator (soil code 4).
//
// Expected values are hand calculations of the criterion's formulas (wedge
// and flow resistances, the A and B tables, the four branches) made apart
// from the engine, with its single-precision constants, for the fixture's
// nodes: D = 0.6, gamma = 0.06 and phi = 0.6 rad in layer 1 (0 .. 6), k
// from 100 at X = 0 to 160 at X = 6.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/labels.h"
#include "core/numbers.h"
#include "core/status_codes.h"
#include "soil/py_dispatch.h"
#include "tests/soil/py_sand_scene.h"

namespace orven {
namespace {

using soiltest::close_to;
using soiltest::expect_row;
using soiltest::lines_of;

class Sand : public soiltest::CriterionScene {
 protected:
  void SetUp() override {
    CriterionScene::SetUp();
    set_report_units(1);
    set_diameter(0.6);
    const soiltest::LayerSoil layers[3] = {
        {0.0, 6.0, {100, 160}, {0, 0}, {0.06, 0.06}, {0, 0}, {0.6, 0.6}},
        {6.0, 12.0, {300, 360}, {0, 0}, {0.03, 0.03}, {0, 0}, {0.7, 0.7}},
        {12.0, 30.0, {500, 680}, {0, 0}, {0.03, 0.03}, {0, 0}, {0.7, 0.7}}};
    set_layers(layers, {4, 4, 4});
  }
  // Analysis of layer L at a uniform deflection y.
  void at(double y, int L = 1) {
    deflect(y);
    run_layer(py_sand, L);
  }
};

// Node 2 (X = 2, z = 2, z/D = 3.33): A = 1.00667, B = 0.65, PCT = 0.913653
// (the smaller), kz = 240, ym = 0.01, yu = 0.0225, yk = 0.00082969.
constexpr double PU2 = 0.9197435200566735;
constexpr double PM2 = 0.5938741325986404;
constexpr double YK2 = 0.0008296869511203239;
// Node 3 (X = 4, z/D = 6.67, A = 0.88): pu.
constexpr double PU3 = 2.7958942136179923;

TEST_F(Sand, OnePointOnEachBranch) {
  struct Case {
    double y, p;
    const char* branch;
  } cases[] = {
      {0.0005, 0.12, "initial line kz y"},
      {0.005, 0.43807650649619284, "parabola C y^(1/n)"},
      {0.015, 0.7242218875818536, "straight line pm + m (y - ym)"},
      {0.05, PU2, "plateau pu"},
  };
  for (const Case& c : cases) {
    at(c.y);
    EXPECT_TRUE(close_to(p_at(2), c.p)) << c.branch;
    EXPECT_TRUE(close_to(node_springs.es(2), c.p / c.y)) << c.branch;
  }
  EXPECT_TRUE(close_to(p_at(3), PU3));
  // The angles and coefficients stay in the scratch for the layered profile.
  EXPECT_DOUBLE_EQ(py_work.phi, 0.6);
  EXPECT_DOUBLE_EQ(py_work.k0, sp(0.4f));
  EXPECT_TRUE(close_to(py_work.kp, std::pow(std::tan(M_PI / 4 + 0.3), 2)));
  EXPECT_TRUE(close_to(py_work.ka, std::pow(std::tan(M_PI / 4 - 0.3), 2)));
  EXPECT_DOUBLE_EQ(py_work.py_node_depth, 4.0);
  EXPECT_EQ(report(), "");  // analysis writes nothing

  // Cyclic loading changes only A and B: pu = 0.926667 x PCT.
  run_options_state.static_switch = 0;
  at(0.05);
  EXPECT_TRUE(close_to(p_at(2), 0.8466513498413172));
}

TEST_F(Sand, LayerSumAddsThePartBelowTheLastNode) {
  at(0.05);
  // Node 1 lies at the ground and adds nothing; nodes 2 and 3 add dx pu,
  // and node 3 the 2 units of the layer below it at its pu.
  EXPECT_TRUE(close_to(py_work.layer_pu_sum(1), 2.0 * PU2 + 2.0 * PU3 + 2.0 * PU3));
  EXPECT_TRUE(close_to(py_work.layer_pu_sum(1), 13.023063894585317));
}

TEST_F(Sand, BranchesMeetWithoutJumps) {
  const double eps = 1e-9;
  store_at(2.0, 1, {YK2 * (1 - eps), YK2 * (1 + eps), 0.01 * (1 - eps), 0.01, 0.0225 * (1 - eps), 0.0225, 1.0});
  run_layer(py_sand, 1);
  const auto p = [](int i) { return py_curve_buffer.p(i); };
  EXPECT_TRUE(close_to(p(1), p(2), 1e-7));  // the initial line meets the parabola at yk
  EXPECT_TRUE(close_to(p(1), 240.0 * YK2, 1e-7));
  EXPECT_TRUE(close_to(p(3), p(4), 1e-7));  // the parabola reaches pm at ym
  EXPECT_TRUE(close_to(p(4), PM2));
  EXPECT_TRUE(close_to(p(5), p(6), 1e-7));  // the line reaches pu at yu
  EXPECT_TRUE(close_to(p(6), PU2));
  EXPECT_DOUBLE_EQ(p(7), p(6));             // and stays there
  EXPECT_EQ(export_soil_code, 4);
  EXPECT_DOUBLE_EQ(export_depth, 2.0);
  EXPECT_EQ(export_below_ground, 1);
}

TEST_F(Sand, CoefficientsAlongTheDepthRatio) {
  // A stiff initial line, so that p(ym) = B ps and p(yu) = A ps: their
  // ratio is A / B whatever ps.
  for (int r = 1; r <= 6; ++r) soil_curve_table.points(r, SOIL_CURVE_K) = 1.0E7;
  struct Case {
    int stat;
    double x;  // z/D = x / 0.6
    double a, b;
  } cases[] = {
      {1, 0.45, 2.295, 1.685},  // z/D = 0.75, midway between the values at 0.5 and 1.0
      {1, 4.8, 0.88, 0.50},     // z/D = 8, the last segment is flat
      {0, 4.8, 0.88, 0.55},
      {0, 0.45, (0.93 + 1.07) / 2, (0.72 + 0.83) / 2},
  };
  for (const Case& c : cases) {
    run_options_state.static_switch = c.stat;
    store_at(c.x, 1, {0.01, 0.0225});
    run_layer(py_sand, 1);
    EXPECT_NEAR(py_curve_buffer.p(2) / py_curve_buffer.p(1), c.a / c.b, 1e-6) << c.x << " static " << c.stat;
  }
}

TEST_F(Sand, MultipliersSignsAndTheSmallDeflectionRule) {
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  deflect(0.05);
  node_springs.defl(3) = -0.05;
  run_layer(py_sand, 1);
  // p = pu at the curve's own deflection; Es = p PM / (y YM).
  EXPECT_TRUE(close_to(node_soil_reaction(2), -0.5 * PU2));
  EXPECT_TRUE(close_to(node_springs.es(2), PU2 * 0.5 / 0.05 / 2.0));
  EXPECT_TRUE(close_to(node_soil_reaction(3), 0.5 * PU3));  // it opposes a negative deflection
  // No deflection, or one below SMALL_DEFLECTION: Es = kz without any
  // multiplier, p = y kz (the reaction times PM), and no message.
  for (double y : {0.0, 1.0E-20}) {
    at(y);
    EXPECT_DOUBLE_EQ(node_springs.es(2), 240.0);
    EXPECT_DOUBLE_EQ(node_soil_reaction(2), -(y * 240.0) * 0.5);  // the reaction keeps PM
  }
  EXPECT_EQ(report(), "");
}

TEST_F(Sand, ZeroSubgradeModulusGivesNoResistance) {
  for (int r = 1; r <= 2; ++r) soil_curve_table.points(r, SOIL_CURVE_K) = 0.0;
  for (double y : {0.0, 0.005, 0.015, 0.05, 2.0}) {
    at(y);
    EXPECT_EQ(node_springs.es(2), 0.0) << y;
    EXPECT_EQ(p_at(2), 0.0) << y;
  }
}

TEST_F(Sand, LowerLayerTakesTheEquivalentDepthForTheWedgeOnly) {
  // Layer 2 with its equivalent depth already known: node 5 (X = 8) has
  // z = 1.5 + 2; its PCD keeps the true depth. With the ground 1 above
  // the head (true depth 9) and the first layer's bottom at 0, sand does
  // not take the ground level off z.
  eq_depth_table(1, 2) = 1.5;
  pile_table(1).ground = -1.0;
  soil_layers.layer_bottom(1) = 0.0;
  at(0.05, 2);
  // z = 3.5: PCT = 3.48804 (the smaller), PCD at 9 = 29.9606, A = 0.88.
  EXPECT_TRUE(close_to(p_at(5), 3.0694724380510268));
  EXPECT_DOUBLE_EQ(py_work.layer_eq_depth(2), 1.5);
  EXPECT_DOUBLE_EQ(eq_depth_table(1, 2), 1.5);
  EXPECT_EQ(py_work.soil_code, 4);
}

TEST_F(Sand, CapPassTakesTheCapWidth) {
  // The head 2 below the ground; with the embedded cap's passive resistance
  // node 1 is evaluated first with the cap width 10 (A and B from the
  // section's depth ratio), then with its own diameter.
  pile_table(1).ground = -2.0;
  cap_passive_option = 1;
  at(0.05);
  EXPECT_TRUE(close_to(cap_base_resistance, 1.7831376218190609));
  EXPECT_TRUE(close_to(p_at(1), PU2));  // pass 2: node 1 is 2 deep, as node 2 was
}

TEST_F(Sand, SoilIsLookedUpAboveTheGroundToo) {
  // The ground 25 below the head: every node is above it, yet the friction
  // angle is looked up first, and beyond its curve that is a fault.
  pile_table(1).ground = 25.0;
  soil_curve_table.soil_curve_count = 2;  // the strength, k and phi curves end at 6
  node_springs.es(5) = -1.0;
  deflect(0.05);
  int status = 0;
  run_layer(py_sand, 2, status);
  EXPECT_EQ(status, STATUS_BEYOND_PHI_CURVE);
  EXPECT_EQ(node_springs.es(4), 0.0);          // X = 6, at the curve's end: above the ground
  EXPECT_DOUBLE_EQ(node_springs.es(5), -1.0);  // X = 8: the lookup fails before the ground test
  EXPECT_NE(report().find("THE INPUT PHI CURVE"), std::string::npos);
}

TEST_F(Sand, DegenerateSoilGivesFiniteSprings) {
  // A zero unit weight makes ps = 0 and the curve constants 0/0; a zero or
  // negative friction angle makes ps zero or negative: no NaN may reach the
  // solver. A zero unit weight gives no resistance at all; a negative
  // friction angle keeps the formula's negative resistance.
  struct Case {
    double gamma, phi;
  } cases[] = {{0.0, 0.6}, {0.06, 0.0}, {0.06, -0.2}};
  for (const Case& c : cases) {
    for (int r = 1; r <= 2; ++r) {
      soil_curve_table.points(r, SOIL_CURVE_UNIT_WEIGHT) = c.gamma;
      soil_curve_table.points(r, SOIL_CURVE_PHI) = c.phi;
    }
    for (double y : {0.0, 0.0001, 0.005, 0.015, 0.05}) {
      at(y);
      EXPECT_TRUE(std::isfinite(node_springs.es(2))) << c.gamma << " " << c.phi << " " << y;
      EXPECT_TRUE(std::isfinite(p_at(2))) << c.gamma << " " << c.phi << " " << y;
      if (c.gamma == 0.0 && y > 0.0) {
        EXPECT_EQ(p_at(2), 0.0) << y;
      }
      if (c.phi == 0.0) {
        EXPECT_LT(std::fabs(p_at(2)), 1e-12) << y;
      }
      if (c.phi < 0.0 && y > 0.0) {
        EXPECT_LT(p_at(2), 0.0) << y;  // the formula's negative value is kept
      }
    }
  }
}

TEST_F(Sand, PrintedCurveWithTheDefaultPoints) {
  // D = 24: ym = 0.4, yu = 0.9; the points 0 to 0.4 in steps of 0.4 / 12,
  // then 0.9, 24.9, 48.9, 72.9.
  set_diameter(24.0);
  print_at(2.0, 1, {});
  run_layer(py_sand, 1);
  const auto rows = lines_of(report());
  ASSERT_EQ(rows.size(), 7u + 17u);
  // The heading, read against its layout: z/D = 1/12 gives A = 2.7717 and
  // B = 2.0883; phi = 0.6 rad is 34.38 degrees; PCT = 10.224, PCD = 143.07.
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1],
            "           DEPTH BELOW GS      DIAM      PHI     GAMMA          A         B"
            "               PCT       PCD");
  EXPECT_EQ(rows[2], "                 IN             IN             LBS/IN**3");
  EXPECT_EQ(rows[3].substr(0, 35), "                2.00          24.00");
  EXPECT_EQ(rows[3].substr(35), "     34.38  0.60E-01      2.77      2.09            0.10E+02  0.14E+03");
  EXPECT_EQ(rows[4], "");
  EXPECT_EQ(rows[5], "                                      Y                   P");
  EXPECT_EQ(rows[6], "                                      IN               LBS/IN");
  // The points, from the same hand calculation: kz = 240, yk = 0.0522,
  // pm = 21.3513 at ym, pu = 28.3377 from yu on.
  const double points[17][2] = {
      {0.0, 0.0}, {0.03333333333333333, 8.0}, {0.06666666666666667, 13.357524548115304},
      {0.1, 14.853256643106224}, {0.13333333333333333, 16.015006071915145},
      {0.16666666666666666, 16.978346956291183}, {0.2, 17.808314292832307},
      {0.23333333333333333, 18.541616111632482}, {0.26666666666666666, 19.201193945750035},
      {0.3, 19.80243132773105}, {0.3333333333333333, 20.356191644390474},
      {0.36666666666666664, 20.870457220689847}, {0.4, 21.351281107735147},
      {0.9, 28.33773192371557}, {24.9, 28.33773192371557}, {48.9, 28.33773192371557},
      {72.9, 28.33773192371557}};
  for (int i = 0; i < 17; ++i) expect_row(rows[7 + i], points[i][0], points[i][1]);
  const auto plot_lines = lines_of(plot());
  ASSERT_EQ(plot_lines.size(), 1u + 17u);
  EXPECT_EQ(plot_lines[0], "   2.0000000000000000     ");
  EXPECT_EQ(plot_lines[1], "   0.0000000       0.0000000    ");
  // The golden file: its report heading read against the layouts and every
  // one of its 17 point rows against the hand calculation above, the plot
  // file's depth record and first point against their layouts; the other
  // plot records (the same points to nine digits) stand as a snapshot.
  soiltest::expect_golden("py_sand_printed.golden", report() + "----\n" + plot());
}

}  // namespace
}  // namespace orven
