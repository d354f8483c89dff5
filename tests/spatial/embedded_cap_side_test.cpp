// The trapezoidal side model of an embedded cap: the passive force against
// hand calculations of the pressure resultant and its position, the soil
// values the reaction pass refreshes, the central-difference tangent against
// its derivative and a difference of our own, the no-closure warnings of its
// left-out reaction passes, and a rigid cap on symmetric piles in equilibrium
// with the passive resistance at convergence.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/numbers.h"
#include "core/records/records.h"
#include "spatial/cap_solver_3d.h"
#include "spatial/cap_solver_work.h"
#include "spatial/coupling.h"
#include "spatial/embedded_cap.h"
#include "spatial_fixture.h"
#include "embedded_cap_support.h"

namespace orven {
namespace {

using test::ElasticPile;

// The pressure diagram of the side model, from its geometry: soil e deep
// above the cap base, the pressure growing linearly from 0 at the ground to
// p at the base, over the embedded part of a cap t thick.
struct Diagram {
  double force;     // area of the pressure diagram
  double position;  // X of its centroid (X grows downward; the base at xc)
};

Diagram pressure_diagram(double p, double e, double t, double xc) {
  const double l = std::fmin(e, t);
  const double top = p * (e - l) / e;  // pressure at the top of the embedded part
  const double force = 0.5 * (p + top) * l;
  // Centroid of a trapezoid above its longer side p.
  const double arm = l * (p + 2.0 * top) / (3.0 * (p + top));
  return {force, xc - arm};
}

class SideModel : public ::testing::Test {
 protected:
  void SetUp() override {
    pile.length = 100.0;
    pile.increments = 10;
    test::set_up_world(pile, 1);
    test::place_head(1, xc, 0.0, 0.0);
    cap_thickness = t;
    cap_passive_option = 1;
    cap_side_model = 0;
    test::open_run_files(dir.path());
  }
  void TearDown() override { rec::reset_for_tests(); }

  // The side force at cap displacement (0, uy, uz, 0, 0, 0), with the soil
  // values p and g that the reaction pass (seam springs) leaves untouched.
  void side(double uy, double uz, double f[6]) {
    cap_disp.fill(0.0);
    cap_disp(2) = uy;
    cap_disp(3) = uz;
    int status = 0;
    cap_side_resistance(f, status);
    EXPECT_EQ(status, 0);
  }

