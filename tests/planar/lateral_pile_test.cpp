// The planar laterally loaded pile against the beam on an elastic foundation
// (Hetenyi) for fixed, pinned and spring heads, with and without axial load;
// against the spatial solver on the same pile and load; and the rules of the
// planar solver itself (first moduli, rigidity lookup, closure, soil
// movement, axial profile, the equivalent-stiffness pass).

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "planar/coupling.h"
#include "planar/lateral_pile.h"
#include "planar/lateral_pile_work.h"
#include "spatial/lateral_pile.h"
#include "spatial/pile_head.h"
#include "tests/planar/planar_fixture.h"

namespace orven {
namespace {

using test::ElasticPile;

// Closed form of a semi-infinite beam-column EI y'''' + P y'' + k y = 0 with
// y = exp(-a x)(C1 cos bx + C2 sin bx): head force H = k * integral of y,
// head moment M = -EI y''(0). Head conditions of the planar solver: fixed
// y'(0) = theta; pinned y''(0) = 0; spring EI y''(0) = kr (y'(0) - theta).
struct Closed {
  double force, moment;
};

Closed closed_form(double ei, double k, double p, int code, double kr, double y0, double theta) {
  const double lam2 = std::sqrt(k / (4.0 * ei));
  const double a = std::sqrt(lam2 - p / (4.0 * ei)), b = std::sqrt(lam2 + p / (4.0 * ei));
  const double c1 = y0;
  double c2;
  if (code == 2) {
    c2 = (theta + a * c1) / b;
  } else if (code == 1) {
    c2 = (a * a - b * b) * c1 / (2.0 * a * b);
  } else {
    c2 = (ei * (a * a - b * b) * c1 + kr * a * c1 + kr * theta) / (2.0 * a * b * ei + kr * b);
  }
  const double ypp = (a * a - b * b) * c1 - 2.0 * a * b * c2;
  return {k * (c1 * a + c2 * b) / (a * a + b * b), -ei * ypp};
}

struct Solved {
  double flat, moment;
};

void set_up(const ElasticPile& p, int code, double kr) {
  test::set_up_planar_world(p, 1);
  head_fixity(1, 1) = code;
  pile_table(1).spring = kr;
}

Solved solve_planar(double yt, double theta, double fa) {
  int status = 0;
  pile_nodes_2d(1, status);
  EXPECT_EQ(status, 0);
  Solved s{-1.0, -1.0};
  lateral_pile_2d(1, yt, theta, fa, s.flat, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(solution_status, 0);
  s.moment = llp_state.m1(4);
  return s;
}

struct HeadCase {
  const char* name;
  int code;
  double kr;
  double axial;  // fraction of the buckling load 2 sqrt(EI k) of the infinite beam
  double yt, theta;
};

class Hetenyi2d : public ::testing::TestWithParam<HeadCase> {};

TEST_P(Hetenyi2d, HeadForcesConvergeAsSquareOfIncrement) {
  const HeadCase c = GetParam();
  ElasticPile p;
  const double fa = c.axial * 2.0 * std::sqrt(p.ei * p.modulus);
  const Closed exact = closed_form(p.ei, p.modulus, fa, c.code, c.kr, c.yt, c.theta);
  double force[3], moment[3];
  const int counts[3] = {25, 50, 100};
  for (int i = 0; i < 3; ++i) {
    p.increments = counts[i];
    set_up(p, c.code, c.kr);
    const Solved s = solve_planar(c.yt, c.theta, fa);
    force[i] = s.flat;
    moment[i] = s.moment;
    const double h = llp_geometry.h;
    if (c.code == 1) {
      EXPECT_NEAR(s.moment, 0.0, 1e-9 * std::fabs(exact.force) * p.length);
    }
    if (c.code == 2) {
      EXPECT_NEAR(lateral_work_2d.s(4), c.theta, 1e-12 * (std::fabs(c.yt) / h + std::fabs(c.theta)));
    }
  }
  // Halving the increment quarters the change; the value extrapolated from
  // the two finer steps is the closed form.
  auto check = [&](const double* v, double value, const char* what) {
    const double ratio = (v[0] - v[1]) / (v[1] - v[2]);
    EXPECT_GT(ratio, 3.4) << c.name << " " << what;
    EXPECT_LT(ratio, 4.6) << c.name << " " << what;
    EXPECT_NEAR(v[2] / value, 1.0, 1.5e-2) << c.name << " " << what;
    EXPECT_NEAR((4.0 * v[2] - v[1]) / 3.0 / value, 1.0, 2e-3) << c.name << " " << what;
  };
  check(force, exact.force, "force");
  if (c.code != 1) check(moment, exact.moment, "moment");
}

INSTANTIATE_TEST_SUITE_P(
    Heads, Hetenyi2d,
    ::testing::Values(HeadCase{"fixed", 2, 0.0, 0.0, 0.01, 0.0},
                      HeadCase{"fixed_rotated", 2, 0.0, 0.0, 0.0, 1.0e-3},
                      HeadCase{"pinned", 1, 0.0, 0.0, 0.01, 0.0},
                      HeadCase{"spring", 3, 2.0e9, 0.0, 0.01, 0.0},
                      HeadCase{"spring_rotated", 3, 2.0e9, 0.0, 0.01, 5.0e-4},
                      HeadCase{"fixed_axial", 2, 0.0, 0.5, 0.01, 0.0},
                      HeadCase{"fixed_axial_rotated", 2, 0.0, 0.25, 0.01, 2.0e-4},
                      HeadCase{"pinned_axial", 1, 0.0, 0.25, 0.01, 0.0},
                      HeadCase{"spring_axial", 3, 2.0e9, 0.25, 0.01, 2.0e-4}),
    [](const ::testing::TestParamInfo<HeadCase>& i) { return std::string(i.param.name); });

TEST(LateralPile2d, AgreesWithTheSpatialSolverOnTheSamePile) {
  // The spatial solver's rotation about z has the opposite sense of the
  // planar head rotation: a fixed spatial head has y3 - y5 = 2 h theta_y,
  // a fixed planar head (y5 - y3) / (2h) = theta. On the same springs, axial
  // force and distributed load the closed solves are the same system; with
  // a fixed or pinned head the same numbers, with a spring head up to the
  // rounding of its head row.
  ElasticPile p;
  p.increments = 40;
  for (const HeadCase& c : {HeadCase{"fixed", 2, 0.0, 0.3, 0.01, 4.0e-4},
                            HeadCase{"pinned", 1, 0.0, 0.2, -0.02, 0.0},
                            HeadCase{"spring", 3, 3.0e9, 0.1, 0.015, -3.0e-4}}) {
    const double fa = c.axial * 2.0 * std::sqrt(p.ei * p.modulus);
    auto load_the_pile = [&] {
      PileDistLoads& d = pile_dist_loads;
      d.dist_points(1) = 2;
      d.dist_depth(1, 1) = 0.0;
      d.dist_depth(2, 1) = 400.0;
      d.dist_load_y(1, 1) = 5.0;
      d.dist_load_y(2, 1) = 0.0;
      d.dist_load_z(1, 1) = d.dist_load_z(2, 1) = 0.0;
    };
    test::set_up_world(p, 1);
    head_fixity(1, 1) = head_fixity(1, 2) = c.code;
    pile_table(1).spring = pile_table(1).sp_z = c.kr;
    load_the_pile();
    int status = 0;
    pile_nodes_3d(1, status);
    double vy, vz, m1, m2;
    lateral_pile_3d(1, c.yt, -c.theta, 0.0, 0.0, fa, 0.0, vy, vz, m1, m2, status);
    ASSERT_EQ(solution_status, 0);
    double y3d[MAX_NODE_SLOTS + 1];
    for (int k = 1; k <= MAX_NODE_SLOTS; ++k) y3d[k] = llp_state.y(k);

    set_up(p, c.code, c.kr);
    load_the_pile();
    const Solved s = solve_planar(c.yt, c.theta, fa);
    if (c.code != 3) {
      EXPECT_EQ(s.flat, vy) << c.name;
      EXPECT_EQ(s.moment, m1) << c.name;
      for (int k = 1; k <= p.increments + 7; ++k) EXPECT_EQ(llp_state.y(k), y3d[k]) << c.name << k;
    } else {
      EXPECT_NEAR(s.flat, vy, 1e-12 * std::fabs(vy)) << c.name;
      EXPECT_NEAR(s.moment, m1, 1e-12 * std::fabs(vy) * p.length) << c.name;
    }
    // The planar pile starts from other moduli: one more solve.
    EXPECT_EQ(llp_iter, 3) << c.name;
  }
}

TEST(LateralPile2d, FirstModuliOnInputCurvesAreTheDepthBelowTheHead) {
  ElasticPile p;
  p.increments = 20;
  set_up(p, 2, 0.0);
  control_params.llp_max_iter = 1;  // stop after the first solve
  const test::TempDir dir("planar_first_moduli");
  rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
  rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
  test::place_planar_head(1, 30.0, 0.0);
  int status = 0;
  pile_nodes_2d(1, status);
  double flat = -7.0;
  lateral_pile_2d(1, 0.01, 0.0, 0.0, flat, status);
  EXPECT_EQ(solution_status, 1);
  EXPECT_EQ(flat, -7.0);  // no result without closure
  EXPECT_EQ(test::seam_calls, 0);
  for (int k = 4; k <= 24; ++k) EXPECT_EQ(lateral_work_2d.es(k), (k - 4) * 40.0) << k;
  rec::close(REPORT_FILE);
  rec::close(RUN_LOG);
  const std::string expected =
      "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          PILE GROUP    1\n";
  EXPECT_EQ(test::read_file(dir / "report"), expected);
  EXPECT_EQ(test::read_file(dir / "log"), expected);
  rec::reset_for_tests();
}

TEST(LateralPile2d, FirstModuliFromAStraightLineDeflection) {
  // Without input p-y curves the first springs come from the soil model at
  // a deflection falling linearly from the head displacement to zero at the
  // tip; then from the deflections of each solve, signed.
  ElasticPile p;
  p.increments = 20;
  set_up(p, 2, 0.0);
  const test::StubSoil soil([](double y) { return 1000.0 / (1.0 + 20.0 * std::fabs(y)); });
  control_params.llp_tolerance = 1.0e-10;
  int status = 0;
  pile_nodes_2d(1, status);
  ASSERT_EQ(status, 0);
  double flat = 0.0;
  const double yt = -0.05;
  lateral_pile_2d(1, yt, 0.0, 0.0, flat, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(solution_status, 0);
  for (int j = 1; j <= 21; ++j)
    EXPECT_EQ(test::stub_first_defl[j], yt * (1.0 - static_cast<double>(j - 1) / 20.0)) << j;
  EXPECT_GT(llp_iter, 3);
  EXPECT_EQ(test::stub_calls, llp_iter);  // the first moduli and one evaluation per further solve
  // At closure the moduli are those of the last deflections but one, and
  // the head node, at the ground, has none.
  EXPECT_EQ(lateral_work_2d.es(4), 0.0);
  for (int k = 5; k <= 24; ++k) {
    EXPECT_NEAR(lateral_work_2d.es(k), 1000.0 / (1.0 + 20.0 * std::fabs(llp_state.y(k))), 1e-4) << k;
    EXPECT_EQ(node_springs.defl(k - 3), lateral_work_2d.yp(k)) << k;
  }
  EXPECT_LT(flat, 0.0);
}

TEST(LateralPile2d, RigidityIsLookedUpAtTheNodeDepth) {
  // Head at X = 100, a stiffer lower section from 300 below the head: each
  // node takes the rigidity of its own depth (a lookup at X - 2 VERT would
  // put the change 100 deeper).
  ElasticPile p;
  p.increments = 20;  // nodes every 40
  set_up(p, 2, 0.0);
  test::place_planar_head(1, 100.0, 0.0);
  pile_types(1).nsect = 2;
  Section& a = section_table(1, 1);
  a.to = 300.0;
  Section& b = section_table(1, 2);
  b = a;
  b.from = 300.0;
  b.to = 800.0;
  b.ei_z_top = b.ei_z_bot = 3.0e10;
  int status = 0;
  pile_nodes_2d(1, status);
  double flat;
  lateral_pile_2d(1, 0.01, 0.0, 0.0, flat, status);
  for (int k = 3; k <= 26; ++k) {
    const int j = std::min(std::max(k - 3, 1), 21);
    const double depth = 40.0 * (j - 1);
    EXPECT_EQ(llp_state.ei_y(k), depth <= 300.0 ? 1.0e10 : 3.0e10) << k;
  }
  EXPECT_EQ(llp_state.ei_y(2), 0.0);
  EXPECT_EQ(llp_state.ei_y(27), 0.0);
}

TEST(LateralPile2d, HeadConditionsAndNoMotion) {
  ElasticPile p;
  // A zero spring is a pinned head; a very stiff one approaches the fixed head.
  set_up(p, 1, 0.0);
  const double pinned = solve_planar(0.01, 0.0, 0.0).flat;
  set_up(p, 2, 0.0);
  const double fixed = solve_planar(0.01, 0.0, 0.0).flat;
  set_up(p, 3, 0.0);
  const Solved zero = solve_planar(0.01, 0.0, 0.0);
  EXPECT_NEAR(zero.flat, pinned, 1e-9 * std::fabs(pinned));
  EXPECT_NEAR(zero.moment, 0.0, 1e-6 * std::fabs(pinned) * p.length);
  set_up(p, 7, 1.0e16);  // any other code is a spring
  EXPECT_NEAR(solve_planar(0.01, 0.0, 0.0).flat, fixed, 1e-4 * std::fabs(fixed));
  // No motion and no load: nothing at all.
  set_up(p, 3, 1.0e9);
  const Solved none = solve_planar(0.0, 0.0, 0.0);
  EXPECT_EQ(none.flat, 0.0);
  EXPECT_EQ(none.moment, 0.0);
  for (int k = 1; k <= p.increments + 7; ++k) EXPECT_EQ(llp_state.y(k), 0.0);
  EXPECT_EQ(llp_iter, 2);  // the first solve is never accepted
}

TEST(LateralPile2d, StraightLineInputCurvesGiveTheSeamResult) {
  ElasticPile p;
  p.increments = 50;
  set_up(p, 2, 0.0);
  const Solved direct = solve_planar(0.01, 1.0e-4, 1.0e5);
  set_up(p, 2, 0.0);
  test::use_straight_line_py_curves(p.modulus);
  const Solved s = solve_planar(0.01, 1.0e-4, 1.0e5);
  EXPECT_NEAR(s.flat, direct.flat, 1e-9 * std::fabs(direct.flat));
  EXPECT_NEAR(s.moment, direct.moment, 1e-9 * std::fabs(direct.flat) * p.length);
  EXPECT_EQ(llp_iter, 3);
}

TEST(LateralPile2d, SoilMovementActsThroughTheSprings) {
  // A uniform soil movement ys on springs that do not depend on the
  // deflection loads the pile as a distributed load Es ys would, from the
  // second solve on.
  ElasticPile p;
  p.increments = 40;
  const double ys = 0.02;
  set_up(p, 2, 0.0);
  const test::StubSoil soil([](double) { return 1000.0; });
  soil_move_count = 2;
  soil_move_input_depth(1) = 0.0;
  soil_move_input_depth(2) = p.length;
  soil_move_input_y(1) = soil_move_input_y(2) = ys;
  soil_move_input_z(1) = soil_move_input_z(2) = 0.0;
  const Solved moved = solve_planar(0.0, 0.0, 0.0);
  EXPECT_NE(moved.flat, 0.0);
  double y_moved[MAX_NODE_SLOTS + 1];
  for (int k = 1; k <= MAX_NODE_SLOTS; ++k) y_moved[k] = llp_state.y(k);

  // The same pile under the distributed load Es ys (the head node, at the
  // ground, has no spring and so no load).
  set_up(p, 2, 0.0);
  const test::StubSoil again([](double) { return 1000.0; });
  soil_move_count = 0;
  PileDistLoads& d = pile_dist_loads;
  d.dist_points(1) = 3;
  d.dist_depth(1, 1) = 0.0;
  d.dist_depth(2, 1) = 1.0e-3;
  d.dist_depth(3, 1) = p.length;
  d.dist_load_y(1, 1) = 0.0;
  d.dist_load_y(2, 1) = d.dist_load_y(3, 1) = 1000.0 * ys;
  const Solved loaded = solve_planar(0.0, 0.0, 0.0);
  EXPECT_NEAR(moved.flat, loaded.flat, 1e-9 * std::fabs(loaded.flat));
  for (int k = 4; k <= p.increments + 4; ++k) EXPECT_NEAR(y_moved[k], llp_state.y(k), 1e-12) << k;
}

TEST(LateralPile2d, AxialProfileOnlyWhenBuiltForThisGroup) {
  ElasticPile p;
  p.increments = 20;
  test::set_up_planar_world(p, 2);
  control_params.axial_variation = 1;
  pile_table(1).ls_curve = -1;  // a generated curve
  int status = 0;
  pile_nodes_2d(1, status);
  for (int k = 1; k <= MAX_NODE_SLOTS; ++k) axial_profile.load(k) = 1000.0 * k;
  axial_profile_group = 2;
  double flat;
  lateral_pile_2d(1, 0.01, 0.0, 1.0e5, flat, status);
  for (int k = 3; k <= 26; ++k) EXPECT_EQ(lateral_work_2d.q(k), 1.0e5) << k;
  for (int k = 1; k <= MAX_NODE_SLOTS; ++k) EXPECT_EQ(lateral_work_2d.qm(k), 0.0);
  axial_profile_group = 1;
  lateral_pile_2d(1, 0.01, 0.0, 1.0e5, flat, status);
  EXPECT_EQ(lateral_work_2d.q(3), 4000.0);  // the head value
  for (int k = 4; k <= 24; ++k) EXPECT_EQ(lateral_work_2d.q(k), 1000.0 * k) << k;
  for (int k = 25; k <= 26; ++k) EXPECT_EQ(lateral_work_2d.q(k), 24000.0) << k;  // the tip value
  EXPECT_EQ(lateral_work_2d.q(27), 0.0);
  // A user load-settlement curve keeps the head force along the pile.
  pile_table(1).ls_curve = 1;
  lateral_pile_2d(1, 0.01, 0.0, 1.0e5, flat, status);
  for (int k = 3; k <= 26; ++k) EXPECT_EQ(lateral_work_2d.q(k), 1.0e5) << k;
}

TEST(LateralPile2d, EquivalentStiffnessPassWritesTheGroupBlock) {
  ElasticPile p;
  p.increments = 4;
  set_up(p, 2, 0.0);
  Section& sec = section_table(1, 1);
  sec.diam_top = sec.diam_bot = 24.0;
  sec.area_top = sec.area_bot = 400.0;
  sec.iz_top = sec.iz_bot = 2.0e4;
  sec.mn_top = sec.mn_bot = 5.0e6;
  sec.vn_top = sec.vn_bot = 4.0e5;
  profile_output.bending_rf = 0.8;
  profile_output.shear_rf = 0.5;
  const test::TempDir dir("planar_eqv_pass");
  rec::open(EQV_STIFFNESS_FILE, (dir / "eqv").string(), rec::Access::write);
  head_disp_local_2d(1) = 0.004;
  const double fa = 2.0e5;
  int status = 0;
  pile_nodes_2d(1, status);
  double flat;
  // While iterating, nothing of the passes is formed or written.
  lateral_work_2d.stress.fill(-1.0);
  lateral_pile_2d(1, 0.02, 1.0e-4, fa, flat, status);
  EXPECT_EQ(lateral_work_2d.stress(4), -1.0);
  kflag = 2;
  lateral_pile_2d(1, 0.02, 1.0e-4, fa, flat, status);
  kflag = 0;
  rec::close(EQV_STIFFNESS_FILE);
  for (int k = 4; k <= 8; ++k) {
    const double m = std::fabs(llp_state.m1(k));
    EXPECT_DOUBLE_EQ(lateral_work_2d.stress(k), m * 24.0 / (2.0 * 2.0e4) + fa / 400.0) << k;
    EXPECT_DOUBLE_EQ(lateral_work_2d.dm(k), m / 5.0e6 / 0.8) << k;
    EXPECT_DOUBLE_EQ(lateral_work_2d.dv(k), std::fabs(lateral_work_2d.v(k)) / 4.0e5 / 0.5) << k;
  }
  // The block: heading, the head axial force and its secant stiffness, the
  // spacing, then depth and secant modulus p / y per real node.
  const std::string text = test::read_file(dir / "eqv");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t nl = text.find('\n', at);
    lines.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "* PILE GROUP *     1");
  EXPECT_EQ(lines[1], "       * PILE TOP EQUIVALENT STIFFNESSES");
  EXPECT_EQ(lines[3], "       * EQUIVALENT STIFFNESSES ALONG PILE");
  auto numbers = [](const std::string& line) {
    std::vector<double> v;
    std::istringstream in(line);
    for (double x; in >> x;) v.push_back(x);
    return v;
  };
  const std::vector<double> top = numbers(lines[2]);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_NEAR(top[0] / fa, 1.0, 1e-8);
  EXPECT_NEAR(top[1] / (fa / 0.004), 1.0, 1e-8);
  EXPECT_NEAR(numbers(lines[4]).at(0), 200.0, 1e-6);
  for (int k = 4; k <= 8; ++k) {
    const std::vector<double> row = numbers(lines[k + 1]);
    ASSERT_EQ(row.size(), 2u) << k;
    EXPECT_NEAR(row[0], (k - 4) * 200.0, 1e-6) << k;
    EXPECT_NEAR(row[1] / lateral_work_2d.es(k), 1.0, 1e-8) << k;
  }
  rec::reset_for_tests();
}

}  // namespace
}  // namespace orven
