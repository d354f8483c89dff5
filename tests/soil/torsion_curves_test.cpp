// Torque-rotation curves: the twist march against closed-form solutions,
// the tip check, the zero-GJ fault and the log.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/status_codes.h"
#include "soil/axial_curves.h"
#include "soil/torsion_curves.h"
#include "tests/soil/axial_fixture.h"

namespace orven {
namespace {

using axial_test::AxialFixture;
using axial_test::clay_driven_ratio;
using axial_test::LayerValues;
using axial_test::lines_of;
using axial_test::read_file;
using axial_test::TIP_MOVES_IN;

// A 24-inch driven pile of 500 in, 50 increments, its head at 0 in one clay
// layer from -1000 to 1000 with side friction f: the pile lies between the
// layer's second and third curves (at 0 and 999), both of friction f. (The
// first, at the layer's top, has 1.0E-6.)
class TorqueRotation : public AxialFixture {
 protected:
  static constexpr double D = 24.0;
  static constexpr double R = 12.0;
  static constexpr double H = 10.0;
  static constexpr int N = 50;

  void clay_pile(double f, double gj, int code = 1, double strength = 5.0, double diameter = D) {
    LayerValues v;
    v.unit_weight = 0.04;
    v.strength = strength;
    v.e50 = 0.005;
    v.side_friction = f;
    add_layer(code, -1000.0, 1000.0, v);
    set_property(1, 500.0, N, 1, diameter, 400.0, 4.0e6, gj);
    set_group(1, 1, 0.0);
  }
};

// The curve's rotations divide by the radius: a diameter whose rotations
// overflow, or whose half rounds to 0 (which wrote NaN rotations into the
// T-q tables), is refused before any table of the curve is written.
TEST_F(TorqueRotation, DiameterThatLeavesNoFiniteRotationIsRefusedBeforeItsTables) {
  for (double d : {1.0E-310, 5.0E-324}) {
    SCOPED_TRACE(d);
    SetUp();
    clay_pile(2.0, 1.0e30, 1, 5.0, d);
    int status = 0;
    torque_rotation_curve(1, 1, status);
    EXPECT_EQ(status, STATUS_INPUT_BAD_VALUE);
    EXPECT_EQ(text("curves.log").find("T-q CURVES"), std::string::npos);
    EXPECT_NE(text("run.log").find("PILE PROPERTY 1: THE TORQUE-ROTATION CURVE IS NOT FINITE; "
                                   "CHECK ITS SECTION AND SOIL DATA"),
              std::string::npos);
    TearDown();
  }
}

TEST_F(TorqueRotation, BearingFactorAgainstTheClosedForm) {
  // e^(pi tan phi) tan^2(45 + phi / 2), and the textbook values at 0, 20, 30
  // and 40 degrees (1.00, 6.40, 18.40, 64.20).
  const double pi = 2.0 * std::asin(1.0);
  const double table[4][2] = {{0.0, 1.0}, {20.0, 6.40}, {30.0, 18.40}, {40.0, 64.20}};
  for (const auto& row : table) {
    const double phi = row[0] * pi / 180.0;
    const double t = std::tan(pi / 4.0 + phi / 2.0);
    const double exact = std::exp(pi * std::tan(phi)) * t * t;
    EXPECT_NEAR(torsion_bearing_factor(phi), exact, 2e-4 * exact) << row[0];
    EXPECT_NEAR(torsion_bearing_factor(phi), row[1], 0.005 * row[1]) << row[0];
  }
}

// With a rigid shaft every increment turns by the tip rotation, its surface
// moving by R q0, and transfers ratio(R q0) f pi D h R of torque.
TEST_F(TorqueRotation, RigidShaftTurnsAsAWholeAndSumsItsTorques) {
  const double f = 2.0;
  clay_pile(f, 1.0e30);
  int status = 0;
  torque_rotation_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(ls_scratch.ls_count, 9);
  for (int j = 1; j <= 9; ++j) {
    const double q0 = ls_scratch.ls_top_movement(j);
    EXPECT_NEAR(q0, TIP_MOVES_IN[j - 1] / R, 1e-7 * q0) << j;
    const double torque = N * clay_driven_ratio(R * q0) * f * D * 3.1416 * H * R;
    EXPECT_NEAR(ls_scratch.ls_top_load(j), torque, 1e-6 * torque) << j;
  }
  // A 24-inch pile: 0.0001 / 12 rad first, 2.0 / 12 last (no 5 % rule).
  EXPECT_NEAR(ls_scratch.ls_top_movement(1), 0.0001 / 12.0, 1e-12);
  EXPECT_NEAR(ls_scratch.ls_top_movement(9), 2.0 / 12.0, 1e-9);
}

// On the flat part of the clay curve every increment transfers T =
// 0.93 f pi D h R, and the shaft twists under a torque growing linearly
// from 0 at the tip: rotation = q0 + T N L / (2 GJ).
TEST_F(TorqueRotation, FlatTransferGivesTheClosedFormTwist) {
  const double f = 2.0, gj = 5.0e10;
  clay_pile(f, gj);
  int status = 0;
  torque_rotation_curve(1, 1, status);
  ASSERT_EQ(status, 0);
  const double t = 0.93 * f * D * 3.1416 * H * R;
  for (int j = 7; j <= 9; ++j) {
    const double q0 = TIP_MOVES_IN[j - 1] / R;
    EXPECT_NEAR(ls_scratch.ls_top_load(j), N * t, 1e-6 * N * t) << j;
    const double twist = t * N * 500.0 / (2.0 * gj);
    EXPECT_NEAR(ls_scratch.ls_top_movement(j), q0 + twist, 1e-6 * twist + 1e-7 * q0) << j;
  }
}

TEST_F(TorqueRotation, NegativeRunPrintsItsTablesAndANegatedSummary) {
  clay_pile(2.0, 1.0e30);
  int status = 0;
  torque_rotation_curve(1, 1, status);
  ASSERT_EQ(status, 0);
  const auto log = lines_of(text("curves.log"));
  // Three curves for one layer (none at the surface), at -1000, 0 and 999.
  ASSERT_GE(log.size(), 6u + 33u + 14u);
  EXPECT_EQ(log[2], "     T-q CURVES, PILE PROPERTY:  1");
  EXPECT_EQ(log[4], "          CURVE   N. POINTS     DEPTH           T Value         q Value");
  EXPECT_EQ(log[5], std::string(32, ' ') + "(IN.)          (LBS/IN.)         (RAD)");
  EXPECT_EQ(log[6], "            1         10     -0.1000E+04");
  EXPECT_EQ(log[17], "            2         10      0.0000E+00");
  EXPECT_EQ(log[28], "            3         10      0.9990E+03");
  // Curve 1 has the surface friction 1.0E-6; curve 2 point 6: t = 2 psi x
  // 12 in, z = 0.08 / 12 rad.
  EXPECT_EQ(log[17 + 6], std::string(47, ' ') + "0.2400E+02      0.6667E-02");
  const std::size_t s = 39;
  EXPECT_EQ(log[s + 3], "        TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT     TIP  MOM.");
  EXPECT_EQ(log[s + 4], "         LBS-IN.           RAD              RAD         LBS-IN.");
  // Fields 3 and 4 (E16.4 from column 33): the tip rotation and the tip
  // torque, 0.0 negated as gfortran writes it.
  EXPECT_EQ(log[s + 5].substr(33), "     -0.8333E-05     -0.0000E+00");
  EXPECT_EQ(log[s + 13].substr(33), "     -0.1667E+00     -0.0000E+00");
  EXPECT_EQ(log.size(), s + 14);
  // Nothing goes to the march log.
  EXPECT_EQ(read_file(path("march.log")), "");
}

TEST_F(TorqueRotation, PositiveRunPrintsOnlyItsSummary) {
  clay_pile(2.0, 1.0e30);
  int status = 0;
  torque_rotation_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  const auto log = lines_of(text("curves.log"));
  ASSERT_EQ(log.size(), 14u);
  EXPECT_EQ(log[5].substr(33), "      0.8333E-05      0.0000E+00");
}

// A section whose GJ at its top is zero gets the text in the report and the
// run log; the run ends only where the march divides by a GJ that is not
// above 0 (the middle of an increment), the place named in its message.
TEST_F(TorqueRotation, ZeroGjAtASectionTopWritesItsTextTheMarchDecidesTheEnd) {
  struct Case {
    const char* what;
    double gj_top, gj_bottom;
    double split;  // the first section ends here (0: one section)
    bool gj_text;
    const char* fault;  // the place in the message of status 69, or none
  };
  const Case cases[] = {
      {"zero all along", 0.0, 0.0, 0.0, true, "GJ IS NOT ABOVE 0 AT   4.9500E+02 BELOW THE HEAD"},
      {"tapered from zero at the top", 0.0, 1.0e10, 0.0, true, nullptr},
      {"tapered from just below the limit of the text", 1.0e-7, 1.0e10, 0.0, true, nullptr},
      {"negative", -1.0e10, -1.0e10, 0.0, true, "GJ IS NOT ABOVE 0 AT   4.9500E+02 BELOW THE HEAD"},
      {"turning negative below the middle", 1.0e10, -1.0e10, 0.0, false,
       "GJ IS NOT ABOVE 0 AT   4.9500E+02 BELOW THE HEAD"},
      // The first section ends at the middle of the top increment, where
      // its bottom GJ of zero is read.
      {"zero at a section bottom the march reads", 1.0e10, 0.0, 5.0, false,
       "GJ IS NOT ABOVE 0 AT   5.0000E+00 BELOW THE HEAD"},
  };
  const std::string gj_text = "\n\n       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO\n\n\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    clay_pile(2.0, 1.0e10);
    Section& top = section_table(1, 1);
    top.gj_top = c.gj_top;
    top.gj_bot = c.gj_bottom;
    if (c.split > 0.0) {
      pile_types(1).nsect = 2;
      section_table(1, 2) = top;
      section_table(1, 2).gj_top = section_table(1, 2).gj_bot = 1.0e10;
      section_eiset(1, 2).e = 4.0e6;
      top.to = c.split;
    }
    ls_scratch.ls_top_load(1) = 123.0;
    ls_scratch.ls_count = 0;
    int status = 0;
    torque_rotation_curve(1, 2, status);
    const std::string report = text("report.txt");
    const std::string log = read_file(path("run.log"));
    EXPECT_EQ(report.find(gj_text) != std::string::npos, c.gj_text) << report;
    EXPECT_EQ(log.find(gj_text) != std::string::npos, c.gj_text) << log;
    if (c.fault) {
      EXPECT_EQ(status, STATUS_ZERO_TORSIONAL_RIGIDITY);
      EXPECT_NE(report.find(std::string("PILE PROPERTY 1: ") + c.fault), std::string::npos) << report;
      EXPECT_EQ(ls_scratch.ls_top_load(1), 123.0);  // no rows
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(ls_scratch.ls_count, 9);
      for (int j = 1; j <= 9; ++j) {
        EXPECT_TRUE(std::isfinite(ls_scratch.ls_top_load(j)) && ls_scratch.ls_top_load(j) > 0.0) << j;
        EXPECT_GT(ls_scratch.ls_top_movement(j), TIP_MOVES_IN[j - 1] / R) << j;
      }
    }
  }
}

// GJ from 0 at the head to 1.0E10 at the tip. The rows come from a separate
// calculation of the march by the written rules (a script, not this code);
// on the flat part of the clay curve (rows 7 to 9) every increment transfers
// tr = 0.93 f pi D h R and the twist is the midpoint sum of T / GJ: with
// u = (k - 0.5) / N for increment k counted from the tip, T = (k - 0.5) tr
// and GJ = 1.0E10 (1 - u), so twist = tr L / 1.0E10 x sum of u / (1 - u).
TEST_F(TorqueRotation, TaperedFromZeroGjAtTheTopGivesItsCurve) {
  const double f = 2.0, gj = 1.0e10;
  clay_pile(f, gj);
  section_table(1, 1).gj_top = 0.0;
  int status = 0;
  torque_rotation_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  const double rows[9][2] = {
      {35628.24944514585, 0.004655412524979542}, {198490.669778672, 0.035728348100833286},
      {427329.04476961674, 0.09141291011185332}, {556681.4091997572, 0.12600566254975093},
      {850938.7309637807, 0.21180445740973491},  {855951.5002576117, 0.21758996889161666},
      {841446.1219652713, 0.24679228591403546},  {841446.1219652713, 0.2884589525807021},
      {841446.1219652713, 0.37179228591403535}};
  for (int j = 1; j <= 9; ++j) {
    EXPECT_NEAR(ls_scratch.ls_top_load(j), rows[j - 1][0], 1e-9 * rows[j - 1][0]) << j;
    EXPECT_NEAR(ls_scratch.ls_top_movement(j), rows[j - 1][1], 1e-9 * rows[j - 1][1]) << j;
  }
  const double tr = 0.93 * f * D * 3.1416 * H * R;
  double sum = 0.0;
  for (int k = 1; k <= N; ++k) {
    const double u = (k - 0.5) / N;
    sum += u / (1.0 - u);
  }
  const double twist = tr * 500.0 / gj * sum;
  for (int j = 7; j <= 9; ++j) {
    EXPECT_NEAR(ls_scratch.ls_top_load(j), N * tr, 1e-6 * N * tr) << j;
    const double q0 = TIP_MOVES_IN[j - 1] / R;
    EXPECT_NEAR(ls_scratch.ls_top_movement(j), q0 + twist, 1e-6 * twist) << j;
  }
}

// The torsional set has three curves per layer and no surface curves:
// only curve 1 gets 1.0E-6, and the drilled sand estimate measures its
// depth in feet from the top of layer 1 (here 120 in), not from 0.
TEST_F(TorqueRotation, DrilledSandEstimateMeasuresFromTheTopOfTheFirstLayer) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.phi_deg = 30.0;
  add_layer(4, 120.0, 1200.0, v);
  set_property(1, 500.0, N, 2, D, 400.0, 4.0e6, 1.0e12);
  set_group(1, 1, 0.0);
  int status = 0;
  torque_rotation_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  const auto& s = tz_curve_set;
  ASSERT_EQ(s.ncurves, 3);
  EXPECT_EQ(s.tz_depth(1), 120.0);
  EXPECT_EQ(s.tz_depth(2), 660.0);
  EXPECT_EQ(s.tz_depth(3), 1199.0);
  EXPECT_EQ(s.tmax(1), sp(1.0e-6f));
  // 45 ft below the layer top, the ground surface: beta = 1.5 - 0.135
  // sqrt(45) = 0.5944 times the overburden of those 540 in (from X = 0 it
  // would be 55 ft, 0.4988, and 660 in).
  const double beta2 = 1.5 - 0.135 * std::sqrt((660.0 - 120.0) / 12.0);
  EXPECT_NEAR(s.tmax(2), beta2 * 0.04 * 540.0, 1e-6 * s.tmax(2));
  // 89.9 ft: 0.22, raised to 0.25.
  EXPECT_NEAR(s.tmax(3), 0.25 * 0.04 * 1079.0, 1e-12);
}