  ElasticPile pile;
  double xc = 1.0, t = 2.0;
  test::TempDir dir{"embedded-cap"};
};

TEST_F(SideModel, ForceAndMomentAgainstThePressureDiagram) {
  const double p = 10.0;
  struct Ground {
    double g;
    double force;  // by hand
  } grounds[] = {
      {-1.0, 5.0},   // 0.5 T: triangle from 0 to p over L = T/2, 0.25 p T
      {-2.0, 10.0},  // exactly T: the full triangle, still q = 0
      {-4.0, 15.0},  // 2 T: trapezoid from p/2 to p over T, 0.75 p T
  };
  struct Move {
    double uy, uz;
  } moves[] = {{0.3, 0.0}, {-0.3, 0.0}, {0.0, 0.5}, {0.0, -0.5},
               {0.2, 0.2}, {0.3, -0.1}, {-0.05, 0.15}};
  for (const Ground& gr : grounds) {
    const Diagram d = pressure_diagram(p, -gr.g, t, xc);
    ASSERT_NEAR(d.force, gr.force, 1e-12);
    for (const Move& m : moves) {
      soil_layers.ground_level = gr.g;
      cap_base_resistance = p;
      double f[6];
      side(m.uy, m.uz, f);
      SCOPED_TRACE("G " + std::to_string(gr.g) + " u " + std::to_string(m.uy) + ", " +
                   std::to_string(m.uz));
      const double s = std::fabs(m.uy) + std::fabs(m.uz);
      const double ry = std::fabs(m.uy) / s, rz = std::fabs(m.uz) / s;
      // The resistance opposes each component of the movement.
      const double fy = m.uy == 0.0 ? 0.0 : -std::copysign(ry * d.force, m.uy);
      const double fz = m.uz == 0.0 ? 0.0 : -std::copysign(rz * d.force, m.uz);
      EXPECT_NEAR(f[0], 0.0, 0.0);
      EXPECT_NEAR(f[1], fy, 1e-13 * d.force);
      EXPECT_NEAR(f[2], fz, 1e-13 * d.force);
      EXPECT_NEAR(f[3], 0.0, 0.0);
      // Moments of forces acting at the centroid X: Mz = X Fy, My = -X Fz.
      EXPECT_NEAR(f[5], d.position * fy, 1e-13 * d.force);
      EXPECT_NEAR(f[4], -d.position * fz, 1e-13 * d.force);
      EXPECT_DOUBLE_EQ(cap_deflection, std::hypot(m.uy, m.uz));
    }
  }
  // The diagonal move splits the resultant evenly.
  soil_layers.ground_level = -4.0;
  cap_base_resistance = p;
  double f[6];
  side(0.2, -0.2, f);
  EXPECT_DOUBLE_EQ(f[1], -7.5);
  EXPECT_DOUBLE_EQ(f[2], 7.5);
}

TEST_F(SideModel, NothingWithoutEmbedmentOrMovement) {
  cap_base_resistance = 10.0;
  for (double g : {0.0, 3.0, -0.5e-6, sp(-1.0E-6f)}) {
    soil_layers.ground_level = g;
    double f[6];
    side(0.3, -0.2, f);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], 0.0) << "G " << g << " component " << i + 1;
    double k[36];
    cap_disp(2) = 0.3;
    group_stiffness_capside(k);
    for (int i = 0; i < 36; ++i) EXPECT_EQ(k[i], 0.0) << "G " << g;
  }
  // Just below the threshold the cap is embedded.
  soil_layers.ground_level = -1.0e-6;
  double f[6];
  side(0.3, 0.0, f);
  EXPECT_LT(f[1], 0.0);
  // No horizontal movement: no force, and no cap deflection.
  soil_layers.ground_level = -4.0;
  cap_disp.fill(0.0);
  cap_disp(1) = 0.7;
  cap_disp(5) = 0.01;
  int status = 0;
  cap_side_resistance(f, status);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], 0.0);
  EXPECT_EQ(cap_deflection, 0.0);
  // Passive options above 1 leave no base resistance of this run: whatever
  // the word holds from an earlier run gives no force.
  cap_passive_option = 2;
  side(0.3, 0.0, f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], 0.0);
}

// The reaction pass inside the side model refreshes the ground level and the
// base resistance: with the engine's straight-line input p-y curves the cap
// level is read at the cap deflection of this very displacement.
TEST_F(SideModel, ReactionPassRefreshesTheSoilValuesAtTheDisplacement) {
  const double m = 250.0;
  test::use_straight_line_py_curves(m);
  pile_table(1).ground = -4.0;
  soil_layers.ground_level = 123.0;
  cap_base_resistance = -7.0;
  cap_deflection = 0.05;
  for (double scale : {1.0, 0.5}) {
    double f[6];
    side(0.3 * scale, 0.4 * scale, f);
    EXPECT_EQ(soil_layers.ground_level, -4.0);
    EXPECT_DOUBLE_EQ(cap_deflection, 0.5 * scale);
    EXPECT_NEAR(cap_base_resistance, m * 0.5 * scale, 1e-12);
    const Diagram d = pressure_diagram(m * 0.5 * scale, 4.0, t, xc);
    EXPECT_NEAR(f[1], -3.0 / 7.0 * d.force, 1e-11);
    EXPECT_NEAR(f[2], -4.0 / 7.0 * d.force, 1e-11);
    EXPECT_NEAR(f[5], d.position * f[1], 1e-11);
    // The displacement is left as found.
    EXPECT_EQ(cap_disp(2), 0.3 * scale);
    EXPECT_EQ(cap_disp(3), 0.4 * scale);
  }
}

