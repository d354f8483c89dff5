#include "soil/py_dispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/status_codes.h"
#include "soil/user_py.h"
#include "tests/soil/soil_fixture.h"

namespace orven {
namespace {

// What a recording generator saw at each call.
struct Call {
  int code, layer, prop, first, last, status, soil_code;
};
std::vector<Call> calls;
int fault_on_layer = 0;

template <int Code>
void recorder(int& prop, int& layer, int& status) {
  calls.push_back({Code, layer, prop, layer_node_range.first, layer_node_range.last, status, py_work.soil_code});
  for (int j = layer_node_range.first; j <= layer_node_range.last; ++j) node_springs.es(j) = 5.0;
  if (layer == fault_on_layer) status = STATUS_BEYOND_STRENGTH_CURVE;
  prop = -99;  // the dispatcher hands a copy
}

class Dispatch : public soiltest::SoilScene {
 protected:
  void SetUp() override {
    SoilScene::SetUp();
    calls.clear();
    fault_on_layer = 0;
    install<1>(); install<2>(); install<3>(); install<4>(); install<5>(); install<6>();
    install<7>(); install<8>(); install<9>(); install<10>(); install<11>();
    for (int j = 1; j <= MAX_NODE_SLOTS; ++j) node_springs.es(j) = -1.0;
  }
  void TearDown() override {
    for (int code = 1; code <= 11; ++code) replace_py_generator_for_tests(code, saved_[code]);
    SoilScene::TearDown();
  }
  template <int Code>
  void install() { saved_[Code] = replace_py_generator_for_tests(Code, recorder<Code>); }
  // Five layers; the pile (nodes X = 0 .. 20) ends inside layer 3, as the
  // node layout leaves the ranges: layer 4 holds the tip only, layer 5 nothing.
  void five_layers(const int (&codes)[5]) {
    soil_layers.nlayers = 5;
    const int first[5] = {1, 4, 7, 11, 0}, last[5] = {3, 6, 11, 11, 11};
    // Layer 4 starts at the tip, which layer 3 still holds.
    soil_layers.layer_top(4) = node_coords(run_options_state.current_pile, nnodes);
    for (int L = 1; L <= 5; ++L) {
      soil_layers.layer_first_node(L) = first[L - 1];
      soil_layers.layer_last_node(L) = last[L - 1];
      layer_soil_code(L) = codes[L - 1];
    }
  }
  PyGenerator saved_[12] = {};
};

TEST(DispatchTable, CodesToGenerators) {
  EXPECT_EQ(py_generator_for(1), &py_soft_clay);
  EXPECT_EQ(py_generator_for(2), &py_stiff_clay_free_water);
  EXPECT_EQ(py_generator_for(3), &py_stiff_clay_no_water);
  EXPECT_EQ(py_generator_for(4), &py_sand);
  EXPECT_EQ(py_generator_for(6), &py_vuggy_limestone);
  EXPECT_EQ(py_generator_for(7), &py_silt);
  EXPECT_EQ(py_generator_for(8), &py_api_sand);
  EXPECT_EQ(py_generator_for(9), &py_weak_rock);
  EXPECT_EQ(py_generator_for(10), &py_stiff_clay_no_water_k);
  EXPECT_EQ(py_generator_for(11), &py_liquefied_sand);
  for (int code : {0, -1, 12, 13, 99, -2147483647 - 1}) EXPECT_EQ(py_generator_for(code), &py_soft_clay) << code;
  PyGenerator user = py_generator_for(5);
  for (int code = 1; code <= 11; ++code)
    if (code != 5) {
      EXPECT_NE(py_generator_for(code), user);
    }
}

TEST_F(Dispatch, WalksTheLayersThePileReaches) {
  five_layers({1, 4, 2, 7, 8});
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  ASSERT_EQ(calls.size(), 3u);
  const int codes[3] = {1, 4, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(calls[i].code, codes[i]);
    EXPECT_EQ(calls[i].layer, i + 1);
    EXPECT_EQ(calls[i].prop, 1);
    EXPECT_EQ(calls[i].soil_code, codes[i]);
  }
  EXPECT_EQ(calls[2].first, 7);
  EXPECT_EQ(calls[2].last, 11);
  EXPECT_EQ(prop, 1);  // the generators get a copy
  EXPECT_EQ(status, 0);
  // The range of the last layer looked at stays set, skipped or not.
  EXPECT_EQ(layer_node_range.first, 0);
  EXPECT_EQ(layer_node_range.last, 11);

  // While curves are made the tip-only layer is evaluated too.
  calls.clear();
  kpyop = 1;
  py_dispatch(prop, status);
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[3].code, 7);
  EXPECT_EQ(calls[3].first, 11);
}

TEST_F(Dispatch, ALayerWithoutNodesCallsNoGeneratorAndAddsNothingBelow) {
  // Layer 2 is thinner than an increment: the node layout leaves its last
  // node before its first, and layer 3 starts at the node after layer 1.
  soil_layers.nlayers = 3;
  const int first[3] = {1, 6, 6}, last[3] = {5, 5, 11};
  for (int L = 1; L <= 3; ++L) {
    soil_layers.layer_first_node(L) = first[L - 1];
    soil_layers.layer_last_node(L) = last[L - 1];
    layer_soil_code(L) = 4;
  }
  py_work.layer_pu_sum(2) = 1.0e9;  // left by another pile
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].layer, 1);
  EXPECT_EQ(calls[1].layer, 3);
  EXPECT_EQ(calls[1].first, 6);
  // The equivalent depths of the layers below add the layers' sums.
  EXPECT_EQ(py_work.layer_pu_sum(2), 0.0);
  for (int j = 2; j <= 11; ++j) EXPECT_EQ(node_springs.es(j), 5.0) << j;  // node 1 at the ground
}

