// The t-z and q-w curves: input-curve lookups, estimate rules, shapes, tip
// curves, and the rebuilds of the pile solutions.

#include <gtest/gtest.h>

#include <cmath>

#include "core/status_codes.h"
#include "soil/axial_curves.h"
#include "soil/load_settlement.h"
#include "tests/soil/axial_fixture.h"

namespace orven {
namespace {

using axial_test::AxialFixture;
using axial_test::LayerValues;
using axial_test::read_file;

class AxialCurves : public AxialFixture {};

// Two layers meeting at 10 with side friction 1..2 over 3..4: a depth at the
// interface reads on down into the lower layer's first segment; two points
// closer than the small-depth tolerance give their mean.
TEST_F(AxialCurves, InputCurveLookupsInterpolateAverageAtInterfacesAndStopBeyondTheEnd) {
  LayerValues a, b, c, d;
  a.side_friction = 1.0; b.side_friction = 2.0;
  c.side_friction = 3.0; d.side_friction = 4.0;
  a.tip_resistance = 10.0; b.tip_resistance = 20.0;
  c.tip_resistance = 30.0; d.tip_resistance = 40.0;
  a.phi_deg = b.phi_deg = 30.0;
  c.phi_deg = d.phi_deg = 40.0;
  add_layer(4, 0.0, 10.0, a, &b);
  add_layer(4, 10.0, 20.0, c, &d);
  int status = 0;
  EXPECT_DOUBLE_EQ(side_friction_at(5.0, status), 1.5);
  EXPECT_DOUBLE_EQ(side_friction_at(10.0, status), 3.0);
  EXPECT_DOUBLE_EQ(side_friction_at(-5.0, status), 0.5);   // first segment extended
  EXPECT_DOUBLE_EQ(side_friction_at(20.0, status), 4.0);   // the last depth exactly
  EXPECT_DOUBLE_EQ(tip_resistance_at(15.0, status), 35.0);
  EXPECT_NEAR(bphi_at(10.0, status), 40.0 * shared_consts.pi / 180.0, 1e-15);
  soil_curve_table.points(3, SOIL_CURVE_DEPTH) = 10.0000005;
  EXPECT_DOUBLE_EQ(side_friction_at(10.0, status), 2.5);
  EXPECT_DOUBLE_EQ(tip_resistance_at(10.0000001, status), 25.0);
  EXPECT_NEAR(bphi_at(10.0, status), 35.0 * shared_consts.pi / 180.0, 1e-15);
  EXPECT_EQ(status, 0);

  struct Case {
    double (*lookup)(double, int&);
    int code;
    const char* text;
  };
  const Case cases[] = {
      {side_friction_at, STATUS_BEYOND_SIDE_FRICTION_CURVE,
       "     THE VALUE OF X = 0.20E+02 IS BEYOND THE EXTENT OF\n     THE INPUT MAX. LOAD TRANSFER"},
      {tip_resistance_at, STATUS_BEYOND_TIP_RESISTANCE_CURVE,
       "     THE VALUE OF X = 0.20E+02IS BEYOND THE EXTENT OF\n     THE INPUT MAX. LOAD TRANSFER"},
      {bphi_at, STATUS_BEYOND_AXIAL_PHI_CURVE,
       "     THE VALUE OF X = 0.20E+02IS BEYOND THE EXTENT OF\n     THE INPUT STRENGTH CURVE, BPHI"},
  };
  for (const Case& k : cases) {
    SetUp();
    add_layer(4, 0.0, 10.0, a, &b);
    add_layer(4, 10.0, 20.0, c, &d);
    int st = 0;
    EXPECT_EQ(k.lookup(20.001, st), 0.0);
    EXPECT_EQ(st, k.code);
    const std::string report = text("report.txt");
    const std::string log = read_file(path("run.log"));
    EXPECT_NE(report.find(k.text), std::string::npos) << report;
    EXPECT_NE(report.find("\n                             **** WARNING ****\n"), std::string::npos);
    EXPECT_NE(log.find(k.text), std::string::npos) << log;
  }
}

TEST_F(AxialCurves, SideFrictionWarningIsPrecededByAFreeFormatRecordOfTheDepths) {
  LayerValues v;
  add_layer(1, 0.0, 10.0, v);
  int status = 0;
  side_friction_at(12.5, status);
  const auto lines = axial_test::lines_of(text("report.txt"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "   12.500000000000000                2   10.000000000000000     ");
  EXPECT_EQ(lines[1], "");
}

// Unit weight 0.04 pci, c chosen so that psi = c / x / g takes given values.
TEST_F(AxialCurves, DrivenEstimateFollowsTheAlphaRuleAndItsEnglishLowStrengthException) {
  struct Case {
    double c;
    double x;
    double expected;  // alpha x c by hand
  };
  // psi = 4: alpha = 0.5 / 4^0.25 = 0.35355; below 0.5 with c < 3.47 -> 1.0.
  // psi = 0.25: alpha = 0.5 / sqrt(0.25) = 1.0.
  const Case cases[] = {
      {3.0, 3.0 / (4.0 * 0.04), 3.0},
      {3.5, 3.5 / (4.0 * 0.04), 3.5 * 0.5 / std::pow(4.0, 0.25)},
      {2.0, 2.0 / (0.25 * 0.04), 2.0},
  };
  for (const Case& k : cases) {
    SetUp();
    LayerValues v;
    v.unit_weight = 0.04;
    v.strength = k.c;
    add_layer(1, 0.0, 2000.0, v);
    int status = 0;
    double x = k.x;
    EXPECT_NEAR(driven_side_estimate(1, x, 0.0, status), k.expected, 1e-5 * k.expected);
    EXPECT_EQ(status, 0);
  }
}

TEST_F(AxialCurves, EstimatesByCodeAndInstallation) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.strength = 10.0;
  v.phi_deg = 30.0;
  add_layer(7, 0.0, 2000.0, v);
  int status = 0;
  const double x0 = 100.0;
  double x = x0;
  // psi = 10 / 100 / 0.04 = 2.5 -> alpha = 0.5 / 2.5^0.25.
  const double alpha = 0.5 / std::pow(2.5, 0.25);
  const double phi = 30.0 * shared_consts.pi / 180.0;
  const double sand = 0.8 * 0.04 * 100.0 * std::tan(phi - 0.087);
  EXPECT_NEAR(driven_side_estimate(1, x, 0.0, status), alpha * 10.0, 1e-6);
  EXPECT_NEAR(driven_side_estimate(9, x, 0.0, status), 1.0, 1e-6);
  EXPECT_NEAR(driven_side_estimate(4, x, 0.0, status), sand, 1e-6);
  EXPECT_NEAR(driven_side_estimate(7, x, 0.0, status), sand + alpha * 10.0, 1e-6);
  EXPECT_EQ(driven_side_estimate(5, x, 7.0, status), 7.0);  // no rule: the input value
  EXPECT_NEAR(drilled_side_estimate(2, x, 0.0, status), 5.5, 1e-6);
  EXPECT_NEAR(drilled_side_estimate(6, x, 0.0, status), 1.0, 1e-6);
  // beta at 100 in = 8.33 ft: 1.5 - 0.135 sqrt(8.333) = 1.10029.
  const double beta = 1.5 - 0.135 * std::sqrt(100.0 / 12.0);
  EXPECT_NEAR(drilled_side_estimate(8, x, 0.0, status), beta * 0.04 * 100.0, 1e-6);
  EXPECT_NEAR(drilled_side_estimate(7, x, 0.0, status), beta * 4.0 + 5.5, 1e-6);
  EXPECT_EQ(drilled_side_estimate(5, x, 7.0, status), 7.0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(x, x0);
}

TEST_F(AxialCurves, DrilledBetaIsHeldBetweenItsBounds) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.phi_deg = 35.0;
  add_layer(4, 0.0, 3000.0, v);
  int status = 0;
  // 100 ft: 1.5 - 1.35 = 0.15, raised to 0.25; 1 ft: 1.365, lowered to 1.2.
  EXPECT_NEAR(drilled_side_estimate(4, 1200.0, 0.0, status), 0.25 * 0.04 * 1200.0, 1e-9);
  EXPECT_NEAR(drilled_side_estimate(4, 12.0, 0.0, status), sp(1.2f) * 0.04 * 12.0, 1e-9);
  EXPECT_EQ(status, 0);
  // The depth is measured from the ground surface, the top of layer 1: the
  // same soil 1200 in lower gives the same friction 12 in below its top.
  SetUp();
  add_layer(4, 1200.0, 4200.0, v);
  EXPECT_NEAR(drilled_side_estimate(4, 1212.0, 0.0, status), sp(1.2f) * 0.04 * 12.0, 1e-9);
  EXPECT_EQ(status, 0);
}

TEST_F(AxialCurves, DrivenEstimateAtTheSurfaceMovesTheDepthToOne) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.strength = 2.0;
  add_layer(1, 0.0, 100.0, v);
  int status = 0;
  double x = 0.0;
  driven_side_estimate(1, x, 0.0, status);
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(status, 0);
}

TEST_F(AxialCurves, ShapesByCodeInstallationAndFrictionAngle) {
  EXPECT_EQ(tz_shape_of(1, 1, 0.0), TzShape::clay_driven);
  EXPECT_EQ(tz_shape_of(11, 1, 0.0), TzShape::clay_driven);
  EXPECT_EQ(tz_shape_of(11, 2, 0.0), TzShape::clay_drilled);
  EXPECT_EQ(tz_shape_of(9, 2, 0.0), TzShape::clay_drilled);
  EXPECT_EQ(tz_shape_of(7, 1, 0.0), TzShape::sand_driven);
  EXPECT_EQ(tz_shape_of(8, 2, 0.0), TzShape::sand_drilled);
  EXPECT_EQ(tz_shape_of(5, 1, 0.0), TzShape::user_layer_driven);
  EXPECT_EQ(tz_shape_of(5, 2, 0.5), TzShape::clay_drilled);
  EXPECT_EQ(tz_shape_of(5, 2, 5.0), TzShape::sand_drilled);
  EXPECT_EQ(tz_shape_of(5, 2, 1.0), TzShape::none);
}

TEST_F(AxialCurves, ShapePoints) {
  auto& s = tz_curve_set;
  axial_shaft.d_shaft = 24.0;
  s.tmax(1) = 2.0;
  tz_clay_driven(1);
  EXPECT_EQ(s.tz_z(9, 1), sp(0.5f));
  EXPECT_DOUBLE_EQ(s.tz_t(6, 1), 2.0);
  EXPECT_DOUBLE_EQ(s.tz_t(2, 1), 2.0 * sp(0.18f));
  units_code = 2;
  tz_clay_driven(1);
  EXPECT_EQ(s.tz_z(10, 1), sp(0.254f));
  units_code = 1;

  tz_clay_drilled(1);
  EXPECT_DOUBLE_EQ(s.tz_z(10, 1), sp(0.1f) * 24.0);
  EXPECT_DOUBLE_EQ(s.tz_t(10, 1), sp(0.835f) * 2.0);
  tz_user_layer_driven(1);
  EXPECT_DOUBLE_EQ(s.tz_z(6, 1), sp(0.01f) * 24.0);

  // Hyperbolic sand: phi 33 gives k = 12000 (83.33 per inch in English units).
  s.tz_phi(1) = 33.0;
  s.tmax(1) = 1.0;
  tz_sand_driven(1);
  const double k = 12000.0 / 144.0;
  for (int i = 2; i <= 10; ++i)
    EXPECT_NEAR(s.tz_t(i, 1), s.tz_z(i, 1) / (1.0 / k + s.tz_z(i, 1) / 1.0), 1e-12);
  EXPECT_EQ(s.tz_z(10, 1), 2.5);
  // A zero friction is replaced by 0.001 in the set as well.
  s.tmax(1) = 0.0;
  tz_sand_driven(1);
  EXPECT_EQ(s.tmax(1), sp(0.001f));
}

TEST_F(AxialCurves, BearingFactorOfTheTipCurve) {
  auto deg = [](double d) { return d / 57.296; };
  EXPECT_NEAR(tip_bearing_factor(deg(15.0)), 8.0, 1e-5);
  EXPECT_NEAR(tip_bearing_factor(deg(22.5)), 10.0, 1e-4);
  EXPECT_NEAR(tip_bearing_factor(deg(27.5)), 16.0, 1e-4);
  EXPECT_NEAR(tip_bearing_factor(deg(35.0)), 40.0, 1e-4);
  EXPECT_NEAR(tip_bearing_factor(deg(37.5)), 45.0, 1e-4);
  EXPECT_NEAR(tip_bearing_factor(deg(45.0)), 50.0, 1e-9);
}

// A driven clay-type tip: the points of the parabola through w50.
TEST_F(AxialCurves, DrivenClayTipPointsLieOnItsPowerLaw) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.strength = 5.0;
  v.e50 = 0.01;
  add_layer(3, 0.0, 1000.0, v);
  axial_shaft = {24.0, 30.0, 400.0};
  int status = 0;
  form_tip_curve({1, 500.0, 3, 30.0, sp(0.88f)}, status);
  ASSERT_EQ(status, 0);
  const auto& q = qw_curve;
  const double qmax = 9.0 * 5.0 * 400.0;  // no input tip resistance
  const double w50 = 2.0 * 30.0 * 0.01;
  EXPECT_DOUBLE_EQ(q.qmax, qmax);
  EXPECT_NEAR(q.qw_w(9), 4.0 * w50, 1e-12);
  EXPECT_NEAR(q.qw_w(10), 40.0 * w50, 1e-11);
  EXPECT_EQ(q.qw_q(10), qmax);
  for (int i = 2; i <= 9; ++i) {
    // Q / QMAX = 0.5 (W / w50)^(1/2)
    EXPECT_NEAR(q.qw_q(i), qmax * 0.5 * std::sqrt(q.qw_w(i) / w50), 1e-9 * qmax) << i;
    EXPECT_NEAR(q.qw_w(i), 4.0 * w50 * 0.125 * (i - 1), 1e-12);
  }
  EXPECT_EQ(q.qw_w(1), 0.0);
  EXPECT_EQ(q.qw_q(1), 0.0);
}

