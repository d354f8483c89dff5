// The silt p-y generator (soil code 7).
//
// Expected values are hand calculations of the criterion's formulas (the
// sand wedge and flow resistances at the criterion depth, Np and Puc, A and
// B, the four branches) made apart from the engine, with its
// single-precision constants. Layer 1 (0 .. 6): c = 1, phi = 0.5 rad,
// gamma = 0.06, D = 0.6; layer 2 (6 .. 12): c = 2, phi = 0.6, gamma = 0.03.

#include "soil/py_silt.h"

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

// Node 2 (X = 2, z/D = 3.33): Puphi = PCT = 0.586073, Np = 4.78667,
// Puc = 2.872, A = 1.00667; pu = 3.46198 and pm = 5.18711 (pm above pu:
// the third branch falls).
constexpr double PU2 = 3.4619803532480473;
constexpr double PM2 = 5.1871098381397225;
// Node 3 (X = 4): pu.
constexpr double PU3 = 5.691440701619629;

class Silt : public soiltest::CriterionScene {
 protected:
  void SetUp() override {
    CriterionScene::SetUp();
    set_report_units(1);
    set_diameter(0.6);
    const soiltest::LayerSoil layers[3] = {
        {0.0, 6.0, {100, 160}, {1, 1}, {0.06, 0.06}, {0, 0}, {0.5, 0.5}},
        {6.0, 12.0, {300, 360}, {2, 2}, {0.03, 0.03}, {0, 0}, {0.6, 0.6}},
        {12.0, 30.0, {500, 680}, {3, 3}, {0.03, 0.03}, {0, 0}, {0.7, 0.7}}};
    set_layers(layers, {7, 7, 7});
    reset_py_silt_state();
  }
  void stiff() {
    for (int r = 1; r <= 2; ++r) soil_curve_table.points(r, SOIL_CURVE_K) = 1.0E4;
  }
  void at(double y, int L = 1) {
    deflect(y);
    run_layer(py_silt, L);
  }
};

TEST_F(Silt, OnePointOnEachBranch) {
  stiff();  // kz = 20000: yk = 0.00055875 below ym = 0.01
  struct Case {
    double y, p;
    const char* branch;
  } cases[] = {
      {0.00027937414723729423, 5.587482944745885, "initial line"},
      {0.005279374147237294, 6.148034428673328, "parabola (falling: 1/n < 0)"},
      {0.01625, 4.3245450956938845, "line from pm down to pu"},
      {0.05, PU2, "pu"},
  };
  for (const Case& c : cases) {
    at(c.y);
    EXPECT_TRUE(close_to(p_at(2), c.p)) << c.branch;
    EXPECT_TRUE(close_to(node_springs.es(2), c.p / c.y)) << c.branch;
  }
  EXPECT_TRUE(close_to(p_at(3), PU3));
  EXPECT_DOUBLE_EQ(py_work.strength, 1.0);
  EXPECT_DOUBLE_EQ(py_work.phi, 0.5);
  EXPECT_DOUBLE_EQ(py_work.k0, sp(0.4f));
  EXPECT_DOUBLE_EQ(py_work.py_node_depth, 4.0);
}

TEST_F(Silt, BranchesMeetWithoutJumps) {
  stiff();
  const double yk = 0.0005587482944745885, e = 1e-9;
  store_at(2.0, 1, {yk * (1 - e), yk * (1 + e), 0.01 * (1 - e), 0.01, 0.0225, 0.0225 * (1 + e)});
  run_layer(py_silt, 1);
  const auto p = [](int i) { return py_curve_buffer.p(i); };
  EXPECT_TRUE(close_to(p(1), p(2), 1e-7));
  EXPECT_TRUE(close_to(p(3), p(4), 1e-7));
  EXPECT_TRUE(close_to(p(4), PM2));
  EXPECT_TRUE(close_to(p(5), p(6), 1e-7));
  EXPECT_TRUE(close_to(p(5), PU2));
  EXPECT_GT(p(4), p(5));  // at A = 1.007 < 1.5 the reference resistance exceeds pu
  EXPECT_EQ(export_soil_code, 7);
}