TEST_F(TorqueRotation, CohesiveTipChecksOfADrivenPile) {
  struct Case {
    int code;
    int pile_type;
    double strength;
    double e50;
    int status;
    double top = 0.0;  // of the layer and the head
  };
  const Case cases[] = {
      {3, 1, 0.0, 0.005, STATUS_TORQUE_CURVE_ZERO_COHESION},
      {1, 1, 5.0, 0.0, STATUS_TORQUE_CURVE_ZERO_E50},
      {10, 1, 0.0, 0.005, 0},   // code 10 takes no check
      {3, 2, 0.0, 0.005, 0},    // nor does a drilled shaft
      // A user-curve layer's tip takes the overburden of its depth below
      // the ground surface, 500 in, wherever X = 0 lies (here at the tip).
      {5, 1, 0.0, 0.005, 0},
      {5, 1, 0.0, 0.005, 0, -500.0},
  };
  for (const Case& k : cases) {
    SetUp();
    LayerValues v;
    v.unit_weight = 0.04;
    v.strength = k.strength;
    v.e50 = k.e50;
    v.side_friction = 2.0;
    add_layer(k.code, k.top, k.top + 1000.0, v);
    set_property(1, 500.0, N, k.pile_type, D, 400.0, 4.0e6, 1.0e12);
    set_group(1, 1, k.top);
    int status = 0;
    torque_rotation_curve(1, 2, status);
    EXPECT_EQ(status, k.status) << k.code << " " << k.pile_type << " " << k.top;
    const std::string report = text("report.txt");
    if (k.status == STATUS_TORQUE_CURVE_ZERO_COHESION) {
      EXPECT_NE(report.find("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"),
                std::string::npos);
    }
    if (k.status == STATUS_TORQUE_CURVE_ZERO_E50) {
      EXPECT_NE(report.find("THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"),
                std::string::npos);
    }
  }
}