TEST_F(AxialCurves, DrivenClayTipWithZeroE50OrZeroCohesionStops) {
  struct Case {
    double e50;
    double c;
    int code;
    const char* text;
  };
  const Case cases[] = {
      {0.0, 5.0, STATUS_LS_CURVE_ZERO_E50, "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
      {0.01, 0.0, STATUS_LS_CURVE_ZERO_COHESION,
       "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
  };
  for (const Case& k : cases) {
    SetUp();
    LayerValues v;
    v.unit_weight = 0.04;
    v.strength = k.c;
    v.e50 = k.e50;
    add_layer(1, 0.0, 1000.0, v);
    axial_shaft = {24.0, 24.0, 400.0};
    int status = 0;
    form_tip_curve({1, 500.0, 1, 30.0, sp(0.88f)}, status);
    EXPECT_EQ(status, k.code);
    EXPECT_NE(text("report.txt").find(k.text), std::string::npos);
    EXPECT_NE(read_file(path("run.log")).find(k.text), std::string::npos);
  }
}

TEST_F(AxialCurves, DrivenSandTipFollowsItsPowerLawWithoutACap) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.phi_deg = 30.0;
  v.tip_resistance = 100.0;
  add_layer(4, 0.0, 1000.0, v);
  axial_shaft = {24.0, 24.0, 2.0};
  int status = 0;
  form_tip_curve({1, 500.0, 4, 30.0, sp(0.88f)}, status);
  ASSERT_EQ(status, 0);
  const auto& q = qw_curve;
  EXPECT_DOUBLE_EQ(q.qmax, 200.0);
  // QMAX at W = 0.05 x 24 = 1.2 in; sqrt(5.0 / 1.2) = 2.04 QMAX at the last point.
  EXPECT_NEAR(q.qw_q(10) / q.qmax, std::sqrt(5.0 / 1.2), 1e-6);
  EXPECT_NEAR(q.qw_q(9) / q.qmax, std::sqrt(0.8 / 1.2), 1e-6);
  EXPECT_NEAR(tip_load_at(1.2), q.qw_q(9) + 0.4 * (q.qw_q(10) - q.qw_q(9)) / 4.2, 1e-6 * q.qmax);
  // The exponent comes from the given friction angle: 0.333 above 31, 0.25 above 38.
  form_tip_curve({1, 500.0, 4, 35.0, sp(0.88f)}, status);
  EXPECT_NEAR(q.qw_q(10) / q.qmax, std::pow(5.0 / 1.2, sp(0.333f)), 1e-6);
  form_tip_curve({1, 500.0, 4, 40.0, sp(0.88f)}, status);
  EXPECT_NEAR(q.qw_q(10) / q.qmax, std::pow(5.0 / 1.2, 0.25), 1e-6);
}

TEST_F(AxialCurves, DrilledTipEstimatesAndTables) {
  struct Case {
    double phi_deg;
    int units;
    double qmax;  // for a tip area of 2.0
  };
  const Case cases[] = {
      {25.0, 1, sp(0.1f)},               // a force, not times the area
      {25.0, 2, sp(0.1f)},
      {32.0, 1, sp(222.2f) * 2.0},
      {32.0, 2, 1530.0 * 2.0},
      {36.0, 1, sp(555.56f) * 2.0},
      {36.0, 2, 3830.0 * 2.0},
  };
  for (const Case& k : cases) {
    SetUp();
    units_code = k.units;
    LayerValues v;
    v.unit_weight = 0.04;
    v.phi_deg = k.phi_deg;
    add_layer(4, 0.0, 1000.0, v);
    axial_shaft = {24.0, 24.0, 2.0};
    int status = 0;
    form_tip_curve({2, 500.0, 4, k.phi_deg, sp(0.83f)}, status);
    ASSERT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(qw_curve.qmax, k.qmax) << k.phi_deg << " " << k.units;
    EXPECT_DOUBLE_EQ(qw_curve.qw_q(7), sp(0.83f) * k.qmax);
    EXPECT_DOUBLE_EQ(qw_curve.qw_q(10), sp(1.46f) * k.qmax);
    EXPECT_DOUBLE_EQ(qw_curve.qw_w(10), sp(0.1f) * 24.0);
  }
}

TEST_F(AxialCurves, CohesiveTipWithoutFrictionIsStiffClay) {
  // A sand layer code with strength and no friction angle: the tip is code 3.
  LayerValues v;
  v.unit_weight = 0.04;
  v.strength = 4.0;
  v.e50 = 0.01;
  add_layer(8, 0.0, 1000.0, v);
  axial_shaft = {24.0, 24.0, 1.0E-4};
  int status = 0;
  form_tip_curve({1, 500.0, 8, 0.0, sp(0.88f)}, status);
  ASSERT_EQ(status, 0);
  EXPECT_DOUBLE_EQ(qw_curve.qmax, 9.0 * 4.0 * 1.0E-4);
  EXPECT_NEAR(qw_curve.qw_w(9), 4.0 * 2.0 * 24.0 * 0.01, 1e-12);  // the clay parabola
}

TEST_F(AxialCurves, TipLayerCodeTakesTheLayerBelowAnInterfaceAndTheLastLayerBeyond) {
  LayerValues v;
  add_layer(1, 0.0, 10.0, v);
  add_layer(4, 10.0, 20.0, v);
  EXPECT_EQ(tip_layer_code(5.0), 1);
  EXPECT_EQ(tip_layer_code(10.0), 4);
  EXPECT_EQ(tip_layer_code(25.0), 4);
}

// Layer 1 from 0.0: two surface curves at 0.0, both with 1.0E-6.
TEST_F(AxialCurves, BuildTzCurvesLaysOutTheAxialSet) {
  LayerValues a, b;
  a.unit_weight = b.unit_weight = 0.04;
  a.strength = 2.0;
  b.strength = 4.0;
  a.side_friction = 1.0;
  b.side_friction = 1.0;
  add_layer(1, 0.0, 100.0, a);
  add_layer(3, 100.0, 300.0, b);
  set_property(1, 200.0, 20, 1, 24.0, 400.0, 3.0e6);
  int status = 0;
  build_tz_curves(1, 0.0, status);
  ASSERT_EQ(status, 0);
  const auto& s = tz_curve_set;
  ASSERT_EQ(s.ncurves, 8);
  const double depth[8] = {0.0, 0.0, sp(0.1f), (sp(0.1f) + 100.0) * 0.5, 99.0,
                           100.0 + sp(0.1f), (100.0 + sp(0.1f) + 300.0) * 0.5, 299.0};
  const int code[8] = {1, 1, 1, 1, 1, 3, 3, 3};
  for (int c = 1; c <= 8; ++c) {
    EXPECT_EQ(s.tz_depth(c), depth[c - 1]) << c;
    EXPECT_EQ(s.tz_code(c), code[c - 1]) << c;
    EXPECT_EQ(s.curve_no(c), c);
    EXPECT_EQ(s.npoints(c), 10);
    EXPECT_EQ(s.tmax(c), c <= 2 ? sp(1.0e-6f) : 1.0) << c;
  }
  // Clay driven shape everywhere.
  EXPECT_DOUBLE_EQ(s.tz_t(6, 5), 1.0);
  EXPECT_EQ(s.tz_z(10, 5), 10.0);
}

// The input's 20 layers (all the soil curve table holds) give 62 curves.
TEST_F(AxialCurves, TwentyLayersFitTheCurveSet) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.strength = 2.0;
  v.side_friction = 1.0;
  for (int l = 0; l < 20; ++l) add_layer(1, 10.0 * l, 10.0 * (l + 1), v);
  set_property(1, 300.0, 30, 1, 24.0, 400.0, 3.0e6);
  int status = 0;
  build_tz_curves(1, 0.0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(tz_curve_set.ncurves, 62);
  EXPECT_EQ(tz_curve_set.tz_depth(62), 199.0);
}

// Zero friction input: the estimate; at depth 0.0 the driven rule works at
// depth 1.0, which its friction angle uses too.
TEST_F(AxialCurves, BuildTzCurvesEstimatesZeroFrictionAndUsesTheMovedDepth) {
  LayerValues a, b;
  a.unit_weight = b.unit_weight = 0.04;
  a.phi_deg = 20.0;
  b.phi_deg = 40.0;
  add_layer(4, 0.0, 100.0, a, &b);
  set_property(1, 50.0, 10, 1, 24.0, 400.0, 3.0e6);
  int status = 0;
  build_tz_curves(1, 0.0, status);
  ASSERT_EQ(status, 0);
  const auto& s = tz_curve_set;
  const double phi_at_1 = (20.0 + 20.0 * 1.0 / 100.0) * shared_consts.pi / 180.0;
  EXPECT_NEAR(s.tz_phi(1), phi_at_1 * 180.0 / 3.1416, 1e-5);
  // Curve 4 at the middle of the layer: 0.8 g x tan(phi - 0.087).
  int st = 0;
  const double x = s.tz_depth(4);
  const double phi = bphi_at(x, st);
  EXPECT_NEAR(s.tmax(4), 0.8 * 0.04 * x * std::tan(phi - 0.087), 1e-6);
}

// Every build takes the shaft diameter of the property it builds.
TEST_F(AxialCurves, EachBuildSetsTheShaftDiameterOfItsProperty) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.strength = 5.0;
  v.e50 = 0.01;
  v.side_friction = 1.0;
  add_layer(1, 0.0, 1000.0, v);
  set_property(1, 200.0, 20, 2, 24.0, 400.0, 3.0e6);
  set_property(2, 200.0, 20, 2, 36.0, 900.0, 3.0e6);
  set_group(1, 1, 0.0);
  set_group(2, 2, 0.0);
  int status = 0;
  build_tz_curves(1, 0.0, status);
  EXPECT_DOUBLE_EQ(tz_curve_set.tz_z(10, 3), sp(0.1f) * 24.0);
  build_tz_curves(2, 0.0, status);
  EXPECT_DOUBLE_EQ(tz_curve_set.tz_z(10, 3), sp(0.1f) * 36.0);
  axial_shaft.d_shaft = 99.0;
  build_qw_curve(1, 0.1, status);
  EXPECT_EQ(axial_shaft.d_shaft, 24.0);
  EXPECT_DOUBLE_EQ(qw_curve.qw_w(10), sp(0.1f) * 24.0);
  EXPECT_EQ(status, 0);
}

