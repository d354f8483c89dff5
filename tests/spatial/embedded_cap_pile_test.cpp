// The embedded cap as a short rigid pile: the lateral solution against the
// closed form of a rigid body on a Winkler foundation, its trace, the words
// it sets around the spring evaluation, its faults; the reaction at the
// origin and its tangent; and a rigid cap on symmetric piles in equilibrium
// with the cap's resistance at convergence.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/numbers.h"
#include "core/status_codes.h"
#include "spatial/cap_solver_3d.h"
#include "spatial/cap_solver_work.h"
#include "spatial/coupling.h"
#include "spatial/embedded_cap.h"
#include "spatial/pile_head.h"
#include "spatial_fixture.h"
#include "embedded_cap_support.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::ElasticPile;

struct Outputs {
  double fy = -1.0, fz = -1.0, mz = -1.0, my = -1.0;
};

// A cap element 24 thick whose top lies 6 below the soil surface, on a
// linear soil of modulus k.
class CapPile : public ::testing::Test {
 protected:
  void SetUp() override {
    pile.length = 100.0;
    pile.increments = 10;
    test::set_up_world(pile, 1);
    user_py_flag = 0;
    test::place_head(1, heads, 0.0, 0.0);
    test::one_linear_layer(0.0);
    test::place_cap_element(heads, thickness, 8, 0.0);
    pile_table(1).py_curve = 0;
    cap_passive_option = 2;
    cap_side_model = 1;
    llp_geometry.prop = 1;
    test::open_run_files(dir.path());
  }
  void TearDown() override {
    linear_mode = 0;
    rec::reset_for_tests();
  }

  Outputs lateral(double yt, double theta_z, double zt, double theta_y, int& status) {
    Outputs o;
    cap_nodes(status);
    EXPECT_EQ(status, 0);
    cap_lateral(yt, theta_z, zt, theta_y, o.fy, o.fz, o.mz, o.my, status);
    return o;
  }

  std::string report() {
    rec::flush(REPORT_FILE);
    return test::read_file(dir / "report");
  }

  const double k = 1000.0;
  test::LinearSoilInstalled soil{k};
  ElasticPile pile;
  double heads = 30.0, thickness = 24.0;
  test::TempDir dir{"embedded-cap"};
};

TEST_F(CapPile, RigidBodyOnAWinklerFoundation) {
  // y(x) = yt + theta_z x and z(x) = zt - theta_y x over the height H: the
  // soil force is k times the area of the displacement diagram and the
  // moment about the top k times its first moment. The trapezoidal sums
  // give the force exactly; the arms of the two end half-segments add
  // k theta H h^2 / 24 to the moment of a rotation.
  const double H = thickness;
  struct Motion {
    double yt, tz, zt, ty;
  } motions[] = {{0.2, 0.0, 0.0, 0.0}, {0.0, 0.0, -0.3, 0.0}, {0.1, 0.004, 0.05, -0.002},
                 {-0.05, -0.01, 0.0, 0.003}};
  for (int n : {1, 2, 8, 32}) {
    cap_increments = n;
    const double h = H / n;
    for (const Motion& m : motions) {
      SCOPED_TRACE("N " + std::to_string(n) + " yt " + std::to_string(m.yt));
      int status = 0;
      const Outputs o = lateral(m.yt, m.tz, m.zt, m.ty, status);
      ASSERT_EQ(status, 0);
      const double fy = -k * (m.yt * H + m.tz * H * H / 2.0);
      const double fz = -k * (m.zt * H - m.ty * H * H / 2.0);
      const double mz_closed = -k * (m.yt * H * H / 2.0 + m.tz * H * H * H / 3.0);
      const double my_closed = k * (m.zt * H * H / 2.0 - m.ty * H * H * H / 3.0);
      const double scale = k * H * H;
      EXPECT_NEAR(o.fy, fy, 1e-12 * k * H);
      EXPECT_NEAR(o.fz, fz, 1e-12 * k * H);
      EXPECT_NEAR(o.mz, mz_closed - k * m.tz * H * h * h / 24.0, 1e-12 * scale);
      EXPECT_NEAR(o.my, my_closed - k * m.ty * H * h * h / 24.0, 1e-12 * scale);
      // The discretisation falls with the square of the increment.
      EXPECT_LE(std::fabs(o.mz - mz_closed), k * std::fabs(m.tz) * H * h * h / 24.0 * 1.000001 + 1e-12 * scale);
      // The cap is straight: a positive rotation about z raises y with
      // depth, one about y lowers z.
      for (int j = 1; j <= n + 1; ++j) {
        EXPECT_NEAR(llp_state.y(j + 3), m.yt + (j - 1) * h * m.tz, 1e-15);
        EXPECT_NEAR(llp_state.z(j + 3), m.zt - (j - 1) * h * m.ty, 1e-15);
      }
    }
  }
}

