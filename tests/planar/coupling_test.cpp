// Planar pile-group coupling: the reactions at the origin through the
// planar transforms against hand statics, the number of piles of a group,
// the node layout and the axial head response where they differ from the
// spatial ones (head coordinate, status, fatal code, bearing text).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/status_codes.h"
#include "planar/cap_solver_2d.h"
#include "planar/coupling.h"
#include "planar/lateral_pile.h"
#include "spatial/pile_head.h"
#include "tests/planar/planar_fixture.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::ElasticPile;

std::string fortran_record(const std::string& layout, const std::string& items) {
  std::string quoted;
  for (char c : layout) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  const std::string src = "program p\n  write(*, '" + quoted + "') " + items + "\nend program p\n";
  const auto run = test::run_fortran(src);
  EXPECT_TRUE(run.compiled) << run.log;
  return run.out;
}

// Head response of one pile of group g in its own axes at local head
// displacement (ua, yt, theta): axial force from the linear curve, lateral
// force and head moment from one lateral solution.
struct Local {
  double fa, flat, m;
};

Local one_pile(int g, double ua, double yt, double theta, double slope) {
  int status = 0;
  pile_nodes_2d(g, status);
  const double fa = slope * ua;
  Local r{fa, 0.0, 0.0};
  lateral_pile_2d(g, yt, theta, fa, r.flat, status);
  EXPECT_EQ(status, 0);
  r.m = llp_state.m1(4);
  return r;
}

