// The spatial laterally loaded pile against the beam on an elastic
// foundation (Hetenyi): a long elastic pile on a uniform linear foundation,
// head forces for fixed, pinned and spring heads, with and without axial
// load, converging as the square of the increment; and the rules of the
// solver itself (closure, head conditions per direction, rigidity lookups).

#include <gtest/gtest.h>

#include <cmath>

#include "spatial/lateral_pile.h"
#include "spatial/lateral_pile_work.h"
#include "spatial/pile_head.h"
#include "spatial_fixture.h"

namespace orven {
namespace {

using test::ElasticPile;

// Closed form of a semi-infinite beam-column EI y'''' + P y'' + k y = 0 with
// y = exp(-a x)(C1 cos bx + C2 sin bx); head force H = k * integral of y,
// head moment M = -EI y''(0). Head conditions as the solver states them for
// the y direction: fixed y'(0) = -theta; pinned y''(0) = 0; spring
// EI y''(0) = kr (theta + y'(0)).
struct Closed {
  double force, moment;
};

Closed closed_form(double ei, double k, double p, int code, double kr, double y0, double theta) {
  const double lam2 = std::sqrt(k / (4.0 * ei));
  const double a = std::sqrt(lam2 - p / (4.0 * ei)), b = std::sqrt(lam2 + p / (4.0 * ei));
  const double c1 = y0;
  double c2;
  // y'(0) = -a C1 + b C2; y''(0) = (a^2 - b^2) C1 - 2ab C2.
  if (code == 2) {
    c2 = (-theta + a * c1) / b;
  } else if (code == 1) {
    c2 = (a * a - b * b) * c1 / (2.0 * a * b);
  } else {
    // ei((a^2 - b^2) C1 - 2ab C2) = kr (theta - a C1 + b C2)
    c2 = (ei * (a * a - b * b) * c1 - kr * theta + kr * a * c1) / (2.0 * a * b * ei + kr * b);
  }
  const double ypp = (a * a - b * b) * c1 - 2.0 * a * b * c2;
  return {k * (c1 * a + c2 * b) / (a * a + b * b), -ei * ypp};
}

struct Solved {
  double vy, vz, m1, m2;
};

Solved solve_pile(const ElasticPile& p, int code_y, int code_z, double kr, double yt, double ty,
                  double zt, double tz, double fa) {
  test::set_up_world(p, 1);
  head_fixity(1, 1) = code_y;
  head_fixity(1, 2) = code_z;
  pile_table(1).spring = kr;
  pile_table(1).sp_z = kr;
  int status = 0;
  pile_nodes_3d(1, status);
  EXPECT_EQ(status, 0);
  Solved s{};
  lateral_pile_3d(1, yt, ty, zt, tz, fa, 0.0, s.vy, s.vz, s.m1, s.m2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(solution_status, 0);
  return s;
}

struct HeadCase {
  const char* name;
  int code;
  double kr;
  double axial;     // fraction of the buckling load 2 sqrt(EI k) of the infinite beam
  double yt, theta;
};

class Hetenyi : public ::testing::TestWithParam<HeadCase> {};

TEST_P(Hetenyi, HeadForcesConvergeAsSquareOfIncrement) {
  const HeadCase c = GetParam();
  ElasticPile p;
  const double fa = c.axial * 2.0 * std::sqrt(p.ei * p.modulus);
  const Closed exact = closed_form(p.ei, p.modulus, fa, c.code, c.kr, c.yt, c.theta);
  double force[3], moment[3];
  const int counts[3] = {25, 50, 100};
  for (int i = 0; i < 3; ++i) {
    p.increments = counts[i];
    const Solved s = solve_pile(p, c.code, c.code, c.kr, c.yt, c.theta, 0.0, 0.0, fa);
    force[i] = s.vy;
    moment[i] = s.m1;
    if (c.code == 1) {
      EXPECT_NEAR(s.m1, 0.0, 1e-9 * std::fabs(exact.force) * p.length);
    }
  }
  // Halving the increment quarters the change (the part of the pile's
  // finite length, independent of the increment, cancels); the value
  // extrapolated from the two finer steps is the closed form.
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
    Heads, Hetenyi,
    ::testing::Values(HeadCase{"fixed", 2, 0.0, 0.0, 0.01, 0.0},
                      HeadCase{"fixed_rotated", 2, 0.0, 0.0, 0.0, 1.0e-3},
                      HeadCase{"pinned", 1, 0.0, 0.0, 0.01, 0.0},
                      HeadCase{"spring", 3, 2.0e9, 0.0, 0.01, 0.0},
                      HeadCase{"spring_rotated", 3, 2.0e9, 0.0, 0.01, 5.0e-4},
                      HeadCase{"fixed_axial", 2, 0.0, 0.5, 0.01, 0.0},
                      HeadCase{"pinned_axial", 1, 0.0, 0.25, 0.01, 0.0},
                      HeadCase{"spring_axial", 3, 2.0e9, 0.25, 0.01, 2.0e-4}),
    [](const ::testing::TestParamInfo<HeadCase>& i) { return std::string(i.param.name); });

TEST(LateralPile, StraightLineInputCurvesGiveTheClosedForm) {
  // The same piles on the engine's input p-y curves (straight lines through
  // the origin) in place of springs set directly.
  ElasticPile p;
  p.increments = 100;
  for (const HeadCase& c : {HeadCase{"fixed", 2, 0.0, 0.0, 0.01, 0.0},
                            HeadCase{"pinned", 1, 0.0, 0.25, 0.01, 0.0},
                            HeadCase{"spring", 3, 2.0e9, 0.25, 0.01, -2.0e-4}}) {
    const double fa = c.axial * 2.0 * std::sqrt(p.ei * p.modulus);
    const Solved direct = solve_pile(p, c.code, c.code, c.kr, c.yt, c.theta, 0.0, 0.0, fa);
    test::set_up_world(p, 1);
    test::use_straight_line_py_curves(p.modulus);
    head_fixity(1, 1) = head_fixity(1, 2) = c.code;
    pile_table(1).spring = pile_table(1).sp_z = c.kr;
    int status = 0;
    pile_nodes_3d(1, status);
    Solved s{};
    lateral_pile_3d(1, c.yt, c.theta, 0.0, 0.0, fa, 0.0, s.vy, s.vz, s.m1, s.m2, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(solution_status, 0);
    EXPECT_EQ(llp_iter, 2);
    EXPECT_NEAR(s.vy, direct.vy, 1e-10 * std::fabs(direct.vy)) << c.name;
    EXPECT_NEAR(s.m1, direct.m1, 1e-10 * std::fabs(direct.vy) * p.length) << c.name;
    const Closed exact = closed_form(p.ei, p.modulus, fa, c.code, c.kr, c.yt, c.theta);
    EXPECT_NEAR(s.vy / exact.force, 1.0, 1.5e-2) << c.name;
  }
}

TEST(LateralPile, CompressionLowersLateralStiffnessAsTheClosedFormSays) {
  ElasticPile p;
  p.increments = 100;
  const double pcr = 2.0 * std::sqrt(p.ei * p.modulus);
  double previous = 0.0;
  for (double f : {0.0, 0.25, 0.5, 0.75}) {
    const Solved s = solve_pile(p, 2, 2, 0.0, 0.01, 0.0, 0.0, 0.0, f * pcr);
    const Closed exact = closed_form(p.ei, p.modulus, f * pcr, 2, 0.0, 0.01, 0.0);
    EXPECT_NEAR(s.vy / exact.force, 1.0, 5e-3) << f;
    if (f > 0.0) {
      EXPECT_LT(s.vy, previous);
    }
    previous = s.vy;
  }
}

TEST(LateralPile, SpringHeadLiesBetweenPinnedAndFixed) {
  ElasticPile p;
  const double pinned = solve_pile(p, 1, 1, 0.0, 0.01, 0.0, 0.0, 0.0, 0.0).vy;
  const double fixed = solve_pile(p, 2, 2, 0.0, 0.01, 0.0, 0.0, 0.0, 0.0).vy;
  const Solved zero_spring = solve_pile(p, 3, 3, 0.0, 0.01, 0.0, 0.0, 0.0, 0.0);
  EXPECT_NEAR(zero_spring.vy, pinned, 1e-9 * std::fabs(pinned));
  EXPECT_NEAR(zero_spring.m1, 0.0, 1e-6 * std::fabs(pinned) * p.length);
  const double stiff = solve_pile(p, 3, 3, 1.0e16, 0.01, 0.0, 0.0, 0.0, 0.0).vy;
  EXPECT_NEAR(stiff, fixed, 1e-4 * std::fabs(fixed));
  const double middle = solve_pile(p, 3, 3, 2.0e9, 0.01, 0.0, 0.0, 0.0, 0.0).vy;
  EXPECT_GT(middle, pinned);
  EXPECT_LT(middle, fixed);
}

TEST(LateralPile, FixedHeadHoldsTheRotationExactly) {
  ElasticPile p;
  const double theta_y = 1.5e-3, theta_z = -7.0e-4;
  solve_pile(p, 2, 2, 0.0, 0.02, theta_y, -0.01, theta_z, 0.0);
  const double h = llp_geometry.h;
  EXPECT_NEAR(llp_state.y(3) - llp_state.y(5), 2.0 * h * theta_y, 1e-15);
  EXPECT_NEAR(llp_state.z(3) - llp_state.z(5), 2.0 * h * theta_z, 1e-15);
  EXPECT_EQ(llp_state.y(4), 0.02);
  EXPECT_EQ(llp_state.z(4), -0.01);
}

TEST(LateralPile, EachDirectionFollowsItsOwnHeadCode) {
  ElasticPile p;
  // Fixed in y, pinned in z: the same head translation gives the fixed and
  // the pinned head force of the closed form in each direction.
  const Solved s = solve_pile(p, 2, 1, 0.0, 0.01, 0.0, 0.01, 0.0, 0.0);
  const Closed fixed = closed_form(p.ei, p.modulus, 0.0, 2, 0.0, 0.01, 0.0);
  const Closed pinned = closed_form(p.ei, p.modulus, 0.0, 1, 0.0, 0.01, 0.0);
  EXPECT_NEAR(s.vy / fixed.force, 1.0, 2e-2);
  EXPECT_NEAR(s.vz / pinned.force, 1.0, 2e-2);
  EXPECT_NEAR(s.m2, 0.0, 1e-6 * std::fabs(s.vz) * p.length);
}

TEST(LateralPile, MotionInOneDirectionLeavesTheOtherAtRest) {
  ElasticPile p;
  const Solved sy = solve_pile(p, 2, 2, 0.0, 0.01, 0.0, 0.0, 0.0, 0.0);
  for (int k = 1; k <= p.increments + 7; ++k) EXPECT_EQ(llp_state.z(k), 0.0);
  EXPECT_EQ(sy.vz, 0.0);
  EXPECT_EQ(sy.m2, 0.0);
  // The deflections handed to the soil are |y|.
  for (int k = 4; k <= p.increments + 4; ++k)
    EXPECT_DOUBLE_EQ(node_springs.defl(k), std::fabs(llp_state.y(k)));
  // Equal rigidities, codes and springs: the same motion along z gives the same results in z.
  const Solved sz = solve_pile(p, 2, 2, 0.0, 0.0, 0.0, 0.01, 0.0, 0.0);
  EXPECT_EQ(sz.vz, sy.vy);
  EXPECT_EQ(sz.m2, sy.m1);
  EXPECT_EQ(sz.vy, 0.0);
}

TEST(LateralPile, NoMotionNoLoadGivesNothing) {
  ElasticPile p;
  const Solved s = solve_pile(p, 2, 3, 1.0e9, 0.0, 0.0, 0.0, 0.0, 0.0);
  EXPECT_EQ(s.vy, 0.0);
  EXPECT_EQ(s.vz, 0.0);
  EXPECT_EQ(s.m1, 0.0);
  EXPECT_EQ(s.m2, 0.0);
}

TEST(LateralPile, AtLeastTwoSolvesAndTheSolveLimit) {
  ElasticPile p;
  solve_pile(p, 2, 2, 0.0, 0.01, 0.0, 0.0, 0.0, 0.0);
  // Springs that do not change still take two solves.
  EXPECT_EQ(llp_iter, 2);
  EXPECT_EQ(test::seam_calls, 2);  // the first moduli and those after the first solve

  // A limit of one solve never closes; the outputs are left alone.
  test::set_up_world(p, 1);
  control_params.llp_max_iter = 1;
  const test::TempDir dir("llp_limit");
  rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
  rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
  int status = 0;
  pile_nodes_3d(1, status);
  double vy = -1.0, vz = -2.0, m1 = -3.0, m2 = -4.0;
  lateral_pile_3d(1, 0.01, 0.0, 0.0, 0.0, 0.0, 0.0, vy, vz, m1, m2, status);
  rec::close(REPORT_FILE);
  rec::close(RUN_LOG);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(solution_status, 1);
  EXPECT_EQ(vy, -1.0);
  EXPECT_EQ(m2, -4.0);
  const std::string expected =
      "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          PILE GROUP    1\n";
  EXPECT_EQ(test::read_file(dir / "report"), expected);
  EXPECT_EQ(test::read_file(dir / "log"), expected);
}

TEST(LateralPile, ClosureFollowsTheSprings) {
  // Springs that soften with deflection: more solves, each closing on the
  // deflections of the solve before.
  ElasticPile p;
  test::set_up_world(p, 1);
  user_springs_seam = [](int group) {
    ++test::seam_calls;
    for (int k = 4; k <= llp_geometry.tip; ++k)
      node_springs.es(k) = 1000.0 / (1.0 + 50.0 * node_springs.defl(k));
    (void)group;
  };
  control_params.llp_tolerance = 1.0e-9;
  int status = 0;
  pile_nodes_3d(1, status);
  double vy, vz, m1, m2;
  lateral_pile_3d(1, 0.05, 0.0, 0.03, 0.0, 0.0, 0.0, vy, vz, m1, m2, status);
  EXPECT_EQ(solution_status, 0);
  EXPECT_GT(llp_iter, 3);
  // At closure the moduli agree with the deflections they were taken at.
  for (int k = 4; k <= llp_geometry.tip; ++k) {
    const double r = std::hypot(llp_state.y(k), llp_state.z(k));
    EXPECT_NEAR(lateral_work_3d.es(k), 1000.0 / (1.0 + 50.0 * r), 1e-5);
  }
  user_springs_seam = test::seam_springs;
}

TEST(LateralPile, FirstSpringsGrowWithDepthBelowTheGround) {
  // Without input p-y curves the first solve takes springs k (depth below
  // the ground) from the top of the first layer down; nodes above have none.
  ElasticPile p;
  p.increments = 20;  // nodes every 40
  test::set_up_world(p, 1);
  user_py_flag = 0;
  soil_layers.layer_top(1) = 100.0;
  soil_layers.layer_bottom(1) = 2000.0;
  pile_table(1).ground = 90.0;
  soil_curve_table.soil_curve_count = 2;
  soil_curve_table.points(1, SOIL_CURVE_DEPTH) = 100.0;
  soil_curve_table.points(2, SOIL_CURVE_DEPTH) = 2000.0;
  soil_curve_table.points(1, SOIL_CURVE_K) = 0.0;  // the default k, 50 in English units
  soil_curve_table.points(2, SOIL_CURVE_K) = 0.0;
  control_params.llp_max_iter = 1;  // stop before the first p-y evaluation
  int status = 0;
  pile_nodes_3d(1, status);
  ASSERT_EQ(status, 0);
  double vy, vz, m1, m2;
  lateral_pile_3d(1, 0.01, 0.0, 0.0, 0.0, 0.0, 0.0, vy, vz, m1, m2, status);
  EXPECT_EQ(solution_status, 1);
  for (int j = 1; j <= 21; ++j) {
    const double x = 40.0 * (j - 1);
    EXPECT_EQ(lateral_work_3d.es(j + 3), x >= 100.0 ? (x - 90.0) * 50.0 : 0.0) << j;
  }
}

TEST(LateralPile, AxialProfileIsUsedOnlyWhenBuiltForThisGroup) {
  ElasticPile p;
  test::set_up_world(p, 2);
  control_params.axial_variation = 1;
  pile_table(1).ls_curve = -1;  // a generated curve
  int status = 0;
  pile_nodes_3d(1, status);
  // A profile left by another group is not this group's axial force.
  axial_profile.load.fill(5.0e5);
  axial_profile_group = 2;
  double vy, vz, m1, m2;
  lateral_pile_3d(1, 0.01, 0.0, 0.0, 0.0, 1.0e5, 0.0, vy, vz, m1, m2, status);
  for (int k = 4; k <= llp_geometry.tip; ++k) EXPECT_EQ(lateral_work_3d.q(k), 1.0e5);
  // The group's own profile is.
  axial_profile_group = 1;
  lateral_pile_3d(1, 0.01, 0.0, 0.0, 0.0, 1.0e5, 0.0, vy, vz, m1, m2, status);
  for (int k = 4; k <= llp_geometry.tip; ++k) EXPECT_EQ(lateral_work_3d.q(k), 5.0e5);
  EXPECT_EQ(lateral_work_3d.q(3), 5.0e5);
}

TEST(LateralPile, StressesAndRatiosForTheResultPasses) {
  ElasticPile p;
  test::set_up_world(p, 1);
  Section& sec = section_table(1, 1);
  sec.diam_top = sec.diam_bot = 24.0;
  sec.area_top = sec.area_bot = 400.0;
  sec.iz_top = sec.iz_bot = 2.0e4;
  sec.iy_top = sec.iy_bot = 1.0e4;
  sec.mn_top = sec.mn_bot = 5.0e6;
  sec.vn_top = sec.vn_bot = 0.0;  // no shear capacity: ratio 0
  profile_output.bending_rf = 0.8;
  const double fa = 2.0e5;
  int status = 0;
  pile_nodes_3d(1, status);
  double vy, vz, m1, m2;
  // During the iteration nothing of the result passes is formed.
  lateral_work_3d.stress.fill(-1.0);
  lateral_pile_3d(1, 0.02, 1.0e-4, -0.01, 2.0e-4, fa, 0.0, vy, vz, m1, m2, status);
  EXPECT_EQ(lateral_work_3d.stress(4), -1.0);
  // A combination: a load case has no demand/capacity ratios. The result
  // pass turns the moments' sign, which neither quantity sees.
  profile_output.current_comb = 1;
  kflag = 1;
  lateral_pile_3d(1, 0.02, 1.0e-4, -0.01, 2.0e-4, fa, 0.0, vy, vz, m1, m2, status);
  kflag = 0;
  profile_output.current_comb = 0;
  for (int k = 4; k <= llp_geometry.tip; ++k) {
    const double a = llp_state.m1(k), b = lateral_work_3d.m2(k);
    const double s1 = a * 24.0 / (2.0 * 2.0e4), s2 = 24.0 * b / (2.0 * 1.0e4);
    EXPECT_DOUBLE_EQ(lateral_work_3d.stress(k), fa / 400.0 + std::sqrt(s1 * s1 + s2 * s2)) << k;
    EXPECT_DOUBLE_EQ(lateral_work_3d.dm(k), std::sqrt(a * a + b * b) / 5.0e6 / 0.8) << k;
    EXPECT_EQ(lateral_work_3d.dv(k), 0.0);
  }
  // A section whose stresses use its height and width.
  sec.section_type = 2;
  sec.stress_depth = 30.0;
  sec.stress_width = 20.0;
  kflag = 2;
  lateral_pile_3d(1, 0.02, 1.0e-4, -0.01, 2.0e-4, fa, 0.0, vy, vz, m1, m2, status);
  kflag = 0;
  const double a = llp_state.m1(4), b = lateral_work_3d.m2(4);
  EXPECT_DOUBLE_EQ(lateral_work_3d.stress(4),
                   fa / 400.0 + std::fabs(a * 30.0 / 4.0e4) + std::fabs(20.0 * b / 2.0e4));
}

TEST(ElasticEi, SectionEndsHeldAndLinearInside) {
  ElasticPile p;
  test::set_up_world(p, 1);
  test::place_head(1, 10.0, 0.0, 0.0);
  pile_types(1).nsect = 2;
  Section& a = section_table(1, 1);
  a.from = 5.0;
  a.to = 100.0;
  a.ei_z_top = 1.0e9;
  a.ei_z_bot = 3.0e9;
  a.ei_y_top = 2.0e9;
  a.ei_y_bot = 2.0e9;
  Section& b = section_table(1, 2);
  b = {};
  b.from = 100.0;
  b.to = 300.0;
  b.ei_z_top = 4.0e9;
  b.ei_z_bot = 6.0e9;
  b.ei_y_top = 7.0e9;
  b.ei_y_bot = 9.0e9;
  // Coordinates are depths below the head at X = 10.
  EXPECT_EQ(elastic_ei_y_at(1, 1, 10.0 + 2.0), 1.0e9);    // above section 1: its top
  EXPECT_EQ(elastic_ei_y_at(1, 1, 10.0 + 400.0), 6.0e9);  // below the last: its bottom
  EXPECT_DOUBLE_EQ(elastic_ei_y_at(1, 1, 10.0 + 52.5), 2.0e9);
  EXPECT_EQ(elastic_ei_y_at(1, 1, 10.0 + 100.0), 3.0e9);  // a shared end belongs to the upper section
  EXPECT_DOUBLE_EQ(elastic_ei_y_at(1, 1, 10.0 + 200.0), 5.0e9);
  EXPECT_DOUBLE_EQ(elastic_ei_z_at(1, 1, 10.0 + 250.0), 8.5e9);
  EXPECT_EQ(elastic_ei_z_at(1, 1, 10.0 + 50.0), 2.0e9);
  // The sentinel section the lookups write.
  EXPECT_EQ(section_table(1, 3).from, static_cast<double>(1.2f) * p.length);
  EXPECT_EQ(section_table(1, 3).ei_z_top, 4.0e9);
  EXPECT_EQ(section_table(1, 3).ei_y_top, 7.0e9);
}

}  // namespace
}  // namespace orven
