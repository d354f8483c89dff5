// The interpolation step of the target-deflection search, against hand
// linear interpolation.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "core/tables/run_state.h"
#include "spatial/stiffness_estimation.h"
#include "tests/spatial/stiffness_test_support.h"

namespace orven {
namespace {

using Pairs = std::vector<std::pair<double, double>>;  // (deflection, factor)

class TargetInterp : public test::RunFilesFixture {
 protected:
  void SetUp() override {
    RunFilesFixture::SetUp();
    target_search = TargetSearch{};
  }
  // Stores the pairs in arrival order and runs one step for target t.
  int step(const Pairs& pairs, double t, double current = 1.0) {
    target_search = TargetSearch{};
    for (std::size_t i = 0; i < pairs.size(); ++i) {
      target_search.ts_defl(static_cast<int>(i) + 1) = pairs[i].first;
      target_search.ts_factor(static_cast<int>(i) + 1) = pairs[i].second;
    }
    target_search.ts_count = static_cast<int>(pairs.size());
    target_search.ts_target = t;
    target_search.ts_current = current;
    target_search.ts_state = 2;
    return target_interp();
  }
  Pairs stored() const {
    Pairs p;
    for (int i = 1; i <= target_search.ts_count; ++i)
      p.emplace_back(target_search.ts_defl(i), target_search.ts_factor(i));
    return p;
  }
};

TEST_F(TargetInterp, FactorsByHand) {
  struct Case { Pairs pairs; double t; double factor; };
  const Case cases[] = {
      {{}, 3.0, 0.0},                                     // no pair yet: the first solution at factor 0
      {{{0.5, 1.0}}, 0.25, 0.5},                          // one pair: proportional
      {{{2.0, 0.8}}, -1.0, -0.4},
      {{{9.9E-5, 0.3}}, 5.0, 1.0},                        // a deflection within the guard gives 1.0
      {{{-9.9E-5, 0.3}}, 5.0, 1.0},
      // The guard is the single-precision 1.0E-4, just below the 64-bit 1.0E-4.
      {{{1.0E-4, 0.3}}, 5.0, 0.3 * 5.0 / 1.0E-4},
      {{{0.0, 0.0}, {2.0, 1.0}, {5.0, 2.0}}, 3.5, 1.5},   // inside the table
      {{{0.0, 0.0}, {2.0, 1.0}, {5.0, 2.0}}, 2.0, 1.0},   // on a stored deflection: its own bracket
      {{{0.0, 0.0}, {2.0, 1.0}, {5.0, 2.0}}, 6.0, 2.0 + 1.0 / 3.0},  // beyond the last pair
      {{{0.0, 0.0}, {2.0, 1.0}, {5.0, 2.0}}, -1.0, -0.5},            // before the first pair
      {{{0.0, 0.0}, {2.0, 1.0}, {5.0, 2.0}}, 5.0, 2.0},              // the last deflection itself
      {{{0.0, 0.0}, {4.0, 1.0}}, 1.0, 0.25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(step(c.pairs, c.t), 0);
    EXPECT_NEAR(target_search.ts_current, c.factor, 1e-15) << "t = " << c.t << ", " << c.pairs.size() << " pairs";
    EXPECT_EQ(target_search.ts_state, 2);
  }
}

TEST_F(TargetInterp, NewestPairIsMovedIntoFactorOrder) {
  // After inserting factor 0.5 into 0, 1, 2, 3 the factors read 0, 0.5, 1, 2, 3,
  // and the pairs above it keep their order and deflections.
  step({{0.0, 0.0}, {1.0, 1.0}, {2.5, 2.0}, {4.0, 3.0}, {0.4, 0.5}}, 1.0);
  EXPECT_EQ(stored(), (Pairs{{0.0, 0.0}, {0.4, 0.5}, {1.0, 1.0}, {2.5, 2.0}, {4.0, 3.0}}));
  EXPECT_NEAR(target_search.ts_current, 1.0, 1e-15);  // bracket (0.4, 1.0) after the move

  // The smallest factor goes to place 1 and every stored pair moves up.
  step({{1.0, 1.0}, {2.0, 2.0}, {0.3, 0.25}}, 0.3);
  EXPECT_EQ(stored(), (Pairs{{0.3, 0.25}, {1.0, 1.0}, {2.0, 2.0}}));
  EXPECT_NEAR(target_search.ts_current, 0.25, 1e-15);

  // A pair of the largest factor stays last; equal factors keep their
  // order of arrival.
  step({{1.0, 1.0}, {3.0, 2.0}, {5.0, 2.0}}, 4.0);
  EXPECT_EQ(stored(), (Pairs{{1.0, 1.0}, {3.0, 2.0}, {5.0, 2.0}}));
  EXPECT_NEAR(target_search.ts_current, 2.0, 1e-15);
}

TEST_F(TargetInterp, BracketsAtBothEndsUseTheEndPairs) {
  // A table whose deflections do not grow with the factor: the bracket is
  // still chosen on the deflections in factor order.
  const Pairs pairs = {{0.0, 0.0}, {3.0, 1.0}, {2.0, 2.0}, {6.0, 3.0}};
  step(pairs, 0.0);  // t <= first deflection: pairs 1 and 2
  EXPECT_NEAR(target_search.ts_current, 0.0, 1e-15);
  step(pairs, 7.0);  // t >= last: pairs 3 and 4
  EXPECT_NEAR(target_search.ts_current, 2.0 + (7.0 - 2.0) / 4.0, 1e-15);
  step(pairs, 2.5);  // first k with t <= D(k) is 2: pairs 1 and 2
  EXPECT_NEAR(target_search.ts_current, 2.5 / 3.0, 1e-15);
}

TEST_F(TargetInterp, EqualDeflectionsEndTheSearchInOrder) {
  // The bracketing pairs reached the same deflection: no factor can be
  // formed. The step leaves the factor as it was, marks the search failed
  // and says why.
  EXPECT_EQ(step({{1.0, 0.5}, {1.0, 1.0}}, 2.0, 0.75), 1);
  EXPECT_EQ(target_search.ts_current, 0.75);
  EXPECT_EQ(target_search.ts_state, -1);
  EXPECT_EQ(step({{0.0, 0.0}, {2.0, 1.0}, {2.0, 1.5}}, 3.0, 1.0), 1);
  EXPECT_EQ(target_search.ts_state, -1);
  // Equal deflections outside the bracket do not matter.
  EXPECT_EQ(step({{0.0, 0.0}, {2.0, 1.0}, {2.0, 1.5}}, 1.0), 0);
  EXPECT_NEAR(target_search.ts_current, 0.5, 1e-15);
  // A factor that would not be finite ends it the same way.
  EXPECT_EQ(step({{0.0, 0.0}, {1.0E-300, 1.0E300}}, 1.0), 1);
  EXPECT_EQ(step({{0.5, 1.0}}, std::numeric_limits<double>::quiet_NaN()), 1);

  auto log = lines(RUN_LOG);
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[1], "     STIFFNESS ESTIMATION,  SEARCH STOPPED: NO LOAD FACTOR FOR THE TARGET FROM THE DEFLECTIONS REACHED");
  auto report = lines(REPORT_FILE);
  ASSERT_EQ(report.size(), 8u);
  EXPECT_EQ(report[1], "     ** WARNING **  STIFFNESS ESTIMATION STOPPED: NO LOAD FACTOR FOR THE TARGET FROM THE DEFLECTIONS REACHED");
}

TEST_F(TargetInterp, PairTableHoldsTwentyPairs) {
  Pairs pairs;
  for (int i = 0; i < 20; ++i) pairs.emplace_back(0.1 * i, 0.05 * i);
  EXPECT_EQ(step(pairs, 0.25), 0);
  EXPECT_NEAR(target_search.ts_current, 0.125, 1e-12);
  target_search.ts_count = 21;
  EXPECT_THROW(target_interp(), IndexFault);
  target_search.ts_count = -1;
  EXPECT_THROW(target_interp(), IndexFault);
}

}  // namespace
}  // namespace orven
