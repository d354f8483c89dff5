#include "soil/nonlinear_ei.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/soil/soil_fixture.h"

namespace orven {
namespace {

class NonlinearEi : public soiltest::SoilScene {
 protected:
  void SetUp() override {
    SoilScene::SetUp();
    reset_nonlinear_ei_state();
    for (int s = 1; s <= MAX_NODE_SLOTS; ++s) llp_state.ei_y(s) = llp_state.ei_z(s) = -1.0;
  }
  // Deflections u(slot) = a (slot - 4)^2 h^2 of the fictitious and real slots.
  void parabola(Arr1<double, MAX_NODE_SLOTS>& u, double a) {
    const double h = llp_geometry.h;
    for (int s = 3; s <= llp_geometry.n + 5; ++s) u(s) = a * ((s - 4) * h) * ((s - 4) * h);
  }
  // Secant M / phi on the fixture's curve q at curvature phi (0 < phi <= 0.001).
  static double secant(int q, double phi) {
    const double m2 = q == 1 ? 1000.0 : 2000.0;
    return (0.0 + (m2 - 0.0) * (phi - 0.0) / (0.001 - 0.0)) / phi;
  }
};

TEST_F(NonlinearEi, CurvatureOfAParabolaIsExact) {
  // u = a x^2 has curvature 2a at every node; h = 2 and a = 2^-12 keep the
  // second differences exact in binary.
  const double a = 1.0 / 4096.0;
  parabola(llp_state.y, a);
  parabola(llp_state.z, -a);
  nonlinear_ei_y(1, 0.0);
  for (int s = 4; s <= 14; ++s) EXPECT_EQ(node_springs.curvature(s), 2.0 * a) << s;
  for (int s = 4; s <= 14; ++s) EXPECT_DOUBLE_EQ(llp_state.ei_y(s), secant(1, 2.0 * a)) << s;
  nonlinear_ei_z(1, 100.0);
  for (int s = 4; s <= 14; ++s) EXPECT_EQ(node_springs.curvature(s), 2.0 * a) << s;  // |.|
  for (int s = 4; s <= 14; ++s) EXPECT_DOUBLE_EQ(llp_state.ei_z(s), secant(2, 2.0 * a)) << s;
  EXPECT_DOUBLE_EQ(llp_state.ei_y(4), 1.0E6);  // the y rigidities stay
}

TEST_F(NonlinearEi, StraightPileUsesTheSecantToTheSecondPoint) {
  for (int s = 3; s <= 15; ++s) llp_state.y(s) = 0.01 * s - 0.02;
  nonlinear_ei_y(1, 0.0);
  for (int s = 4; s <= 14; ++s) {
    EXPECT_EQ(node_springs.curvature(s), 0.0) << s;  // rounding below 1.0E-15 counts as 0
    EXPECT_DOUBLE_EQ(llp_state.ei_y(s), 1000.0 / 0.001) << s;
  }
}

TEST_F(NonlinearEi, InterpolationInAxialLoadAndBeyondTheCurves) {
  const double a = 1.0 / 4096.0, phi = 2.0 * a;
  parabola(llp_state.y, a);
  struct Case { double p, ei; };
  const Case cases[] = {
      {50.0, secant(2, phi) - (100.0 - 50.0) * (secant(2, phi) - secant(1, phi)) / (100.0 - 0.0)},
      {-10.0, secant(1, phi)},
      {0.0, secant(1, phi)},
      {100.0, secant(2, phi)},
      {500.0, secant(2, phi)},
  };
  for (const Case& c : cases) {
    nonlinear_ei_y(1, c.p);
    EXPECT_DOUBLE_EQ(llp_state.ei_y(7), c.ei) << c.p;
  }
  EXPECT_DOUBLE_EQ(cases[0].ei, 1.5E6);  // the mean of the two curves' secants
}

TEST_F(NonlinearEi, CurvatureBeyondTheLastPointHoldsTheLastMoment) {
  // phi = 0.02 beyond 0.01: M(np) / phi; between points 2 and 3 the line.
  parabola(llp_state.y, 0.01);
  nonlinear_ei_y(1, 0.0);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(8), 5000.0 / 0.02);
  parabola(llp_state.y, 0.0025);
  nonlinear_ei_y(1, 0.0);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(8), (1000.0 + (5000.0 - 1000.0) * (0.005 - 0.001) / (0.01 - 0.001)) / 0.005);
}

