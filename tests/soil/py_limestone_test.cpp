// The vuggy-limestone p-y generator (soil code 6).
//
// Expected values are hand calculations of the criterion's formulas with
// its single-precision constants: c = 0.5 x 40 = 20, D = 24, gamma = 0.08:
// Ki = 40000, yA = 0.0096, pA = 384, yB = 0.0576, pr = 2 x 1.69 x 24 x 0.08.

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

constexpr double YA = 0.009599999757483602;
constexpr double PA = 383.99999029934406;
constexpr double YB = 0.05760000460781157;
constexpr double PR = 6.4896002197265625;

class Limestone : public soiltest::CriterionScene {
 protected:
  void SetUp() override {
    CriterionScene::SetUp();
    set_report_units(1);
    set_diameter(24.0);
    const soiltest::LayerSoil layers[3] = {
        {0.0, 6.0, {100, 160}, {40, 40}, {0.08, 0.08}, {0, 0}, {0, 0}},
        {6.0, 12.0, {300, 360}, {40, 40}, {0.08, 0.08}, {0, 0}, {0, 0}},
        {12.0, 30.0, {500, 680}, {60, 60}, {0.08, 0.08}, {0, 0}, {0, 0}}};
    set_layers(layers, {6, 6, 6});
  }
  void at(double y, int L = 1) {
    deflect(y);
    run_layer(py_vuggy_limestone, L);
  }
};

TEST_F(Limestone, OnePointOnEachBranchAtEveryDepth) {
  struct Case {
    double y, p;
  } cases[] = {
      {0.005, 200.0},                 // Ki y
      {0.03, 424.79999078437686},     // pA + 100 c (y - yA)
      {0.057, 478.79999078437686},
      {0.058, PR},                    // beyond yB: the residual resistance
  };
  for (const Case& c : cases) {
    at(c.y, 1);
    at(c.y, 2);
    // Nodes 2 and 3 of layer 1 and node 5 of layer 2 (X = 2, 4, 8): the
    // depth enters only through c and gamma, which are the same.
    for (int j : {2, 3, 5}) {
      EXPECT_TRUE(close_to(p_at(j), c.p)) << c.y << " node " << j;
      EXPECT_TRUE(close_to(node_springs.es(j), c.p / c.y)) << c.y << " node " << j;
    }
  }
  EXPECT_DOUBLE_EQ(py_work.strength, 20.0);
  EXPECT_DOUBLE_EQ(py_work.diameter, 24.0);
}

TEST_F(Limestone, WhereTheBranchesMeet) {
  store_at(4.0, 1, {YA * (1 - 1e-12), YA, YB * (1 - 1e-12), YB});
  run_layer(py_vuggy_limestone, 1);
  EXPECT_TRUE(close_to(py_curve_buffer.p(1), PA, 1e-9));  // continuous at yA
  EXPECT_TRUE(close_to(py_curve_buffer.p(2), PA));
  EXPECT_TRUE(close_to(py_curve_buffer.p(3), 20.0 * 24.0, 1e-9));  // c D just below yB
  EXPECT_TRUE(close_to(py_curve_buffer.p(4), PR));  // then the residual
  EXPECT_EQ(export_soil_code, 6);
}

TEST_F(Limestone, MultipliersAndTheSmallDeflectionModulus) {
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  for (double y : {0.005, 0.03, 0.058}) {
    deflect(y);
    node_springs.defl(3) = -y;
    run_layer(py_vuggy_limestone, 1);
    const double p = y < YA ? 40000.0 * y : y < YB ? PA + 2000.0 * (y - YA) : PR;
    EXPECT_TRUE(close_to(node_soil_reaction(2), -0.5 * p)) << y;  // half in every branch
    EXPECT_TRUE(close_to(node_soil_reaction(3), 0.5 * p)) << y;
    EXPECT_TRUE(close_to(node_springs.es(2), p * 0.5 / y / 2.0)) << y;
  }
  // Below SMALL_DEFLECTION: Ki / YM, with the depth factors PF / YF (0.6
  // and 1.0 at X = 2, 1.0 and 1.2 at X = 12), unlike the other criteria.
  at(0.0);
  EXPECT_DOUBLE_EQ(node_springs.es(2), 40000.0 / 2.0);
  EXPECT_EQ(node_soil_reaction(2), 0.0);
  depth_rf_switch = 1;
  at(0.0, 1);
  at(0.0, 3);
  EXPECT_TRUE(close_to(node_springs.es(2), 0.6 * (40000.0 / 2.0) / 1.0));
  EXPECT_TRUE(close_to(node_springs.es(7), 1.0 * (60000.0 / 2.0) / 1.2));
  EXPECT_EQ(report(), "");  // no small-deflection message
}

TEST_F(Limestone, OnePassNoCapNoEquivalentDepthNoLayerSum) {
  // The head below the ground and an embedded cap: no cap pass, no cap
  // resistance, the section diameter also for the cap as a short pile.
  pile_table(1).ground = -2.0;
  cap_passive_option = 1;
  cap_element_flag = 1;
  cap_base_resistance = -3.0;
  py_work.layer_pu_sum(2) = 5.0;
  py_work.layer_eq_depth(2) = -7.0;
  py_work.soil_code = 99;
  at(0.005, 2);
  EXPECT_DOUBLE_EQ(cap_base_resistance, -3.0);
  EXPECT_DOUBLE_EQ(py_work.diameter, 24.0);
  EXPECT_DOUBLE_EQ(p_at(5), 200.0);
  EXPECT_EQ(py_work.layer_pu_sum(2), 0.0);         // reset at the first node, nothing added
  EXPECT_DOUBLE_EQ(py_work.layer_eq_depth(2), -7.0);  // no equivalent depth fetched
  EXPECT_EQ(eq_depth_table(1, 2), 0.0);            // nor computed
  EXPECT_EQ(py_work.soil_code, 99);                // no lower-layer step at all
}

