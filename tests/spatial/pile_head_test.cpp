// Pile nodes, the axial and torsional head response with their failure
// warnings, the curve slopes and the check of the head curves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/status_codes.h"
#include "planar/coupling.h"
#include "spatial/pile_head.h"
#include "spatial_fixture.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::ElasticPile;
using test::linear_head_curve;

// Writes one record with the layout through gfortran, for the comparison.
std::string fortran_record(const std::string& layout, const std::string& items) {
  const std::string src = "program p\n  write(*, '" + layout + "') " + items + "\nend program p\n";
  const auto run = test::run_fortran(src);
  EXPECT_TRUE(run.compiled) << run.log;
  return run.out;
}

std::string layout_for_fortran(std::string_view layout) {
  // The layouts quote with ' ; inside a Fortran '...' string each ' doubles.
  std::string s;
  for (char c : layout) {
    if (c == '\'') s += "''";
    else s += c;
  }
  return s;
}

class HeadCurves3d : public ::testing::Test {
 protected:
  void SetUp() override {
    ElasticPile p;
    test::set_up_world(p, 3);
    rec::open(WARNINGS_SCRATCH, (dir / "warnings").string(), rec::Access::write);
    run_flags_state.write_warnings = 1;
    // Load-settlement curve 2: a bilinear curve.
    HeadCurves& c = axial_curves;
    c.user_count(2) = 3;
    const double x[3] = {-0.5, 0.0, 2.0}, y[3] = {-100.0, 0.0, 500.0};
    for (int m = 1; m <= 3; ++m) {
      c.user_movement(m, 2) = x[m - 1];
      c.user_load(m, 2) = y[m - 1];
    }
    pile_table(3).ls_curve = 2;
  }
  std::string warnings() {
    rec::close(WARNINGS_SCRATCH);
    return test::read_file(dir / "warnings");
  }
  test::TempDir dir{"head-curves"};
};

TEST_F(HeadCurves3d, AxialForceInsideTheCurve) {
  double f = -1.0;
  pile_head_local(1) = 1.0;
  axial_head_force_3d(3, f);
  EXPECT_DOUBLE_EQ(f, 250.0);
  pile_head_local(1) = 2.0;  // the last abscissa: no failure
  axial_head_force_3d(3, f);
  EXPECT_EQ(f, 500.0);
  pile_head_local(1) = -0.5;  // the first abscissa: no pull-out
  axial_head_force_3d(3, f);
  EXPECT_EQ(f, -100.0);
  EXPECT_EQ(run_flags_state.bearing_count + run_flags_state.pullout_count, 0);
  EXPECT_EQ(warnings(), "");
}

TEST_F(HeadCurves3d, ZeroDisplacementTouchesNothing) {
  axial_profile.load.fill(7.0);
  axial_profile_group = 3;
  pile_head_local(1) = 0.0;
  double f = -1.0;
  axial_head_force_3d(3, f);
  EXPECT_EQ(f, 0.0);
  EXPECT_EQ(axial_profile.load(50), 7.0);
  EXPECT_EQ(axial_profile_group, 0);  // no profile of this evaluation
  // Inside the curve the profile is cleared (no axial variation).
  pile_head_local(1) = 0.1;
  axial_head_force_3d(3, f);
  EXPECT_EQ(axial_profile.load(50), 0.0);
  EXPECT_EQ(axial_profile_group, 0);
}

TEST_F(HeadCurves3d, FailuresWriteThreeRecordsEachInTheirOrder) {
  ORVEN_REQUIRE_GFORTRAN();
  double f = -1.0;
  axial_profile.load.fill(7.0);
  pile_head_local(1) = 2.5;  // beyond the last point: bearing
  axial_head_force_3d(3, f);
  EXPECT_EQ(f, 0.0);
  EXPECT_EQ(axial_profile.load(4), 7.0);  // a failure leaves the profile
  pile_head_local(1) = -0.75;  // below the first: pull-out
  axial_head_force_3d(3, f);
  EXPECT_EQ(f, 0.0);
  pile_head_local(4) = 20.0;  // beyond the torque-rotation curve
  double t = -1.0;
  torsion_head_moment(1, t);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(run_flags_state.bearing_count, 1);
  EXPECT_EQ(run_flags_state.pullout_count, 1);
  EXPECT_EQ(run_flags_state.torsion_count, 1);

  const std::string expected =
      fortran_record(layout_for_fortran(BEARING_WARNING_3D), "3, 2.5d0, 2.0d0, 0.0d0") +
      fortran_record(layout_for_fortran(PULLOUT_WARNING), "3, -0.75d0, -0.5d0, 0.0d0") +
      fortran_record(layout_for_fortran(TORSION_WARNING), "1, 20.0d0, 10.0d0, 0.0d0");
  const std::string got = warnings();
  EXPECT_EQ(got, expected);
  EXPECT_EQ(test::count_of(got, "\n"), 9);
  EXPECT_NE(got.find("APPARENT FAILURE IN BEARING    ,  PILE GROUP    3"), std::string::npos);
}