TEST_F(SideModel, TangentAgainstTheDerivativeAndADifferenceOfOurOwn) {
  const double p = 10.0;
  soil_layers.ground_level = -4.0;
  cap_base_resistance = p;
  const Diagram d = pressure_diagram(p, 4.0, t, xc);
  struct Point {
    double uy, uz;
  } points[] = {{0.3, 0.1}, {-0.2, 0.05}, {0.1, -0.4}};
  for (const Point& pt : points) {
    SCOPED_TRACE(std::to_string(pt.uy) + ", " + std::to_string(pt.uz));
    cap_disp.fill(0.0);
    cap_disp(2) = pt.uy;
    cap_disp(3) = pt.uz;
    cap_disp(6) = 1.0e-3;
    const Arr1<double, 6> at = cap_disp;
    double k[36];
    test::seam_calls = 0;
    group_stiffness_capside(k);
    // Two reaction passes per perturbation, of two seam calls each (the
    // first solve and the one closing it).
    EXPECT_EQ(test::seam_calls, 12 * 2 * 2);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(cap_disp(i), at(i));
    EXPECT_DOUBLE_EQ(cap_deflection, std::hypot(pt.uy, pt.uz));  // last at -h e6

    // Derivative of Fy = -Fs |uY| / s sgn(uY) and Fz likewise, s = |uY| + |uZ|.
    const double ay = std::fabs(pt.uy), az = std::fabs(pt.uz), s = ay + az;
    const double sy = std::copysign(1.0, pt.uy), sz = std::copysign(1.0, pt.uz);
    double dfy[2] = {-d.force * az / (s * s), d.force * ay * sy * sz / (s * s)};  // d/duY, d/duZ
    double dfz[2] = {d.force * az * sy * sz / (s * s), -d.force * ay / (s * s)};
    // Our own central difference with a step a hundred times larger.
    const double step = 1.0e-5;
    double own[6][2];
    for (int c = 0; c < 2; ++c) {
      double fp[6], fm[6];
      int status = 0;
      cap_disp = at;
      cap_disp(2 + c) = at(2 + c) + step;
      cap_side_resistance(fp, status);
      cap_disp = at;
      cap_disp(2 + c) = at(2 + c) - step;
      cap_side_resistance(fm, status);
      for (int i = 0; i < 6; ++i) own[i][c] = (fp[i] - fm[i]) / (2.0 * step);
    }
    cap_disp = at;
    for (int c = 0; c < 2; ++c) {
      const int col = (1 + c) * 6;  // column of uY, then uZ
      const double scale = d.force / s;
      EXPECT_NEAR(k[col + 1], dfy[c], 1e-6 * scale);
      EXPECT_NEAR(k[col + 2], dfz[c], 1e-6 * scale);
      EXPECT_NEAR(k[col + 5], d.position * dfy[c], 1e-6 * scale);
      EXPECT_NEAR(k[col + 4], -d.position * dfz[c], 1e-6 * scale);
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(k[col + i], own[i][c], 1e-6 * scale) << i + 1;
    }
    // The force does not depend on the vertical movement or the rotations.
    for (int col : {0, 3, 4, 5})
      for (int i = 0; i < 6; ++i) EXPECT_EQ(k[col * 6 + i], 0.0) << "column " << col + 1;
  }
}

TEST_F(SideModel, TranslationStepAcrossTheOriginShowsInTheTangent) {
  // At rest the force flips with the sign of the movement, so the tangent
  // of a translation is -Fs / h: the step itself.
  const double p = 10.0;
  soil_layers.ground_level = -4.0;
  const Diagram d = pressure_diagram(p, 4.0, t, xc);
  for (int units : {1, 2, 3}) {
    units_code = units;
    cap_base_resistance = p;
    cap_disp.fill(0.0);
    double k[36];
    group_stiffness_capside(k);
    const double h = units == 2 ? sp(2.54E-9f) : sp(1.0E-7f);
    EXPECT_NEAR(k[1 * 6 + 1], -d.force / h, 1e-12 * d.force / h) << units;
    EXPECT_NEAR(k[2 * 6 + 2], -d.force / h, 1e-12 * d.force / h) << units;
    EXPECT_NEAR(k[1 * 6 + 5], -d.position * d.force / h, 1e-12 * d.force / h) << units;
    EXPECT_EQ(k[1 * 6 + 2], 0.0);
  }
}

// ---------------------------------------------------------------------------
// The tangent's reaction passes against the piles' no-closure warnings.

// Springs that change at every other solve of a group whose head deflection
// lies outside (below, above): such a solve never closes. The bounds are
// read from the deflection handed over, so a pass made twice at one
// displacement behaves twice the same.
struct Bounds {
  double below = -1.0, above = 1.0e30;
};
Bounds restless_bounds[3];