// A profile starting 60 in below the head: the increments above the first
// curve take its 1.0E-6 friction.
TEST_F(TorqueRotation, ShaftAboveTheFirstLayerTransfersPracticallyNothing) {
  const double f = 2.0;
  clay_pile(f, 1.0e30);
  soil_layers.layer_top(1) = 0.0;
  soil_curve_table.points(1, SOIL_CURVE_DEPTH) = 0.0;
  soil_curve_table.points(1, SOIL_CURVE_WEIGHT_DEPTH) = 0.0;
  pile_table(1).vert = -60.0;
  int status = 0;
  torque_rotation_curve(1, 2, status);
  ASSERT_EQ(status, 0);
  // Six increments above the soil, 44 in it; curve 2 lies at 500 - 60 below
  // the head, and between curves 1 and 2 the friction grows linearly.
  const double q0 = ls_scratch.ls_top_movement(9);
  const double per = clay_driven_ratio(R * q0) * D * 3.1416 * H * R;
  double expected = 6 * per * 1.0e-6;
  for (int m = 6; m < N; ++m) {
    const double x = 10.0 * m + 5.0;  // below the head
    const double d1 = 60.0, d2 = 560.0;
    expected += per * (x < d2 ? 1.0e-6 + (x - d1) * (f - 1.0e-6) / (d2 - d1) : f);
  }
  EXPECT_NEAR(ls_scratch.ls_top_load(9), expected, 1e-6 * expected);
}

}  // namespace
}  // namespace orven