TEST_F(HeadCurves3d, NoWarningsOutsideTheReactionPass) {
  run_flags_state.write_warnings = 0;
  double f = -1.0;
  pile_head_local(1) = 9.0;
  axial_head_force_3d(3, f);
  pile_head_local(4) = -20.0;
  torsion_head_moment(2, f);
  EXPECT_EQ(run_flags_state.bearing_count + run_flags_state.torsion_count, 0);
  EXPECT_EQ(warnings(), "");
}

TEST_F(HeadCurves3d, ZeroTwistIsLookedUp) {
  // A torque-rotation curve that does not pass through zero twist.
  HeadCurves& c = torsion_curves;
  c.user_count(2) = 2;
  c.user_movement(1, 2) = 0.1;
  c.user_load(1, 2) = 1.0;
  c.user_movement(2, 2) = 0.2;
  c.user_load(2, 2) = 2.0;
  pile_table(2).tr_curve = 2;
  pile_head_local(4) = 0.0;
  double t = -1.0;
  torsion_head_moment(2, t);
  EXPECT_EQ(t, 0.0);
  EXPECT_EQ(run_flags_state.torsion_count, 1);
}

TEST(CurveSlope, FirstSegmentAtOrBeyondZero) {
  ElasticPile p;
  test::set_up_world(p, 1);
  HeadCurves& c = axial_curves;
  c.user_count(3) = 4;
  const double x[4] = {-2.0, -1.0, 1.0, 2.0}, y[4] = {-4.0, -3.0, 5.0, 6.0};
  for (int m = 1; m <= 4; ++m) {
    c.user_movement(m, 3) = x[m - 1];
    c.user_load(m, 3) = y[m - 1];
  }
  pile_table(1).ls_curve = 3;
  double s = 0.0;
  axial_curve_slope(1, 1, s);
  EXPECT_EQ(s, 4.0);
  // No point at or beyond zero: the last segment.
  c.user_movement(3, 3) = -0.5;
  c.user_movement(4, 3) = -0.25;
  axial_curve_slope(1, 1, s);
  EXPECT_EQ(s, 4.0);
  torsion_curve_slope(1, 1, s);
  EXPECT_DOUBLE_EQ(s, p.torsion_slope);
}

// ---------------------------------------------------------------------------

class NodeLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    ElasticPile p;
    p.length = 20.0;
    p.increments = 4;
    test::set_up_world(p, 1);
    user_py_flag = 0;
    soil_layers.nlayers = 2;
    soil_layers.layer_top(1) = 0.0;
    soil_layers.layer_bottom(1) = 10.0;
    soil_layers.layer_top(2) = 10.0;
    soil_layers.layer_bottom(2) = 20.0;
    report_units.unit_len3.set(" IN");
  }
};

TEST_F(NodeLayout, BoundaryNodeBelongsToTheDeeperLayer) {
  int status = -1;
  pile_nodes_3d(1, status);
  EXPECT_EQ(status, 0);  // the tip exactly at the bottom is accepted
  EXPECT_EQ(nnodes, 5);
  EXPECT_EQ(pile_types(1).increment_length, 5.0);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(node_coords(1, j), 5.0 * (j - 1));
  EXPECT_EQ(soil_layers.layer_first_node(1), 1);
  EXPECT_EQ(soil_layers.layer_last_node(1), 2);
  EXPECT_EQ(soil_layers.layer_first_node(2), 3);
  EXPECT_EQ(soil_layers.layer_last_node(2), 5);
}

TEST_F(NodeLayout, NodesAboveTheFirstLayerAndLayersNotReached) {
  soil_layers.nlayers = 3;
  soil_layers.layer_top(1) = 2.0;
  soil_layers.layer_top(3) = 20.0;
  soil_layers.layer_bottom(3) = 40.0;
  pile_types(1).length = 15.0;
  pile_types(1).increments = 3;
  int status = -1;
  pile_nodes_3d(1, status);
  EXPECT_EQ(status, 0);
  // Nodes 0, 5, 10, 15: node 1 lies above layer 1.
  EXPECT_EQ(soil_layers.layer_first_node(1), 2);
  EXPECT_EQ(soil_layers.layer_last_node(1), 2);
  EXPECT_EQ(soil_layers.layer_first_node(2), 3);
  EXPECT_EQ(soil_layers.layer_last_node(2), 4);
  // The first layer the pile does not reach: first and last node NNODES.
  EXPECT_EQ(soil_layers.layer_first_node(3), 4);
  EXPECT_EQ(soil_layers.layer_last_node(3), 4);
}

