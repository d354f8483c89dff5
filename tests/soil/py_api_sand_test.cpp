// The p-y generator of sand using API criteria (soil code 8).
//
// Expected values are hand calculations of the criterion's formulas (C1,
// C2, C3, the transition depth, the shallow and deep resistances, A and the
// hyperbolic tangent) made apart from the engine. Layer 1 (0 .. 6): phi =
// 0.6 rad, gamma = 0.06, D = 0.6, k from 100 to 160; layer 2 (6 .. 12):
// phi = 0.7, gamma = 0.03, k from 300 to 360.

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

// Node 2 (X = 2): C1 = 2.81218, C2 = 3.31568, C3 = 49.6766, zt = 9.89144;
// pu = pus = 0.913653, A = 0.9 (3 - 0.8 z/D is below it), kz = 240.
constexpr double APU2 = 0.8222872666314753;  // A pu
constexpr double T2 = 0.003426196944297814;  // A pu / kz
// Node 3 (X = 4): A pu.
constexpr double APU3 = 2.8594371946009796;

class ApiSand : public soiltest::CriterionScene {
 protected:
  void SetUp() override {
    CriterionScene::SetUp();
    set_report_units(1);
    set_diameter(0.6);
    const soiltest::LayerSoil layers[3] = {
        {0.0, 6.0, {100, 160}, {5, 5}, {0.06, 0.06}, {0, 0}, {0.6, 0.6}},
        {6.0, 12.0, {300, 360}, {5, 5}, {0.03, 0.03}, {0, 0}, {0.7, 0.7}},
        {12.0, 30.0, {500, 680}, {5, 5}, {0.03, 0.03}, {0, 0}, {0.7, 0.7}}};
    set_layers(layers, {8, 8, 8});
  }
  void at(double y, int L = 1) {
    deflect(y);
    run_layer(py_api_sand, L);
  }
};

TEST_F(ApiSand, HyperbolicTangentCurve) {
  for (double y : {0.001, 0.01, 0.05}) {
    at(y);
    EXPECT_TRUE(close_to(p_at(2), APU2 * std::tanh(y / T2))) << y;
    EXPECT_TRUE(close_to(node_springs.es(2), p_at(2) / y)) << y;
  }
  at(0.001);
  EXPECT_TRUE(close_to(p_at(2), 0.23340948880532505));
  // p approaches A pu for large y and starts with the slope kz.
  at(1.0);
  EXPECT_TRUE(close_to(p_at(2), APU2));
  EXPECT_TRUE(close_to(p_at(3), APU3));
  at(1.0E-9);
  EXPECT_TRUE(close_to(node_springs.es(2), 240.0, 1e-6));
  EXPECT_DOUBLE_EQ(py_work.k0, 0.4);  // exact, unlike sand and silt
  EXPECT_DOUBLE_EQ(py_work.strength, 5.0);
}

TEST_F(ApiSand, StaticCoefficient) {
  // A = 3 - 0.8 z / D: 2.2 at z = D; 0.9 from z = 2.625 D down; cyclic 0.9.
  const double pus_at_d = 0.13236178189411146;  // (C1 z + C2 D) gamma z at z = 0.6
  store_at(0.6, 1, {10.0});
  run_layer(py_api_sand, 1);
  EXPECT_TRUE(close_to(py_curve_buffer.p(1), (3.0 - sp(0.8f)) * pus_at_d, 1e-12));
  EXPECT_NEAR((3.0 - sp(0.8f)), 2.2, 1e-7);
  run_options_state.static_switch = 0;
  store_at(0.6, 1, {10.0});
  run_layer(py_api_sand, 1);
  EXPECT_TRUE(close_to(py_curve_buffer.p(1), sp(0.9f) * pus_at_d, 1e-12));
  // At and below 2.625 D the static value is 0.9: the ratio to the cyclic
  // curve is 1.
  for (double x : {1.575, 3.0}) {
    run_options_state.static_switch = 0;
    store_at(x, 1, {10.0});
    run_layer(py_api_sand, 1);
    const double cyclic = py_curve_buffer.p(1);
    run_options_state.static_switch = 1;
    run_layer(py_api_sand, 1);
    EXPECT_NEAR(py_curve_buffer.p(1) / cyclic, 1.0, 1e-7) << x;
  }
}