TEST_F(CapPile, OneIncrementHasHalfWeightsAtItsTwoEnds) {
  cap_increments = 1;
  int status = 0;
  const Outputs o = lateral(0.2, 0.01, 0.0, 0.0, status);
  const double h = thickness;
  const double p_top = k * 0.2, p_base = k * (0.2 + 0.01 * h);
  EXPECT_NEAR(o.fy, -(0.5 * h * p_top + 0.5 * h * p_base), 1e-9);
  EXPECT_NEAR(o.mz, -(0.5 * 0.25 * h * h * p_top + 0.5 * 0.75 * h * h * p_base), 1e-7);
  EXPECT_EQ(o.fz, 0.0);
  EXPECT_EQ(o.my, 0.0);
}

TEST_F(CapPile, NodesAboveTheGroundHaveNoSpring) {
  // Soil surface 10 below the cap top: only the nodes deeper than it resist.
  test::one_linear_layer(16.0);
  test::place_cap_element(heads, thickness, 8, 16.0);
  int status = 0;
  const Outputs o = lateral(0.1, 0.0, 0.0, 0.0, status);
  // Nodes at 6, 9, ..., 30: those at 18 .. 30 are below the ground (16),
  // the one at 18 an interior node of full weight, 30 the base of half weight.
  const double h = 3.0;
  EXPECT_NEAR(o.fy, -k * 0.1 * h * (4.0 + 0.5), 1e-9);
  double arms = (4.0 + 5.0 + 6.0 + 7.0) * h + 0.5 * (8.0 - 0.25) * h;
  EXPECT_NEAR(o.mz, -k * 0.1 * h * arms, 1e-7);
}

TEST_F(CapPile, SpringsAreEvaluatedAsTheCapWithTheLastPileProperty) {
  llp_geometry.prop = 1;
  const int c = npiles + 1;
  int status = 0;
  llp_iter = 7;
  const Outputs o = lateral(0.0, 0.0, 0.0, 0.0, status);
  EXPECT_EQ(status, 0);
  // At rest the springs are still evaluated; every sum is zero.
  EXPECT_EQ(test::linear_soil.cap_calls, 1);
  EXPECT_EQ(o.fy, 0.0);
  EXPECT_EQ(o.fz, 0.0);
  EXPECT_EQ(o.mz, 0.0);
  EXPECT_EQ(o.my, 0.0);
  EXPECT_EQ(test::linear_soil.flag_seen, 1);
  EXPECT_EQ(test::linear_soil.prop_seen, 1);
  EXPECT_EQ(test::linear_soil.py_group_seen, c);
  EXPECT_EQ(cap_element_flag, 0);
  EXPECT_EQ(run_options_state.current_pile, c);
  EXPECT_EQ(llp_iter, 1);
  EXPECT_EQ(nnodes, 9);
  EXPECT_EQ(llp_geometry.n, 8);
  EXPECT_EQ(llp_geometry.tip, 12);
  EXPECT_EQ(llp_geometry.h, 3.0);
  EXPECT_EQ(llp_geometry.h2, 9.0);
  EXPECT_EQ(llp_geometry.prop, 1);
}

