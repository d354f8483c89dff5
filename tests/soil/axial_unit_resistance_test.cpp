// Estimated unit side friction and tip resistance at one depth, by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/status_codes.h"
#include "soil/unit_resistance.h"
#include "tests/soil/axial_fixture.h"

namespace orven {
namespace {

using axial_test::AxialFixture;
using axial_test::LayerValues;

struct Result {
  int side_flag = -1, tip_flag = -1;
  double side_driven = -1.0, side_drilled = -1.0, tip_driven = -1.0, tip_drilled = -1.0;
  int status = 0;
};

class UnitResistance : public AxialFixture {
 protected:
  Result estimate(int code, double x) {
    Result r;
    estimate_unit_resistance(code, x, r.side_flag, r.side_driven, r.side_drilled, r.tip_flag,
                             r.tip_driven, r.tip_drilled, r.status);
    return r;
  }
};

// Clay with c = 2.0 psi and g = 0.036 pci at 10 ft: psi = 2 / 120 / 0.036 =
// 0.463, alpha = 0.5 / sqrt(0.463) = 0.735 (not below 0.5, so kept).
TEST_F(UnitResistance, SoftClayWithZeroInputFriction) {
  LayerValues v;
  v.unit_weight = 0.036;
  v.strength = 2.0;
  add_layer(1, 0.0, 240.0, v);
  const Result r = estimate(1, 120.0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.side_flag, 1);
  const double psi = 2.0 / 120.0 / 0.036;
  EXPECT_NEAR(r.side_driven, 0.5 / std::sqrt(psi) * 2.0, 1e-6);
  EXPECT_NEAR(r.side_drilled, 1.1, 1e-6);
  EXPECT_EQ(r.tip_flag, 1);
  EXPECT_NEAR(r.tip_driven, 18.0, 1e-12);
  EXPECT_NEAR(r.tip_drilled, 18.0, 1e-12);
}

// Sand at 360 in, English units: the driven tip x g Nq, the drilled value by
// the friction angle's range.
TEST_F(UnitResistance, SandTipByFrictionAngle) {
  struct Case {
    double phi_deg;
    double nq;
    double drilled;
  };
  const Case cases[] = {
      {35.0, 40.0, sp(222.2f)},   // 0.611 rad: the middle range
      {36.0, 42.0, sp(555.56f)},  // 0.6283 rad: the upper range
      {29.0, 18.4, sp(0.1f)},     // below 0.5236 rad
  };
  for (const Case& k : cases) {
    SetUp();
    LayerValues v;
    v.unit_weight = 0.04;
    v.phi_deg = k.phi_deg;
    add_layer(4, 0.0, 720.0, v);
    const Result r = estimate(4, 360.0);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.tip_flag, 1);
    EXPECT_NEAR(r.tip_driven, 360.0 * 0.04 * k.nq, 2e-4 * 360.0 * 0.04 * k.nq) << k.phi_deg;
    EXPECT_EQ(r.tip_drilled, k.drilled) << k.phi_deg;
  }
}

TEST_F(UnitResistance, GenericUnitsGiveTheDrivenTipToTheDrilledShaft) {
  units_code = 3;
  LayerValues v;
  v.unit_weight = 0.04;
  v.phi_deg = 35.0;
  add_layer(8, 0.0, 720.0, v);
  const Result r = estimate(8, 360.0);
  EXPECT_EQ(r.tip_drilled, r.tip_driven);
  EXPECT_GT(r.tip_driven, 0.0);
}

TEST_F(UnitResistance, SiltHasNoTipEstimate) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.strength = 3.0;
  v.phi_deg = 30.0;
  add_layer(7, 0.0, 720.0, v);
  const Result r = estimate(7, 360.0);
  EXPECT_EQ(r.tip_flag, 0);
  EXPECT_EQ(r.tip_driven, 0.0);
  EXPECT_EQ(r.tip_drilled, 0.0);
  EXPECT_EQ(r.side_flag, 1);
}

TEST_F(UnitResistance, EnteredValuesAreNotEstimated) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.strength = 3.0;
  v.side_friction = 1.0;
  v.tip_resistance = 50.0;
  add_layer(1, 0.0, 720.0, v);
  const Result r = estimate(1, 360.0);
  EXPECT_EQ(r.side_flag, 0);
  EXPECT_EQ(r.tip_flag, 0);
  EXPECT_EQ(r.side_driven, 0.0);
  EXPECT_EQ(r.side_drilled, 0.0);
  EXPECT_EQ(r.tip_driven, 0.0);
  EXPECT_EQ(r.tip_drilled, 0.0);
}