TEST_F(ApiSand, TransitionDepth) {
  // D = 0.3: zt = 4.94572 inside layer 1; the shallow and deep resistances
  // meet there.
  set_diameter(0.3);
  const double zt = 4.945721466856272;
  store_at(zt * (1 - 1e-9), 1, {10.0});
  run_layer(py_api_sand, 1);
  const double above = py_curve_buffer.p(1);
  store_at(zt * (1 + 1e-9), 1, {10.0});
  run_layer(py_api_sand, 1);
  EXPECT_TRUE(close_to(py_curve_buffer.p(1), above, 1e-7));

  // In a lower layer the deep resistance takes the true depth, so pu jumps
  // where z passes zt (13.0163 for phi = 0.7, D = 0.6): with xe = 10, node 5
  // (z = 12) has the shallow pu at its criterion depth, node 6 (z = 14) the
  // deep pu at its true depth 10, below the shallow value there (A pu =
  // 41.127).
  set_diameter(0.6);
  analysis();
  eq_depth_table(1, 2) = 10.0;
  at(1.0, 2);
  EXPECT_TRUE(close_to(p_at(5), 33.262568931397304));
  EXPECT_TRUE(close_to(p_at(6), 27.392523527683444));
}

TEST_F(ApiSand, MultipliersAndSigns) {
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  deflect(0.01);
  node_springs.defl(3) = -0.01;
  run_layer(py_api_sand, 1);
  const double p = APU2 * std::tanh(0.01 / T2);
  EXPECT_TRUE(close_to(node_soil_reaction(2), -0.5 * p));
  EXPECT_TRUE(close_to(node_springs.es(2), p * 0.5 / 0.01 / 2.0));
  EXPECT_GT(node_soil_reaction(3), 0.0);
  at(0.0);
  EXPECT_DOUBLE_EQ(node_springs.es(2), 240.0);  // Es0 = kz, without multipliers
  EXPECT_EQ(node_soil_reaction(2), 0.0);
  EXPECT_EQ(report(), "");
}

TEST_F(ApiSand, LayerSums) {
  at(1.0);
  // dx A pu at nodes 2 and 3, and the 2 units below node 3 at its A pu.
  EXPECT_TRUE(close_to(py_work.layer_pu_sum(1), 2.0 * APU2 + 2.0 * APU3 + 2.0 * APU3));
  EXPECT_TRUE(close_to(py_work.layer_pu_sum(1), 13.082323311666869));
  // The ground above the head: layer 1's sum is half its thickness times
  // the last node's A pu.
  pile_table(1).ground = -1.0;
  at(1.0);
  EXPECT_TRUE(close_to(py_work.layer_pu_sum(1), (6.0 - 0.0) * 0.5 * p_at(3)));
}

