// The spatial rigid-cap solver: a rigid cap on a symmetric group of vertical
// piles on linear springs against hand statics, the tangent, equilibrium at
// convergence, and the load-step control (fractions, halving, its bounds).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/numbers.h"
#include "core/status_codes.h"
#include "soil/spacing_factors.h"
#include "spatial/cap_solver_3d.h"
#include "spatial/cap_solver_work.h"
#include "spatial/coupling.h"
#include "spatial/lateral_pile.h"
#include "spatial/load_steps.h"
#include "spatial/pile_head.h"
#include "spatial_fixture.h"
#include "tests/support/cap_iteration_records.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::ElasticPile;

class RigidCap : public ::testing::Test {
 protected:
  void SetUp() override {
    test::set_up_world(pile, 4);
    // Four pinned piles at (Y, Z) = (+-a, +-b), heads at the level of the origin.
    const double y[4] = {a, -a, a, -a}, z[4] = {b, b, -b, -b};
    for (int g = 1; g <= 4; ++g) {
      test::place_head(g, 0.0, y[g - 1], z[g - 1]);
      head_fixity(g, 1) = head_fixity(g, 2) = 1;
    }
    rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
    rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
    rec::open(ITERATION_TRACE, (dir / "trace").string(), rec::Access::write);
    run_file_names(SLOT_WARNINGS_SCRATCH).set((dir / "warnings").string());
    run_file_names(SLOT_PROFILE_SCRATCH).set((dir / "profile").string());
    run_file_names(SLOT_PROGRESS_FILE).set((dir / "progress").string());
    run_file_names(SLOT_STOP_REQUEST_FILE).set((dir / "stop").string());
  }
  void TearDown() override { rec::reset_for_tests(); }

  // Lateral head stiffness of one pinned pile, from one pile solution.
  double pinned_lateral_stiffness() {
    int status = 0;
    pile_nodes_3d(1, status);
    double vy, vz, m1, m2;
    lateral_pile_3d(1, 1.0e-2, 0.0, 0.0, 0.0, 0.0, 0.0, vy, vz, m1, m2, status);
    return vy / 1.0e-2;
  }

  int solve(int& status) {
    int comb = 0, flag = 5;
    double lo[6], dout[6];
    status = 0;
    solve_cap_3d(comb, flag, status, lo, dout);
    return flag;
  }

  std::string log() {
    rec::flush(RUN_LOG);
    return test::read_file(dir / "log");
  }

  ElasticPile pile;
  double a = 36.0, b = 24.0;
  test::TempDir dir{"rigid-cap"};
};