TEST_F(AxialCurves, BuildQwCurvePlacesTheCurvesBelowTheHeadAndChoosesTheTipArea) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.phi_deg = 25.0;
  v.side_friction = 1.0;
  add_layer(4, 10.0, 1000.0, v);
  set_property(1, 200.0, 20, 2, 24.0, 400.0, 3.0e6);
  set_group(1, 1, 30.0);
  int status = 0;
  build_tz_curves(1, 0.0, status);
  const double third = tz_curve_set.tz_depth(3);
  build_qw_curve(1, 0.5, status);
  ASSERT_EQ(status, 0);
  // Both surface curves at the ground surface, the top of layer 1 at X = 10.
  EXPECT_EQ(tz_curve_set.tz_depth(1), 10.0 - 30.0);
  EXPECT_EQ(tz_curve_set.tz_depth(2), 10.0 - 30.0);
  EXPECT_EQ(tz_curve_set.tz_depth(3), third - 30.0);
  EXPECT_EQ(axial_shaft.a_tip, 400.0);
  EXPECT_EQ(ae_table.npoints, 2);
  EXPECT_EQ(rigidity_at(100.0), 3.0e6 * 400.0);
  build_tz_curves(1, 0.0, status);
  build_qw_curve(1, -0.5, status);
  EXPECT_EQ(axial_shaft.a_tip, sp(1.0e-4f));
}