// Layers thinner than an increment, in the three layouts that share the
// rule (a spatial pile, a planar pile, the embedded cap), all from X = 0 in
// increments of 10: a layer's first node is the first node at or below its
// top, so a layer holding no node ends one node before it starts and the
// layers below keep their own first nodes.
TEST_F(NodeLayout, LayersWithoutNodesShiftNoLayerBelow) {
  struct Range { int first, last; };
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> layers;  // top, bottom
    int increments;                                 // of 10
    std::vector<Range> ranges;
    double head = 0.0;                              // X of the head
  };
  const Case cases[] = {
      {"a seam between the nodes at 240 and 250",
       {{0, 241}, {241, 243}, {243, 900}}, 60, {{1, 25}, {26, 25}, {26, 61}}},
      {"two seams between the same two nodes",
       {{0, 241}, {241, 242}, {242, 243}, {243, 900}}, 60, {{1, 25}, {26, 25}, {26, 25}, {26, 61}}},
      {"a layer of no thickness at the node at 240",
       {{0, 240}, {240, 240}, {240, 900}}, 60, {{1, 24}, {25, 24}, {25, 61}}},
      {"a seam that holds the node at 250",
       {{0, 245}, {245, 255}, {255, 900}}, 60, {{1, 25}, {26, 26}, {27, 61}}},
      {"a seam just above the tip at 250",
       {{0, 241}, {241, 243}, {243, 900}}, 25, {{1, 25}, {26, 25}, {26, 26}}},
      {"the head at 300, below the tops of two layers",
       {{0, 241}, {241, 243}, {243, 900}}, 10, {{1, 0}, {1, 0}, {1, 11}}, 300.0},
  };
  cap_passive_option = 1;
  for (const Case& c : cases) {
    soil_layers.nlayers = static_cast<int>(c.layers.size());
    for (int l = 1; l <= soil_layers.nlayers; ++l) {
      soil_layers.layer_top(l) = c.layers[l - 1].first;
      soil_layers.layer_bottom(l) = c.layers[l - 1].second;
    }
    pile_types(1).increments = c.increments;
    pile_types(1).length = 10.0 * c.increments;
    cap_increments = c.increments;
    cap_pile_geometry.thickness = 10.0 * c.increments;
    test::place_head(1, c.head, 0.0, 0.0);
    test::place_head(npiles + 1, c.head, 0.0, 0.0);
    const struct {
      const char* name;
      void (*lay_out)(int&);
    } layouts[] = {{"spatial pile", [](int& st) { pile_nodes_3d(1, st); }},
                   {"planar pile", [](int& st) { pile_nodes_2d(1, st); }},
                   {"embedded cap", [](int& st) { cap_nodes(st); }}};
    for (const auto& layout : layouts) {
      SCOPED_TRACE(std::string(c.what) + ", " + layout.name);
      int status = 0;
      layout.lay_out(status);
      ASSERT_EQ(status, 0);
      ASSERT_EQ(nnodes, c.increments + 1);
      for (int l = 1; l <= soil_layers.nlayers; ++l) {
        EXPECT_EQ(soil_layers.layer_first_node(l), c.ranges[l - 1].first) << "layer " << l;
        EXPECT_EQ(soil_layers.layer_last_node(l), c.ranges[l - 1].last) << "layer " << l;
      }
    }
  }
}

TEST_F(NodeLayout, NodeBelowTheDeepestLayerIsFatal) {
  ORVEN_REQUIRE_GFORTRAN();
  const test::TempDir dir("node_layout");
  rec::open(REPORT_FILE, (dir / "report").string(), rec::Access::write);
  rec::open(RUN_LOG, (dir / "log").string(), rec::Access::write);
  pile_types(1).length = 25.0;
  pile_types(1).increments = 5;
  int status = 0;
  pile_nodes_3d(1, status);
  rec::close(REPORT_FILE);
  rec::close(RUN_LOG);
  EXPECT_EQ(status, STATUS_NODE_BELOW_DEEPEST_LAYER_3D);
  const std::string block = fortran_record(
      "(/,/,/,5X,''**** FATAL ERROR ****'',/,5X,''THE PILE LENGTH, '',E10.2,''('',A3,'')'',"
      "'', EXTENDS BELOW THE'',/,5X,''BOTTOM OF THE DEEPEST LAYER.'')",
      "25.0d0, ' IN'");
  EXPECT_EQ(test::read_file(dir / "report"), block);
  EXPECT_EQ(test::read_file(dir / "log"), block);
}