TEST_F(Silt, InitialLineHoldsUpToYkBeyondYm) {
  // kz = 240 at node 2: kz ym = 2.4 is below pm = 5.19, so yk = 0.01838
  // lies beyond ym and p = kz y up to it.
  for (double y : {0.005, 0.015, 0.018}) {
    at(y);
    EXPECT_TRUE(close_to(p_at(2), 240.0 * y)) << y;
  }
  at(0.05);
  EXPECT_TRUE(close_to(p_at(2), PU2));
}

TEST_F(Silt, WithoutCohesionTheSiltActsAsASand) {
  // c = 0: Np is infinite, Puc = 9 c D = 0, pm = 1.5 Puphi.
  stiff();
  for (int r = 1; r <= 2; ++r) soil_curve_table.points(r, SOIL_CURVE_STRENGTH) = 0.0;
  store_at(2.0, 1, {0.01, 0.0225});
  run_layer(py_silt, 1);
  EXPECT_TRUE(close_to(py_curve_buffer.p(1), 1.5 * 0.5860732254264811, 1e-7));
  EXPECT_TRUE(close_to(py_curve_buffer.p(2), 1.006666620572408 * 0.5860732254264811, 1e-7));
  // No cohesion and no unit weight: no resistance at all, and no NaN.
  for (int r = 1; r <= 2; ++r) soil_curve_table.points(r, SOIL_CURVE_UNIT_WEIGHT) = 0.0;
  analysis();
  for (double y : {0.0, 0.0003, 0.005, 0.015, 0.05}) {
    at(y);
    EXPECT_TRUE(std::isfinite(node_springs.es(2))) << y;
    EXPECT_EQ(p_at(2), 0.0) << y;
  }
}

TEST_F(Silt, ZeroFrictionAtTheFirstNodeFailsTheSlopeTest) {
  for (int r = 1; r <= 2; ++r) soil_curve_table.points(r, SOIL_CURVE_PHI) = 0.0;
  node_springs.es(1) = -1.0;
  deflect(0.05);
  int status = 0;
  run_layer(py_silt, 1, status);
  EXPECT_EQ(status, STATUS_SILT_SLOPE_ABOVE_PHI);
  EXPECT_DOUBLE_EQ(node_springs.es(1), -1.0);  // ended before the depth step
  const std::string slope =
      "\n\n       WARNING-------The Angle of the slope can not\n"
      "                     be greater than the internal  \n"
      "                     friction angle of the silt.   \n\n";
  EXPECT_EQ(run_log(), slope);
  EXPECT_EQ(report(), slope);
}

TEST_F(Silt, ZeroFrictionAtALaterNode) {
  // phi from 0.5 at X = 0 to -0.25 at X = 6: 0.25 at node 2, 0 at node 3.
  soil_curve_table.points(2, SOIL_CURVE_PHI) = -0.25;
  deflect(0.05);
  node_springs.es(3) = -1.0;
  int status = 0;
  run_layer(py_silt, 1, status);
  EXPECT_EQ(status, STATUS_SILT_ZERO_PHI);
  EXPECT_GT(node_springs.es(2), 0.0);          // evaluated
  EXPECT_DOUBLE_EQ(node_springs.es(3), -1.0);  // not reached
  const std::string warning =
      "\n       --------------------WARNING----------------------\n"
      "       THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT\n"
      "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
  EXPECT_EQ(report(), warning);
  EXPECT_EQ(run_log(), warning);
}

TEST_F(Silt, TrapezoidLayerSumWithTheResistanceHeldBetweenCalls) {
  at(0.05);
  // Node 1 lies at the ground and adds nothing; the held value starts at 0.
  const double first = 0.5 * (PU2 + 0.0) * 2.0 + 0.5 * (PU3 + PU2) * 2.0 + (6.0 - 4.0) * PU3;
  EXPECT_TRUE(close_to(py_work.layer_pu_sum(1), first));
  // The next call starts from the last node's pu of this one.
  at(0.05);
  EXPECT_TRUE(close_to(py_work.layer_pu_sum(1), first + 0.5 * PU3 * 2.0));

  // The ground above the pile head (GROUND_LEVEL < -1.0E-5): layer 1's sum
  // is its thickness times the mean of 3 c D and the last node's pu.
  pile_table(1).ground = -1.0;
  at(0.05);
  const double pu3 = p_at(3);  // kz y is far above pu at y = 0.05
  EXPECT_TRUE(close_to(py_work.layer_pu_sum(1), (6.0 - 0.0) * 0.5 * (3.0 * 1.0 * 0.6 + pu3)));
}