TEST_F(AxialCurves, SideResistanceBetweenCurvesAndHeldBeyondTheLastPoint) {
  auto& s = tz_curve_set;
  s.ncurves = 2;
  s.tz_depth(1) = 10.0;
  s.tz_depth(2) = 20.0;
  for (int c = 1; c <= 2; ++c)
    for (int i = 1; i <= 10; ++i) {
      s.tz_z(i, c) = 0.1 * (i - 1);
      s.tz_t(i, c) = c * 1.0 * (i - 1);
    }
  EXPECT_DOUBLE_EQ(side_resistance_at(15.0, 0.25), 1.5 * 2.5);
  EXPECT_DOUBLE_EQ(side_resistance_at(10.0, 0.3), 3.0);    // at a curve depth: that curve
  EXPECT_DOUBLE_EQ(side_resistance_at(5.0, 0.3), 3.0);     // above the first: the first
  EXPECT_DOUBLE_EQ(side_resistance_at(25.0, 0.3), 6.0);    // below the last: the last
  EXPECT_DOUBLE_EQ(side_resistance_at(15.0, 5.0), 1.5 * 9.0);  // beyond the points: held
}

TEST_F(AxialCurves, RigidityBetweenSectionsAndBeyondTheLast) {
  set_property(1, 100.0, 10, 1, 24.0, 100.0, 1.0);
  pile_types(1).nsect = 2;
  section_table(1, 1).to = 40.0;
  section_table(1, 1).area_bot = 200.0;
  section_table(1, 2) = section_table(1, 1);
  section_table(1, 2).to = 80.0;
  section_table(1, 2).area_top = 300.0;
  section_table(1, 2).area_bot = 300.0;
  section_eiset(1, 2).e = 1.0;
  form_rigidity_table(1, false);
  EXPECT_DOUBLE_EQ(rigidity_at(20.0), 150.0);
  EXPECT_DOUBLE_EQ(rigidity_at(40.0), 200.0);
  EXPECT_DOUBLE_EQ(rigidity_at(60.0), 300.0);
  EXPECT_DOUBLE_EQ(rigidity_at(95.0), 300.0);  // below the last section: its bottom value
}