TEST_F(ApiSand, ZeroFrictionAngle) {
  // At a node after the layer's first: warning on the run log, then the
  // report, and status 30.
  soil_curve_table.points(2, SOIL_CURVE_PHI) = -0.3;  // 0.6 at X = 0, 0 at X = 4
  node_springs.es(3) = -1.0;
  deflect(0.01);
  int status = 0;
  run_layer(py_api_sand, 1, status);
  EXPECT_EQ(status, STATUS_SAND_ZERO_PHI);
  EXPECT_DOUBLE_EQ(node_springs.es(3), -1.0);
  const std::string warning =
      "\n       --------------------WARNING----------------------\n"
      "       THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT\n"
      "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
  EXPECT_EQ(run_log(), warning);
  EXPECT_EQ(report(), warning);

  // At the layer's first node the test does not apply: C1 = 0 and zt is
  // undefined there, yet the springs stay finite (the resistance is about 0).
  soil_curve_table.points(1, SOIL_CURVE_PHI) = 0.0;
  soil_curve_table.points(2, SOIL_CURVE_PHI) = 0.6;
  pile_table(1).ground = -1.0;  // node 1 below the ground
  for (double y : {0.0, 0.01, 1.0}) {
    status = 0;
    deflect(y);
    run_layer(py_api_sand, 1, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(std::isfinite(node_springs.es(1))) << y;
    EXPECT_LT(std::fabs(p_at(1)), 1e-12) << y;
  }
}

TEST_F(ApiSand, NoResistanceWithoutModulusOrWeight) {
  // k = 0: t is infinite and p = 0. k = 0 with gamma = 0: t = 0/0, still 0.
  for (int r = 1; r <= 2; ++r) soil_curve_table.points(r, SOIL_CURVE_K) = 0.0;
  for (double gamma : {0.06, 0.0}) {
    for (int r = 1; r <= 2; ++r) soil_curve_table.points(r, SOIL_CURVE_UNIT_WEIGHT) = gamma;
    for (double y : {0.0, 0.01, 1.0}) {
      at(y);
      EXPECT_EQ(p_at(2), 0.0) << gamma << " " << y;
      EXPECT_EQ(node_springs.es(2), 0.0) << gamma << " " << y;
    }
  }
  // gamma = 0 with k > 0: pu = 0, p = 0 at every deflection above 0.
  for (int r = 1; r <= 2; ++r) soil_curve_table.points(r, SOIL_CURVE_K) = 100.0;
  at(0.01);
  EXPECT_EQ(p_at(2), 0.0);
}

TEST_F(ApiSand, SetsPiAndTheThresholdOnEntry) {
  shared_consts.pi = sp(3.1415927f);
  shared_consts.small_deflection = 0.1;
  at(0.01);
  EXPECT_EQ(shared_consts.pi, 4.0 * std::atan(1.0));
  EXPECT_EQ(shared_consts.small_deflection, 1.0E-14);
  EXPECT_TRUE(close_to(p_at(2), APU2 * std::tanh(0.01 / T2)));
}

TEST_F(ApiSand, StoredCurveWritesTheDepthRecordOnly) {
  node_soil_reaction(1) = 99.0;
  store_at(2.0, 1, {1.0});
  run_layer(py_api_sand, 1);
  EXPECT_EQ(report(), "");
  EXPECT_EQ(plot(), "   2.0000000000000000     \n");
  EXPECT_TRUE(close_to(py_curve_buffer.p(1), APU2));
  EXPECT_EQ(export_soil_code, 8);
  EXPECT_DOUBLE_EQ(node_soil_reaction(1), 99.0);
}

TEST_F(ApiSand, PrintedCurve) {
  print_at(2.0, 1, {});
  run_layer(py_api_sand, 1);
  const auto rows = lines_of(report());
  ASSERT_EQ(rows.size(), 8u + 17u);
  // The heading, read against its layout: the B column holds 0.00.
  EXPECT_EQ(rows[2],
            "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     PCT       PCD");
  EXPECT_EQ(rows[3], "       IN        IN            LBS/IN**3");
  EXPECT_EQ(rows[4], "      2.00      0.60      34.4 0.600E-01      0.90      0.00 0.914E+00 0.358E+01");
  EXPECT_EQ(rows[6], "                                     Y                   P");
  EXPECT_EQ(rows[7], "                                     IN                LBS/IN");
  // The default points of the sand curve: 0 .. ym = 0.01 in 12 steps, then
  // yu = 0.0225, yu + D, yu + 2 D, yu + 3 D.
  const double ys[17] = {0.0,    0.01 / 12 * 1, 0.01 / 12 * 2, 0.01 / 12 * 3, 0.01 / 12 * 4, 0.01 / 12 * 5,
                         0.005,  0.01 / 12 * 7, 0.01 / 12 * 8, 0.01 / 12 * 9, 0.01 / 12 * 10,
                         0.01 / 12 * 11, 0.01, 0.0225, 0.6225, 1.2225, 1.8225};
  for (int i = 0; i < 17; ++i) expect_row(rows[8 + i], ys[i], APU2 * std::tanh(ys[i] / T2));
  EXPECT_EQ(lines_of(plot()).size(), 1u + 17u);
  // The golden file: its report heading read against the layouts and all
  // 17 point rows against the hand values above (pu tanh(y / T)); the plot
  // records (the same points to nine digits) stand as a snapshot.
  soiltest::expect_golden("py_api_sand_printed.golden", report() + "----\n" + plot());
}

}  // namespace
}  // namespace orven
