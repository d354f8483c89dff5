#include "soil/user_py.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "core/status_codes.h"
#include "soil/py_dispatch.h"
#include "tests/soil/soil_fixture.h"

namespace orven {
namespace {

// With the fixture's set 1 at a deflection of 0.05 the three curves give
// p = 5, 15, 25 and secants 100, 300, 500 at X = 0, 10, 20, so the modulus
// interpolated in depth is 100 + 20 X; the reaction is the deeper curve's p.
double es_at(double x) { return 100.0 + 20.0 * x; }
double p_deep_at(double x) { return x <= 10.0 ? 15.0 : 25.0; }

// The generators of codes 1 stand aside in these tests: they record nothing.
void no_springs(int&, int&, int&) {}

class UserPy : public soiltest::SoilScene {
 protected:
  void SetUp() override {
    SoilScene::SetUp();
    saved_ = replace_py_generator_for_tests(1, no_springs);
    for (int i = 1; i <= MAX_NODE_SLOTS; ++i) {
      node_springs.es(i) = -1.0;
      node_soil_reaction(i) = 99.0;
      node_es_move(i) = 77.0;
    }
  }
  void TearDown() override {
    replace_py_generator_for_tests(1, saved_);
    SoilScene::TearDown();
  }
  // Group g: a copy of group 1 with its head at X = vert.
  void group_at(int g, double vert) {
    pile_table(g) = pile_table(1);
    pile_table(g).vert = pile_table(g).cor_x = vert;
    group_rf.pm(g) = group_rf.ym(g) = 1.0;
    soiltest::layout_nodes(g);
  }
  // Set 3: set 1 with every p doubled.
  void doubled_set_3() {
    auto& u = input_py_curves;
    u.nc(3) = u.nc(1);
    for (int c = 1; c <= u.nc(1); ++c) {
      u.d(3, c) = u.d(1, c);
      u.n(3, c) = u.n(1, c);
      for (int k = 1; k <= u.n(1, c); ++k) {
        u.y(3, c, k) = u.y(1, c, k);
        u.p(3, c, k) = 2.0 * u.p(1, c, k);
      }
    }
    user_py_set_count = 3;
  }
  PyGenerator saved_ = nullptr;
};

TEST_F(UserPy, InputSpringsPerSlotAgainstHandValues) {
  pile_table(1).py_curve = 1;
  deflect(0.05);
  input_py_springs(1);
  EXPECT_EQ(solution_status, 0);
  for (int m = 4; m <= 14; ++m) {
    const double x = 2.0 * (m - 4);
    EXPECT_DOUBLE_EQ(node_springs.es(m), es_at(x)) << m;
    EXPECT_DOUBLE_EQ(node_soil_reaction(m), -p_deep_at(x)) << m;
    EXPECT_DOUBLE_EQ(node_es_move(m), 77.0) << m;  // no soil movement
  }
  EXPECT_DOUBLE_EQ(node_springs.es(3), -1.0);   // slots outside 4 .. N + 4 untouched
  EXPECT_DOUBLE_EQ(node_springs.es(15), -1.0);
  EXPECT_EQ(input_control_state.py_group, 1);
  EXPECT_EQ(report(), "");
}

TEST_F(UserPy, MultipliersDepthFactorsAndTheEndsOfTheCurves) {
  pile_table(1).py_curve = 1;
  group_rf.pm(1) = 0.5;
  group_rf.ym(1) = 2.0;
  deflect(0.05);
  input_py_springs(1);
  for (int m = 4; m <= 14; ++m) {
    const double x = 2.0 * (m - 4);
    EXPECT_DOUBLE_EQ(node_springs.es(m), es_at(x) / 4.0) << m;
    EXPECT_DOUBLE_EQ(node_soil_reaction(m), -p_deep_at(x) * 0.5) << m;
  }

  // Depth factors: PF = 0.5 + 0.05 x up to 10, YF = 1 + 0.1 (x - 10) below.
  group_rf.pm(1) = group_rf.ym(1) = 1.0;
  depth_rf_switch = 1;
  input_py_springs(1);
  for (int m = 4; m <= 14; ++m) {
    const double x = 2.0 * (m - 4);
    const double pf = x <= 10.0 ? 0.5 + 0.05 * x : 1.0, yf = x <= 10.0 ? 1.0 : 1.0 + 0.1 * (x - 10.0);
    EXPECT_NEAR(node_springs.es(m), pf * es_at(x) / yf, 1e-12) << m;
    EXPECT_NEAR(node_soil_reaction(m), -p_deep_at(x) * pf, 1e-12) << m;
  }

  // Beyond the last point of a curve its last resistance holds: at y = 1.5
  // curves 1 and 2 give 40 and 90, so at X = 6 Es = (90 - 50 x 0.4) / 1.5.
  depth_rf_switch = 0;
  deflect(1.5);
  input_py_springs(1);
  EXPECT_DOUBLE_EQ(node_springs.es(7), 60.0 - (60.0 - 40.0 / 1.5) * (10.0 - 6.0) / 10.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(7), -90.0);

  // A zero deflection is raised to SMALL_DEFLECTION: the secant there, not 0.
  deflect(0.0);
  input_py_springs(1);
  EXPECT_NEAR(node_springs.es(4), 100.0, 1e-9);
  EXPECT_NEAR(node_springs.es(9), 300.0, 1e-9);
  EXPECT_GE(node_soil_reaction(9), 0.0);  // Y = 0 is not above s = 0: positive
}

TEST_F(UserPy, NodesAboveTheFirstCurveExtrapolateFromCurvesOneAndTwo) {
  // Curve 1 moved down to X = 4: slots at X = 0 and 2 extend the line
  // through the secants 100 (X = 4) and 300 (X = 10).
  input_py_curves.d(1, 1) = 4.0;
  pile_table(1).py_curve = 1;
  deflect(0.05);
  input_py_springs(1);
  for (int m = 4; m <= 7; ++m) {
    const double x = 2.0 * (m - 4);
    EXPECT_NEAR(node_springs.es(m), 300.0 - 200.0 * (10.0 - x) / 6.0, 1e-12) << m;
    EXPECT_DOUBLE_EQ(node_soil_reaction(m), -15.0) << m;  // curve 2's p, not interpolated
  }
}

TEST_F(UserPy, DepthFactorsUseTheDistanceBelowTheHead) {
  // Head at X = 4: the factors of slot 4 are those at depth 0 (PF 0.5), while
  // the curves are searched at X = 4.
  group_at(2, 4.0);
  pile_table(2).py_curve = 1;
  depth_rf_switch = 1;
  deflect(0.05);
  input_py_springs(2);
  EXPECT_DOUBLE_EQ(node_springs.es(4), 0.5 * es_at(4.0));
  EXPECT_DOUBLE_EQ(node_springs.es(6), 0.7 * es_at(8.0));
}

TEST_F(UserPy, CurvesThatDoNotReachTheTipEndTheRoutine) {
  group_at(2, 4.0);  // slots at X = 4 .. 24, curves down to 20
  pile_table(2).py_curve = 1;
  deflect(0.05);
  input_py_springs(2);
  EXPECT_EQ(solution_status, 1);
  EXPECT_EQ(report(), "\n\n  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE\n");
  EXPECT_DOUBLE_EQ(node_springs.es(12), es_at(20.0));
  EXPECT_DOUBLE_EQ(node_springs.es(13), -1.0);  // X = 22 and below keep their values
  EXPECT_DOUBLE_EQ(node_springs.es(14), -1.0);
}

TEST_F(UserPy, SlotsAboveTheOriginHaveNoSpring) {
  group_at(3, -3.0);
  pile_table(3).py_curve = 1;
  deflect(0.05);
  input_py_springs(3);
  EXPECT_DOUBLE_EQ(node_springs.es(4), 0.0);
  EXPECT_DOUBLE_EQ(node_springs.es(5), 0.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(4), 99.0);  // nothing else there
  EXPECT_DOUBLE_EQ(node_springs.es(6), es_at(1.0));
}

TEST_F(UserPy, SoilMovementIsSubtractedAndItsProductStored) {
  pile_table(1).py_curve = 1;
  soil_move_count = 2;
  node_move_y(1) = 0.03;  // node 1 is slot 4: s = 0.05
  node_move_z(1) = 0.04;
  node_move_y(6) = 0.05;  // node 6 is slot 9
  deflect(0.1);
  node_springs.defl(9) = 0.0;
  input_py_springs(1);
  EXPECT_DOUBLE_EQ(node_springs.es(4), es_at(0.0));   // y = |0.1 - 0.05|
  EXPECT_DOUBLE_EQ(node_es_move(4), 0.05 * es_at(0.0));
  EXPECT_DOUBLE_EQ(node_soil_reaction(4), -15.0);     // Y above s
  EXPECT_DOUBLE_EQ(node_springs.es(9), 300.0);        // y = |0 - 0.05|
  EXPECT_DOUBLE_EQ(node_soil_reaction(9), 15.0);      // Y below s
  EXPECT_DOUBLE_EQ(node_es_move(5), 0.0);             // no movement at node 2
}

TEST_F(UserPy, CapPassAtTheCapLevel) {
  group_at(2, 4.0);
  pile_table(2).py_curve = 1;
  input_py_curves.d(1, 3) = 30.0;  // reach the tip
  cap_passive_option = 1;
  cap_deflection = 0.2;
  deflect(0.05);
  input_py_springs(2);
  // Pass 1: search depth 0.99 x VERT, the cap deflection, bare resistances.
  const double xs = sp(0.99f) * 4.0;
  const double p1 = 10.0 + 30.0 / 0.9 * 0.1, p2 = 30.0 + 60.0 / 0.9 * 0.1;
  EXPECT_NEAR(cap_base_resistance, p2 - (p2 - p1) * (10.0 - xs) / 10.0, 1e-12);
  // Pass 2 evaluated slots 4 and 5 again.
  EXPECT_DOUBLE_EQ(node_springs.es(4), es_at(4.0));
  EXPECT_EQ(solution_status, 0);

  // Option 2: pass 1 evaluates the slots as pass 2 does; no cap resistance.
  cap_passive_option = 2;
  cap_base_resistance = -5.0;
  input_py_springs(2);
  EXPECT_DOUBLE_EQ(cap_base_resistance, -5.0);
  EXPECT_DOUBLE_EQ(node_springs.es(5), es_at(6.0));
}

// The scene moved by d along X: the soil layers and their points, the user
// curves, the reduction factors and the heads of groups 1 .. npiles.
void move_scene(double d) {
  for (int L = 1; L <= soil_layers.nlayers; ++L) {
    soil_layers.layer_top(L) += d;
    soil_layers.layer_bottom(L) += d;
  }
  for (int i = 1; i <= soil_curve_table.soil_curve_count; ++i) {
    soil_curve_table.points(i, SOIL_CURVE_DEPTH) += d;
    soil_curve_table.points(i, SOIL_CURVE_WEIGHT_DEPTH) += d;
  }
  for (int c = 1; c <= input_py_curves.nc(1); ++c) input_py_curves.d(1, c) += d;
  for (int k = 1; k <= depth_rf_point_count(1); ++k) depth_rf_depth(k, 1) += d;
  for (int g = npiles; g >= 1; --g) {
    pile_table(g).vert += d;
    pile_table(g).cor_x += d;
    soiltest::layout_nodes(g);
  }
}

// The springs measure their depths from the ground surface (the top of
// layer 1, X = 0 in the scene): moved by +0.5, +4 and -2 along X, the scene
// gives the springs, reactions and cap resistance it gives where it is,
// and those are the hand values of the scene's curves (es_at and the
// factors at a depth below the ground surface).
//   head 3 above the ground, whole-pile curves and depth factors: no spring
//     at the slots above the ground (X = -3, -1); at X = 1 the factors of
//     the distance 4 below the head, PF 0.5 + 0.05 x 4 = 0.7;
//   head 4 below the ground, the cap pass: the cap's resistance at 0.99 of
//     the head's depth, 3.96, at the cap deflection 0.2 (curves 1 and 2 at
//     y = 0.2: 10 + 30 / 0.9 x 0.1 and 30 + 60 / 0.9 x 0.1);
//   the code-5 layer of group 1, its head at the ground, the cap pass: the
//     cap level at the ground surface, curve 1 at the cap deflection 0.5.
TEST_F(UserPy, SpringsAreTheSameWhereverTheOriginLies) {
  struct Seen {
    std::vector<double> es, reaction;
    double cap = 0.0;
  };
  const auto seen = [] {
    Seen s;
    for (int m = 4; m <= 14; ++m) {
      s.es.push_back(node_springs.es(m));
      s.reaction.push_back(node_soil_reaction(m));
    }
    s.cap = cap_base_resistance;
    return s;
  };
  const double p1 = 10.0 + 30.0 / 0.9 * 0.1, p2 = 30.0 + 60.0 / 0.9 * 0.1;
  struct Case {
    const char* what;
    double head;  // of group 2 (group 1 for the code-5 layer)
    int cap_option;
    double cap_deflection;
    bool layer;
  };
  const Case cases[] = {
      {"head above the ground, depth factors", -3.0, 0, 0.0, false},
      {"head below the ground, cap pass", 4.0, 1, 0.2, false},
      {"code-5 layer, cap pass", 0.0, 1, 0.5, true},
  };
  for (const Case& k : cases) {
    Seen base;
    for (double d : {0.0, 0.5, 4.0, -2.0}) {
      SCOPED_TRACE(std::string(k.what) + ", moved by " + std::to_string(d));
      build();
      for (int i = 1; i <= MAX_NODE_SLOTS; ++i) node_springs.es(i) = -1.0;
      input_py_curves.d(1, 3) = 30.0;  // reach the tip
      depth_rf_switch = 1;
      cap_passive_option = k.cap_option;
      cap_deflection = k.cap_deflection;
      deflect(0.05);
      if (k.layer) {
        move_scene(d);
        int prop = 1, layer = 2;
        layer_node_range = {4, 6};
        py_user_curves(prop, layer);
      } else {
        group_at(2, k.head);
        npiles = 2;
        pile_table(2).py_curve = 1;
        move_scene(d);
        input_py_springs(2);
      }
      EXPECT_EQ(solution_status, 0);
      const Seen now = seen();
      if (k.layer) {
        EXPECT_NEAR(now.cap, 10.0 + 30.0 * (0.5 - 0.1) / (1.0 - 0.1), 1e-9);
      } else if (k.cap_option == 1) {
        EXPECT_NEAR(now.cap, p2 - (p2 - p1) * (10.0 - sp(0.99f) * 4.0) / 10.0, 1e-9);
      } else {
        EXPECT_EQ(now.es[0], 0.0);
        EXPECT_EQ(now.es[1], 0.0);
        EXPECT_NEAR(now.es[2], 0.7 * es_at(1.0), 1e-9);
      }
      if (d == 0.0) {
        base = now;
        continue;
      }
      for (std::size_t i = 0; i < base.es.size(); ++i) {
        EXPECT_NEAR(now.es[i], base.es[i], 1e-9 * std::abs(base.es[i])) << "slot " << i + 4;
        EXPECT_NEAR(now.reaction[i], base.reaction[i], 1e-9 * std::abs(base.reaction[i]))
            << "slot " << i + 4;
      }
    }
  }
}

TEST_F(UserPy, LayerOfCodeFiveThroughTheDispatch) {
  deflect(0.05);
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(solution_status, 0);
  // Layer 2 holds nodes 4, 5, 6 (X = 6, 8, 10), by node number.
  for (int j = 4; j <= 6; ++j) {
    const double x = 2.0 * (j - 1);
    EXPECT_DOUBLE_EQ(node_springs.es(j), es_at(x)) << j;
    EXPECT_DOUBLE_EQ(node_soil_reaction(j), -15.0) << j;
  }
  EXPECT_DOUBLE_EQ(node_springs.es(1), 0.0);   // at the ground: no spring
  EXPECT_DOUBLE_EQ(node_springs.es(3), -1.0);  // layer 1 (stubbed) untouched
  EXPECT_DOUBLE_EQ(node_springs.es(7), -1.0);
  // The layer sum adds h x the last-point resistance interpolated in depth:
  // 70, 80 and 90 at X = 6, 8, 10.
  EXPECT_DOUBLE_EQ(py_work.layer_pu_sum(2), 2.0 * 70.0 + 2.0 * 80.0 + 2.0 * 90.0);

  // Depth factors at the node coordinate; the reaction without PF.
  depth_rf_switch = 1;
  py_dispatch(prop, status);
  EXPECT_NEAR(node_springs.es(4), 0.8 * es_at(6.0), 1e-12);
  EXPECT_DOUBLE_EQ(node_soil_reaction(4), -15.0);
}

TEST_F(UserPy, CodeFiveLayerBelowTheCurvesFailsWithoutAStatus) {
  // The set's deepest curve at X = 8: node 6 of layer 2 (X = 10) is below it.
  input_py_curves.nc(1) = 2;
  input_py_curves.d(1, 2) = 8.0;
  deflect(0.05);
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  EXPECT_EQ(solution_status, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(report(), "\n\n     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE\n");
  EXPECT_DOUBLE_EQ(node_springs.es(5), 300.0);   // X = 8: curve 2 alone
  EXPECT_DOUBLE_EQ(node_springs.es(6), -1.0);    // not evaluated
  EXPECT_DOUBLE_EQ(node_springs.es(1), 0.0);     // the ground step still runs
}

TEST_F(UserPy, CodeFiveCapPassEvaluatesTheLayersFirstNodeAtTheCapLevel) {
  cap_passive_option = 1;
  cap_deflection = 0.5;
  deflect(0.05);
  int prop = 1, layer = 2;
  layer_node_range = {4, 6};
  py_user_curves(prop, layer);
  EXPECT_EQ(solution_status, 0);
  // Pass 1: search depth 0.99 VERT = 0 (curve 1), the cap deflection 0.5,
  // the bare resistance 10 + 30 x 0.4 / 0.9.
  EXPECT_DOUBLE_EQ(cap_base_resistance, 10.0 + 30.0 * (0.5 - 0.1) / (1.0 - 0.1));
  // Pass 2 evaluates the layer again and rebuilds the layer sum from its first node.
  for (int j = 4; j <= 6; ++j) EXPECT_DOUBLE_EQ(node_springs.es(j), es_at(2.0 * (j - 1))) << j;
  EXPECT_DOUBLE_EQ(py_work.layer_pu_sum(2), 2.0 * 70.0 + 2.0 * 80.0 + 2.0 * 90.0);
}

TEST_F(UserPy, SignOfTheGroupNumberChoosesWhatUsesTheSet) {
  doubled_set_3();
  deflect(0.05);
  // -3: the code-5 layer uses set 3, the other layers their own generators.
  pile_table(1).py_curve = -3;
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  EXPECT_DOUBLE_EQ(node_springs.es(5), 2.0 * es_at(8.0));
  EXPECT_DOUBLE_EQ(node_springs.es(8), -1.0);
  // +3: the whole pile from set 3 (the solvers call the springs routine).
  pile_table(1).py_curve = 3;
  input_py_springs(1);
  EXPECT_DOUBLE_EQ(node_springs.es(12), 2.0 * es_at(16.0));
}

TEST_F(UserPy, CodeFiveLayerWithoutAUsableSetIsADataFault) {
  deflect(0.05);
  struct Case { int py_curve, flag, count; const char* message; };
  const Case cases[] = {
      {0, 1, 1, "SOIL LAYER 2 USES USER P-Y CURVES, BUT PILE GROUP 1 NAMES P-Y CURVE SET 0 (SETS READ: 1)"},
      {-2, 1, 1, "SOIL LAYER 2 USES USER P-Y CURVES, BUT PILE GROUP 1 NAMES P-Y CURVE SET 2 (SETS READ: 1)"},
      {1, 0, 1, "SOIL LAYER 2 USES USER P-Y CURVES, BUT PILE GROUP 1 NAMES P-Y CURVE SET 1 (SETS READ: 0)"},
      {-60, 1, 1, "SOIL LAYER 2 USES USER P-Y CURVES, BUT PILE GROUP 1 NAMES P-Y CURVE SET 60 (SETS READ: 1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.py_curve);
    rec::reset_for_tests();
    ASSERT_TRUE(rec::open(REPORT_FILE, (dir_ / "report.txt").string(), rec::Access::write));
    ASSERT_TRUE(rec::open(RUN_LOG, (dir_ / "run.log").string(), rec::Access::write));
    pile_table(1).py_curve = c.py_curve;
    user_py_flag = c.flag;
    user_py_set_count = c.count;
    int prop = 1, status = 0;
    py_dispatch(prop, status);
    EXPECT_EQ(status, STATUS_INPUT_BAD_REFERENCE);
    const std::string block = std::string("\n     **** WARNING ****\n     ") + c.message + "\n";
    EXPECT_EQ(report(), block);
    EXPECT_EQ(run_log(), block);
    EXPECT_DOUBLE_EQ(node_springs.es(5), -1.0);  // nothing evaluated
    EXPECT_DOUBLE_EQ(node_springs.es(1), -1.0);  // no ground step after a fault
    // Once the word holds the code, a later evaluation writes no second block.
    py_dispatch(prop, status);
    EXPECT_EQ(report(), block);
  }
  // The embedded cap is named as such.
  rec::reset_for_tests();
  ASSERT_TRUE(rec::open(REPORT_FILE, (dir_ / "report.txt").string(), rec::Access::write));
  user_py_flag = 1;
  group_at(2, 0.0);
  pile_table(2).py_curve = 0;
  run_options_state.current_pile = 2;
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  EXPECT_NE(report().find("BUT THE EMBEDDED CAP NAMES P-Y CURVE SET 0"), std::string::npos);
}

TEST_F(UserPy, CurveModeReadsThePropertyColumnAndStoresNoPoints) {
  group_at(2, 0.0);
  for (int j = 1; j <= 11; ++j) node_coords(2, j) = 1000.0;  // the group's own column is not read
  run_options_state.current_pile = 2;
  pile_table(2).py_curve = -1;
  curve_mode = 1;
  kpyop = 1;
  curve_store_mode = 1;
  py_curve_buffer.y(1) = 123.0;
  deflect(0.05);
  int prop = 1, layer = 2;
  layer_node_range = {4, 6};
  py_user_curves(prop, layer);
  EXPECT_EQ(solution_status, 0);
  EXPECT_DOUBLE_EQ(node_springs.es(5), es_at(8.0));
  EXPECT_DOUBLE_EQ(py_curve_buffer.y(1), 123.0);
}

}  // namespace
}  // namespace orven