void bounded_restless_springs(int group) {
  test::seam_springs(group);
  const double d = node_springs.defl(4);  // 0 for the first solve
  const Bounds& b = restless_bounds[group];
  if (d > 0.0 && (d < b.below || d > b.above) && llp_iter % 2 == 0)
    for (int k = 4; k <= llp_geometry.tip; ++k) node_springs.es(k) = 3.0 * node_springs.es(k);
}

// The tangent as it was made before the side force's own pass took the
// place of the pass before it: at every perturbed displacement a reaction
// pass, then the side force.
void capside_tangent_with_every_pass(double k[36]) {
  const double saved[6] = {cap_disp(1), cap_disp(2), cap_disp(3),
                           cap_disp(4), cap_disp(5), cap_disp(6)};
  const double ht = units_code == 2 ? sp(2.54E-9f) : sp(1.0E-7f), hr = sp(1.0E-13f);
  const double step[6] = {ht, ht, ht, hr, hr, hr};
  double plus[6][6], minus[6][6], unused[6], perturbed[6];
  int quiet = 0;
  const auto evaluate = [&](double f[6]) {
    for (int i = 0; i < 6; ++i) perturbed[i] = cap_disp.a[i];
    sum_pile_reactions_3d(unused, quiet);
    for (int i = 0; i < 6; ++i) cap_disp.a[i] = perturbed[i];
    cap_side_resistance(f, quiet);
    for (int i = 0; i < 6; ++i) cap_disp.a[i] = perturbed[i];
  };
  for (int j = 0; j < 6; ++j) {
    cap_disp.a[j] = cap_disp.a[j] + step[j];
    evaluate(plus[j]);
    cap_disp.a[j] = cap_disp.a[j] - step[j];
  }
  for (int j = 0; j < 6; ++j) {
    cap_disp.a[j] = cap_disp.a[j] - step[j];
    evaluate(minus[j]);
    cap_disp.a[j] = cap_disp.a[j] + step[j];
  }
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) k[j * 6 + i] = 0.5 * (plus[j][i] - minus[j][i]) / step[j];
  for (int i = 0; i < 6; ++i) cap_disp.a[i] = saved[i];
}

// What one tangent leaves: its matrix, the displacement, the status, the
// report and the run log, and how many times the springs were asked for.
struct TangentTrace {
  double k[36];
  double disp[6];
  int solution_status;
  int seam_calls;
  std::string report, log;
};

// Without input p-y curves read at the cap level (the seam's springs, passive
// option 2), the pass before each side force is left out and the warnings
// of its solves that do not close are written again after the force. Two
// groups on either side of the cap, moved by uY: both close at the
// displacement itself; both fail at +uY (two warnings in one pass), and
// group 2 alone at -uY.
TEST(SideModelTangent, LeftOutPassesLeaveTheSameWarningsAsBefore) {
  const double uy = 0.3, h = sp(1.0E-7f);
  const auto run = [&](void (*tangent)(double[36]), const char* tag) {
    ElasticPile pile;
    pile.length = 100.0;
    pile.increments = 10;
    test::set_up_world(pile, 2);
    test::place_head(1, 1.0, 10.0, 0.0);
    test::place_head(2, 1.0, -10.0, 0.0);
    cap_thickness = 2.0;
    cap_passive_option = 2;
    cap_side_model = 0;
    soil_layers.ground_level = -4.0;
    user_springs_seam = bounded_restless_springs;
    restless_bounds[1] = {-1.0, uy + 0.5 * h};
    restless_bounds[2] = {uy - 0.5 * h, uy + 0.5 * h};
    const test::TempDir dir(tag);
    test::open_run_files(dir.path());
    cap_disp.fill(0.0);
    cap_disp(2) = uy;
    // Closes at the displacement itself.
    double f[6];
    int status = 0;
    sum_pile_reactions_3d(f, status);
    EXPECT_EQ(solution_status, 0) << tag;
    test::seam_calls = 0;
    TangentTrace t;
    tangent(t.k);
    for (int i = 0; i < 6; ++i) t.disp[i] = cap_disp.a[i];
    t.solution_status = solution_status;
    t.seam_calls = test::seam_calls;
    EXPECT_TRUE(rec::close(REPORT_FILE));
    EXPECT_TRUE(rec::close(RUN_LOG));
    t.report = test::read_file(dir / "report");
    t.log = test::read_file(dir / "log");
    rec::reset_for_tests();
    user_springs_seam = test::seam_springs;
    return t;
  };
  const TangentTrace now = run(group_stiffness_capside, "capside-tangent");
  const TangentTrace before = run(capside_tangent_with_every_pass, "capside-every-pass");

  // The passes were left out, and the solves failed inside the tangent:
  // each group's warning twice at +uY, group 2's twice at -uY.
  EXPECT_LT(now.seam_calls, before.seam_calls);
  const std::string warning = "** WARNING **  NO CLOSURE OF A LLP AFTER    50  ITERATIONS          PILE GROUP    ";
  EXPECT_EQ(test::count_of(before.report, warning + "1"), 2);
  EXPECT_EQ(test::count_of(before.report, warning + "2"), 4);
  EXPECT_EQ(before.solution_status, 1);

  EXPECT_EQ(now.report, before.report);
  EXPECT_EQ(now.log, before.log);
  EXPECT_EQ(now.solution_status, before.solution_status);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(now.disp[i], before.disp[i]) << i + 1;
  for (int i = 0; i < 36; ++i) EXPECT_EQ(now.k[i], before.k[i]) << i;
}