TEST_F(CapPile, SoilMovementIsTheCapsOwnAtItsNodes) {
  // Movement points at X = 0 and 20 (global X, as the input gives them);
  // the cap from 6 (its top) to 30 in 8 increments of 3, vertical.
  soil_move_count = 2;
  soil_move_input_depth(1) = 0.0;
  soil_move_input_y(1) = 0.10;
  soil_move_input_z(1) = 0.04;
  soil_move_input_depth(2) = 20.0;
  soil_move_input_y(2) = 0.02;
  soil_move_input_z(2) = 0.0;
  // What a pile solved before the cap would have left.
  for (int j = 1; j <= MAX_REAL_NODES; ++j) {
    node_move_y(j) = 9.0;
    node_move_z(j) = -9.0;
  }
  const int c = npiles + 1;
  // The cap's row names no pile property, so no property's node column
  // could serve it.
  ASSERT_EQ(pile_table(c).pile_prop, 0);
  int status = 0;
  lateral(0.1, 0.0, 0.0, 0.0, status);
  ASSERT_EQ(status, 0);
  // The points as distances below the cap top, unturned (a vertical element).
  EXPECT_EQ(soil_move_depth(1), -6.0);
  EXPECT_EQ(soil_move_depth(2), 14.0);
  EXPECT_EQ(soil_move_y(2), 0.02);
  EXPECT_EQ(soil_move_z(2), 0.0);
  // By hand at node 3, X = 12, 12/20 of the way: y = 0.10 - 0.6 x 0.08 =
  // 0.052 and z = 0.04 - 0.6 x 0.04 = 0.016.
  EXPECT_NEAR(node_move_y(3), 0.052, 1e-15);
  EXPECT_NEAR(node_move_z(3), 0.016, 1e-15);
  // Every node at its own depth; below the last point (X 21 .. 30) none.
  for (int j = 1; j <= 9; ++j) {
    const double x = 6.0 + 3.0 * (j - 1);
    const double f = x / 20.0;
    EXPECT_NEAR(node_move_y(j), x <= 20.0 ? 0.10 - f * 0.08 : 0.0, 1e-15) << j;
    EXPECT_NEAR(node_move_z(j), x <= 20.0 ? 0.04 - f * 0.04 : 0.0, 1e-15) << j;
  }
  // Without soil movement nothing is left from before either.
  soil_move_count = 0;
  for (int j = 1; j <= 9; ++j) node_move_y(j) = node_move_z(j) = 9.0;
  lateral(0.1, 0.0, 0.0, 0.0, status);
  for (int j = 1; j <= 9; ++j) {
    EXPECT_EQ(node_move_y(j), 0.0) << j;
    EXPECT_EQ(node_move_z(j), 0.0) << j;
  }
}

TEST_F(CapPile, TraceOfTheNodesMatchesFreeFormatOutput) {
  ORVEN_REQUIRE_GFORTRAN();
  cap_increments = 2;
  int status = 0;
  lateral(0.2, 0.01, -0.1, 0.02, status);
  rec::close(REPORT_FILE);
  const std::string trace = test::read_file(dir / "report");
  // The same records written by gfortran, the sums formed in the order of
  // the nodes: top and base with half weights at arms h/4 and (N - 1/4) h.
  const char* source = R"(program trace
  implicit none
  integer :: k
  double precision :: h, es, y, z, py, pz, fy, fz, my, mz, x, dfy, dfz
  h = 12.0d0
  es = 1000.0d0
  fy = 0; fz = 0; my = 0; mz = 0; x = 0
  write(*,*)
  write(*,*) 'REACTIONS CAP'
  do k = 4, 6
    y = 0.2d0 + (k - 4) * h * 0.01d0
    z = -0.1d0 - (k - 4) * h * 0.02d0
    py = es * y
    pz = es * z
    write(*,*) k, es, h
    write(*,*) 'DISP  ', y, z
    write(*,*) 'RES   ', py, pz
    write(*,*) 'FORCE ', fy, fz
    write(*,*) 'MOMENT', mz, my
    dfy = h * py
    dfz = h * pz
    if (k == 4 .or. k == 6) then
      fy = fy + 0.5d0 * dfy
      fz = fz + 0.5d0 * dfz
      x = x + 0.25d0 * h
      if (k == 6) x = x + 0.5d0 * h
      mz = mz + 0.5d0 * x * dfy
      my = my - 0.5d0 * x * dfz
      if (k == 4) x = 0
    else
      x = x + h
      fy = fy + dfy
      fz = fz + dfz
      mz = mz + x * dfy
      my = my - x * dfz
    end if
  end do
  write(*,*) 'FORCE ', fy, fz
  write(*,*) 'MOMENT', mz, my
end program trace
)";
  const test::FortranRun run = test::run_fortran(source);
  ASSERT_TRUE(run.compiled) << run.log;
  ASSERT_EQ(run.status, 0) << run.log;
  EXPECT_EQ(trace, run.out);
  EXPECT_EQ(test::count_of(trace, "\n"), 5 * 3 + 4);
}

