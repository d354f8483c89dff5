// A distributed load along the pile, end to end. The single elastic pile of
// single_pile_test.cpp under a uniform lateral load w per length over its
// whole length and no load at the cap: the exact answer is a rigid
// translation, y = w / k at every depth, no rotation and no bending, the
// soil reaction k y = w balancing the load node by node. The solver's
// difference equations hold that state exactly (no curvature, so no
// discretisation error), so the cap must find it to the convergence
// tolerance.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double W = 12.0;  // lbs/in, so that w / k = 0.01 in

Model uniform_load_model() {
  Model m;
  m.piles = {Pile{}};
  Case c{"uniform lateral load", {}};
  c.uniform_y = W;
  c.uniform_z = -0.5 * W;
  m.cases = {c};
  return m;
}

const RunResult& uniform_load_run() {
  static const RunResult r = run_model(uniform_load_model(), "uniform-load");
  return r;
}

TEST(E2eDistributedLoad, TheLoadReachesEveryNodeOfThePile) {
  const RunResult& r = uniform_load_run();
  ASSERT_EQ(r.status, 0) << r.run_log;
  ASSERT_EQ(r.solutions.size(), 1u);
  const PileResult& p = r.solutions[0].piles.at(0);
  ASSERT_EQ(p.rows.size(), 101u);
  for (std::size_t j = 0; j < p.rows.size(); ++j) {
    EXPECT_DOUBLE_EQ(p.at(j, 22), W) << "node " << j + 1;
    EXPECT_DOUBLE_EQ(p.at(j, 23), -0.5 * W) << "node " << j + 1;
  }
  // No concentrated load: the cap load at the origin is zero.
  for (double f : r.solutions[0].load) EXPECT_EQ(f, 0.0);
}

// Fails: the lateral head force of a pile solution sums the soil reaction
// with the trapezoidal weights (half at the head and the tip nodes) but the
// distributed load with weight 1.0 at every node, so the pile claims a head
// force of -w h (half an increment of load at each end) where there is
// none; the cap then moves to balance it. At N = 100 the head deflects 20 %
// more than w / k (0.011995 in for 0.01), the cap rotates (-2.0E-5 rad) and
// the pile bends (about 1900 lb-in at 20 in). The error falls only as h.
// Spatial and planar solvers share the sum (spatial/lateral_kernel.cpp,
// lateral_band_results); a soil movement, which enters the same load term,
// has the same end error. Enable when the load term takes the same weights
// as the soil reaction.
TEST(E2eDistributedLoad, DISABLED_AUniformLoadTranslatesTheFreePileWithoutBending) {
  const RunResult& r = uniform_load_run();
  ASSERT_EQ(r.status, 0) << r.run_log;
  ASSERT_EQ(r.solutions.size(), 1u);
  const Model m = uniform_load_model();
  const Solution& s = r.solutions[0];
  const double y = W / m.k, z = -0.5 * W / m.k;
  EXPECT_NEAR(s.disp.at(1), y, 1.0e-5 * y);
  EXPECT_NEAR(s.disp.at(2), z, 1.0e-5 * y);
  EXPECT_NEAR(s.disp.at(4), 0.0, 1.0e-5 * y / m.length);
  EXPECT_NEAR(s.disp.at(5), 0.0, 1.0e-5 * y / m.length);
  const PileResult& p = s.piles.at(0);
  for (std::size_t j = 0; j < p.rows.size(); ++j) {
    EXPECT_NEAR(p.at(j, 2), y, 1.0e-5 * y) << "node " << j + 1;
    EXPECT_NEAR(p.at(j, 9), 0.0, 1.0e-5 * W * m.length * m.length) << "node " << j + 1;
    EXPECT_NEAR(p.at(j, 15), W, 1.0e-5 * W) << "node " << j + 1;
  }
}

}  // namespace
}  // namespace orven::e2e