TEST_F(RigidCap, DisplacementsAgreeWithHandStatics) {
  // Axial springs ka at (Y, Z) carry the vertical load and the moments about
  // Y and Z; the pinned lateral springs kp carry the horizontal loads and
  // the moment about X (pinned heads take no torque). The two sets are
  // solved apart, since an axial force lowers the lateral stiffness.
  const double kp = pinned_lateral_stiffness();
  const double ka = pile.axial_slope;
  struct Load {
    double v[6];
  } loads[] = {{{4.0e4, 0.0, 0.0, 0.0, -3.0e5, 2.0e5}}, {{0.0, 1.2e3, -8.0e2, 6.0e4, 0.0, 0.0}}};
  for (const Load& l : loads) {
    const double* load = l.v;
    for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
    int status = 0;
    kflag = 0;
    const int flag = solve(status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(solution_status, 0);
    EXPECT_EQ(kpyop, flag);  // normal end
    EXPECT_EQ(kflag, 0);
    const CapSolverWork3d& w = cap_solver_work_3d;
    EXPECT_EQ(w.steps.step_flag, 1);
    EXPECT_EQ(w.steps.last_conv, 1.0);
    const double expect[6] = {load[0] / (4.0 * ka),
                              load[1] / (4.0 * kp),
                              load[2] / (4.0 * kp),
                              load[3] / (4.0 * kp * (a * a + b * b)),
                              load[4] / (4.0 * ka * b * b),
                              load[5] / (4.0 * ka * a * a)};
    for (int i = 1; i <= 6; ++i) {
      if (expect[i - 1] == 0.0)
        EXPECT_NEAR(cap_disp(i), 0.0, 1e-12) << "component " << i;
      else
        EXPECT_NEAR(cap_disp(i) / expect[i - 1], 1.0, 1e-6) << "component " << i;
    }
    // Equilibrium: the pile heads carry the applied load.
    double reaction[6];
    sum_pile_reactions_3d(reaction, status);
    for (int i = 1; i <= 6; ++i)
      EXPECT_NEAR(reaction[i - 1], -load[i - 1], 1e-6 * std::fabs(load[i - 1]) + 1e-6);
    // The carried load is the full load; a linear system converges in the
    // second iteration, the first never being accepted.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(cap_load(i), load[i - 1]);
    EXPECT_EQ(w.iter, 2);
  }
}

TEST_F(RigidCap, StraightLineInputCurvesCarryTheSameCap) {
  const double load[6] = {0.0, 1.2e3, -8.0e2, 6.0e4, 0.0, 0.0};
  for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  double direct[6];
  for (int i = 1; i <= 6; ++i) direct[i - 1] = cap_disp(i);
  test::use_straight_line_py_curves(pile.modulus);
  for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
  solve(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(solution_status, 0);
  for (int i = 2; i <= 4; ++i) EXPECT_NEAR(cap_disp(i) / direct[i - 1], 1.0, 1e-8) << i;
}

TEST_F(RigidCap, TangentIsSymmetricAndEquilibriumHoldsWithFixedHeads) {
  // Fixed heads below the origin couple translations and rotations.
  pile.increments = 100;
  test::set_up_world(pile, 4);
  const double y[4] = {a, -a, a, -a}, z[4] = {b, b, -b, -b};
  for (int g = 1; g <= 4; ++g) test::place_head(g, 12.0, y[g - 1], z[g - 1]);
  rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
  const double load[6] = {4.0e4, 3.0e3, 2.0e3, 5.0e4, -2.0e5, 1.0e5};
  for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  const Mat6& k = cap_solver_work_3d.saved_stiffness;
  double scale = 0.0;
  for (int i = 1; i <= 6; ++i) scale = std::fmax(scale, std::fabs(k(i, i)));
  for (int i = 1; i <= 6; ++i)
    for (int j = i + 1; j <= 6; ++j) {
      const double tol = 1e-2 * std::sqrt(std::fabs(k(i, i) * k(j, j))) + 1e-9 * scale;
      EXPECT_NEAR(k(i, j), k(j, i), tol) << i << "," << j;
    }
  double reaction[6];
  sum_pile_reactions_3d(reaction, status);
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(reaction[i - 1], -load[i - 1], 1e-6 * std::fabs(load[i - 1]));
}

TEST_F(RigidCap, FractionsGrowByTheIncrementAndLandOnTheFullLoad) {
  control_params.dt = sp(0.3f);
  cap_load(1) = 1.0e4;
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  const std::string text = log();
  EXPECT_NE(text.find("     GLOBAL ITERATIONS"), std::string::npos);
  EXPECT_NE(text.find("     STEP     1, TCUR     0.3000, DTCUR     0.3000"), std::string::npos);
  EXPECT_NE(text.find("     STEP     2, TCUR     0.6000, DTCUR     0.3000"), std::string::npos);
  EXPECT_NE(text.find("     STEP     3, TCUR     0.9000, DTCUR     0.3000"), std::string::npos);
  EXPECT_NE(text.find("     STEP     4, TCUR     1.0000, DTCUR     0.3000"), std::string::npos);
  EXPECT_EQ(text.find("STEP     5"), std::string::npos);
  EXPECT_EQ(cap_solver_work_3d.steps.last_conv, 1.0);
  EXPECT_NEAR(cap_disp(1), 1.0e4 / (4.0 * pile.axial_slope), 1e-12);
  // Every iteration writes its measures.
  EXPECT_EQ(test::count_of(text, "     ITERATION    2"), 4);
  EXPECT_EQ(test::count_of(text, "- ErrDsp "), 8);
}

TEST_F(RigidCap, ZeroLoadConvergesInTheSecondIteration) {
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(cap_solver_work_3d.iter, 2);
  EXPECT_EQ(cap_solver_work_3d.steps.step, 1);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(cap_disp(i), 0.0);
}

TEST_F(RigidCap, TraceOfAnIteration) {
  cap_load(1) = 1.0e4;
  int status = 0;
  solve(status);
  rec::close(ITERATION_TRACE);
  const std::string trace = test::read_file(dir / "trace");
  EXPECT_EQ(trace.find("\n           1\nSS  1"), 0u) << trace.substr(0, 80);
  EXPECT_EQ(test::count_of(trace, "\nSS  "), 12);
  for (const char* tag : {"\nDDV  ", "\nDFV  ", "\nUDV  ", "\nDV   ", "\nFV   ", "\nRV   "})
    EXPECT_EQ(test::count_of(trace, tag), 2) << tag;
}

// Springs that soften with the deflection, so that every load step takes
// several cap iterations whose measures lie far above rounding noise.
void softening_springs(int) {
  for (int k = 4; k <= llp_geometry.tip; ++k)
    node_springs.es(k) = 1000.0 / (1.0 + std::fabs(node_springs.defl(k)) / 0.02);
}

// The run log and the iteration trace of a solve of two load steps, record
// by record: the same solution is followed step by step in the test by the
// solver's rules, and every record it should write is rendered by gfortran
// from its layout and those values. The reaction pass, the tangent, the
// inversion and the increment come from the engine's own routines
// (sum_pile_reactions_3d, sum_pile_stiffness, mat_invert, mat6_mul, checked
// on their own by the coupling tests and DisplacementsAgreeWithHandStatics);
// the residual's sign, the step control, the measures, the convergence test,
// the record order and every layout are the test's own.
TEST_F(RigidCap, RunLogAndTraceOfASolveRecordByRecord) {
  ORVEN_REQUIRE_GFORTRAN();
  user_springs_seam = softening_springs;
  control_params.tolerance = 1.0e-4;
  control_params.dt = 0.5;
  control_params.alt_tol_switch = 1;  // its line is written; so small it never passes
  control_params.alt_tol_disp = control_params.alt_tol_rot = 1.0e-30;
  const double load[6] = {4.0e4, 1.2e3, -8.0e2, 6.0e4, -3.0e5, 2.0e5};
  for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(solution_status, 0);
  rec::close(ITERATION_TRACE);
  const std::string log_text = log();
  const std::string trace = test::read_file(dir / "trace");
  double solved[6];
  for (int i = 1; i <= 6; ++i) solved[i - 1] = cap_disp(i);

  test::FollowedSolve followed(6, 3, "7E13.5", 0.5, control_params.tolerance, sp(1.0E-12f));
  while (followed.more_steps()) {
    followed.begin_step();
    for (bool converged = false; !converged;) {
      followed.begin_iteration();
      ASSERT_LE(followed.iter, control_params.max_iter);
      for (int i = 1; i <= 6; ++i) cap_disp(i) = followed.disp[i - 1];
      double reaction[6], f[6], residual[6], k[36], inc[6];
      sum_pile_reactions_3d(reaction, status);
      ASSERT_EQ(status, 0);
      for (int i = 0; i < 6; ++i) f[i] = followed.tcur * load[i];
      sum_pile_stiffness(status);
      for (int i = 0; i < 36; ++i) k[i] = mat_data(cap_solver_work_3d.stiffness)[i];
      for (int i = 0; i < 6; ++i) residual[i] = -f[i] - reaction[i];
      for (int r = 0; r < 6; ++r)
        followed.stiffness_row(r + 1, {k[r], k[6 + r], k[12 + r], k[18 + r], k[24 + r], k[30 + r]});
      int singular = 0;
      mat_invert(k, 6, 6, singular);
      ASSERT_EQ(singular, 0);
      mat6_mul(inc, k, residual, 1);
      converged = followed.end_iteration(inc, residual, f, reaction);
    }
  }
  EXPECT_GE(followed.iterations, 6);  // both steps iterate beyond the second iteration
  for (int i = 0; i < 6; ++i) EXPECT_EQ(solved[i], followed.disp[i]) << i;
  test::expect_solve_records(log_text, trace, followed);
}

TEST_F(RigidCap, PilesThatNeverCloseHalveTheStepDownToTheMinimum) {
  control_params.llp_max_iter = 1;  // every pile solution fails to close
  control_params.dt = 1.0;
  control_params.dtmin = sp(0.2f);
  cap_load(1) = 1.0e4;
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  const CapSolverWork3d& w = cap_solver_work_3d;
  EXPECT_EQ(solution_status, 1);
  EXPECT_EQ(w.steps.step, 1);
  EXPECT_EQ(w.steps.step_flag, -1);  // no converged step
  EXPECT_EQ(w.steps.last_conv, 0.0);
  const std::string text = log();
  // Fractions 1.0, 0.5, 0.25, then 0.125 is below the minimum.
  EXPECT_NE(text.find("TCUR     0.5000, DTCUR     0.5000"), std::string::npos);
  EXPECT_NE(text.find("TCUR     0.2500, DTCUR     0.2500"), std::string::npos);
  EXPECT_EQ(test::count_of(text, "     STEP "), 3);
  EXPECT_EQ(test::count_of(text, "PILE CAP DISPL DOES NOT CONVERGE AFTER,   20  ITERATIONS"), 1);
  EXPECT_EQ(test::count_of(text, "THE LOAD STEPS END"), 0);
  // A failed iteration writes no measures.
  EXPECT_EQ(test::count_of(text, "ITERATION "), 0);
}

TEST_F(RigidCap, ZeroMinimumIncrementStillEnds) {
  control_params.llp_max_iter = 1;
  control_params.dtmin = 0.0;
  cap_load(1) = 1.0e4;
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  const std::string text = log();
  // The first increment and ten halvings are tried, then the failure path.
  EXPECT_EQ(test::count_of(text, "     STEP "), 1 + MAX_HALVINGS_WITHOUT_MINIMUM);
  EXPECT_EQ(test::count_of(text, "DOES NOT CONVERGE"), 1);
  EXPECT_EQ(test::count_of(text, "THE LOAD STEPS END"), 0);
  EXPECT_EQ(cap_solver_work_3d.steps.step_flag, -1);
  EXPECT_GT(cap_solver_work_3d.steps.tcur, 1.0);
}

TEST_F(RigidCap, ZeroOrNegativeFirstIncrementEndsWithoutAStep) {
  for (double dt : {0.0, -0.5}) {
    test::set_up_world(pile, 4);
    rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
    control_params.dt = dt;
    control_params.dtmin = 0.0;
    cap_load(1) = 1.0e4;
    int status = 0;
    solve(status);
    ASSERT_EQ(status, 0);
    const CapSolverWork3d& w = cap_solver_work_3d;
    EXPECT_EQ(w.steps.step, 1);
    EXPECT_EQ(w.steps.step_flag, -1);
    EXPECT_EQ(w.steps.last_conv, 0.0);
    EXPECT_EQ(w.iter, 0);
    const std::string text = log();
    EXPECT_EQ(test::count_of(text, "     STEP "), 1);
    EXPECT_EQ(test::count_of(text, "DOES NOT CONVERGE"), 1);
    // The zero increment is met first: no projection of its steps.
    EXPECT_EQ(test::count_of(text, "THE LOAD STEPS END"), 0);
  }
}

TEST_F(RigidCap, FirstIncrementAboveOneAppliesTheWholeLoad) {
  control_params.dt = 1.5;
  cap_load(1) = 1.0e4;
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(log().find("STEP     1, TCUR     1.0000, DTCUR     1.0000"), std::string::npos);
  EXPECT_EQ(cap_solver_work_3d.steps.last_conv, 1.0);
  EXPECT_NEAR(cap_disp(1), 1.0e4 / (4.0 * pile.axial_slope), 1e-12);
}

TEST_F(RigidCap, SingularTangentHalvesWithoutTheNonConvergenceWarning) {
  // Axial curves without stiffness: the vertical stiffness is zero.
  for (int m = 1; m <= axial_curves.user_count(1); ++m) axial_curves.user_load(m, 1) = 0.0;
  control_params.dtmin = sp(0.4f);
  cap_load(1) = 1.0e4;
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  // The last iteration was singular; the failure warnings of its reaction
  // pass then make the outcome's status 3 (the outcome tests cover it).
  EXPECT_EQ(solution_status, run_flags_state.bearing_count + run_flags_state.pullout_count +
                                         run_flags_state.torsion_count > 0 ? 3 : 2);
  const std::string text = log();
  EXPECT_EQ(test::count_of(text, "DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 2);
  EXPECT_EQ(test::count_of(text, "DOES NOT CONVERGE"), 0);
  rec::flush(REPORT_FILE);
  EXPECT_EQ(test::count_of(test::read_file(dir / "report"),
                           "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n"),
            2);
}

TEST_F(RigidCap, LastStepRetriedBelowTheLastConvergedFraction) {
  // The piles carry the load up to a fraction only: the axial curve ends at
  // 0.01 and the full load needs 0.011. The step at 0.8 converges; the
  // clamped step at 1.0 meets piles beyond their curves (no stiffness, a
  // singular tangent) and is retried at 1.0 - 0.4 = 0.6, below the last
  // converged fraction, which converges; 1.0 fails again and 0.2 is below
  // the minimum increment.
  for (int m = 1; m <= 5; ++m) {
    axial_curves.user_movement(m, 1) *= 1.0e-3;
    axial_curves.user_load(m, 1) *= 1.0e-3;
  }
  control_params.dt = sp(0.8f);
  control_params.dtmin = sp(0.3f);
  cap_load(1) = 4.0 * pile.axial_slope * 0.011;
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  const CapSolverWork3d& w = cap_solver_work_3d;
  EXPECT_EQ(w.steps.last_conv, 1.0 - 0.5 * (0.5 * static_cast<double>(0.8f) + 0.5 * static_cast<double>(0.8f)));
  EXPECT_NEAR(cap_disp(1), w.steps.last_conv * 0.011, 1e-12);
  // Singular in the last iteration, whose reaction pass warned: the
  // outcome's status is 3.
  EXPECT_EQ(solution_status, 3);
  const std::string text = log();
  EXPECT_NE(text.find("STEP     1, TCUR     0.8000, DTCUR     0.8000"), std::string::npos);
  EXPECT_NE(text.find("STEP     2, TCUR     1.0000, DTCUR     0.8000"), std::string::npos);
  EXPECT_NE(text.find("STEP     2, TCUR     0.6000, DTCUR     0.4000"), std::string::npos);
  EXPECT_NE(text.find("STEP     3, TCUR     1.0000, DTCUR     0.4000"), std::string::npos);
  EXPECT_EQ(test::count_of(text, "     STEP "), 4);
  EXPECT_EQ(test::count_of(text, "DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 2);
  // The last iteration was singular: no non-convergence warning.
  EXPECT_EQ(test::count_of(text, "DOES NOT CONVERGE"), 0);
  // The failure warnings of the last reaction pass: every pile has left
  // its curve.
  EXPECT_EQ(run_flags_state.bearing_count + run_flags_state.pullout_count, 4);
}

TEST_F(RigidCap, HeadCurveWithOnePointEndsTheRunBeforeAnySolution) {
  axial_curves.user_count(1) = 1;
  int status = 0;
  solve(status);
  EXPECT_EQ(status, STATUS_INPUT_BAD_VALUE);
  EXPECT_EQ(log().find("GLOBAL ITERATIONS"), std::string::npos);
  rec::flush(REPORT_FILE);
  EXPECT_NE(test::read_file(dir / "report").find("LOAD-SETTLEMENT CURVE 1 (PILE GROUP 1) HAS 1 POINTS"),
            std::string::npos);
}

TEST_F(RigidCap, GroupFactorsCombineTheTwoDirections) {
  // Mode 3: the defined soil movement gives the weights 0.6 and 0.8.
  rf_mode = 3;
  defined_soil_move_y = -3.0;
  defined_soil_move_z = 4.0;
  for (int g = 1; g <= 4; ++g) {
    group_rf.pmy(g) = 0.5 + 0.1 * g;
    group_rf.pmz(g) = 0.9;
    group_rf.ymy(g) = 1.0;
    group_rf.ymz(g) = 2.0;
  }
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  for (int g = 1; g <= 4; ++g) {
    EXPECT_DOUBLE_EQ(group_rf.pm(g), std::hypot(0.6 * (0.5 + 0.1 * g), 0.8 * 0.9));
    EXPECT_DOUBLE_EQ(group_rf.ym(g), std::hypot(0.6, 1.6));
  }
  // Mode 2 at zero displacement and load: all from the Y direction.
  rf_mode = 2;
  solve(status);
  for (int g = 1; g <= 4; ++g) EXPECT_DOUBLE_EQ(group_rf.pm(g), 0.5 + 0.1 * g);
}

TEST_F(RigidCap, ProgressFileHoldsTheLatestMessage) {
  current_case = 2;
  nlc = 3;
  ncomb = 7;
  cap_load(1) = 1.0e4;
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(test::read_file(dir / "progress"),
            "- ANALYSIS FOR LOAD CASE   2/  3\n STEP:    1 TCUR:    1.0000 ITERATION:    2\n\n");
  int comb = 1, flag = 0;
  double lo[6], dout[6];
  solve_cap_3d(comb, flag, status, lo, dout);
  EXPECT_EQ(test::read_file(dir / "progress"),
            "- ANALYSIS FOR LOAD COMB   2/  7\n STEP:    1 TCUR:    1.0000 ITERATION:    2\n\n");
  // A pushed degree of freedom of the flexibility estimation.
  stiff_state.npoints = 7;
  stiff_state.point_no = 3;
  stiff_state.level_no = 4;
  comb = 0;
  solve_cap_3d(comb, flag, status, lo, dout);
  EXPECT_EQ(test::read_file(dir / "progress"),
            "- ANALYSIS FOR LOAD CASE   2/  3\n DOF:  3/  4 STEP:    1 TCUR:    1.000 ITERATION:    2\n\n");
}

TEST_F(RigidCap, StopRequestEndsTheSolutionAtOnce) {
  {
    std::ofstream stop(dir / "stop");
    stop << "1\n";
  }
  cap_load(1) = 1.0e4;
  kflag = 0;
  kpyop = 9;
  int status = 0;
  solve(status);
  EXPECT_EQ(status, STATUS_STOPPED_BY_USER);
  EXPECT_EQ(kpyop, 0);  // no normal end: the p-y flag is not handed back
  const std::string text = log();
  EXPECT_EQ(test::count_of(text, "     ITERATION "), 0);
  EXPECT_EQ(test::count_of(text, "     STEP     1"), 1);
  EXPECT_EQ(cap_solver_work_3d.iter, 1);
}

TEST_F(RigidCap, SpacingFactorsFollowTheCapMovement) {
  // Mode 1: the factors of each direction for the sign of the cap movement,
  // combined by its direction. A load along -Y only: the last iteration
  // starts from a displacement along -Y.
  section_table(1, 1).diam_top = 12.0;
  rf_mode = 1;
  cap_load(2) = -2.0e3;
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  EXPECT_LT(cap_disp(2), 0.0);
  double combined[5], kept[5];
  for (int g = 1; g <= 4; ++g) {
    combined[g] = group_rf.pm(g);
    kept[g] = group_rf.pmy(g);
    EXPECT_NEAR(group_rf.ym(g), 1.0, 1e-9);
  }
  spacing_rf_y(-1.0);  // the factors along -Y alone
  EXPECT_LT(std::min(group_rf.pm(1), group_rf.pm(2)), 1.0);  // trailing piles are reduced
  for (int g = 1; g <= 4; ++g) {
    EXPECT_EQ(kept[g], group_rf.pm(g)) << g;
    EXPECT_NEAR(combined[g], group_rf.pm(g), 1e-9) << g;
  }
}

TEST(LoadSteps, StartAndItsBounds) {
  LoadSteps s{};
  load_steps_start(s, sp(0.3f), sp(0.05f));
  EXPECT_EQ(s.tcur, static_cast<double>(0.3f));
  EXPECT_EQ(s.dtcur, static_cast<double>(0.3f));
  EXPECT_EQ(s.dtmin, static_cast<double>(0.05f));
  EXPECT_EQ(s.last_conv, 0.0);
  EXPECT_EQ(s.step, 0);
  load_steps_start(s, 2.0, 0.0);  // the whole load at once; ten halvings at most
  EXPECT_EQ(s.tcur, 1.0);
  EXPECT_EQ(s.dtmin, 1.0 / 1024.0);
  load_steps_start(s, std::nan(""), std::nan(""));
  EXPECT_EQ(s.tcur, 0.0);
  EXPECT_TRUE(load_steps_go_on(s));
  EXPECT_FALSE(load_step_begin(s, 10));  // no load can be added: the steps end
  EXPECT_FALSE(load_steps_go_on(s));
  EXPECT_EQ(s.step_flag, -1);
  // Halving: the same step again at TCUR - DTCUR, or the end below the minimum.
  load_steps_start(s, 1.0, sp(0.3f));
  ASSERT_TRUE(load_step_begin(s, 10));
  double disp[2] = {5.0, 6.0}, conv[2] = {1.0, 2.0};
  load_step_halve(s, disp, conv, 2, 10, false);
  EXPECT_EQ(s.step, 0);
  EXPECT_EQ(s.tcur, 0.5);
  EXPECT_EQ(disp[0], 1.0);
  EXPECT_EQ(disp[1], 2.0);
  ASSERT_TRUE(load_step_begin(s, 10));
  const double step_disp[2] = {0.25, 0.5};
  load_step_converged(s, disp, conv, step_disp, 2);
  EXPECT_EQ(conv[0], 1.25);
  EXPECT_EQ(disp[1], 2.5);
  EXPECT_EQ(s.last_conv, 0.5);
  EXPECT_EQ(s.tcur, 1.0);
  ASSERT_TRUE(load_step_begin(s, 10));
  load_step_halve(s, disp, conv, 2, 10, true);  // 0.25 < 0.3: the end
  EXPECT_FALSE(load_steps_go_on(s));
  EXPECT_EQ(s.step, 2);
}

TEST(LoadSteps, TheStepLimitProjectsTheRestAtTheCurrentIncrement) {
  // The steps begun before the step in hand plus the load not yet carried
  // over the increment, against MAX_LOAD_STEPS with a thousandth of a step
  // for the rounding of the fractions.
  ASSERT_EQ(MAX_LOAD_STEPS, 1000000);
  EXPECT_FALSE(beyond_step_limit(1, 1.0, 0.001));     // 1000 steps
  EXPECT_FALSE(beyond_step_limit(1, 1.0, 1.0E-6));    // 1000000 steps
  EXPECT_TRUE(beyond_step_limit(1, 1.0, 9.0E-7));     // 1111112 steps
  EXPECT_TRUE(beyond_step_limit(1, 1.0, 1.0E-9));
  EXPECT_TRUE(beyond_step_limit(1, 1.0, 4.9E-324));   // an infinite projection
  // 475712 begun before, and 2^19 steps of 2^-20 for the half not carried.
  EXPECT_FALSE(beyond_step_limit(475713, 0.5, std::ldexp(1.0, -20)));
  EXPECT_TRUE(beyond_step_limit(475714, 0.5, std::ldexp(1.0, -20)));  // one more
  // The sliver of a step that summed fractions leave below the full load is
  // the step after the last one of the limit: it is made. A hundredth of a
  // step beyond is not rounding.
  EXPECT_FALSE(beyond_step_limit(MAX_LOAD_STEPS + 1, 1.0E-10, 1.0E-6));
  EXPECT_TRUE(beyond_step_limit(MAX_LOAD_STEPS + 1, 1.0E-8, 1.0E-6));
  EXPECT_FALSE(beyond_step_limit(MAX_LOAD_STEPS + 1, 0.0, 0.25));
  EXPECT_TRUE(beyond_step_limit(MAX_LOAD_STEPS + 2, 0.0, 0.25));  // the backstop
  EXPECT_TRUE(beyond_step_limit(1, std::nan(""), 0.25));          // no projection

  // A step beyond the limit is given up before it begins, as one that
  // failed: no STEP record, no iteration; the last converged fraction stays.
  const test::TempDir dir("step_limit");
  rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
  rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
  LoadSteps s{};
  load_steps_start(s, 0.5, 1.0e-300);
  ASSERT_TRUE(load_step_begin(s, 7));
  double disp[1] = {0.0}, conv[1] = {0.0};
  const double step_disp[1] = {1.0};
  load_step_converged(s, disp, conv, step_disp, 1);
  ASSERT_TRUE(load_step_begin(s, 7));
  // The step at the full load fails and is halved again and again: after
  // the 20th halving, 0.5 / 2^20 at the 22nd step, the half of the load not
  // carried would take 2^21 steps.
  for (int k = 1; k <= 20; ++k) {
    load_step_halve(s, disp, conv, 1, 7, false);
    ASSERT_TRUE(load_steps_go_on(s));
    EXPECT_EQ(load_step_begin(s, 7), k < 20) << k;
  }
  EXPECT_FALSE(load_steps_go_on(s));
  EXPECT_EQ(s.step, 2);
  EXPECT_EQ(s.step_flag, -1);
  EXPECT_EQ(s.begun, 22);
  EXPECT_EQ(s.last_conv, 0.5);
  EXPECT_EQ(conv[0], 1.0);
  rec::close(RUN_LOG);
  rec::close(REPORT_FILE);
  const std::string log = test::read_file(dir / "log");
  const std::string warning =
      "\n\n     ** WARNING **  THE LOAD STEPS END BEFORE THE FULL LOAD: AT THE CURRENT\n"
      "                    LOAD INCREMENT OF  4.768E-07 THE REST OF THE LOAD WOULD NEED\n"
      "                    MORE THAN 1000000 LOAD STEPS IN ALL\n";
  EXPECT_EQ(test::count_of(log, warning), 1);
  EXPECT_EQ(test::count_of(test::read_file(dir / "report"), warning), 1);
  EXPECT_EQ(test::count_of(log, "DOES NOT CONVERGE"), 0);
  // The 21 steps made, the last at 0.5 + 0.5 / 2^19; then the warning alone.
  EXPECT_EQ(test::count_of(log, "     STEP "), 21);
  EXPECT_EQ(log.substr(log.rfind("     STEP ")),
            "     STEP     2, TCUR     0.5000, DTCUR     0.0000\n" + warning);
  rec::reset_for_tests();
}

TEST(LoadSteps, SummedFractionsCarryTheWholeLoadWithinTheLimit) {
  // The fractions are sums of the increment: where they fall short of the
  // exact multiples, the full load takes one more step, a sliver. The limit
  // allows for that rounding: 1.0E-6 makes its 1000000 steps (the former
  // projection, steps begun + (1 - TCUR) / DTCUR, passed 1000000 by a
  // rounding at the second step and gave the solution up there), 0.0002
  // and 0.1 end
  // with their sliver; below 1.0E-6 the first step is given up. Only the
  // step bookkeeping runs (the run log is not open).
  struct Stepping {
    double dt;
    int steps;  // steps made; 0: given up at the first
  };
  for (const Stepping& c : {Stepping{1.0E-6, 1000000}, Stepping{0.0002, 5001}, Stepping{0.1, 11},
                            Stepping{9.0E-7, 0}}) {
    LoadSteps s{};
    load_steps_start(s, c.dt, c.dt);
    double disp[1] = {0.0}, conv[1] = {0.0};
    const double step_disp[1] = {0.0};
    int made = 0;
    while (load_steps_go_on(s) && load_step_begin(s, 7)) {
      made += 1;
      load_step_converged(s, disp, conv, step_disp, 1);
    }
    EXPECT_EQ(made, c.steps) << c.dt;
    EXPECT_EQ(s.last_conv, c.steps > 0 ? 1.0 : 0.0) << c.dt;
  }
}

TEST(LoadSteps, AnIncrementThatCannotMoveTheFractionEndsTheSteps) {
  // After many halvings (a tiny positive minimum) the increment can fall
  // below the spacing of the doubles near the fraction: TCUR + DTCUR is TCUR
  // and the same converged step would repeat for ever.
  const test::TempDir dir("stalled_steps");
  rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
  rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
  double disp[1] = {0.0}, conv[1] = {0.0};
  const double step_disp[1] = {0.0};
  LoadSteps s{};
  load_steps_start(s, sp(0.75f), 1.0e-30);
  ASSERT_TRUE(load_step_begin(s, 7));
  s.dtcur = 1.0e-20;
  load_step_converged(s, disp, conv, step_disp, 1);
  EXPECT_EQ(s.last_conv, static_cast<double>(0.75f));
  EXPECT_FALSE(load_steps_go_on(s));  // a partial load, through the failure path
  EXPECT_EQ(s.step_flag, 1);
  // At the full load the steps simply end.
  load_steps_start(s, 1.0, 1.0e-30);
  ASSERT_TRUE(load_step_begin(s, 7));
  s.dtcur = 1.0e-20;
  load_step_converged(s, disp, conv, step_disp, 1);
  EXPECT_EQ(s.last_conv, 1.0);
  EXPECT_FALSE(load_steps_go_on(s));
  rec::close(RUN_LOG);
  rec::close(REPORT_FILE);
  EXPECT_EQ(test::count_of(test::read_file(dir / "log"),
                           "PILE CAP DISPL DOES NOT CONVERGE AFTER,    7  ITERATIONS"), 1);
  EXPECT_EQ(test::count_of(test::read_file(dir / "report"), "DOES NOT CONVERGE"), 1);
  rec::reset_for_tests();
}

TEST(LoadSteps, ConvergenceGuards) {
  const ConvergenceGuards g{sp(1.0E-12f), sp(1.0E-8f), 40};
  EXPECT_TRUE(measures_pass(1e-3, 1.0, 1.0, 1.0, 1e-3, 0, 0.0, 2, g));
  EXPECT_FALSE(measures_pass(2e-3, 1.0, 1.0, 1.0, 1e-3, 0, 0.0, 2, g));
  EXPECT_TRUE(measures_pass(1.0, sp(1.0E-12f), 1.0, 1.0, 1e-3, 0, 0.0, 2, g));
  EXPECT_TRUE(measures_pass(1.0, 1.0, 0.0, 1.0, 1e-3, 0, 0.0, 2, g));
  // After 40 iterations up to 1.0E-8 passes.
  EXPECT_FALSE(measures_pass(1.0, 1e-9, 1.0, 1.0, 1e-3, 0, 0.0, 40, g));
  EXPECT_TRUE(measures_pass(1.0, 1e-9, 1.0, 1.0, 1e-3, 0, 0.0, 41, g));
  // The alternate tolerance on the largest increment, independently.
  EXPECT_TRUE(measures_pass(1.0, 1.0, 1.0, 0.5, 1e-3, 1, 0.5, 2, g));
  EXPECT_FALSE(measures_pass(1.0, 1.0, 1.0, 0.5, 1e-3, 0, 0.5, 2, g));
  // NaN never passes.
  EXPECT_FALSE(measures_pass(std::nan(""), std::nan(""), std::nan(""), std::nan(""), 1e-3, 1, 0.5, 50, g));
  EXPECT_EQ(relative_measure(2.0, 0.0), 2.0);
  EXPECT_EQ(relative_measure(2.0, 4.0), 0.5);
}

}  // namespace
}  // namespace orven
