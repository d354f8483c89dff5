// Order effects of the shared words over one layered pile: the liquefied
// sand and weak rock layers set SMALL_DEFLECTION to 2.0E-5 times their
// node's diameter, and every later reader, in the same call and in the next
// one, takes the value set last; the liquefied sand also replaces a
// non-positive number of cycles.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/soil/py_clay_scene.h"

namespace orven::pytest {
namespace {

double soft_pu(double c, double gamma, double x, double d) {
  const double np = 3.0 + gamma * x / c + 0.5 * x / d;
  return np <= 9.0 ? c * d * np : 9.0 * c * d;
}

// Soft-clay secant below SMALL_DEFLECTION y0: Es0 = 0.5 pu (y50 / y0)^(2/3) / y50.
double es0(double pu, double y50, double y0) { return 0.5 * pu * std::cbrt(std::pow(y50 / y0, 2.0)) / y50; }

class CriteriaSharedWords : public PyScene {};

TEST_F(CriteriaSharedWords, SmallDeflectionAndCyclesFollowTheOrderOfTheLayers) {
  set_report_units(-1);
  units_code = 2;
  // Nodes every 5 down to 30; diameter 1 down to 17.5, then 0.5.
  pile(30, 6, 1.0);
  pile_types(1).nsect = 2;
  section_table(1, 1).to = 17.5;
  Section& s2 = section_table(1, 2);
  s2 = section_table(1, 1);
  s2.from = 17.5;
  s2.to = 30;
  s2.diam_top = s2.diam_bot = 0.5;
  const double c[2] = {20, 20}, g[2] = {10, 10}, e[2] = {0.01, 0.01};
  soil({{0, 7, 1, {c[0], c[1]}, {g[0], g[1]}, {e[0], e[1]}},                          // node 2, soft clay
        {7, 12, 11, {0, 0}, {g[0], g[1]}, {0, 0}},                                      // node 3, liquefied sand
        {12, 17, 1, {c[0], c[1]}, {g[0], g[1]}, {e[0], e[1]}},                        // node 4, soft clay
        {17, 22, 9, {1000, 1000}, {g[0], g[1]}, {5e-4, 5e-4}, {0, 0}, {1e5, 1e5}, {100, 100}},  // node 5, weak rock
        {22, 40, 1, {c[0], c[1]}, {g[0], g[1]}, {e[0], e[1]}}});                      // nodes 6, 7, soft clay
  eq_depth_table(1, 3) = 15.0;
  eq_depth_table(1, 5) = 25.0;
  run_options_state.static_switch = 1;
  run_options_state.cycles = 0.0;
  shared_consts.small_deflection = 1.0E-14;

  const double y = 1.0E-6;
  const double y50_wide = 2.5 * 0.01 * 1.0, y50_narrow = 2.5 * 0.01 * 0.5;
  const double pu2 = soft_pu(20, 10, 5, 1.0);                // layer 1: the true depth
  const double pu4 = soft_pu(20, 10, 15 + (15 - 12), 1.0);   // equivalent depths below
  const double pu6 = soft_pu(20, 10, 25 + (25 - 22), 0.5);

  ASSERT_EQ(analyse(y), 0);
  // Node 2 comes first: 1.0E-14 is in force, so the secant of the curve.
  EXPECT_TRUE(near_rel(es(2), 0.5 * pu2 * std::cbrt(y / y50_wide) / y));
  // Node 4 follows the liquefied node 3 (D = 1): its threshold 2.0E-5.
  EXPECT_TRUE(near_rel(es(4), es0(pu4, y50_wide, 2.0E-5)));
  EXPECT_TRUE(near_rel(reaction(4), -y * es(4)));
  // Nodes 6 and 7 follow the weak-rock node 5 (D = 0.5): 1.0E-5.
  EXPECT_TRUE(near_rel(es(6), es0(pu6, y50_narrow, 1.0E-5)));
  EXPECT_TRUE(near_rel(es(7), es0(soft_pu(20, 10, 25 + (30 - 22), 0.5), y50_narrow, 1.0E-5)));
  EXPECT_EQ(shared_consts.small_deflection, 2.0E-5 * 0.5);
  EXPECT_EQ(run_options_state.cycles, 1.0);  // replaced by the liquefied layer

  // The next call starts with what the weak rock left: node 2 is now below
  // the threshold as well.
  ASSERT_EQ(analyse(y), 0);
  EXPECT_TRUE(near_rel(es(2), es0(pu2, y50_wide, 1.0E-5)));
  EXPECT_TRUE(near_rel(es(4), es0(pu4, y50_wide, 2.0E-5)));
}

}  // namespace
}  // namespace orven::pytest