// The seventh ratio of the drilled sand-type tip table is the caller's:
// 0.88 in the load-settlement march, 0.83 in the rebuild of the pile
// solutions; the rebuild's pull curve has the tip area 1.0E-4.
TEST_F(AxialCurves, SeventhDrilledSandRatioDependsOnTheBuild) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.phi_deg = 33.0;
  v.side_friction = 1.0;
  v.tip_resistance = 100.0;
  add_layer(4, 0.0, 1000.0, v);
  set_property(1, 200.0, 20, 2, 24.0, 400.0, 3.0e6);
  set_group(1, 1, 0.0);
  int status = 0;
  load_settlement_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  const double qmax = 100.0 * 400.0;
  EXPECT_EQ(qw_curve.qmax, qmax);
  EXPECT_EQ(qw_curve.qw_q(7), sp(0.88f) * qmax);
  EXPECT_EQ(qw_curve.qw_q(8), sp(1.015f) * qmax);
  build_tz_curves(1, 0.1, status);
  build_qw_curve(1, 0.1, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(qw_curve.qw_q(7), sp(0.83f) * qmax);
  EXPECT_EQ(qw_curve.qw_q(8), sp(1.015f) * qmax);
  build_tz_curves(1, -0.1, status);
  build_qw_curve(1, -0.1, status);
  EXPECT_EQ(qw_curve.qmax, 100.0 * sp(1.0e-4f));
  EXPECT_EQ(qw_curve.qw_q(7), sp(0.83f) * qw_curve.qmax);
}

