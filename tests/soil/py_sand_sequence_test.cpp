// The order effects of the shared words that the generators store: PI
// (silt and API sand store 4 atan(1) on every call) and SMALL_DEFLECTION
// (vuggy limestone puts back the single-precision 1.0E-14, silt and API sand
// the exact value). What a generator stores holds for every layer, pile and
// evaluation after it, and for nothing before it.

#include <gtest/gtest.h>

#include <cmath>

#include "core/labels.h"
#include "core/numbers.h"
#include "soil/py_dispatch.h"
#include "tests/soil/py_sand_scene.h"

namespace orven {
namespace {

using soiltest::close_to;

class SharedWordsInOrder : public soiltest::CriterionScene {
 protected:
  void SetUp() override {
    CriterionScene::SetUp();
    set_report_units(1);
    set_diameter(0.6);
    // Layer 1 sand, layer 2 vuggy limestone, layer 3 API sand.
    const soiltest::LayerSoil layers[3] = {
        {0.0, 6.0, {100, 160}, {40, 40}, {0.06, 0.06}, {0, 0}, {0.6, 0.6}},
        {6.0, 12.0, {300, 360}, {40, 40}, {0.06, 0.06}, {0, 0}, {0.6, 0.6}},
        {12.0, 30.0, {500, 680}, {40, 40}, {0.06, 0.06}, {0, 0}, {0.6, 0.6}}};
    set_layers(layers, {4, 6, 8});
    eq_depth_table(1, 3) = 1.0;  // layer 3 needs no equivalent depth here
    group_rf.pm(1) = 0.5;
    deflect(0.05);
    node_springs.defl(3) = 0.5;
  }
};

TEST_F(SharedWordsInOrder, WhatALayerStoresHoldsForTheLayersAndEvaluationsAfterIt) {
  // As a t-z export and a weak-rock layer of another pile would leave them.
  shared_consts.pi = sp(3.1415927f);
  shared_consts.small_deflection = 0.1;
  int prop = 1, status = 0;

  py_dispatch(prop, status);
  ASSERT_EQ(status, 0);
  // Layer 1 ran first: node 2 (y = 0.05) fell under the raised threshold:
  // Es = kz, no multiplier; node 3 (y = 0.5, pu) took the single-precision pi.
  EXPECT_DOUBLE_EQ(node_springs.es(2), 240.0);
  EXPECT_DOUBLE_EQ(node_soil_reaction(2), -(0.05 * 240.0) * 0.5);
  EXPECT_TRUE(close_to(-node_soil_reaction(3), 0.5 * 2.7958943018730644));
  // The later layers put both words back.
  EXPECT_EQ(shared_consts.pi, 4.0 * std::atan(1.0));
  EXPECT_EQ(shared_consts.small_deflection, 1.0E-14);

  // The next evaluation of the pile: layer 1 sees what layer 3 stored.
  py_dispatch(prop, status);
  EXPECT_TRUE(close_to(node_springs.es(2), 0.9197435200566735 * 0.5 / 0.05));  // the secant
  EXPECT_TRUE(close_to(-node_soil_reaction(3), 0.5 * 2.7958942136179923));     // pi = 4 atan(1)

  // Without the API-sand layer the vuggy limestone's value is the last one:
  // the single precision 1.0E-14, slightly below the exact value.
  layer_soil_code(3) = 6;
  py_dispatch(prop, status);
  EXPECT_EQ(shared_consts.small_deflection, sp(1.0E-14f));
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace orven
