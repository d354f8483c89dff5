// The planar rigid-cap solver: a cap on a symmetric row of piles against
// hand statics, equilibrium at convergence, the number of piles of a group,
// the records of an iteration, the passive resistance of an embedded cap,
// and the load-step control with its bounds and the stop request.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "core/numbers.h"
#include "core/status_codes.h"
#include "planar/cap_solver_2d.h"
#include "planar/cap_solver_work_2d.h"
#include "planar/coupling.h"
#include "planar/lateral_pile.h"
#include "spatial/load_steps.h"
#include "tests/planar/planar_fixture.h"
#include "tests/support/cap_iteration_records.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::ElasticPile;

class PlanarCap : public ::testing::Test {
 protected:
  void SetUp() override {
    pile.increments = 40;
    set_up(2);
    // Two pinned piles in a row at HOR = +-a, heads at the level of the origin.
    test::place_planar_head(1, 0.0, a);
    test::place_planar_head(2, 0.0, -a);
    head_fixity(1, 1) = head_fixity(2, 1) = 1;
  }
  void TearDown() override { rec::reset_for_tests(); }

  void set_up(int groups) {
    test::set_up_planar_world(pile, groups);
    dir.clear();
    rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
    rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
    rec::open(ITERATION_TRACE, (dir / "trace").string(), rec::Access::write);
    run_file_names(SLOT_WARNINGS_SCRATCH).set((dir / "warnings").string());
    run_file_names(SLOT_PROFILE_SCRATCH).set((dir / "profile").string());
    run_file_names(SLOT_PROGRESS_FILE).set((dir / "progress").string());
    run_file_names(SLOT_STOP_REQUEST_FILE).set((dir / "stop").string());
  }

  // Lateral head stiffness of one pinned pile at zero axial force.
  double pinned_lateral_stiffness() {
    int status = 0;
    pile_nodes_2d(1, status);
    double flat = 0.0;
    lateral_pile_2d(1, 1.0e-2, 0.0, 0.0, flat, status);
    return flat / 1.0e-2;
  }

  void solve(int& status, int comb = 0) {
    int flag = 5;
    double lo[6] = {-1, -1, -1, -1, -1, -1}, dout[6] = {-1, -1, -1, -1, -1, -1};
    status = 0;
    solve_cap_2d(comb, flag, status, lo, dout);
    EXPECT_EQ(flag, 5);  // the p-y flag is not used
    // The outputs belong to a target-search point only.
    if (target_search.ts_active != 1) {
      EXPECT_EQ(lo[0], -1.0);
    }
  }

  void load(double x, double y, double m) {
    cap_load.fill(0.0);
    cap_load(1) = x;
    cap_load(2) = y;
    cap_load(3) = m;
  }

  std::string log() {
    rec::flush(RUN_LOG);
    return test::read_file(dir / "log");
  }

  ElasticPile pile;
  double a = 36.0;
  test::TempDir dir{"planar-cap"};
};

TEST_F(PlanarCap, SymmetricRowAgainstHandStatics) {
  // The axial springs ka at Y = +-a carry the vertical load and the moment;
  // the pinned lateral springs kp the horizontal load. The two sets are
  // solved apart, since an axial force lowers the lateral stiffness.
  const double kp = pinned_lateral_stiffness();
  const double ka = pile.axial_slope;
  struct Case {
    double v[3];
  } cases[] = {{{4.0e4, 0.0, 0.0}}, {{0.0, 0.0, 3.0e5}}, {{4.0e4, 0.0, -2.0e5}}, {{0.0, 1.5e3, 0.0}}};
  for (const Case& c : cases) {
    load(c.v[0], c.v[1], c.v[2]);
    int status = 0;
    kflag = 3;
    kpyop = 9;
    solve(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(solution_status, 0);
    EXPECT_EQ(kpyop, 0);
    // A total-load solution ends with its result pass (the run driver
    // resets the flag).
    EXPECT_EQ(kflag, 1);
    const CapSolverWork2d& w = cap_solver_work_2d;
    EXPECT_EQ(w.steps.step_flag, 1);
    EXPECT_EQ(w.steps.last_conv, 1.0);
    // Rotation about Z: the heads at Y = +-a move axially by -+a theta.
    const double expect[3] = {c.v[0] / (2.0 * ka), c.v[1] / (2.0 * kp), c.v[2] / (2.0 * ka * a * a)};
    for (int i = 1; i <= 3; ++i) {
      if (expect[i - 1] == 0.0)
        EXPECT_NEAR(cap_disp_2d(i), 0.0, 1e-14) << i;
      else
        EXPECT_NEAR(cap_disp_2d(i) / expect[i - 1], 1.0, 1e-6) << i;
    }
    // Equilibrium: the pile heads carry the applied load, which the cap
    // load itself is left untouched by.
    double reaction[3];
    sum_pile_reactions_2d(reaction, status);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_NEAR(reaction[i - 1], c.v[i - 1], 1e-6 * std::fabs(c.v[i - 1]) + 1e-6) << i;
      EXPECT_EQ(cap_load(i), c.v[i - 1]);
      EXPECT_EQ(w.load(i), c.v[i - 1]);
    }
    // A linear system converges in the second iteration, the first never
    // being accepted.
    EXPECT_EQ(w.iter, 2);
  }
}