TEST_F(NonlinearEi, EachSectionUsesItsOwnSet) {
  // Set 2 is set 1 with doubled moments; section 2 (below 8) uses it.
  auto& m = moment_curvature;
  m.nc(2) = 2;
  for (int q = 1; q <= 2; ++q) {
    m.axial_load(q, 2) = m.axial_load(q, 1);
    m.np(q, 2) = 3;
    for (int k = 1; k <= 3; ++k) {
      m.curvature(k, q, 2) = m.curvature(k, q, 1);
      m.moment(k, q, 2) = 2.0 * m.moment(k, q, 1);
    }
  }
  section_eiset(1, 2).set_nlei_y = 2;
  const double a = 1.0 / 4096.0;
  parabola(llp_state.y, a);
  nonlinear_ei_y(1, 0.0);
  for (int s = 4; s <= 14; ++s) {
    const double x = (s - 4) * 2.0;
    EXPECT_DOUBLE_EQ(llp_state.ei_y(s), (x < 8.0 ? 1.0 : 2.0) * secant(1, 2.0 * a)) << s;
  }
}

TEST_F(NonlinearEi, SectionsWithoutAUsableSetKeepTheirRigidity) {
  const double a = 1.0 / 4096.0;
  parabola(llp_state.y, a);
  section_eiset(1, 2).set_nlei_y = 0;   // no moment-curvature set below 8
  moment_curvature.np(2, 1) = 1;        // and a curve of one point at P = 100
  nonlinear_ei_y(1, 50.0);
  for (int s = 4; s <= 14; ++s) EXPECT_DOUBLE_EQ(llp_state.ei_y(s), -1.0) << s;
  nonlinear_ei_y(1, 0.0);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(4), 1.0E6);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(9), -1.0);
}

TEST_F(NonlinearEi, ClearsTheErrorWordAndTheHingeFlag) {
  run_flags_state.ei_error = 5;
  llp_geometry.hinge = 1;
  nonlinear_ei_y(1, 0.0);
  EXPECT_EQ(run_flags_state.ei_error, 0);
  EXPECT_EQ(llp_geometry.hinge, 0);
  run_flags_state.ei_error = 5;
  llp_geometry.hinge = 1;
  nonlinear_ei_z(1, 0.0);
  EXPECT_EQ(run_flags_state.ei_error, 0);
  EXPECT_EQ(llp_geometry.hinge, 0);
}

TEST_F(NonlinearEi, ASetWithoutCurvesKeepsTheCurveChosenLast) {
  // Set 3 has no curves: its nodes use the index kept from the last call,
  // which names a curve of set 3 that holds nothing: the rigidity stays.
  moment_curvature.nc(3) = 0;
  const double a = 1.0 / 4096.0;
  parabola(llp_state.y, a);
  nonlinear_ei_y(1, 500.0);  // keeps curve 2
  for (int sec = 1; sec <= 2; ++sec) section_eiset(1, sec).set_nlei_y = section_eiset(1, sec).set_nlei_z = 3;
  for (int s = 1; s <= MAX_NODE_SLOTS; ++s) llp_state.ei_y(s) = -1.0;
  nonlinear_ei_y(1, 0.0);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(4), -1.0);
  // Give set 3 the curves of set 1 but no count: the kept curve 2 serves.
  auto& m = moment_curvature;
  for (int q = 1; q <= 2; ++q) {
    m.axial_load(q, 3) = m.axial_load(q, 1);
    m.np(q, 3) = 3;
    for (int k = 1; k <= 3; ++k) {
      m.curvature(k, q, 3) = m.curvature(k, q, 1);
      m.moment(k, q, 3) = m.moment(k, q, 1);
    }
  }
  nonlinear_ei_y(1, 0.0);
  EXPECT_DOUBLE_EQ(llp_state.ei_y(4), secant(2, 2.0 * a));
  nonlinear_ei_z(1, 0.0);  // the second direction keeps its own index (0: nothing)
  EXPECT_DOUBLE_EQ(llp_state.ei_z(4), -1.0);
}

}  // namespace
}  // namespace orven