// A user-curve layer has no side rule: both values are the input (zero).
// A cohesive layer of a sand code without friction is estimated as clay.
TEST_F(UnitResistance, CodesWithoutRulesAndTheCohesiveTipRule) {
  LayerValues v;
  v.unit_weight = 0.04;
  v.strength = 3.0;
  add_layer(5, 0.0, 720.0, v);
  Result r = estimate(5, 360.0);
  EXPECT_EQ(r.side_flag, 1);
  EXPECT_EQ(r.side_driven, 0.0);
  EXPECT_EQ(r.side_drilled, 0.0);
  EXPECT_EQ(r.tip_flag, 1);
  EXPECT_NEAR(r.tip_driven, 27.0, 1e-12);
  SetUp();
  add_layer(4, 0.0, 720.0, v);
  r = estimate(4, 360.0);
  EXPECT_EQ(r.tip_flag, 1);
  EXPECT_NEAR(r.tip_drilled, 27.0, 1e-12);
}

// At the surface the driven rule works at depth 1.0, and the tip with it.
TEST_F(UnitResistance, SurfaceDepthMovesToOneForTheDrivenRuleAndTheTip) {
  LayerValues a, b;
  a.unit_weight = b.unit_weight = 0.04;
  a.phi_deg = 30.0;
  b.phi_deg = 30.0;
  add_layer(4, 0.0, 100.0, a, &b);
  const Result r = estimate(4, 0.0);
  EXPECT_EQ(r.status, 0);
  const double phi = 30.0 * shared_consts.pi / 180.0;
  EXPECT_NEAR(r.side_driven, 0.8 * 0.04 * 1.0 * std::tan(phi - 0.087), 1e-7);
  EXPECT_EQ(r.side_drilled, 0.0);  // the drilled rule at depth 0: beta g 0
  EXPECT_NEAR(r.tip_driven, 1.0 * 0.04 * 20.0, 1e-4);  // Nq = 20 at 30 degrees
}

// The estimates measure their overburden from the ground surface, the top
// of layer 1, not from X = 0: the same soil with its top at 0, 12, 48 or
// -24 in gives, z below its top, the values of the rules at depth z (by
// hand, English units, g the unit weight):
//   clay, c = 2 psi, g = 0.036 pci, z = 120 in: driven alpha c with
//     psi = c / (z g), alpha = 0.5 / sqrt(psi); drilled 0.55 c; tips 9 c;
//   sand, 35 degrees, g = 0.04 pci, z = 360 in = 30 ft: driven
//     0.8 g z tan(phi - 0.087); drilled beta g z, beta = 1.5 - 0.135 sqrt(30);
//     driven tip z g Nq, Nq = 40 at 35 degrees; drilled tip by the angle;
//   sand at the ground surface: the driven rule and the tip 1 in below it.
TEST_F(UnitResistance, EstimatesAreMeasuredFromTheGroundSurface) {
  const double phi = 35.0 * shared_consts.pi / 180.0;
  const double psi = 2.0 / (120.0 * 0.036);
  const double phi30 = 30.0 * shared_consts.pi / 180.0;
  struct Row {
    const char* soil;
    int code;
    double unit_weight, strength, phi_deg, z;
    double side_driven, side_drilled, tip_driven, tip_drilled, tolerance;
  };
  const Row rows[] = {
      {"clay", 1, 0.036, 2.0, 0.0, 120.0, 0.5 / std::sqrt(psi) * 2.0, 0.55 * 2.0, 18.0, 18.0, 1e-6},
      {"sand", 4, 0.04, 0.0, 35.0, 360.0, 0.8 * 0.04 * 360.0 * std::tan(phi - 0.087),
       (1.5 - 0.135 * std::sqrt(30.0)) * 0.04 * 360.0, 360.0 * 0.04 * 40.0, sp(222.2f), 2e-4},
      {"sand at the surface", 4, 0.04, 0.0, 30.0, 0.0, 0.8 * 0.04 * 1.0 * std::tan(phi30 - 0.087),
       0.0, 1.0 * 0.04 * 20.0, sp(0.1f), 2e-4},
  };
  for (const Row& row : rows)
    for (double top : {0.0, 12.0, 48.0, -24.0}) {
      SCOPED_TRACE(std::string(row.soil) + ", layer top at " + std::to_string(top));
      SetUp();
      LayerValues v;
      v.unit_weight = row.unit_weight;
      v.strength = row.strength;
      v.phi_deg = row.phi_deg;
      add_layer(row.code, top, top + 720.0, v);
      const Result r = estimate(row.code, top + row.z);
      EXPECT_EQ(r.status, 0);
      EXPECT_NEAR(r.side_driven, row.side_driven, row.tolerance * row.side_driven);
      EXPECT_NEAR(r.side_drilled, row.side_drilled, row.tolerance * row.side_drilled + 1e-12);
      EXPECT_NEAR(r.tip_driven, row.tip_driven, row.tolerance * row.tip_driven);
      EXPECT_NEAR(r.tip_drilled, row.tip_drilled, 1e-6 * row.tip_drilled);
    }
}

TEST_F(UnitResistance, DepthBelowTheSoilStopsWithTheLookupStatus) {
  LayerValues v;
  add_layer(1, 0.0, 100.0, v);
  const Result r = estimate(1, 150.0);
  EXPECT_EQ(r.status, STATUS_BEYOND_SIDE_FRICTION_CURVE);
}

}  // namespace
}  // namespace orven