TEST_F(PlanarCap, NumberOfPilesDividesTheDisplacements) {
  load(6.0e4, 2.0e3, 1.0e5);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  double single[3];
  for (int i = 1; i <= 3; ++i) single[i - 1] = cap_disp_2d(i);
  // Three piles in each group carry three times the load at the same
  // displacements.
  pile_table(1).no_of_pile = pile_table(2).no_of_pile = 3.0;
  load(1.8e5, 6.0e3, 3.0e5);
  solve(status);
  ASSERT_EQ(status, 0);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(cap_disp_2d(i) / single[i - 1], 1.0, 1e-8) << i;
}

TEST_F(PlanarCap, TangentSymmetricAndEquilibriumWithFixedBatteredPiles) {
  // Fixed heads below the origin, one pile battered: translations and the
  // rotation couple.
  set_up(3);
  test::place_planar_head(1, 12.0, 40.0, 0.25);
  test::place_planar_head(2, 12.0, 0.0);
  test::place_planar_head(3, 12.0, -40.0, -0.1);
  pile_table(2).no_of_pile = 2.0;
  head_fixity(3, 1) = 3;
  pile_table(3).spring = 5.0e9;
  const double v[3] = {9.0e4, 4.0e3, -6.0e5};
  load(v[0], v[1], v[2]);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(solution_status, 0);
  const Mat3& k = cap_solver_work_2d.saved_stiffness;
  for (int i = 1; i <= 3; ++i)
    for (int j = i + 1; j <= 3; ++j)
      EXPECT_NEAR(k(i, j), k(j, i), 1e-4 * std::sqrt(std::fabs(k(i, i) * k(j, j)))) << i << j;
  double reaction[3];
  sum_pile_reactions_2d(reaction, status);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(reaction[i], v[i], 1e-6 * std::fabs(v[i])) << i;
}