TEST_F(Dispatch, TheTipAloneInsideALayerTakesThatLayersSpring) {
  // Nodes at 0, 2, .. 20 of pile group 1. The tip is the only node of layer 2
  // and lies below its top, so layer 1 ends one node short of it: skipping
  // layer 2 would leave the tip a spring of an earlier pile. Where the tip
  // only touches the top of the layer below, the layer above reaches the tip
  // and the deeper layer is skipped.
  const int g = 1;
  run_options_state.current_pile = g;
  nnodes = 11;
  for (int j = 1; j <= nnodes; ++j) node_coords(g, j) = 2.0 * (j - 1);
  struct Case {
    double top2;           // top of layer 2 (bottom of layer 1)
    int last1;             // last node of layer 1 as the node layout leaves it
    bool layer2_called;
  };
  for (const Case c : {Case{19.0, 10, true}, Case{20.0, 11, false}}) {
    SCOPED_TRACE(c.top2);
    calls.clear();
    soil_layers.nlayers = 2;
    soil_layers.layer_top(1) = 0.0;
    soil_layers.layer_bottom(1) = c.top2;
    soil_layers.layer_top(2) = c.top2;
    soil_layers.layer_bottom(2) = 100.0;
    soil_layers.layer_first_node(1) = 1;
    soil_layers.layer_last_node(1) = c.last1;
    soil_layers.layer_first_node(2) = 11;
    soil_layers.layer_last_node(2) = 11;
    layer_soil_code(1) = 1;
    layer_soil_code(2) = 4;
    for (int j = 1; j <= MAX_NODE_SLOTS; ++j) node_springs.es(j) = -1.0;
    int prop = 1, status = 0;
    py_dispatch(prop, status);
    ASSERT_EQ(calls.size(), c.layer2_called ? 2u : 1u);
    if (c.layer2_called) {
      EXPECT_EQ(calls[1].code, 4);
    }
    EXPECT_EQ(node_springs.es(11), 5.0);  // the tip always has a spring of this pile
  }
}

TEST_F(Dispatch, UnknownCodesAreSoftClay) {
  five_layers({0, 12, -4, 1, 1});
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  ASSERT_EQ(calls.size(), 3u);
  for (const Call& c : calls) EXPECT_EQ(c.code, 1);
  EXPECT_EQ(calls[1].soil_code, 12);
}

TEST_F(Dispatch, UserCurveLayerBetweenOtherLayers) {
  // The fixture: layers 1 and 3 soft clay, layer 2 user curves.
  replace_py_generator_for_tests(5, saved_[5]);
  deflect(0.05);
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].layer, 1);
  EXPECT_EQ(calls[1].layer, 3);
  EXPECT_DOUBLE_EQ(node_springs.es(5), 100.0 + 20.0 * 8.0);  // from set 1
  EXPECT_EQ(status, 0);
}

TEST_F(Dispatch, NoSpringsAtOrAboveTheGround) {
  five_layers({1, 1, 1, 1, 1});
  pile_table(1).ground = 4.0;  // the coordinate of node 3, the head at 0
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  for (int j = 1; j <= 3; ++j) EXPECT_DOUBLE_EQ(node_springs.es(j), 0.0) << j;
  EXPECT_DOUBLE_EQ(node_springs.es(4), 5.0);
  EXPECT_DOUBLE_EQ(soil_layers.ground_level, 4.0);

  // The depth below the ground is measured from the head: head at -5 and the
  // ground 3 below it (X = -2) take the springs of nodes at -5 and -3 only.
  pile_table(1).vert = pile_table(1).cor_x = -5.0;
  pile_table(1).ground = 3.0;
  soiltest::layout_nodes(1);
  five_layers({1, 1, 1, 1, 1});
  py_dispatch(prop, status);
  EXPECT_DOUBLE_EQ(node_springs.es(1), 0.0);
  EXPECT_DOUBLE_EQ(node_springs.es(2), 0.0);
  EXPECT_DOUBLE_EQ(node_springs.es(3), 5.0);  // X = -1, 1 below the ground
}