// Tip codes 5, 6, 9 and 11 take the input tip resistance again after the
// sand estimate, and 9 c A when it is zero; code 4 keeps the estimate.
// Drilled shafts (the table shapes), friction angle 10 degrees so that the
// cohesive-tip rule does not apply.
TEST_F(AxialCurves, TipCodesThatReadTheInputTipResistanceAgain) {
  struct Case {
    int code;
    double tip_resistance;
    double qmax;     // for a tip area of 2.0 and c = 5
    double q2_ratio; // Q / QMAX of point 2: clay-type 0.395, sand-type 0.2
  };
  const Case cases[] = {
      {5, 50.0, 100.0, 0.395},  {5, 0.0, 90.0, 0.395},  {6, 50.0, 100.0, 0.395},
      {6, 0.0, 90.0, 0.395},    {9, 50.0, 100.0, 0.2},  {9, 0.0, 90.0, 0.2},
      {11, 50.0, 100.0, 0.2},   {11, 0.0, 90.0, 0.2},   {4, 0.0, 0.1, 0.2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << "code " << k.code << " tip " << k.tip_resistance);
    SetUp();
    LayerValues v;
    v.unit_weight = 0.04;
    v.strength = 5.0;
    v.phi_deg = 10.0;
    v.tip_resistance = k.tip_resistance;
    add_layer(k.code, 0.0, 1000.0, v);
    axial_shaft = {24.0, 24.0, 2.0};
    int status = 0;
    form_tip_curve({2, 500.0, k.code, 10.0, sp(0.83f)}, status);
    ASSERT_EQ(status, 0);
    EXPECT_NEAR(qw_curve.qmax, k.qmax, 1e-7 * k.qmax);
    EXPECT_NEAR(qw_curve.qw_q(2), k.q2_ratio * k.qmax, 1e-7 * k.qmax);
    EXPECT_NEAR(qw_curve.qw_w(2), 0.005 * 24.0, 1e-8);
  }
}