TEST_F(CapPile, FaultOfTheSpringsEndsTheCallWithoutOutputsOrTrace) {
  test::linear_soil.fault_group = npiles + 1;
  test::linear_soil.fault_code = STATUS_INPUT_BAD_REFERENCE;
  int status = 0;
  const Outputs o = lateral(0.2, 0.0, 0.0, 0.0, status);
  EXPECT_EQ(status, STATUS_INPUT_BAD_REFERENCE);
  EXPECT_EQ(o.fy, -1.0);
  EXPECT_EQ(o.fz, -1.0);
  EXPECT_EQ(o.mz, -1.0);
  EXPECT_EQ(o.my, -1.0);
  EXPECT_EQ(report(), "");
  EXPECT_EQ(cap_element_flag, 0);
  // The origin reaction then is zero, with cap_disp at the cap's head.
  cap_disp.fill(0.0);
  cap_disp(2) = 0.1;
  cap_disp(6) = 0.01;
  double f[6] = {1, 1, 1, 1, 1, 1};
  status = 0;
  cap_pile_reaction(f, status);
  EXPECT_EQ(status, STATUS_INPUT_BAD_REFERENCE);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], 0.0);
  EXPECT_DOUBLE_EQ(cap_disp(2), 0.1 + 6.0 * 0.01);
}