TEST_F(PlanarCap, StraightLineInputCurvesCarryTheSameCap) {
  load(0.0, 1.2e3, 5.0e4);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  double direct[3];
  for (int i = 1; i <= 3; ++i) direct[i - 1] = cap_disp_2d(i);
  test::use_straight_line_py_curves(pile.modulus);
  solve(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(solution_status, 0);
  for (int i = 2; i <= 3; ++i) EXPECT_NEAR(cap_disp_2d(i) / direct[i - 1], 1.0, 1e-8) << i;
}

TEST_F(PlanarCap, RecordsOfAnIteration) {
  load(1.0e4, 0.0, 0.0);
  int status = 0;
  solve(status);
  rec::close(ITERATION_TRACE);
  const std::string trace = test::read_file(dir / "trace");
  // An empty record, the iteration, the three rows of the tangent with
  // three values each in E18.10, then the six vectors.
  EXPECT_EQ(trace.find("\n           1\nSS  1"), 0u) << trace.substr(0, 80);
  const std::size_t row = trace.find("SS  1");
  EXPECT_EQ(trace.find('\n', row) - row, 5u + 3u * 18u);
  EXPECT_EQ(test::count_of(trace, "\nSS  "), 6);
  for (const char* tag : {"\nDDV  ", "\nDFV  ", "\nUDV  ", "\nDV   ", "\nFV   ", "\nRV   "})
    EXPECT_EQ(test::count_of(trace, tag), 2) << tag;
  const std::size_t fv = trace.find("\nFV   ");
  EXPECT_EQ(trace.substr(fv + 6, trace.find('\n', fv + 1) - fv - 6),
            rec::format("(3E18.10)", 1.0e4, 0.0, 0.0));
  const std::string text = log();
  EXPECT_NE(text.find("     GLOBAL ITERATIONS\n     STEP     1, TCUR     1.0000, DTCUR     1.0000\n"),
            std::string::npos);
  EXPECT_EQ(test::count_of(text, "     ITERATION    "), 2);
  EXPECT_EQ(test::count_of(text, "- ErrRot "), 2);
  EXPECT_EQ(test::count_of(text, "- MaxDsp "), 0);
  // The alternate tolerances add their line.
  control_params.alt_tol_switch = 1;
  control_params.alt_tol_disp = control_params.alt_tol_rot = 1.0;
  solve(status);
  EXPECT_EQ(test::count_of(log(), "- MaxDsp "), 2);
}

// The run log and the iteration trace of a solve of two load steps on
// softening springs, record by record: the same solution is followed step by
// step in the test by the planar solver's rules (the reaction pass, the
// tangent by central differences in the order X - d, Y - d, theta - 1.0E-8,
// X + d, Y + d, theta + 1.0E-8, the adjugate solve, the measures and the
// convergence test), and every record it should write is rendered by
// gfortran from its layout and those values.
TEST_F(PlanarCap, RunLogAndTraceOfASolveRecordByRecord) {
  ORVEN_REQUIRE_GFORTRAN();
  const test::StubSoil soil([](double y) { return 1000.0 / (1.0 + std::fabs(y) / 0.02); });
  head_fixity(1, 1) = head_fixity(2, 1) = 2;  // fixed heads: the rotation feels the soil too
  control_params.llp_tolerance = 1.0e-10;
  control_params.tolerance = 1.0e-4;
  control_params.dt = 0.5;
  control_params.alt_tol_switch = 1;  // its line is written; so small it never passes
  control_params.alt_tol_disp = control_params.alt_tol_rot = 1.0e-30;
  const double total[3] = {4.0e4, 1.5e3, 2.0e5};
  load(total[0], total[1], total[2]);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(solution_status, 0);
  rec::close(ITERATION_TRACE);
  const std::string log_text = log();
  const std::string trace = test::read_file(dir / "trace");
  double solved[3];
  for (int i = 1; i <= 3; ++i) solved[i - 1] = cap_disp_2d(i);

  const double steps[3] = {sp(1.0E-5f), sp(1.0E-5f), sp(1.0E-8f)};
  test::FollowedSolve followed(3, 2, "7E18.10", 0.5, control_params.tolerance, sp(1.0E-10f));
  while (followed.more_steps()) {
    followed.begin_step();
    for (bool converged = false; !converged;) {
      followed.begin_iteration();
      ASSERT_LE(followed.iter, control_params.max_iter);
      for (int i = 1; i <= 3; ++i) cap_disp_2d(i) = followed.disp[i - 1];
      double reaction[3], f[3], residual[3], minus[3][3], plus[3][3], k[3][3], c[3][3], inc[3];
      sum_pile_reactions_2d(reaction, status);
      ASSERT_EQ(status, 0);
      for (int i = 0; i < 3; ++i) f[i] = followed.tcur * total[i];
      for (int i = 0; i < 3; ++i) residual[i] = f[i] - reaction[i];
      for (int j = 0; j < 3; ++j) {
        cap_disp_2d(j + 1) = cap_disp_2d(j + 1) - steps[j];
        sum_pile_reactions_2d(minus[j], status);
        cap_disp_2d(j + 1) = cap_disp_2d(j + 1) + steps[j];
      }
      for (int j = 0; j < 3; ++j) {
        cap_disp_2d(j + 1) = cap_disp_2d(j + 1) + steps[j];
        sum_pile_reactions_2d(plus[j], status);
        cap_disp_2d(j + 1) = cap_disp_2d(j + 1) - steps[j];
      }
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) k[i][j] = 0.5 * (plus[j][i] - minus[j][i]) / steps[j];
      for (int i = 0; i < 3; ++i) followed.stiffness_row(i + 1, {k[i][0], k[i][1], k[i][2]});
      // The adjugate: cofactors of the 2 by 2 minors, the determinant along
      // the first row, the inverse C(j, i) / det.
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          const int r1 = i == 0 ? 1 : 0, r2 = i == 2 ? 1 : 2, c1 = j == 0 ? 1 : 0, c2 = j == 2 ? 1 : 2;
          const double minor = k[r1][c1] * k[r2][c2] - k[r1][c2] * k[r2][c1];
          c[i][j] = (i + j) % 2 == 0 ? minor : -minor;
        }
      const double det = k[0][0] * c[0][0] + k[0][1] * c[0][1] + k[0][2] * c[0][2];
      ASSERT_GT(std::fabs(det), sp(1.0E-14f));
      for (int i = 0; i < 3; ++i)
        inc[i] = c[0][i] / det * residual[0] + c[1][i] / det * residual[1] + c[2][i] / det * residual[2];
      converged = followed.end_iteration(inc, residual, f, reaction);
    }
  }
  EXPECT_GE(followed.iterations, 6);  // both steps iterate beyond the second iteration
  for (int i = 0; i < 3; ++i) EXPECT_EQ(solved[i], followed.disp[i]) << i;
  test::expect_solve_records(log_text, trace, followed);
}