// A driven pile whose tip lies in a user-curve layer (code 5) takes the
// W / D, Q / QMAX table.
TEST_F(AxialCurves, DrivenTipInAUserCurveLayerTakesItsTable) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.phi_deg = 10.0;
  v.tip_resistance = 50.0;
  add_layer(5, 0.0, 1000.0, v);
  axial_shaft = {24.0, 30.0, 2.0};
  int status = 0;
  form_tip_curve({1, 500.0, 5, 10.0, sp(0.88f)}, status);
  ASSERT_EQ(status, 0);
  const double wd[10] = {0, 0.002, 0.013, 0.042, 0.073, 0.1, 0.12, 0.15, 0.18, 0.2};
  const double qq[10] = {0, 0.25, 0.5, 0.75, 0.9, 1.0, 1.0, 1.0, 1.0, 1.0};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_NEAR(qw_curve.qw_w(i), wd[i - 1] * 24.0, 1e-6) << i;  // D_SHAFT, not D_TIP
    EXPECT_NEAR(qw_curve.qw_q(i), qq[i - 1] * 100.0, 1e-5) << i;
  }
}

// The hyperbolic sand curve in SI units: t = [z / (1/k + z / (20.88 TMAX))]
// / 20.88 with z in inches and k not divided by 144, movements stored in
// metres.
TEST_F(AxialCurves, DrivenSandShapeInSiUnits) {
  units_code = 2;
  auto& s = tz_curve_set;
  s.tz_phi(1) = 36.5;  // k = 14000 + 1.5 x 1333.3 = 15999.95
  s.tmax(1) = 40.0;
  tz_sand_driven(1);
  const double k = 14000.0 + 1.5 * 1333.3;
  const double z_in[10] = {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 2.5};
  EXPECT_EQ(s.tz_t(1, 1), 0.0);
  EXPECT_EQ(s.tz_z(1, 1), 0.0);
  for (int i = 2; i <= 10; ++i) {
    const double t = z_in[i - 1] / (1.0 / k + z_in[i - 1] / (20.88 * 40.0)) / 20.88;
    EXPECT_NEAR(s.tz_t(i, 1), t, 1e-6 * t) << i;
    EXPECT_NEAR(s.tz_z(i, 1), z_in[i - 1] * 0.0254, 1e-9) << i;
  }
}

// A code-5 layer of a drilled shaft with a friction angle of exactly 1.0
// degree matches neither shape: it takes the drilled clay shape.
TEST_F(AxialCurves, UserLayerOfADrilledShaftAtOneDegreeTakesTheClayShape) {
  auto& s = tz_curve_set;
  axial_shaft.d_shaft = 10.0;
  s.tz_code(1) = 5;
  s.tz_phi(1) = 1.0;
  s.tmax(1) = 2.0;
  fill_tz_shape(1, 2);
  EXPECT_EQ(s.tz_t(2, 1), sp(0.51f) * 2.0);
  EXPECT_EQ(s.tz_z(2, 1), sp(0.001f) * 10.0);
}

TEST_F(AxialCurves, CurveUnitLabels) {
  set_curve_units(1);
  EXPECT_EQ(curve_unit_labels(4).view(), "PSI");
  set_curve_units(3);
  EXPECT_EQ(curve_unit_labels(1).view(), " M.");
  EXPECT_EQ(curve_unit_labels(3).view(), "KN.");
}

}  // namespace
}  // namespace orven