TEST(SumPileReactions2d, BatteredGroupsAgainstTheTransformByHand) {
  ElasticPile p;
  p.increments = 20;
  test::set_up_planar_world(p, 2);
  const double slope1 = 0.2, slope2 = -0.35;
  test::place_planar_head(1, 12.0, -30.0, slope1);
  test::place_planar_head(2, -5.0, 40.0, slope2);
  pile_table(2).no_of_pile = 3.0;
  head_fixity(2, 1) = 1;
  const double u[3] = {1.0e-3, 2.0e-3, -1.5e-5};
  for (int i = 1; i <= 3; ++i) cap_disp_2d(i) = u[i - 1];
  double reaction[3];
  int status = 0;
  sum_pile_reactions_2d(reaction, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(solution_status, 0);

  double expect[3] = {0.0, 0.0, 0.0};
  for (int g = 1; g <= 2; ++g) {
    const PileGroup& pg = pile_table(g);
    const double c = std::cos(pg.slope), s = std::sin(pg.slope), v = pg.vert, h = pg.hor;
    // Head displacement in pile axes: axial along (c, s), lateral along (-s, c).
    const double ua = c * u[0] + s * u[1] + (s * v - c * h) * u[2];
    const double yt = -s * u[0] + c * u[1] + (c * v + s * h) * u[2];
    const Local r = one_pile(g, ua, yt, u[2], p.axial_slope);
    const double n = pg.no_of_pile;
    // Forces back at the origin, the moment X Fy - Y Fx of the head force.
    const double fx = n * (c * r.fa - s * r.flat), fy = n * (s * r.fa + c * r.flat);
    expect[0] += fx;
    expect[1] += fy;
    expect[2] += v * fy - h * fx + n * r.m;
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(reaction[i], expect[i], 1e-9 * std::fabs(expect[i])) << i;
  // The last group's head displacement is left behind, in its axes.
  const PileGroup& g2 = pile_table(2);
  EXPECT_NEAR(head_disp_local_2d(1),
              std::cos(slope2) * u[0] + std::sin(slope2) * u[1] +
                  (std::sin(slope2) * g2.vert - std::cos(slope2) * g2.hor) * u[2],
              1e-18);
  EXPECT_EQ(head_disp_local_2d(3), u[2]);
}

TEST(SumPileReactions2d, NumberOfPilesScalesForcesAndMoment) {
  ElasticPile p;
  p.increments = 20;
  test::set_up_planar_world(p, 1);
  test::place_planar_head(1, 8.0, 25.0, 0.1);
  const double u[3] = {2.0e-3, -1.0e-3, 4.0e-5};
  for (int i = 1; i <= 3; ++i) cap_disp_2d(i) = u[i - 1];
  int status = 0;
  double one[3], three[3];
  sum_pile_reactions_2d(one, status);
  pile_table(1).no_of_pile = 3.0;
  sum_pile_reactions_2d(three, status);
  ASSERT_EQ(status, 0);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(three[i], 3.0 * one[i], 1e-12 * std::fabs(one[i])) << i;
  // The head moment takes part: a fixed head carries one.
  EXPECT_NE(llp_state.m1(4), 0.0);
}

TEST(SumPileReactions2d, PureRotationMovesTheHeadsByTheirLevers) {
  ElasticPile p;
  p.increments = 10;
  test::set_up_planar_world(p, 1);
  const double sl = 0.3, v = 15.0, h = -20.0, theta = 1.0e-4;
  test::place_planar_head(1, v, h, sl);
  cap_disp_2d(3) = theta;
  double r[3];
  int status = 0;
  sum_pile_reactions_2d(r, status);
  const double s = std::sin(sl), c = std::cos(sl);
  EXPECT_DOUBLE_EQ(head_disp_local_2d(1), (s * v - c * h) * theta);
  EXPECT_DOUBLE_EQ(head_disp_local_2d(2), (c * v + s * h) * theta);
  EXPECT_EQ(head_disp_local_2d(3), theta);
  // A vertical pile: T is the rigid link, the axial force acts along X.
  test::place_planar_head(1, v, h, 0.0);
  cap_disp_2d.fill(0.0);
  cap_disp_2d(1) = 1.0e-3;
  head_fixity(1, 1) = 1;
  sum_pile_reactions_2d(r, status);
  EXPECT_DOUBLE_EQ(r[0], p.axial_slope * 1.0e-3);
  EXPECT_EQ(r[1], 0.0);
  EXPECT_DOUBLE_EQ(r[2], -h * p.axial_slope * 1.0e-3);
}

TEST(SumPileReactions2d, StopsAtAGroupBelowTheSoilAndGoesOnPastAnUnclosedPile) {
  ElasticPile p;
  p.increments = 10;
  test::set_up_planar_world(p, 3);
  const test::TempDir dir("planar_sum_stop");
  rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
  rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
  for (int g = 1; g <= 3; ++g) test::place_planar_head(g, 0.0, 10.0 * g);
  cap_disp_2d(1) = 1.0e-3;
  // Group 2 lies below the deepest layer: the sum holds group 1 alone.
  user_py_flag = 0;
  pile_table(2).py_curve = 0;
  soil_layers.layer_bottom(1) = 500.0;
  pile_table(1).py_curve = pile_table(3).py_curve = 1;
  user_py_flag = 1;
  double r[3];
  int status = 0;
  sum_pile_reactions_2d(r, status);
  EXPECT_EQ(status, STATUS_NODE_BELOW_DEEPEST_LAYER_2D);
  EXPECT_DOUBLE_EQ(r[0], p.axial_slope * 1.0e-3);
  // A pile that does not close: solution_status 1, no status, all groups summed.
  soil_layers.layer_bottom(1) = 1.0e6;
  pile_table(2).py_curve = 1;
  control_params.llp_max_iter = 1;
  status = 0;
  sum_pile_reactions_2d(r, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(solution_status, 1);
  EXPECT_DOUBLE_EQ(r[0], 3.0 * p.axial_slope * 1.0e-3);
  rec::reset_for_tests();
}

// ---------------------------------------------------------------------------

class NodeLayout2d : public ::testing::Test {
 protected:
  void SetUp() override {
    ElasticPile p;
    p.length = 20.0;
    p.increments = 4;
    test::set_up_planar_world(p, 1);
    user_py_flag = 0;
    soil_layers.nlayers = 2;
    soil_layers.layer_top(1) = 0.0;
    soil_layers.layer_bottom(1) = 10.0;
    soil_layers.layer_top(2) = 10.0;
    soil_layers.layer_bottom(2) = 30.0;
    report_units.unit_len3.set("  M");
  }
};

TEST_F(NodeLayout2d, FromTheHeadCoordinateWithoutClearingTheStatus) {
  test::place_planar_head(1, 5.0, -3.0);
  int status = 7;
  pile_nodes_2d(1, status);
  EXPECT_EQ(status, 7);
  EXPECT_EQ(nnodes, 5);
  EXPECT_EQ(pile_types(1).increment_length, 5.0);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(node_coords(1, j), 5.0 + 5.0 * (j - 1));
  EXPECT_EQ(soil_layers.layer_first_node(1), 1);
  EXPECT_EQ(soil_layers.layer_last_node(1), 1);
  EXPECT_EQ(soil_layers.layer_first_node(2), 2);  // the node at 10 belongs to layer 2
  EXPECT_EQ(soil_layers.layer_last_node(2), 5);
}

TEST_F(NodeLayout2d, NodeBelowTheDeepestLayerIsFatalWithCode13) {
  ORVEN_REQUIRE_GFORTRAN();
  const test::TempDir dir("planar_node_layout");
  rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
  rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
  test::place_planar_head(1, 15.0, 0.0);
  int status = 0;
  pile_nodes_2d(1, status);
  rec::close(REPORT_FILE);
  rec::close(RUN_LOG);
  EXPECT_EQ(status, STATUS_NODE_BELOW_DEEPEST_LAYER_2D);
  EXPECT_EQ(status, 13);
  const std::string block = fortran_record(
      "(/,/,/,5X,'**** FATAL ERROR ****',/,5X,'THE PILE LENGTH, ',E10.2,'(',A3,')',"
      "', EXTENDS BELOW THE',/,5X,'BOTTOM OF THE DEEPEST LAYER.')",
      "20.0d0, '  M'");
  EXPECT_EQ(test::read_file(dir / "report"), block);
  EXPECT_EQ(test::read_file(dir / "log"), block);
  // On input p-y curves the pile is laid out to its full length.
  user_py_flag = 1;
  pile_table(1).py_curve = 3;
  status = 0;
  pile_nodes_2d(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(node_coords(1, 5), 35.0);
  rec::reset_for_tests();
}

TEST(AxialHeadForce2d, CurveLookupAndThePlanarWarnings) {
  ORVEN_REQUIRE_GFORTRAN();
  ElasticPile p;
  test::set_up_planar_world(p, 3);
  const test::TempDir dir("planar_axial");
  rec::open(WARNINGS_SCRATCH, (dir / "warnings").string(), rec::Access::write);
  run_flags_state.write_warnings = 1;
  HeadCurves& c = axial_curves;
  c.user_count(2) = 3;
  const double x[3] = {-0.5, 0.0, 2.0}, y[3] = {-100.0, 0.0, 500.0};
  for (int m = 1; m <= 3; ++m) {
    c.user_movement(m, 2) = x[m - 1];
    c.user_load(m, 2) = y[m - 1];
  }
  pile_table(3).ls_curve = 2;
  pile_table(3).fact_axial_load = 2.0;  // applied by the caller, not here
  double f = -1.0;
  const double inside[][2] = {{1.0, 250.0}, {2.0, 500.0}, {-0.5, -100.0}, {0.0, 0.0}};
  for (const auto& t : inside) {
    head_disp_local_2d(1) = t[0];
    axial_head_force_2d(3, f);
    EXPECT_EQ(f, t[1]) << t[0];
  }
  head_disp_local_2d(1) = 2.5;
  axial_head_force_2d(3, f);
  EXPECT_EQ(f, 0.0);
  head_disp_local_2d(1) = -0.75;
  axial_head_force_2d(3, f);
  EXPECT_EQ(f, 0.0);
  EXPECT_EQ(run_flags_state.bearing_count, 1);
  EXPECT_EQ(run_flags_state.pullout_count, 1);
  rec::close(WARNINGS_SCRATCH);
  const std::string got = test::read_file(dir / "warnings");
  EXPECT_EQ(got, fortran_record(std::string(BEARING_WARNING_2D), "3, 2.5d0, 2.0d0, 0.0d0") +
                     fortran_record(std::string(PULLOUT_WARNING), "3, -0.75d0, -0.5d0, 0.0d0"));
  EXPECT_NE(got.find("APPARENT FAILURE IN BEARING       PILE GROUP    3"), std::string::npos);
  rec::reset_for_tests();
}

TEST(Mat3, ProductNormsAndLargestComponents) {
  const double m[9] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0};  // column-major
  const double v[6] = {1.0, 0.0, -1.0, 0.5, 2.0, 0.25};
  double r[6] = {-1.0, -1.0, -1.0, -1.0, -1.0, -1.0};
  mat3_mul(r, m, v, 0);
  for (double x : r) EXPECT_EQ(x, -1.0);  // n = 0 writes nothing
  mat3_mul(r, m, v, 2);
  const double expect[6] = {1.0 - 7.0, 2.0 - 8.0, 3.0 - 9.0, 0.5 + 8.0 + 1.75, 1.0 + 10.0 + 2.0,
                            1.5 + 12.0 + 2.25};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r[i], expect[i]) << i;
  double dsp, rot;
  const double a[3] = {3.0, 4.0, -2.0};
  disp_norms_2d(a, dsp, rot);
  EXPECT_EQ(dsp, 5.0);
  EXPECT_EQ(rot, 2.0);
  const double b[3] = {-3.0, 2.0, -0.5};
  disp_maxabs_2d(b, dsp, rot);
  EXPECT_EQ(dsp, 3.0);
  EXPECT_EQ(rot, 0.5);
}

}  // namespace
}  // namespace orven
