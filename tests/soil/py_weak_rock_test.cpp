// The weak-rock p-y criterion (soil code 9): pur and Kir by hand above and
// below three diameters, the straight line and the power law with their
// meeting point, the cap by pur, the zero-strength rules and the 0/0 of a
// zero deflection, the shared words, the doubled layer sum of analysis, and
// the printed curve.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/status_codes.h"
#include "tests/soil/py_clay_scene.h"

namespace orven::pytest {
namespace {

// English units; diameter 24 (3 D = 72), nodes every 40 down to 400, one rock
// layer: qu 1000 (c = 500), RQD 100 (alpha_r = 1/3), Er 1.0E5, krm 5.0E-4
// (yrm = 0.012), gamma 0.03.
class WeakRock : public PyScene {
 protected:
  void SetUp() override {
    PyScene::SetUp();
    pile(400, 10, 24);
    rock(1.0E5, 100.0);
  }
  void rock(double er, double rqd, double qu = 1000.0) {
    soil({{0, 500, 9, {qu, qu}, {0.03, 0.03}, {5.0E-4, 5.0E-4}, {0, 0}, {er, er}, {rqd, rqd}}});
  }
  static constexpr double YRM = 5.0E-4 * 24;
  const double alpha = 1.0 - double(0.006666667f) * 100.0;
  // Node 2 (X = 40, xr <= 3 D) and node 4 (X = 120, xr > 3 D).
  const double pur2 = 2 * 500 * alpha * (24 + 1.4 * 40), kir2 = 1.0E5 * (100 + 400 * 40 / 72.0);
  const double pur4 = 2 * 500 * alpha * 5.2 * 24, kir4 = 500 * 1.0E5;
  static double ya(double pur, double kir) { return std::pow(0.5 * pur / (kir * std::pow(YRM, 0.25)), 4.0 / 3.0); }
};

TEST_F(WeakRock, UltimateResistanceAndInitialModulusByHand) {
  EXPECT_TRUE(near_rel(alpha, 1.0 / 3.0, 1e-7));
  // Large deflections reach pur; small ones lie on the line of slope Kir.
  ASSERT_EQ(analyse(1.0), 0);
  EXPECT_TRUE(near_rel(-reaction(2), pur2));
  EXPECT_TRUE(near_rel(-reaction(4), pur4));
  EXPECT_TRUE(near_rel(es(4), pur4 / 1.0));
  EXPECT_EQ(es(1), 0.0);  // at the ground
  ASSERT_EQ(analyse(1.0E-6), 0);
  EXPECT_TRUE(near_rel(es(2), kir2));
  EXPECT_TRUE(near_rel(es(4), kir4));
  EXPECT_TRUE(near_rel(-reaction(4), kir4 * 1.0E-6));
  // The power law between ya and 16 yrm.
  ASSERT_EQ(analyse(0.01), 0);
  EXPECT_TRUE(near_rel(-reaction(4), 0.5 * pur4 * std::pow(0.01 / YRM, 0.25)));
  EXPECT_TRUE(near_rel(es(4), 0.5 * pur4 * std::pow(0.01 / YRM, 0.25) / 0.01));
  // RQD 0: alpha_r = 1.
  rock(1.0E5, 0.0);
  ASSERT_EQ(analyse(1.0), 0);
  EXPECT_TRUE(near_rel(-reaction(4), 2 * 500 * 5.2 * 24));
}

TEST_F(WeakRock, TopOfALowerRockLayer) {
  // Layer 2 starts at node 2 (X = 40): xr = 1.0E-8, pur = 2 ca alpha_r D with
  // ca the layer average (c at its first node), Kir = 100 Er.
  soil({{0, 40, 1, {20, 20}, {0.03, 0.03}, {5.0E-4, 5.0E-4}, {0, 0}, {1.0E5, 1.0E5}, {100, 100}},
        {40, 500, 9, {1000, 1000}, {0.03, 0.03}, {5.0E-4, 5.0E-4}, {0, 0}, {1.0E5, 1.0E5}, {100, 100}}});
  ASSERT_EQ(analyse(1.0), 0);
  EXPECT_TRUE(near_rel(-reaction(2), 2 * 500 * alpha * 24));
  EXPECT_EQ(py_work.soil_code, 9);
  ASSERT_EQ(analyse(1.0E-7), 0);
  EXPECT_TRUE(near_rel(es(2), 100 * 1.0E5));
  // Below 3 D from the layer top (X = 160, 200): 5.2 D and 500 Er, constant.
  ASSERT_EQ(analyse(1.0), 0);
  EXPECT_TRUE(near_rel(-reaction(5), pur4));
  EXPECT_EQ(reaction(5), reaction(6));
}

TEST_F(WeakRock, TheLineMeetsThePowerLawAtYa) {
  const double y = ya(pur4, kir4);
  EXPECT_TRUE(near_rel(kir4 * y, 0.5 * pur4 * std::pow(y / YRM, 0.25), 1e-12));
  ASSERT_EQ(analyse(y * (1 - 1e-5)), 0);
  const double below = reaction(4);
  EXPECT_TRUE(near_rel(es(4), kir4));
  ASSERT_EQ(analyse(y * (1 + 1e-5)), 0);
  EXPECT_TRUE(near_rel(reaction(4), below, 3e-5));
  EXPECT_TRUE(near_rel(es(4), kir4, 3e-5));
}

TEST_F(WeakRock, NeverAbovePur) {
  for (double y : {16 * YRM, 20 * YRM, 5.0}) {
    ASSERT_EQ(analyse(y), 0);
    EXPECT_TRUE(near_rel(-reaction(4), pur4)) << y;
  }
  // A soft rock mass: 16 Kir yrm = 960 < pur, so the straight line alone
  // would pass pur long before it meets the power law at ya = 29.2. The line
  // is capped by pur as well.
  rock(10.0, 100.0);
  const double kir = 500 * 10.0;
  ASSERT_GT(ya(pur4, kir), 20.0);
  ASSERT_EQ(analyse(1.0), 0);  // on the line, below pur
  EXPECT_TRUE(near_rel(-reaction(4), kir * 1.0));
  EXPECT_EQ(es(4), kir);
  ASSERT_EQ(analyse(10.0), 0);  // the line would give 50000
  EXPECT_TRUE(near_rel(-reaction(4), pur4));
  EXPECT_TRUE(near_rel(es(4), pur4 / 10.0));
  ASSERT_EQ(analyse(40.0), 0);  // beyond ya
  EXPECT_TRUE(near_rel(-reaction(4), pur4));
}

// Layer 1 holds no node; layer 2 (X = 0 .. 100, nodes 1 to 3) is rock whose
// strength is 0 at its top, where node 1 lies 10 below the ground.
class WeakRockZeroStrength : public PyScene {
 protected:
  void SetUp() override {
    PyScene::SetUp();
    pile(400, 10, 24, 0.0, -10.0);
  }
  void profile(double qu_bottom_of_layer2) {
    soil({{-10, 0, 1, {0, 0}, {0.03, 0.03}, {5.0E-4, 5.0E-4}, {0, 0}, {1.0E5, 1.0E5}, {50, 50}},
          {0, 100, 9, {0, qu_bottom_of_layer2}, {0.03, 0.03}, {5.0E-4, 5.0E-4}, {0, 0}, {1.0E5, 1.0E5}, {50, 50}},
          {100, 500, 9, {1000, 1000}, {0.03, 0.03}, {5.0E-4, 5.0E-4}, {0, 0}, {1.0E5, 1.0E5}, {50, 50}}});
  }
};

TEST_F(WeakRockZeroStrength, AcceptedAtTheFirstNodeWithoutNaN) {
  profile(1000.0);
  for (double y : {0.0, 1.0E-6, 1.0}) {
    SCOPED_TRACE(y);
    ASSERT_EQ(analyse(y), 0);
    // Node 1: pur = 0, so ya = 0 and the curve is zero; a zero deflection
    // gives Es = 0 (not 0/0).
    EXPECT_EQ(es(1), 0.0);
    EXPECT_EQ(reaction(1), 0.0);
    for (int j = 1; j <= 11; ++j) EXPECT_TRUE(std::isfinite(es(j)) && std::isfinite(reaction(j))) << j;
  }
  ASSERT_EQ(analyse(0.0), 0);
  EXPECT_GT(es(2), 0.0);  // node 2 has strength: on the line, Es = Kir
  EXPECT_EQ(report().find("WARNING"), std::string::npos);
}

TEST_F(WeakRockZeroStrength, RefusedBelowTheFirstNode) {
  profile(0.0);
  const double es_before = node_springs.es(3) = 123.0;
  EXPECT_EQ(analyse(0.0), STATUS_WEAK_ROCK_ZERO_STRENGTH);
  const std::string block =
      "\n"
      "       --------------------WARNING----------------------\n"
      "       THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK \n"
      "       ACCORDING TO THE INPUT DATA.\n"
      "       PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
  EXPECT_EQ(report(), block);
  EXPECT_EQ(run_log(), block);
  EXPECT_EQ(node_springs.es(3), es_before);  // the rest of the layer is left as it was
}

TEST_F(WeakRock, SharedWordsAndTheDiameterGuard) {
  pile(400, 10, 36);
  rock(1.0E5, 100.0);
  run_options_state.cycles = 0.0;
  ASSERT_EQ(analyse(0.01), 0);
  EXPECT_EQ(shared_consts.small_deflection, 2.0E-5 * 36);  // 7.2E-4
  EXPECT_EQ(run_options_state.cycles, 1.0);
  run_options_state.cycles = -2.0;  // only an exact zero is replaced
  ASSERT_EQ(analyse(0.01), 0);
  EXPECT_EQ(run_options_state.cycles, -2.0);

  pile(400, 10, 0.0);
  rock(1.0E5, 100.0);
  shared_consts.small_deflection = 1.0E-14;
  EXPECT_EQ(analyse(0.01), STATUS_INPUT_BAD_VALUE);
  EXPECT_EQ(shared_consts.small_deflection, 1.0E-14);
  EXPECT_NE(report().find("SOIL LAYER   1, WEAK ROCK, DEPTH     40.00 BELOW THE GROUND: DIAMETER =  "
                          "0.000E+00; THE P-Y CURVE NEEDS IT ABOVE 0"),
            std::string::npos)
      << report();
}

TEST_F(WeakRock, LayerSumDoubledInAnalysisOnly) {
  // Diameter 2: every node below the ground lies deeper than 3 D, so pur is
  // the same at all of them.
  pile(400, 10, 2);
  soil({{0, 410, 9, {1000, 1000}, {0.03, 0.03}, {5.0E-4, 5.0E-4}, {0, 0}, {1.0E5, 1.0E5}, {100, 100}}});
  const double pur = 2 * 500 * alpha * 5.2 * 2;
  ASSERT_EQ(analyse(0.01), 0);
  // Nodes 2 .. 11 add pur (dx + h) = 80 pur; the last adds (410 - 400) pur twice.
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1), (10 * 80 + 2 * 10) * pur));
  // A printed curve adds once, without clearing: its node is first and last.
  node_springs.es(1) = -7.0;
  node_soil_reaction(1) = 99.0;
  ASSERT_EQ(print_curve(200.0), 0);
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1), (10 * 80 + 2 * 10 + 210) * pur));
  EXPECT_EQ(node_springs.es(1), -7.0);  // curves leave the node arrays alone
  EXPECT_EQ(node_soil_reaction(1), 99.0);
  ASSERT_EQ(analyse(0.01), 0);
  EXPECT_TRUE(near_rel(py_work.layer_pu_sum(1), (10 * 80 + 2 * 10) * pur));
}