TEST_F(Silt, LowerLayerDepth) {
  // Node 5 (X = 8) of layer 2 with the equivalent depth 1.5: z = 3.5, and
  // both resistances use it. A first or second layer whose bottom lies above
  // the origin makes z the distance below the top of layer 1 (here 8).
  eq_depth_table(1, 2) = 1.5;
  at(0.05, 2);
  EXPECT_TRUE(close_to(p_at(5), 9.123491579973372));
  EXPECT_DOUBLE_EQ(py_work.layer_eq_depth(2), 1.5);
  soil_layers.layer_bottom(1) = -1.0;
  at(0.05, 2);
  EXPECT_TRUE(close_to(p_at(5), 19.85034497354171));
}

TEST_F(Silt, SetsPiAndTheSmallDeflectionThresholdOnEntry) {
  shared_consts.pi = sp(3.1415927f);
  shared_consts.small_deflection = 0.1;
  at(0.05);
  EXPECT_EQ(shared_consts.pi, 4.0 * std::atan(1.0));
  EXPECT_EQ(shared_consts.small_deflection, 1.0E-14);
  EXPECT_TRUE(close_to(p_at(2), PU2));  // with that pi, and the secant at y = 0.05
}

TEST_F(Silt, StoredCurveWritesTheDepthRecordOnly) {
  node_soil_reaction(1) = 99.0;
  store_at(2.0, 1, {0.05});
  run_layer(py_silt, 1);
  EXPECT_EQ(report(), "");
  EXPECT_EQ(plot(), "   2.0000000000000000     \n");
  EXPECT_TRUE(close_to(py_curve_buffer.p(1), PU2));
  EXPECT_DOUBLE_EQ(node_soil_reaction(1), 99.0);  // node arrays only in analysis
  EXPECT_EQ(node_springs.es(1), 0.0);
}

TEST_F(Silt, PrintedCurve) {
  print_at(2.0, 1, {});
  run_layer(py_silt, 1);
  const auto rows = lines_of(report());
  ASSERT_EQ(rows.size(), 8u + 17u);
  // The heading, read against its layout: phi = 0.5 rad is 28.6 degrees;
  // B = 0.65 is shown though no branch uses it; the last title ends in the
  // byte 0xED.
  EXPECT_EQ(rows[0], "");
  EXPECT_EQ(rows[1], "");
  EXPECT_EQ(rows[2],
            "     DEPTH      DIAM      PHI  GAMMA AVG        A         B     Puc       Pu\xED");
  EXPECT_EQ(rows[3], "       IN        IN            LBS/IN**3");
  EXPECT_EQ(rows[4], "      2.00      0.60      28.6 0.600E-01      1.01      0.65 0.287E+01 0.586E+00");
  EXPECT_EQ(rows[5], "");
  EXPECT_EQ(rows[6], "                                     Y                   P");
  EXPECT_EQ(rows[7], "                                     IN                LBS/IN");
  // The default points: 0 to ym = 0.01 in 12 steps, yu = 0.0225, yu + D ..;
  // kz = 240 (initial line up to yk = 0.01838), pu beyond yu.
  expect_row(rows[8], 0.0, 0.0);
  expect_row(rows[9], 0.01 / 12.0, 240.0 * 0.01 / 12.0);
  expect_row(rows[20], 0.01, 2.4);
  expect_row(rows[21], 0.0225, PU2);  // the falling line reaches pu at yu
  expect_row(rows[22], 0.6225, PU2);
  expect_row(rows[24], 1.8225, PU2);
  const auto plot_lines = lines_of(plot());
  ASSERT_EQ(plot_lines.size(), 1u + 17u);
  EXPECT_EQ(plot_lines[15], "   0.62250000        3.4619804    ");  // (1P,2(2X,G15.8))
  // The golden file: its report heading read against the layouts, six of
  // its 17 point rows against the hand values above (the initial line, its
  // end, pu from yu on), one plot record as gfortran writes its layout; the
  // other rows stand as a snapshot.
  soiltest::expect_golden("py_silt_printed.golden", report() + "----\n" + plot());
}

}  // namespace
}  // namespace orven
