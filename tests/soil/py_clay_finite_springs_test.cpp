// No NaN or infinity reaches the solvers from the clay, liquefied-sand and
// weak-rock criteria (and, in layered pairs, from every generated code): over
// a grid of degenerate soil values (zeros, negatives), diameters, deflections
// and loading words, every analysis either ends with a status (a refused
// layer) or leaves finite springs and reactions at every node.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "core/labels.h"
#include "tests/soil/py_clay_scene.h"

namespace orven::pytest {
namespace {

class FiniteSprings : public PyScene {
 protected:
  // Every node finite after an analysis at each deflection and loading.
  void check_all_loadings(const std::string& what) {
    for (int loading : {1, 0})
      for (double cycles : {1.0, 0.0, -1.0})
        for (double y : {0.0, 1.0E-20, 1.0E-3, 10.0}) {
          run_options_state.static_switch = loading;
          run_options_state.cycles = cycles;
          shared_consts.small_deflection = 1.0E-14;
          ++analyses;
          if (analyse(y) != 0) {
            ++refused;
            continue;
          }
          for (int j = 1; j <= 11; ++j)
            ASSERT_TRUE(std::isfinite(es(j)) && std::isfinite(reaction(j)))
                << what << " static " << loading << " N " << cycles << " y " << y << " node " << j
                << ": Es " << es(j) << " p " << reaction(j);
        }
  }
  int analyses = 0, refused = 0;
};

TEST_F(FiniteSprings, EveryCriterionOverDegenerateInputs) {
  const double strengths[][2] = {{20, 20}, {0, 0}, {-5, -5}, {0, 20}, {-5, 20}};
  for (int code : {1, 2, 3, 10, 11, 9})
    for (double d : {24.0, 0.05})
      for (double ground : {0.0, -10.0}) {  // node 1 at the ground, or 10 below it
        pile(400, 10, d, 0.0, ground);
        for (const auto& c : strengths)
          for (int bits = 0; bits < 32; ++bits) {
            // Each of gamma, e50, k, Er and RQD given or zero.
            const double gamma = bits & 1 ? 0.0 : 0.03, e50 = bits & 2 ? 0.0 : 0.01;
            const double k = bits & 4 ? 0.0 : 100.0, er = bits & 8 ? 0.0 : 1.0E5, rqd = bits & 16 ? 0.0 : 100.0;
            soil({{0, 500, code, {c[0], c[1]}, {gamma, gamma}, {e50, e50}, {k, k}, {er, er}, {rqd, rqd}}});
            std::ostringstream what;
            what << "code " << code << " D " << d << " ground " << ground << " c " << c[0] << ".." << c[1]
                 << " gamma " << gamma << " e50 " << e50 << " k " << k << " Er " << er << " RQD " << rqd;
            check_all_loadings(what.str());
            if (HasFatalFailure()) return;
          }
      }
  EXPECT_GT(refused, 0);
  EXPECT_LT(refused, analyses);
}

// Two layers of every pair of generated codes: whatever the upper layer's
// sums (negative under liquefied sand of a narrow pile, zero without unit
// weight or strength), the lower layer's equivalent depth and springs stay
// finite. Three profiles: the upper layer from the ground at the head or 10
// above it; and a head 5 above the origin with the ground 3 below it, under
// a layer 1 that ends above the ground (the ground-level reduction of the
// lower-layer depth then puts the node at X = -1, 1 below the ground, above
// the fictitious surface).
TEST_F(FiniteSprings, EveryPairOfLayers) {
  struct Profile {
    double length, head, ground, top, interface;
  } profiles[] = {{400, 0.0, 0.0, 0.0, 100.0}, {400, 0.0, -10.0, -10.0, 100.0}, {20, -5.0, 3.0, -10.0, -3.0}};
  const int codes[] = {1, 2, 3, 4, 6, 7, 8, 9, 10, 11};
  for (int units : {1, 2})
    for (int upper : codes)
      for (int lower : codes)
        for (double d : {24.0, 0.2})
          for (const Profile& f : profiles)
            for (int bits = 0; bits < 4; ++bits) {
              set_report_units(units == 1 ? 1 : -1);
              units_code = units;
              const double gamma = bits & 1 ? 0.0 : units == 1 ? 0.03 : 10.0, c = bits & 2 ? 0.0 : 20.0;
              pile(f.length, 10, d, f.head, f.ground);
              soil({{f.top, f.interface, upper, {20, 20}, {gamma, gamma}, {0.01, 0.01}, {100, 100}, {1e5, 1e5}, {50, 50}},
                    {f.interface, 500, lower, {c, c}, {gamma, gamma}, {0.01, 0.01}, {100, 100}, {1e5, 1e5}, {50, 50}}});
              for (int i = 1; i <= 4; ++i) soil_curve_table.points(i, SOIL_CURVE_PHI) = 0.6;
              soiltest::clear(eq_depth_table);
              std::ostringstream what;
              what << "units " << units << " codes " << upper << " over " << lower << " D " << d << " head " << f.head
                   << " ground " << f.ground << " gamma " << gamma << " c " << c;
              for (int loading : {1, 0})
                for (double y : {0.0, 1.0E-3, 10.0}) {
                  run_options_state.static_switch = loading;
                  run_options_state.cycles = 1.0;
                  shared_consts.small_deflection = 1.0E-14;
                  if (analyse(y) != 0) continue;
                  for (int j = 1; j <= 11; ++j)
                    ASSERT_TRUE(std::isfinite(es(j)) && std::isfinite(reaction(j)))
                        << what.str() << " static " << loading << " y " << y << " node " << j << ": Es " << es(j)
                        << " p " << reaction(j) << " xe " << eq_depth_table(1, 2);
                }
            }
}

}  // namespace
}  // namespace orven::pytest