TEST_F(PlanarCap, TangentStepsByUnits) {
  load(1.0e4, 0.0, 0.0);
  int status = 0;
  for (int code : {1, 2, 3}) {
    units_code = code;
    solve(status);
    EXPECT_EQ(cap_solver_work_2d.step_length, code == 2 ? sp(2.54E-7f) : sp(1.0E-5f)) << code;
  }
}

TEST_F(PlanarCap, ProgressLayouts) {
  current_case = 2;
  nlc = 3;
  ncomb = 7;
  load(1.0e4, 0.0, 0.0);
  int status = 0;
  solve(status);
  EXPECT_EQ(test::read_file(dir / "progress"),
            "- ANALYSIS FOR LOAD CASE   2/  3\n STEP:    1 TCUR:    1.0000 ITERATION:    2\n\n");
  solve(status, 1);
  EXPECT_EQ(test::read_file(dir / "progress"),
            "- ANALYSIS FOR LOAD COMB   2/  7\n STEP:    1 TCUR:    1.0000 ITERATION:    2\n\n");
  // A pushed degree of freedom of the flexibility estimation.
  stiff_state.npoints = 4;
  stiff_state.point_no = 3;
  stiff_state.level_no = 5;
  solve(status);
  EXPECT_EQ(test::read_file(dir / "progress"),
            "- ANALYSIS FOR LOAD CASE   2/  3\n DOF:  3/  5 STEP:    1 TCUR:    1.0000 ITERATION:    2\n\n");
  // A point of a target-deflection search.
  target_search.ts_active = 1;
  solve(status, 1);
  EXPECT_EQ(test::read_file(dir / "progress"),
            "- ANALYSIS FOR LOAD COMB   2/  7\n POINT:  3/  5 STEP:    1 TCUR:    1.000 ITERATION:    2\n\n");
}

TEST_F(PlanarCap, FractionsGrowByTheIncrementAndLandOnTheFullLoad) {
  control_params.dt = sp(0.3f);
  load(1.0e4, 500.0, 0.0);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  const std::string text = log();
  EXPECT_NE(text.find("     STEP     1, TCUR     0.3000, DTCUR     0.3000"), std::string::npos);
  EXPECT_NE(text.find("     STEP     2, TCUR     0.6000, DTCUR     0.3000"), std::string::npos);
  EXPECT_NE(text.find("     STEP     3, TCUR     0.9000, DTCUR     0.3000"), std::string::npos);
  EXPECT_NE(text.find("     STEP     4, TCUR     1.0000, DTCUR     0.3000"), std::string::npos);
  EXPECT_EQ(text.find("STEP     5"), std::string::npos);
  EXPECT_EQ(cap_solver_work_2d.steps.last_conv, 1.0);
  EXPECT_NEAR(cap_disp_2d(1), 1.0e4 / (2.0 * pile.axial_slope), 1e-12);
}