TEST_F(Limestone, PutsTheSmallDeflectionThresholdBack) {
  // After a generator that raised it (weak rock, liquefied sand), the
  // threshold is the single-precision 1.0E-14 again from this call on.
  shared_consts.small_deflection = 0.1;
  at(0.05);
  EXPECT_DOUBLE_EQ(shared_consts.small_deflection, sp(1.0E-14f));
  EXPECT_LT(shared_consts.small_deflection, 1.0E-14);
  EXPECT_TRUE(close_to(p_at(2), PA + 2000.0 * (0.05 - YA)));  // the secant, not the small rule
  EXPECT_EQ(py_property, 1);
}

TEST_F(Limestone, ZeroStrengthGivesFiniteSprings) {
  // c = 0: Ki = 0 and yB = 0/0. The strength cancels out of yB (0.0024 D
  // for every c), so that limit is taken: no resistance up to it, then the
  // residual.
  for (int r = 1; r <= 2; ++r) soil_curve_table.points(r, SOIL_CURVE_STRENGTH) = 0.0;
  struct Case {
    double y, p;
  } cases[] = {{0.0, 0.0}, {0.005, 0.0}, {0.03, 0.0}, {0.05, 0.0}, {0.058, PR}};
  for (const Case& c : cases) {
    at(c.y);
    EXPECT_TRUE(std::isfinite(node_springs.es(2))) << c.y;
    EXPECT_EQ(p_at(2), c.p) << c.y;
  }
  store_at(2.0, 1, {0.0576 * (1 - 1e-6), 0.0576 * (1 + 1e-6)});
  run_layer(py_vuggy_limestone, 1);
  EXPECT_EQ(py_curve_buffer.p(1), 0.0);
  EXPECT_EQ(py_curve_buffer.p(2), PR);
}

TEST_F(Limestone, StoredCurveHasItsHeadingAndLeavesTheSpringsAlone) {
  // The default points 0 .. 16 yB / 15 in steps of yB / 15; the heading and
  // the depth record are written also when the curve is stored; of the node
  // arrays only the modulus is zeroed (the frame's depth step).
  node_springs.es(1) = -1.0;
  node_soil_reaction(1) = 99.0;
  curve_store_mode = 1;
  curve_at(4.0, 1, 0);
  run_layer(py_vuggy_limestone, 1);
  EXPECT_EQ(node_springs.es(1), 0.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(1), 99.0);
  double y = 0.0;
  for (int i = 1; i <= 17; ++i) {
    EXPECT_DOUBLE_EQ(py_curve_buffer.y(i), y) << i;
    y += YB / 15.0;
  }
  EXPECT_NEAR(py_curve_buffer.y(17), 0.06144, 1e-8);
  EXPECT_DOUBLE_EQ(py_curve_buffer.p(16), PR);  // 15 steps reach yB itself
  EXPECT_TRUE(close_to(py_curve_buffer.p(15), 472.3199993856251));
  EXPECT_EQ(lines_of(report()).size(), 6u);
  EXPECT_EQ(lines_of(plot()).size(), 1u);
}

TEST_F(Limestone, PrintedCurve) {
  group_rf.pm(1) = 0.5;
  print_at(4.0, 1, {0.0, 0.005, 0.03, 0.058});
  run_layer(py_vuggy_limestone, 1);
  const auto rows = lines_of(report());
  ASSERT_EQ(rows.size(), 6u + 4u);
  // The heading, read against its layout (the blanks before each / are not
  // written).
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "          DEPTH BELOW GS     DIAM        C");
  EXPECT_EQ(rows[2], "                IN            IN     LBS/IN**2");
  EXPECT_EQ(rows[3], "                4.00         24.000   0.2E+02");
  EXPECT_EQ(rows[4], "                                      Y                   P");
  EXPECT_EQ(rows[5], "                                      IN               LBS/IN");
  expect_row(rows[6], 0.0, 0.0);
  expect_row(rows[7], 0.005, 100.0);  // p times PM
  expect_row(rows[8], 0.03, 0.5 * 424.79999078437686);
  expect_row(rows[9], 0.058, 0.5 * PR);
  const auto plot_lines = lines_of(plot());
  ASSERT_EQ(plot_lines.size(), 5u);
  EXPECT_EQ(plot_lines[2], "  5.00000000E-03    100.00000    ");  // (1P,1X,2(G15.8,2X)), as gfortran writes it
  // The golden file: its report heading read against the layouts and all
  // four point rows against the hand values above, one plot record as
  // gfortran writes its layout; the other plot records (the same points to
  // nine digits) stand as a snapshot.
  soiltest::expect_golden("py_limestone_printed.golden", report() + "----\n" + plot());
}

TEST_F(Limestone, StrengthBeyondItsCurveEndsTheGenerator) {
  soil_curve_table.soil_curve_count = 2;  // the strength curve ends at 6
  node_springs.es(6) = -1.0;
  deflect(0.005);
  int status = 0;
  run_layer(py_vuggy_limestone, 2, status);
  EXPECT_EQ(status, STATUS_BEYOND_STRENGTH_CURVE);
  EXPECT_DOUBLE_EQ(p_at(4), 200.0);            // X = 6, the curve's last point
  EXPECT_EQ(node_springs.es(5), 0.0);          // X = 8: zeroed, then its lookup fails
  EXPECT_DOUBLE_EQ(node_springs.es(6), -1.0);  // not reached
  EXPECT_NE(report().find("THE INPUT STRENGTH CURVE"), std::string::npos);
}

}  // namespace
}  // namespace orven