TEST_F(WeakRock, StoredCurve) {
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  ASSERT_EQ(store_curve(120.0, {0.01, 1.0}), 0);
  EXPECT_EQ(export_soil_code, 9);
  EXPECT_EQ(export_depth, 120.0);
  EXPECT_EQ(py_curve_buffer.y(1), 0.02);
  EXPECT_TRUE(near_rel(py_curve_buffer.p(1), 0.5 * 0.5 * pur4 * std::pow(0.01 / YRM, 0.25)));
  EXPECT_TRUE(near_rel(py_curve_buffer.p(2), 0.5 * pur4));
  EXPECT_EQ(report(), "");
  EXPECT_EQ(plot(), "");
}

TEST_F(WeakRock, PrintedCurve) {
  // Node at X = 40: the first five default points lie on the line
  // (ya = 1.35E-4), the others on the power law; the depth record comes first.
  ASSERT_EQ(print_curve(40.0), 0);
  const std::string expected =
      "\n"
      "\n"
      "              DEPTH     DIAM       C         PU    GAMMA AVG      E50\n"
      "                IN       IN    LBS/IN**2 LBS/IN**3 LBS/IN**3\n"
      "               40.00    24.000  0.50E+03  0.27E+05  0.30E-01   0.500E-03\n"
      "                                     Y                   P\n"
      "                                     IN                LBS/IN\n"
      "                                0.600E-05           0.193E+03\n"
      "                                0.120E-04           0.387E+03\n"
      "                                0.360E-04           0.116E+04\n"
      "                                0.720E-04           0.232E+04\n"
      "                                0.108E-03           0.348E+04\n"
      "                                0.240E-03           0.501E+04\n"
      "                                0.480E-03           0.596E+04\n"
      "                                0.720E-03           0.660E+04\n"
      "                                0.960E-03           0.709E+04\n"
      "                                0.120E-02           0.750E+04\n"
      "                                0.300E-02           0.943E+04\n"
      "                                0.600E-02           0.112E+05\n"
      "                                0.900E-02           0.124E+05\n"
      "                                0.120E-01           0.133E+05\n"
      "                                0.480E-01           0.189E+05\n"
      "                                0.960E-01           0.224E+05\n"
      "                                0.144E+00           0.248E+05\n";
  EXPECT_EQ(report(), expected);
  EXPECT_TRUE(near_rel(kir2 * 6.0E-6, 193.333, 1e-5));                         // on the line
  EXPECT_TRUE(near_rel(0.5 * pur2 * std::pow(0.02, 0.25), 5.01e3, 1e-3));      // 0.02 yrm
  EXPECT_TRUE(near_rel(0.5 * pur2 * std::pow(12.0, 0.25), 2.48e4, 2e-3));      // 12 yrm
  const auto p = lines_of(plot());
  ASSERT_EQ(p.size(), 18u);
  EXPECT_EQ(p[0], "   40.000000000000000     ");
  EXPECT_EQ(p[1], "   6.00000028E-06    193.33334    ");  // (1P,2(2X,G15.8)); 0.0005 as a single
}

}  // namespace
}  // namespace orven::pytest