TEST_F(PlanarCap, PilesThatNeverCloseHalveTheStepDownToTheMinimum) {
  control_params.llp_max_iter = 1;  // every pile solution fails to close
  control_params.dtmin = sp(0.2f);
  load(1.0e4, 0.0, 0.0);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  const CapSolverWork2d& w = cap_solver_work_2d;
  EXPECT_EQ(solution_status, 1);
  EXPECT_EQ(w.steps.step, 1);
  EXPECT_EQ(w.steps.step_flag, -1);  // no converged step
  EXPECT_EQ(w.steps.last_conv, 0.0);
  EXPECT_EQ(w.iter, control_params.max_iter + 1);
  const std::string text = log();
  // Fractions 1.0, 0.5, 0.25, then 0.125 is below the minimum; the first
  // iteration of each fails at its reaction pass.
  EXPECT_NE(text.find("TCUR     0.5000, DTCUR     0.5000"), std::string::npos);
  EXPECT_NE(text.find("TCUR     0.2500, DTCUR     0.2500"), std::string::npos);
  EXPECT_EQ(test::count_of(text, "     STEP "), 3);
  EXPECT_EQ(test::count_of(text, "NO CLOSURE OF A LLP AFTER     1  ITERATIONS"), 3 * 2);
  EXPECT_EQ(test::count_of(text, "PILE CAP DISPL DOES NOT CONVERGE AFTER,   20  ITERATIONS"), 1);
  EXPECT_EQ(test::count_of(text, "ITERATION "), 0);
}

TEST_F(PlanarCap, IterationLimitHalvesFromTheSecondIteration) {
  // A limit of one iteration: the second iteration is past it, and a
  // step converges there or is halved.
  control_params.max_iter = 1;
  control_params.tolerance = 0.0;
  control_params.dtmin = sp(0.3f);
  // Softening springs: a step never converges in its second iteration.
  user_springs_seam = [](int) {
    for (int k = 4; k <= llp_geometry.tip; ++k)
      node_springs.es(k) = 1000.0 / (1.0 + 100.0 * std::fabs(node_springs.defl(k)));
  };
  load(0.0, 2.0e4, 0.0);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  const std::string text = log();
  EXPECT_EQ(test::count_of(text, "     ITERATION    1"), 2);
  EXPECT_EQ(test::count_of(text, "     ITERATION    2"), 2);
  EXPECT_EQ(test::count_of(text, "     ITERATION    3"), 0);
  EXPECT_EQ(test::count_of(text, "DOES NOT CONVERGE AFTER,    1  ITERATIONS"), 1);
  user_springs_seam = test::seam_springs;
}

TEST_F(PlanarCap, ZeroLoadConvergesInTheSecondIteration) {
  load(0.0, 0.0, 0.0);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(cap_solver_work_2d.iter, 2);
  EXPECT_EQ(cap_solver_work_2d.steps.step, 1);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(cap_disp_2d(i), 0.0);
}

TEST_F(PlanarCap, ZeroMinimumIncrementStillEnds) {
  control_params.llp_max_iter = 1;
  control_params.dtmin = 0.0;
  load(1.0e4, 0.0, 0.0);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  const std::string text = log();
  EXPECT_EQ(test::count_of(text, "     STEP "), 1 + MAX_HALVINGS_WITHOUT_MINIMUM);
  EXPECT_EQ(test::count_of(text, "DOES NOT CONVERGE"), 1);
  EXPECT_EQ(cap_solver_work_2d.steps.step_flag, -1);
  EXPECT_GT(cap_solver_work_2d.steps.tcur, 1.0);
}

TEST_F(PlanarCap, ZeroOrNegativeFirstIncrementEndsWithoutAnIteration) {
  for (double dt : {0.0, -0.5}) {
    set_up(2);
    control_params.dt = dt;
    control_params.dtmin = 0.0;
    load(1.0e4, 0.0, 0.0);
    solution_status = 1;  // left by an earlier solution
    int status = 0;
    solve(status);
    ASSERT_EQ(status, 0);
    const CapSolverWork2d& w = cap_solver_work_2d;
    EXPECT_EQ(w.steps.step, 1);
    EXPECT_EQ(w.steps.step_flag, -1);
    EXPECT_EQ(w.steps.last_conv, 0.0);
    EXPECT_EQ(w.iter, 0);
    // The failure path of a cap that did not converge.
    EXPECT_EQ(solution_status, 0);
    const std::string text = log();
    EXPECT_EQ(test::count_of(text, "     STEP "), 1);
    EXPECT_EQ(test::count_of(text, "DOES NOT CONVERGE"), 1);
  }
}

