#pragma once
// A small elastic pile world for the planar solution tests, on the spatial
// one: pile groups on one pile property with one section, a linear
// load-settlement user curve, and soil springs given directly through the
// lateral solvers' seam (a modulus per node slot), so that closed-form
// solutions hold. Planar groups sit at (VERT, HOR) with batter SLOPE.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/tables/tables.h"
#include "soil/py_dispatch.h"
#include "tests/spatial/spatial_fixture.h"

namespace orven::test {

inline void set_up_planar_world(const ElasticPile& p, int groups) {
  set_up_world(p, groups);
  analysis_type = 2;
  for (int g = 1; g <= groups + 1; ++g) {
    PileGroup& pg = pile_table(g);
    pg.vert = pg.cor_x = 0.0;
    pg.hor = pg.cor_y = 0.0;
    pg.slope = 0.0;
    pg.alpha = 0.0;  // degrees
    pg.beta = 0.0;
    head_fixity(g, 1) = 2;
  }
  cap_disp_2d.fill(0.0);
}

// Head of planar group g at (VERT, HOR) with batter slope (radians).
inline void place_planar_head(int g, double vert, double hor, double slope = 0.0) {
  PileGroup& pg = pile_table(g);
  pg.vert = pg.cor_x = vert;
  pg.hor = pg.cor_y = hor;
  pg.slope = slope;
  pg.alpha = slope * 180.0 / (2.0 * std::asin(1.0));
}

// A soil model standing in for the p-y criteria behind the p-y dispatch:
// every node of the layer gets the modulus stub_modulus(deflection) and,
// when stub_reaction is set, the soil reaction stub_reaction(node); the
// deflections handed to the first evaluation of a solution are kept.
inline double (*stub_modulus)(double deflection) = nullptr;
inline double (*stub_reaction)(int node) = nullptr;
inline int stub_calls = 0;
inline double stub_first_defl[MAX_NODE_SLOTS + 1];

inline void stub_generator(int&, int&, int&) {
  ++stub_calls;
  const LayerNodeRange r = layer_node_range;
  for (int j = r.first; j <= r.last; ++j) {
    if (stub_calls == 1) stub_first_defl[j] = node_springs.defl(j);
    node_springs.es(j) = stub_modulus(node_springs.defl(j));
    if (stub_reaction != nullptr) node_soil_reaction(j) = stub_reaction(j);
  }
}

// Puts the stub in place of soil model 1 for one test (restored at its end).
class StubSoil {
 public:
  explicit StubSoil(double (*modulus)(double)) {
    stub_modulus = modulus;
    stub_calls = 0;
    old_ = replace_py_generator_for_tests(1, stub_generator);
    user_py_flag = 0;
    layer_soil_code(1) = 1;
  }
  ~StubSoil() {
    replace_py_generator_for_tests(1, old_);
    stub_reaction = nullptr;
  }
  StubSoil(const StubSoil&) = delete;
  StubSoil& operator=(const StubSoil&) = delete;

 private:
  PyGenerator old_;
};

}  // namespace orven::test