TEST_F(CapPile, InputCurvesLeaveTheSpringsToTheDispatch) {
  // Input p-y curves on: the moduli still come from the dispatch. A cap
  // that names a curve set gets the curves' diagnostics (here: curves that
  // stop short of the cap); one that names none gets none.
  user_py_flag = 1;
  test::use_straight_line_py_curves(77.0);
  user_springs_seam = nullptr;
  const int c = npiles + 1;
  for (int named : {0, 1}) {
    SCOPED_TRACE(named);
    pile_table(c).py_curve = named;
    input_py_curves.d(1, 2) = 2.0;  // the deepest curve above the cap top (6)
    solution_status = 0;
    test::linear_soil.cap_calls = 0;
    int status = 0;
    const Outputs o = lateral(0.1, 0.0, 0.0, 0.0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(test::linear_soil.cap_calls, 1);
    EXPECT_NEAR(o.fy, -k * 0.1 * thickness, 1e-9);
    EXPECT_EQ(solution_status, named);
    EXPECT_EQ(test::count_of(report(), "P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE"), named);
  }
}

TEST_F(CapPile, LinearModelTakesTheEquivalentSprings) {
  const int c = npiles + 1;
  linear_mode = 1;
  pile_table(c).pile_prop = 1;
  for (int j = 1; j <= 9; ++j) eqv_springs.node_spring(j, c) = 100.0 * j;
  int status = 0;
  const Outputs o = lateral(0.1, 0.0, 0.0, 0.0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test::linear_soil.cap_calls, 0);
  double sum = 0.0;
  for (int j = 1; j <= 9; ++j) sum += (j == 1 || j == 9 ? 0.5 : 1.0) * 100.0 * j;
  EXPECT_NEAR(o.fy, -0.1 * 3.0 * sum, 1e-9);
}

// ---------------------------------------------------------------------------
// At the origin.

// Soil force on the cap of a rigid origin displacement u, from the closed
// form: point X of the cap (X0 .. X0 + H) moves by uY + X thetaZ along Y and
// uZ - X thetaY along Z; the reaction is -k times that, its moments about
// the origin Mz = X fY and My = -X fZ, less the moment term of the end
// half-segments (k theta H h^2 / 24) that the cap's sums carry.
void winkler_at_origin(double k, double x0, double H, double h, const double u[6], double f[6]) {
  const double i0 = H, i1 = ((x0 + H) * (x0 + H) - x0 * x0) / 2.0,
               i2 = ((x0 + H) * (x0 + H) * (x0 + H) - x0 * x0 * x0) / 3.0;
  const double extra = H * h * h / 24.0;
  f[0] = 0.0;
  f[1] = -k * (u[1] * i0 + u[5] * i1);
  f[2] = -k * (u[2] * i0 - u[4] * i1);
  f[3] = 0.0;
  f[5] = -k * (u[1] * i1 + u[5] * (i2 + extra));
  f[4] = k * (u[2] * i1 - u[4] * (i2 + extra));
}

TEST_F(CapPile, ReactionAtTheOriginAgainstTheWinklerClosedForm) {
  const double us[][6] = {{0.0, 0.1, 0.0, 0.0, 0.0, 0.0},
                          {0.3, 0.05, -0.08, 0.02, 0.003, -0.002},
                          {-0.1, 0.0, 0.0, 0.0, -0.004, 0.0}};
  for (const auto& u : us) {
    for (int i = 1; i <= 6; ++i) cap_disp(i) = u[i - 1];
    double f[6], expect[6];
    int status = 0;
    cap_pile_reaction(f, status);
    ASSERT_EQ(status, 0);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(cap_disp(i), u[i - 1]);
    winkler_at_origin(k, heads - thickness, thickness, 3.0, u, expect);
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(f[i], expect[i], 1e-10 * k * 30.0 * 30.0) << "component " << i + 1;
  }
}

TEST_F(CapPile, TangentAgainstTheClosedFormAndADifferenceOfOurOwn) {
  // Seam springs for the pile, so that each perturbation's reaction pass
  // can be counted; the cap's springs come from the dispatch.
  user_py_flag = 1;
  pile_table(1).py_curve = 1;
  pile_table(npiles + 1).py_curve = 0;
  const double at[6] = {0.2, 0.05, -0.03, 0.001, 0.002, -0.001};
  for (int i = 1; i <= 6; ++i) cap_disp(i) = at[i - 1];
  double kp[36];
  test::seam_calls = 0;
  test::linear_soil.cap_calls = 0;
  group_stiffness_cappile(kp);
  EXPECT_EQ(test::seam_calls, 12 * 2);  // one reaction pass per perturbation
  EXPECT_EQ(test::linear_soil.cap_calls, 12);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(cap_disp(i), at[i - 1]);

  // The force is linear in u: its closed-form columns, and our own
  // difference with much larger steps.
  const double steps[6] = {1e-3, 1e-3, 1e-3, 1e-5, 1e-5, 1e-5};
  for (int j = 0; j < 6; ++j) {
    double e[6] = {}, closed[6];
    e[j] = 1.0;
    winkler_at_origin(k, heads - thickness, thickness, 3.0, e, closed);
    double fp[6], fm[6];
    int status = 0;
    for (int i = 1; i <= 6; ++i) cap_disp(i) = at[i - 1];
    cap_disp(j + 1) = at[j] + steps[j];
    cap_pile_reaction(fp, status);
    for (int i = 1; i <= 6; ++i) cap_disp(i) = at[i - 1];
    cap_disp(j + 1) = at[j] - steps[j];
    cap_pile_reaction(fm, status);
    const double scale = j < 3 ? k * thickness : k * 30.0 * 30.0 * thickness;
    const double tol = j < 3 ? 1e-7 : 1e-4;  // the rotation step 1.0E-13 is near round-off
    for (int i = 0; i < 6; ++i) {
      const double own = (fp[i] - fm[i]) / (2.0 * steps[j]);
      EXPECT_NEAR(kp[j * 6 + i], closed[i], tol * scale) << i + 1 << "," << j + 1;
      EXPECT_NEAR(own, closed[i], 1e-9 * scale) << i + 1 << "," << j + 1;
    }
  }
}

TEST_F(CapPile, TranslationStepIsTheSameInEveryUnitsSystem) {
  for (int units : {1, 2}) {
    units_code = units;
    cap_disp.fill(0.0);
    test::linear_soil.cap_max_defl = 0.0;
    double kp[36];
    group_stiffness_cappile(kp);
    // From rest, the largest deflection handed to the cap's springs is the
    // translation step.
    EXPECT_NEAR(test::linear_soil.cap_max_defl, sp(1.0E-7f), 1e-12 * sp(1.0E-7f)) << units;
  }
}

// ---------------------------------------------------------------------------

class CapPileOnPiles : public ::testing::Test {
 protected:
  void SetUp() override {
    pile.increments = 40;
    test::set_up_world(pile, 4);
    user_py_flag = 0;
    const double y[4] = {a, -a, a, -a}, z[4] = {b, b, -b, -b};
    for (int g = 1; g <= 4; ++g) {
      test::place_head(g, 0.0, y[g - 1], z[g - 1]);
      head_fixity(g, 1) = head_fixity(g, 2) = 1;
      pile_table(g).py_curve = 0;
    }
    test::one_linear_layer(-20.0);  // the soil surface 20 above the heads
    test::place_cap_element(0.0, 24.0, 8, -20.0);
    cap_passive_option = 2;
    cap_side_model = 1;
    test::open_run_files(dir.path());
  }
  void TearDown() override { rec::reset_for_tests(); }

  int solve(int& status) {
    int comb = 0, flag = 0;
    double lo[6], dout[6];
    status = 0;
    solve_cap_3d(comb, flag, status, lo, dout);
    return flag;
  }

  test::LinearSoilInstalled soil{1000.0};
  ElasticPile pile;
  double a = 36.0, b = 24.0;
  test::TempDir dir{"embedded-cap"};
};

TEST_F(CapPileOnPiles, LoadIsCarriedByThePileHeadsAndTheCap) {
  const double load[6] = {3.0e4, 1.0e4, -6.0e3, 2.0e4, -1.0e5, 5.0e4};
  for (int i = 1; i <= 6; ++i) cap_load(i) = load[i - 1];
  int status = 0;
  solve(status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(solution_status, 0);
  ASSERT_EQ(cap_solver_work_3d.steps.last_conv, 1.0);
  double piles[6], cap[6];
  sum_pile_reactions_3d(piles, status);
  cap_pile_reaction(cap, status);
  ASSERT_EQ(status, 0);
  double scale = 0.0;
  for (int i = 0; i < 6; ++i) scale = std::fmax(scale, std::fabs(load[i]));
  for (int i = 0; i < 6; ++i)
    EXPECT_NEAR(load[i] + piles[i] + cap[i], 0.0, 1e-6 * scale) << "component " << i + 1;
  EXPECT_GT(std::fabs(cap[1]), 0.05 * std::fabs(load[1]));
  EXPECT_GT(std::fabs(cap[2]), 0.05 * std::fabs(load[2]));
  EXPECT_EQ(cap_element_flag, 0);
}

TEST_F(CapPileOnPiles, FaultOfTheCapSpringsEndsTheSolution) {
  test::linear_soil.fault_group = npiles + 1;
  test::linear_soil.fault_code = STATUS_INPUT_BAD_REFERENCE;
  cap_load(2) = 1.0e4;
  int status = 0;
  solve(status);
  EXPECT_EQ(status, STATUS_INPUT_BAD_REFERENCE);
  // The first iteration ends at the cap, before its increment is formed.
  rec::flush(RUN_LOG);
  const std::string log = test::read_file(dir / "log");
  EXPECT_EQ(log.find("     ITERATION    1"), std::string::npos) << log;
  EXPECT_EQ(test::linear_soil.cap_calls, 1 + 12);
}

}  // namespace
}  // namespace orven