TEST_F(PlanarCap, SingularTangentHalvesWithoutTheNonConvergenceWarning) {
  // Axial curves without stiffness: the vertical stiffness is zero.
  for (int m = 1; m <= axial_curves.user_count(1); ++m) axial_curves.user_load(m, 1) = 0.0;
  control_params.dtmin = sp(0.4f);
  load(1.0e4, 0.0, 0.0);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(solution_status, 2);
  const std::string text = log();
  EXPECT_EQ(test::count_of(text, "\n\n     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n"), 2);
  EXPECT_EQ(test::count_of(text, "DOES NOT CONVERGE"), 0);
  rec::flush(REPORT_FILE);
  EXPECT_EQ(test::count_of(test::read_file(dir / "report"),
                           "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n"),
            2);
}

TEST_F(PlanarCap, StopRequestEndsTheSolutionAtOnce) {
  {
    std::ofstream stop(dir / "stop");
    stop << "1\n";
  }
  load(1.0e4, 0.0, 0.0);
  int status = 0;
  solve(status);
  EXPECT_EQ(status, STATUS_STOPPED_BY_USER);
  const std::string text = log();
  EXPECT_EQ(test::count_of(text, "     ITERATION "), 0);
  EXPECT_EQ(test::count_of(text, "     STEP     1"), 1);
  EXPECT_EQ(cap_solver_work_2d.iter, 1);
  // Nothing was evaluated: no pile solution, no warnings file written.
  EXPECT_FALSE(std::filesystem::exists(dir / "warnings"));
}

TEST_F(PlanarCap, FaultOfTheReactionPassEndsTheSolution) {
  // Group 2 reaches below the deepest layer.
  user_py_flag = 0;
  soil_layers.layer_bottom(1) = 100.0;
  report_units.unit_len3.set(" IN");
  load(1.0e4, 0.0, 0.0);
  int status = 0;
  solve(status);
  EXPECT_EQ(status, STATUS_NODE_BELOW_DEEPEST_LAYER_2D);
  EXPECT_EQ(test::count_of(log(), "**** FATAL ERROR ****"), 1);
  EXPECT_EQ(test::count_of(log(), "     ITERATION "), 0);
  // A head curve that cannot be used ends it before any step.
  set_up(2);
  axial_curves.user_count(1) = 1;
  solve(status);
  EXPECT_EQ(status, STATUS_INPUT_BAD_VALUE);
  EXPECT_EQ(log().find("GLOBAL ITERATIONS"), std::string::npos);
}

TEST_F(PlanarCap, PassiveResistanceOfAnEmbeddedCap) {
  // The cap is embedded e = 30 below the ground with thickness 20 and a
  // base resistance p: a trapezoid from q = p (e - T) / e to p over L = T.
  const double p = 50.0, e = 30.0, t = 20.0, xc = 5.0;
  test::place_planar_head(2, xc, -a);
  cap_thickness = t;
  cap_base_resistance = p;
  soil_layers.ground_level = -e;
  const double q = p * (e - t) / e, l = t;
  const double f = 0.5 * (q + p) * l;
  const double m = l * q * (l / 2.0 - xc) + 0.5 * (p - q) * l * (l / 3.0 - xc);
  const double s = q * l * l / 2.0 + (p - q) * l * l / 6.0;
  double fo, mo, po;
  const double still[3] = {0.0, 0.0, 0.0}, back[3] = {0.0, -1.0e-9, 0.0};
  passive_side_2d(still, fo, mo, po);
  EXPECT_DOUBLE_EQ(fo, f);  // the full force in the +Y sense before the cap moves
  EXPECT_DOUBLE_EQ(mo, m);
  EXPECT_DOUBLE_EQ(po, xc - s / f);
  passive_side_2d(back, fo, mo, po);
  EXPECT_DOUBLE_EQ(fo, -f);
  EXPECT_DOUBLE_EQ(mo, -m);
  EXPECT_DOUBLE_EQ(po, xc - s / f);
  // Shallower than the cap: a triangle over the embedded depth.
  soil_layers.ground_level = -12.0;
  passive_side_2d(still, fo, mo, po);
  EXPECT_DOUBLE_EQ(fo, 0.5 * p * 12.0);
  EXPECT_DOUBLE_EQ(mo, 0.5 * p * 12.0 * (12.0 / 3.0 - xc));
  // Not embedded: nothing, at the head of the last group.
  soil_layers.ground_level = -sp(1.0E-6f);
  passive_side_2d(still, fo, mo, po);
  EXPECT_EQ(fo, 0.0);
  EXPECT_EQ(mo, 0.0);
  EXPECT_EQ(po, xc);

  // In the solution (option 1) the passive force reduces the load in Y and
  // adds its moment; the seam leaves the base resistance as set.
  soil_layers.ground_level = -e;
  cap_passive_option = 1;
  control_params.max_iter = 100;
  load(0.0, 4.0 * f, 0.0);
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(solution_status, 0);
  const CapSolverWork2d& w = cap_solver_work_2d;
  EXPECT_GT(cap_disp_2d(2), 0.0);
  EXPECT_EQ(w.load(2), 4.0 * f - f);
  EXPECT_EQ(w.load(3), m);
  EXPECT_EQ(w.passive_force, f);
  EXPECT_DOUBLE_EQ(w.passive_position, xc - s / f);
  double reaction[3];
  sum_pile_reactions_2d(reaction, status);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(reaction[i], w.load(i + 1), 1e-6 * f) << i;
  EXPECT_EQ(cap_deflection, cap_disp_2d(2));
  // Option 2 applies none.
  cap_passive_option = 2;
  solve(status);
  EXPECT_EQ(cap_solver_work_2d.load(2), 4.0 * f);
  EXPECT_EQ(cap_solver_work_2d.load(3), 0.0);
}