// ---------------------------------------------------------------------------

class SideModelOnPiles : public ::testing::Test {
 protected:
  void SetUp() override {
    pile.increments = 40;
    test::set_up_world(pile, 4);
    const double y[4] = {a, -a, a, -a}, z[4] = {b, b, -b, -b};
    for (int g = 1; g <= 4; ++g) {
      test::place_head(g, 0.0, y[g - 1], z[g - 1]);
      head_fixity(g, 1) = head_fixity(g, 2) = 1;
      pile_table(g).ground = -2.0 * t;  // soil twice the cap thickness above the heads
    }
    test::use_straight_line_py_curves(pile.modulus);
    cap_thickness = t;
    cap_passive_option = 1;
    cap_side_model = 0;
    cap_deflection = 0.0;
    test::open_run_files(dir.path());
  }
  void TearDown() override { rec::reset_for_tests(); }

  ElasticPile pile;
  double a = 36.0, b = 24.0, t = 48.0;
  test::TempDir dir{"embedded-cap"};
};

TEST_F(SideModelOnPiles, LoadIsCarriedByThePileHeadsAndThePassiveResistance) {
  struct Load {
    double v[6];
  } loads[] = {{{0.0, 1.0e4, 0.0, 0.0, 0.0, 0.0}}, {{2.0e4, 8.0e3, -5.0e3, 0.0, 0.0, 0.0}}};
  for (const Load& l : loads) {
    const double* load = l.v;
    for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
    int comb = 0, flag = 0, status = 0;
    double lo[6], dout[6];
    solve_cap_3d(comb, flag, status, lo, dout);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(solution_status, 0);
    ASSERT_EQ(cap_solver_work_3d.steps.last_conv, 1.0);

    // At the converged displacement, with the cap deflection settled.
    double piles[6], passive[6];
    sum_pile_reactions_3d(piles, status);
    cap_side_resistance(passive, status);
    cap_side_resistance(passive, status);
    ASSERT_EQ(status, 0);
    double scale = 0.0;
    for (int i = 0; i < 6; ++i) scale = std::fmax(scale, std::fabs(load[i]));
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(load[i] + piles[i] + passive[i], 0.0, 1e-6 * scale) << "component " << i + 1;
    // The passive part is a real share of the horizontal load, against the movement.
    const double h = std::hypot(load[1], load[2]);
    EXPECT_GT(std::hypot(passive[1], passive[2]), 0.1 * h);
    EXPECT_LT(passive[1] * cap_disp(2), 0.0);
    // The values kept for the passive table: its resultant sits at the
    // centroid of the trapezoid from p/2 to p, 4 T / 9 above the heads.
    const CapSolverWork3d& w = cap_solver_work_3d;
    EXPECT_NEAR(w.passive_fy, std::fabs(passive[1]), 1e-6 * h);
    EXPECT_NEAR(w.passive_fz, std::fabs(passive[2]), 1e-6 * h);
    EXPECT_NEAR(w.passive_position, -4.0 * t / 9.0, 1e-9 * t);
  }
}

}  // namespace
}  // namespace orven