TEST_F(NodeLayout, InputPyCurvesLayOutTheFullLength) {
  user_py_flag = 1;
  pile_table(1).py_curve = 2;
  pile_types(1).length = 100.0;
  int status = -1;
  pile_nodes_3d(1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(node_coords(1, 5), 100.0);
  EXPECT_EQ(soil_layers.layer_first_node(1), 0);  // no layer ranges
}

TEST_F(NodeLayout, CapElement) {
  cap_increments = 2;
  cap_pile_geometry.thickness = 4.0;
  test::place_head(npiles + 1, 1.0, 0.0, 0.0);
  int status = -1;
  cap_nodes(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nnodes, 3);
  EXPECT_EQ(node_coords(2, 3), 5.0);
  EXPECT_EQ(cap_pile_geometry.head_x, 1.0);
  // With input p-y curves on, the cap still gets its layer node ranges (its
  // springs come from the p-y dispatch) and the depth check.
  user_py_flag = 1;
  pile_table(2).py_curve = 3;
  cap_nodes(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(soil_layers.layer_first_node(1), 1);
  EXPECT_EQ(soil_layers.layer_last_node(1), 3);
  cap_pile_geometry.thickness = 400.0;
  cap_nodes(status);
  EXPECT_EQ(status, STATUS_NODE_BELOW_DEEPEST_LAYER_3D);
}

// ---------------------------------------------------------------------------

TEST(HeadCurveCheck, OnlyCurvesThatAGroupUsesMustHoldTwoPoints) {
  ElasticPile p;
  test::set_up_world(p, 2);
  // Eight curves of each kind are read; curve 4 has one point but no group uses it.
  axial_curves.nuser = torsion_curves.nuser = 8;
  axial_curves.user_count(4) = 1;
  int status = 0;
  check_head_curves(true, status);
  EXPECT_EQ(status, 0);

  struct Case {
    int ls, tr;
    bool torsion;
    int code;
  } cases[] = {
      {4, 1, true, STATUS_INPUT_BAD_VALUE},     // one point
      {7, 1, true, STATUS_INPUT_BAD_VALUE},     // read without points
      {1, 6, true, STATUS_INPUT_BAD_VALUE},     // a torque-rotation curve without points
      {1, 6, false, 0},                         // ... that a planar run does not use
      {9, 1, true, STATUS_INPUT_BAD_REFERENCE}, // not read in this run, whatever the table holds
      {1, 9, true, STATUS_INPUT_BAD_REFERENCE},
      {51, 1, true, STATUS_INPUT_BAD_REFERENCE},
      {-60, 1, true, STATUS_INPUT_BAD_REFERENCE},
      {-1, 1, true, STATUS_INPUT_BAD_VALUE},    // the generated curve of property 1 is empty
  };
  for (const auto& c : cases) {
    test::set_up_world(p, 2);
    axial_curves.nuser = torsion_curves.nuser = 8;
    axial_curves.user_count(4) = 1;
    // Curves 9 keep the points of an earlier run in the same process.
    linear_head_curve(axial_curves, 9, 1.0e6, 10.0);
    linear_head_curve(torsion_curves, 9, 1.0e9, 10.0);
    axial_curves.nuser = torsion_curves.nuser = 8;
    pile_table(2).ls_curve = c.ls;
    pile_table(2).tr_curve = c.tr;
    status = 0;
    check_head_curves(c.torsion, status);
    EXPECT_EQ(status, c.code) << c.ls << " " << c.tr;
  }
  test::set_up_world(p, 1);
  axial_curves.gen_count(1) = 19;
  pile_table(1).ls_curve = -1;
  status = 0;
  check_head_curves(true, status);
  EXPECT_EQ(status, 0);

  // With the section of user curves switched off no user curve is read in
  // this run, whatever the table kept from an earlier one.
  test::set_up_world(p, 1);
  user_ls_switch = 0;
  status = 0;
  check_head_curves(true, status);
  EXPECT_EQ(status, STATUS_INPUT_BAD_REFERENCE);
  test::set_up_world(p, 1);
  user_tr_switch = 0;
  status = 0;
  check_head_curves(false, status);  // a planar run reads no torque-rotation curve
  EXPECT_EQ(status, 0);
  check_head_curves(true, status);
  EXPECT_EQ(status, STATUS_INPUT_BAD_REFERENCE);
}

}  // namespace
}  // namespace orven