// A cap-base resistance proportional to the horizontal cap deflection,
// p = kc |U_Y|, makes the passive side a linear spring: Q = (0, -b U_Y,
// c U_Y) with b and c from the trapezoid at p = kc. Its tangent comes from
// the six perturbed evaluations of the piles, each leaving the resistance
// of its own displacement, and is subtracted from the pile tangent; the
// converged cap then balances the load together with Q.
constexpr double PASSIVE_KC = 400.0;

TEST_F(PlanarCap, PassiveTangentOfAResistanceThatGrowsWithTheCapDeflection) {
  const double e = 30.0, t = 20.0, xc = 5.0;
  test::place_planar_head(2, xc, -a);
  cap_thickness = t;
  soil_layers.ground_level = -e;
  cap_passive_option = 1;
  user_springs_seam = [](int group) {
    test::seam_springs(group);
    cap_base_resistance = PASSIVE_KC * cap_deflection;
  };
  // The trapezoid per unit of p: q = p (e - t) / e over L = t.
  const double qh = (e - t) / e, l = t;
  const double b = 0.5 * (qh + 1.0) * l * PASSIVE_KC;
  const double c = (l * qh * (l / 2.0 - xc) + 0.5 * (1.0 - qh) * l * (l / 3.0 - xc)) * PASSIVE_KC;
  for (const double py : {3.0e3, -3.0e3}) {
    SCOPED_TRACE(py);
    load(0.0, py, 2.0e4);
    int status = 0;
    solve(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(solution_status, 0);
    const CapSolverWork2d& w = cap_solver_work_2d;
    const double uy = cap_disp_2d(2);
    EXPECT_GT(uy * py, 0.0);
    // dQ/dU: only the Y column, the same on both sides of U_Y = 0.
    const Mat3& kp = w.passive_stiffness;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        const double expect = (i == 2 && j == 2) ? -b : (i == 3 && j == 2) ? c : 0.0;
        EXPECT_NEAR(kp(i, j), expect, 1e-6 * b) << i << j;
      }
    // The passive force of the last iteration, with its sign.
    EXPECT_NEAR(w.passive_force, b * uy, 1e-9 * std::fabs(b * uy));
    // The reactions balance the load less the passive force, whose tangent
    // keeps the Newton iteration as quick as on the piles alone.
    double reaction[3];
    sum_pile_reactions_2d(reaction, status);
    const double balance[3] = {0.0, py - b * uy, 2.0e4 + c * uy};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(reaction[i], balance[i], 1e-6 * std::fabs(py)) << i;
    EXPECT_LE(w.iter, 3);
  }
  user_springs_seam = test::seam_springs;
}

}  // namespace
}  // namespace orven