TEST_F(Dispatch, AFaultGoesOnWithTheLaterLayersAndSkipsTheGroundStep) {
  five_layers({1, 4, 2, 7, 8});
  pile_table(1).ground = 4.0;
  fault_on_layer = 1;
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  EXPECT_EQ(status, STATUS_BEYOND_STRENGTH_CURVE);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].status, STATUS_BEYOND_STRENGTH_CURVE);  // the word goes on unchanged
  EXPECT_DOUBLE_EQ(node_springs.es(1), 5.0);  // left as the generators left it
}

TEST_F(Dispatch, GroundLevelFollowsTheModeWord) {
  five_layers({1, 1, 1, 1, 1});
  pile_table(1).ground = 2.5;
  soil_layers.ground_level = -7.0;
  kpyop = -1;
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  EXPECT_DOUBLE_EQ(soil_layers.ground_level, -7.0);
  kpyop = 0;
  py_dispatch(prop, status);
  EXPECT_DOUBLE_EQ(soil_layers.ground_level, 2.5);
}

// Every code reaches its own criterion: with the engine's generators in
// the table, one layer of each code over the whole pile gives, node by node,
// exactly the springs of that criterion called directly on the same soil,
// and the eleven criteria give eleven different sets of springs (so no code
// can stand in for another unseen; codes 3 and 10 part only near the head,
// where the initial straight line of code 10 bounds its curve). Codes
// outside 1 .. 11 give the springs of soft clay.
class DispatchToCriteria : public soiltest::SoilScene {
 protected:
  // One layer 0 .. 30 of the given code holding every soil value some
  // criterion reads (cohesion or rock strength, friction angle, k, E50 or
  // krm, Er, RQD), the pile deflected by 0.05 at every node.
  void one_layer(int code) {
    build();
    const soiltest::LayerSoil layer[1] = {
        {0.0, 30.0, {100, 680}, {20, 38}, {0.06, 0.05}, {0.01, 0.008}, {0.6, 0.65}}};
    const int codes[1] = {code};
    soiltest::set_soil(layer, codes);
    for (int i = 1; i <= 2; ++i) {
      soil_curve_table.points(i, SOIL_CURVE_ER) = i == 1 ? 1.0e5 : 2.0e5;
      soil_curve_table.points(i, SOIL_CURVE_RQD) = i == 1 ? 50.0 : 70.0;
    }
    soiltest::layout_nodes(1);
    deflect(0.05);
    for (int j = 1; j <= MAX_NODE_SLOTS; ++j) node_springs.es(j) = -1.0;
  }
  // Springs of nodes 2 .. 11 (node 1 lies at the ground, where the
  // dispatch removes the spring whatever the criterion gave).
  static std::vector<double> springs() {
    std::vector<double> es;
    for (int j = 2; j <= nnodes; ++j) es.push_back(node_springs.es(j));
    return es;
  }
  std::vector<double> through_dispatch(int code) {
    one_layer(code);
    int prop = 1, status = 0;
    py_dispatch(prop, status);
    EXPECT_EQ(status, 0) << code;
    return springs();
  }
  std::vector<double> called_directly(int code, PyGenerator criterion) {
    one_layer(code);
    layer_node_range = {soil_layers.layer_first_node(1), soil_layers.layer_last_node(1)};
    py_work.soil_code = code;
    int prop = 1, layer = 1, status = 0;
    criterion(prop, layer, status);
    EXPECT_EQ(status, 0) << code;
    return springs();
  }
};

void user_curves(int& prop, int& layer, int&) { py_user_curves(prop, layer); }

TEST_F(DispatchToCriteria, EveryCodeReachesItsOwnCriterionAndOthersSoftClay) {
  const PyGenerator criteria[12] = {nullptr,
                                    py_soft_clay,
                                    py_stiff_clay_free_water,
                                    py_stiff_clay_no_water,
                                    py_sand,
                                    user_curves,
                                    py_vuggy_limestone,
                                    py_silt,
                                    py_api_sand,
                                    py_weak_rock,
                                    py_stiff_clay_no_water_k,
                                    py_liquefied_sand};
  std::vector<std::vector<double>> by_code;
  std::vector<double> soft_clay;
  for (int code = 1; code <= 11; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const std::vector<double> dispatched = through_dispatch(code);
    const std::vector<double> direct = called_directly(code, criteria[code]);
    ASSERT_EQ(dispatched.size(), 10u);
    EXPECT_EQ(dispatched, direct);
    for (double es : dispatched) EXPECT_TRUE(std::isfinite(es) && es != -1.0) << es;
    by_code.push_back(dispatched);
    if (code == 1) soft_clay = dispatched;
  }
  for (int a = 0; a < 11; ++a)
    for (int b = a + 1; b < 11; ++b)
      EXPECT_NE(by_code[a], by_code[b]) << "codes " << a + 1 << " and " << b + 1 << " give the same springs";
  for (int code : {0, -4, 12, 99}) {
    SCOPED_TRACE("code " + std::to_string(code));
    EXPECT_EQ(through_dispatch(code), soft_clay);
    EXPECT_EQ(called_directly(code, py_soft_clay), soft_clay);
  }
}

}  // namespace
}  // namespace orven
