#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "core/tables/index.h"
#include "core/tables/input_control.h"
#include "core/tables/piles.h"
#include "soil/spacing_factors.h"
#include "tests/soil/spacing_oracle.h"

namespace orven {
namespace {

using test::OraclePile;
using test::oracle_group_means;

constexpr double UNTOUCHED = 7.0;  // a value no routine writes

// A foundation built group by group; pile property 1 has diameter d, pile
// property 2 a much larger one that no distance may use.
class Spacing : public ::testing::Test {
 protected:
  void start(int type, double d) {
    analysis_type = type;
    npiles = 0;
    nprop = 2;
    pile_types(1).nsect = 1;
    pile_types(2).nsect = 1;
    section_table(1, 1).diam_top = d;
    section_table(2, 1).diam_top = 25.0 * d;
    for (auto* a : {&group_rf.pm, &group_rf.ym, &group_rf.pmz, &group_rf.ymz, &group_rf.pmy,
                    &group_rf.ymy})
      a->fill(UNTOUCHED);
    d_ = d;
  }
  int add_spatial(double y, double z, int prop = 1) {
    const int g = ++npiles;
    pile_table(g) = PileGroup{};
    pile_table(g).no_of_pile = 1.0;
    pile_table(g).cor_y = y;
    pile_table(g).cor_z = z;
    pile_table(g).pile_prop = prop;
    return g;
  }
  int add_planar(int n, double hor, double spacing, int prop = 1) {
    const int g = ++npiles;
    pile_table(g) = PileGroup{};
    pile_table(g).no_of_pile = n;
    pile_table(g).cor_y = hor;
    pile_table(g).pile_prop = prop;
    group_spacing(g) = spacing;
    return g;
  }
  double d_ = 1.0;
};

// Two-pile values worked out by hand, to four decimals.
TEST_F(Spacing, TwoPileValuesByHand) {
  struct Case {
    const char* what;
    double dy, dz;     // position of the second pile, in diameters, from the first at (0, 0)
    double dir;
    double first, second;
  };
  const Case cases[] = {
      {"side by side at 3", 0.0, 3.0, 1.0, 0.9298, 0.9298},
      {"side by side, dir reversed", 0.0, 3.0, -1.0, 0.9298, 0.9298},
      {"in line at 3, the second ahead", 3.0, 0.0, 1.0, 0.7287, 0.9314},
      {"in line at 3, dir reversed", 3.0, 0.0, -1.0, 0.9314, 0.7287},
      {"skewed at (2, 2)", 2.0, 2.0, 1.0, 0.8180, 0.9143},
      {"skewed at (2, 2), dir reversed", 2.0, 2.0, -1.0, 0.9143, 0.8180},
      {"same position", 0.0, 0.0, 1.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start(3, 0.8);
    add_spatial(0.0, 0.0);
    add_spatial(c.dy * d_, c.dz * d_);
    spacing_rf_y(c.dir);
    EXPECT_NEAR(group_rf.pm(1), c.first, 5e-5);
    EXPECT_NEAR(group_rf.pm(2), c.second, 5e-5);
    EXPECT_EQ(group_rf.ym(1), 1.0);
    EXPECT_EQ(group_rf.ym(2), 1.0);
  }
}

// The caps at 1.0 come before the cut-offs: side by side from 3.72
// diameters, leading from 3.94, trailing from 6.90; beyond 5 and 8 the
// cut-offs.
TEST_F(Spacing, CapsAndCutOffs) {
  struct Case {
    double dy, dz;
    bool first_below_one, second_below_one;  // first pile trails, second leads
  };
  const Case cases[] = {
      {0.0, 3.70, true, true},   {0.0, 3.75, false, false}, {0.0, 5.5, false, false},
      {3.92, 0.0, true, true},   {3.96, 0.0, true, false},  {6.88, 0.0, true, false},
      {6.92, 0.0, false, false}, {8.5, 0.0, false, false},  {4.0, 4.0, true, false},
      {6.0, 6.0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at (" << c.dy << ", " << c.dz << ")");
    start(3, 1.0);
    add_spatial(0.0, 0.0);
    add_spatial(c.dy, c.dz);
    spacing_rf_y(1.0);
    if (c.first_below_one) EXPECT_LT(group_rf.pm(1), 1.0); else EXPECT_EQ(group_rf.pm(1), 1.0);
    if (c.second_below_one) EXPECT_LT(group_rf.pm(2), 1.0); else EXPECT_EQ(group_rf.pm(2), 1.0);
  }
}

TEST_F(Spacing, OnePileKeepsFullResistance) {
  start(3, 0.5);
  add_spatial(3.0, -2.0);
  spacing_rf_y(-1.0);
  spacing_rf_z(1.0);
  EXPECT_EQ(group_rf.pm(1), 1.0);
  EXPECT_EQ(group_rf.ym(1), 1.0);
  EXPECT_EQ(group_rf.pmz(1), 1.0);
  EXPECT_EQ(group_rf.ymz(1), 1.0);
}

// A 3 by 3 grid with unequal spacings along Y and Z (in line, side by side
// and skewed pairs inside the cut-offs), one group of another pile property,
// in both directions and both senses.
TEST_F(Spacing, SpatialGridAgainstIndependentEvaluation) {
  const double d = 0.6, sy = 2.5 * d, sz = 1.75 * d;
  for (int movement = 0; movement < 2; ++movement) {
    for (double dir : {1.0, -1.0}) {
      SCOPED_TRACE(::testing::Message() << (movement == 0 ? "along Y" : "along Z") << " dir "
                                        << dir);
      start(3, d);
      std::vector<OraclePile> piles;
      for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
          const double y = -1.0 + i * sy, z = 0.4 + j * sz;
          const int g = add_spatial(y, z, i == 1 && j == 2 ? 2 : 1);
          piles.push_back(movement == 0 ? OraclePile{y, z, g} : OraclePile{z, y, g});
        }
      }
      pile_table(npiles + 1).no_of_pile = 1.0;  // the cap row, which must stay out
      if (movement == 0) spacing_rf_y(dir); else spacing_rf_z(dir);
      const std::vector<double> want = oracle_group_means(piles, npiles, d, dir);
      const auto& pm = movement == 0 ? group_rf.pm : group_rf.pmz;
      const auto& ym = movement == 0 ? group_rf.ym : group_rf.ymz;
      const auto& other = movement == 0 ? group_rf.pmz : group_rf.pm;
      for (int g = 1; g <= npiles; ++g) {
        EXPECT_NEAR(pm(g), want[g], 1e-12 * want[g]) << "group " << g;
        EXPECT_LT(pm(g), 1.0) << "group " << g;
        EXPECT_EQ(ym(g), 1.0);
        EXPECT_EQ(other(g), UNTOUCHED);
        EXPECT_EQ(group_rf.pmy(g), UNTOUCHED);
        EXPECT_EQ(group_rf.ymy(g), UNTOUCHED);
      }
      EXPECT_EQ(pm(npiles + 1), UNTOUCHED);
      EXPECT_EQ(ym(npiles + 1), UNTOUCHED);
    }
  }
}

// Planar rows across the plane: 3 piles at 0, +s, -s; 4 piles at +s/2,
// -s/2, +1.5s, -1.5s; a group without piles; a single pile.
TEST_F(Spacing, PlanarRowsAgainstIndependentEvaluation) {
  const double d = 0.5;
  for (double dir : {1.0, -1.0}) {
    SCOPED_TRACE(::testing::Message() << "dir " << dir);
    start(2, d);
    const double s1 = 3.0 * d, s2 = 2.0 * d;
    add_planar(3, 0.0, s1);
    add_planar(4, 2.0 * d, s2, 2);
    add_planar(0, 9.0, 1.0);
    add_planar(1, -3.0 * d, 4.0);
    const std::vector<OraclePile> piles = {
        {0.0, 0.0, 1},       {0.0, s1, 1},         {0.0, -s1, 1},
        {2.0 * d, s2 / 2, 2}, {2.0 * d, -s2 / 2, 2}, {2.0 * d, 1.5 * s2, 2},
        {2.0 * d, -1.5 * s2, 2}, {-3.0 * d, 0.0, 4}};
    spacing_rf_y(dir);
    const std::vector<double> want = oracle_group_means(piles, npiles, d, dir);
    for (int g = 1; g <= npiles; ++g) {
      EXPECT_NEAR(group_rf.pm(g), want[g], 1e-12) << "group " << g;
      EXPECT_EQ(group_rf.ym(g), 1.0);
    }
    EXPECT_EQ(group_rf.pm(3), 1.0);  // no piles: nothing to reduce
    EXPECT_EQ(group_rf.pm(5), UNTOUCHED);
  }
}

// A lone planar group of 3 at 3 diameters: the outer piles are 6 diameters
// apart (beyond the side-by-side cut-off), each is 3 from the middle one.
TEST_F(Spacing, PlanarGroupOfThreeByHand) {
  start(2, 0.5);
  add_planar(3, 4.0, 1.5);
  spacing_rf_y(1.0);
  const double f = 0.9298;
  EXPECT_NEAR(group_rf.pm(1), (f * f + f + f) / 3.0, 1e-4);
  // An even row: 2 piles at +s/2 and -s/2 stand side by side at s.
  start(2, 0.5);
  add_planar(2, 4.0, 1.5);
  spacing_rf_y(-1.0);
  EXPECT_NEAR(group_rf.pm(1), f, 5e-5);
}

TEST_F(Spacing, PileCountAndDiameter) {
  start(2, 0.75);
  EXPECT_EQ(spacing_pile_count(), 0);
  EXPECT_EQ(spacing_diameter(), 0.0);  // no group, nothing to divide
  add_planar(2147483647, 0.0, 1.0, 2);
  add_planar(-5000, 0.0, 1.0);
  add_planar(2147483647, 0.0, 1.0);
  EXPECT_EQ(spacing_pile_count(), 4294967294LL);
  EXPECT_EQ(spacing_diameter(), 25.0 * 0.75);  // the property of group 1
}

// The working tables hold 2000 piles: a full table is solved, one pile more
// is an engine fault before anything is written.
TEST_F(Spacing, WorkingTableLimit) {
  start(2, 1.0);
  add_planar(1999, 0.0, 3.0);
  add_planar(-7, 0.0, 3.0);
  add_planar(1, 10.0, 3.0);
  const auto t0 = std::chrono::steady_clock::now();
  spacing_rf_y(1.0);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(seconds, 5.0);
  EXPECT_GT(group_rf.pm(1), 0.8);
  EXPECT_LT(group_rf.pm(1), 1.0);
  EXPECT_EQ(group_rf.pm(2), 1.0);

  start(2, 1.0);
  add_planar(2000, 0.0, 3.0);
  add_planar(1, 10.0, 3.0);
  EXPECT_THROW(spacing_rf_y(1.0), IndexFault);
  EXPECT_EQ(group_rf.pm(1), UNTOUCHED);
  EXPECT_EQ(group_rf.pm(2), UNTOUCHED);
}

// Every call starts afresh: a second call with the other sign gives the
// values of a first call with that sign.
TEST_F(Spacing, NoStateBetweenCalls) {
  start(3, 1.0);
  add_spatial(0.0, 0.0);
  add_spatial(2.0, 1.0);
  add_spatial(4.0, 0.0);
  spacing_rf_z(-1.0);
  const double once[3] = {group_rf.pmz(1), group_rf.pmz(2), group_rf.pmz(3)};
  spacing_rf_z(1.0);
  spacing_rf_z(-1.0);
  for (int g = 1; g <= 3; ++g) EXPECT_EQ(group_rf.pmz(g), once[g - 1]);
}

}  // namespace
}  // namespace orven
