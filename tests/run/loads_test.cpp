// Load resultants at the origin and distributed loads on piles: statics
// against an independent cross product, combinations against the sum of
// their members, the projection of global distributed loads against its
// orthonormality and a closed-form battered pile, and the group ranges.

#include "run/loads.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "core/tables/tables.h"

namespace orven {
namespace {

constexpr double PI = 3.14159265358979323846;
using Vec3 = std::array<double, 3>;

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// One concentrated load as the input gives it.
struct Load {
  double p, hy, mz, hz, my, mx, x, y, z;
};

void set_case_loads(int c, const std::vector<Load>& loads, double scale = 1.0) {
  load_case_table(CASE_NCONC, c) = static_cast<int>(loads.size());
  case_reals(CASE_SCALE, c) = scale;
  for (int l = 1; l <= static_cast<int>(loads.size()); ++l) {
    const Load& d = loads[l - 1];
    const double v[9] = {d.p, d.hy, d.mz, d.hz, d.my, d.mx, d.x, d.y, d.z};
    for (int k = 1; k <= 9; ++k) case_conc_loads(k, l, c) = v[k - 1];
  }
}

// The resultant of the loads by vectors: sum of F, and sum of M + r x F.
std::array<double, 6> statics(const std::vector<Load>& loads) {
  std::array<double, 6> r{};
  for (const Load& d : loads) {
    const Vec3 f = {d.p, d.hy, d.hz};
    const Vec3 m = cross({d.x, d.y, d.z}, f);
    r[0] += f[0];
    r[1] += f[1];
    r[2] += f[2];
    r[3] += d.mx + m[0];
    r[4] += d.my + m[1];
    r[5] += d.mz + m[2];
  }
  return r;
}

std::vector<Load> random_loads(std::mt19937& gen, int n) {
  std::uniform_real_distribution<double> u(-100.0, 100.0);
  std::vector<Load> loads;
  for (int i = 0; i < n; ++i)
    loads.push_back({u(gen), u(gen), u(gen), u(gen), u(gen), u(gen), u(gen), u(gen), u(gen)});
  return loads;
}

void expect_cap_load(const std::array<double, 6>& want, double tol = 1e-9) {
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(cap_load(i), want[i - 1], tol) << "component " << i;
}

TEST(CaseResultant, SpatialSumEqualsForcesAndMomentsByCrossProduct) {
  analysis_type = 3;
  std::mt19937 gen(7);
  for (int trial = 0; trial < 20; ++trial) {
    const auto loads = random_loads(gen, 1 + trial % 7);
    set_case_loads(3, loads);
    case_resultant(3);
    expect_cap_load(statics(loads));
  }
}

TEST(CaseResultant, ScaleMultipliesAllSixComponents) {
  analysis_type = 3;
  std::mt19937 gen(11);
  const auto loads = random_loads(gen, 4);
  set_case_loads(2, loads, -2.5);
  case_resultant(2);
  auto want = statics(loads);
  for (double& v : want) v *= -2.5;
  expect_cap_load(want);
}

TEST(CaseResultant, PlanarIgnoresTheOutOfPlaneItems) {
  analysis_type = 2;
  std::mt19937 gen(3);
  auto loads = random_loads(gen, 5);
  set_case_loads(1, loads);
  case_resultant(1);
  // The same loads without HOR Z, MOMENT Y, MOMENT X and COORD Z.
  for (Load& d : loads) d.hz = d.my = d.mx = d.z = 0.0;
  auto want = statics(loads);
  want[2] = want[3] = want[4] = 0.0;
  expect_cap_load(want);
}

TEST(CaseResultant, MovingALoadAlongItsLineOfActionKeepsTheMoment) {
  analysis_type = 3;
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> t(-10.0, 10.0);
  for (int trial = 0; trial < 10; ++trial) {
    auto loads = random_loads(gen, 1);
    set_case_loads(1, loads);
    case_resultant(1);
    std::array<double, 6> before;
    for (int i = 1; i <= 6; ++i) before[i - 1] = cap_load(i);
    const double s = t(gen);
    Load& d = loads[0];
    d.x += s * d.p;
    d.y += s * d.hy;
    d.z += s * d.hz;
    set_case_loads(1, loads);
    case_resultant(1);
    expect_cap_load(before, 1e-8);
  }
}

TEST(CaseResultant, HandCheckedLoadsAndNoLoads) {
  // 10 down at COORD Y = 2: moment -20 about Z.
  analysis_type = 3;
  set_case_loads(1, {{10, 0, 0, 0, 0, 0, 0, 2, 0}});
  case_resultant(1);
  expect_cap_load({10, 0, 0, 0, 0, -20}, 0.0);
  for (int type : {2, 3}) {
    analysis_type = type;
    cap_load.fill(99.0);
    set_case_loads(1, {});
    case_resultant(1);
    expect_cap_load({0, 0, 0, 0, 0, 0}, 0.0);
  }
}

TEST(CombResultant, EqualsTheSumOfFactorTimesScaleTimesCase) {
  std::mt19937 gen(13);
  for (int type : {2, 3}) {
    analysis_type = type;
    const auto a = random_loads(gen, 3);
    const auto b = random_loads(gen, 2);
    set_case_loads(1, a, 2.0);
    set_case_loads(2, b, 0.5);
    // Members: case 1 x 1.5, case 2 x -1.0, case 1 again x 0.25.
    load_comb_table(COMB_NMEMBERS, 4) = 3;
    comb_members(1, 4) = 1;
    comb_factors(1, 4) = 1.5;
    comb_members(2, 4) = 2;
    comb_factors(2, 4) = -1.0;
    comb_members(3, 4) = 1;
    comb_factors(3, 4) = 0.25;
    std::array<double, 6> want{};
    for (auto [c, f] : {std::pair{1, 1.5}, std::pair{2, -1.0}, std::pair{1, 0.25}}) {
      case_resultant(c);
      for (int i = 1; i <= 6; ++i) want[i - 1] += f * cap_load(i);
    }
    comb_resultant(4);
    expect_cap_load(want);
  }
  // Case 1 of scale 2 with LOAD FACTOR 1.5: three times its unscaled sum.
  analysis_type = 3;
  const auto a = random_loads(gen, 2);
  set_case_loads(1, a, 2.0);
  load_comb_table(COMB_NMEMBERS, 1) = 1;
  comb_members(1, 1) = 1;
  comb_factors(1, 1) = 1.5;
  comb_resultant(1);
  auto want = statics(a);
  for (double& v : want) v *= 3.0;
  expect_cap_load(want);
  // No members: zero.
  load_comb_table(COMB_NMEMBERS, 1) = 0;
  comb_resultant(1);
  expect_cap_load({0, 0, 0, 0, 0, 0}, 0.0);
}

// ---------------------------------------------------------------------------
// Distributed loads.

// Spatial or planar groups 1 .. n of one pile property of n_inc increments
// and the given length.
void set_groups(int type, int n, int n_inc = 10, double length = 10.0) {
  analysis_type = type;
  npiles = n;
  pile_types(1).increments = n_inc;
  pile_types(1).length = length;
  for (int g = 1; g <= n; ++g) {
    pile_table(g) = PileGroup{};
    pile_table(g).pile_prop = 1;
    pile_table(g).beta = PI / 2;  // vertical
  }
}

// Set s: (depth, load) points.
void set_dist_set(int s, const std::vector<std::pair<double, double>>& points) {
  if (dist_set_count < s) dist_set_count = s;
  dist_set_points(s) = static_cast<int>(points.size());
  for (int k = 1; k <= static_cast<int>(points.size()); ++k) {
    dist_set_depth(k, s) = points[k - 1].first;
    dist_set_load(k, s) = points[k - 1].second;
  }
}

struct Entry {
  int axis, ini, end, inc, set_y;
  double factor_y;
  int set_z;
  double factor_z;
};

void set_entries(int c, const std::vector<Entry>& entries, int global_axial = 0,
                 double scale = 1.0) {
  load_case_table(CASE_NDIST, c) = static_cast<int>(entries.size());
  load_case_table(CASE_GLOBAL_AXIAL, c) = global_axial;
  case_reals(CASE_SCALE, c) = scale;
  for (int j = 1; j <= static_cast<int>(entries.size()); ++j) {
    const Entry& e = entries[j - 1];
    dist_load_defs(DIST_AXIS, j, c) = e.axis;
    dist_load_defs(DIST_INI_PILE, j, c) = e.ini;
    dist_load_defs(DIST_END_PILE, j, c) = e.end;
    dist_load_defs(DIST_INC_PILE, j, c) = e.inc;
    dist_load_defs(DIST_SET_Y, j, c) = e.set_y;
    dist_load_defs(DIST_SET_Z, j, c) = e.set_z;
    dist_load_factors(DIST_FACTOR_Y, j, c) = e.factor_y;
    dist_load_factors(DIST_FACTOR_Z, j, c) = e.factor_z;
  }
}

TEST(DistLoadAtDepth, InterpolatesWithinTheSetAndGivesZeroOutside) {
  set_dist_set(1, {{0.0, 10.0}, {4.0, 30.0}, {10.0, 0.0}});
  set_dist_set(2, {{1.0, 5.0}});
  struct Row {
    int set;
    double depth, want;
  } rows[] = {
      {1, 0.0, 10.0},    {1, 2.0, 20.0},     {1, 4.0, 30.0},  {1, 7.0, 15.0},
      {1, 10.0, 0.0},    {1, -0.5, 0.0},     {1, 10.5, 0.0},  {1, 1e-9, 10.0},
      {1, 10.0 - 9e-9, 0.0},                 {0, 2.0, 0.0},   {-3, 2.0, 0.0},
      {2, 1.0, 0.0},  // one point: no load anywhere
  };
  for (const Row& r : rows)
    EXPECT_DOUBLE_EQ(dist_load_at_depth(r.set, r.depth), r.want)
        << "set " << r.set << " depth " << r.depth;
  // The end tolerance is the single-precision 1.0E-8, slightly below the
  // 64-bit 1.0E-8: a depth of 1.0E-8 is interpolated, 0.9999E-8 snaps to
  // the first point.
  EXPECT_EQ(dist_load_at_depth(1, 0.9999E-8), 10.0);
  EXPECT_DOUBLE_EQ(dist_load_at_depth(1, 1.0E-8), 10.0 + 5.0 * 1.0E-8);
  EXPECT_GT(dist_load_at_depth(1, 1.0E-8), 10.0);
  // Interior points have no tolerance.
  EXPECT_NE(dist_load_at_depth(1, 4.0 + 2e-9), 30.0);
  // A set above the sets of the run is no set of the run.
  dist_set_count = 2;
  EXPECT_THROW(dist_load_at_depth(3, 1.0), IndexFault);
}

// Which groups an entry loads, by its DIST_POINTS.
std::vector<int> loaded_groups(int ini, int end, int inc) {
  set_groups(3, 8);
  set_dist_set(1, {{0.0, 1.0}, {10.0, 1.0}});
  set_entries(1, {{0, ini, end, inc, 1, 1.0, 0, 0.0}});
  case_dist_loads(1);
  std::vector<int> loaded;
  for (int g = 1; g <= npiles; ++g)
    if (pile_dist_loads.dist_points(g) != 0) loaded.push_back(g);
  return loaded;
}

TEST(ApplyDistLoads, GroupRangesKeepTheirDefinedMeaning) {
  using V = std::vector<int>;
  EXPECT_EQ(loaded_groups(3, 0, 0), V({3}));            // END_PILE 0: INI_PILE only
  EXPECT_EQ(loaded_groups(5, 2, 1), V({2, 3, 4, 5}));   // reversed
  EXPECT_EQ(loaded_groups(2, 6, 0), V({2, 6}));         // step 0: the two ends
  EXPECT_EQ(loaded_groups(4, 4, 0), V({4}));
  EXPECT_EQ(loaded_groups(1, 8, 3), V({1, 4, 7}));
  EXPECT_EQ(loaded_groups(4, 6, -1), V({1, 2, 3, 4}));  // a negative step walks down to 1
  EXPECT_EQ(loaded_groups(0, 0, 0), V({}));
  EXPECT_EQ(loaded_groups(-2, 3, 1), V({}));            // starts below group 1
}

TEST(ApplyDistLoads, AGroupAboveTheGroupsOfTheRunIsAnEngineFault) {
  set_groups(3, 2);
  set_dist_set(1, {{0.0, 1.0}, {10.0, 1.0}});
  set_entries(1, {{0, 1, 3, 1, 1, 1.0, 0, 0.0}});
  EXPECT_THROW(case_dist_loads(1), IndexFault);
}

TEST(ApplyDistLoads, NodesDepthsAndLocalEntries) {
  set_groups(3, 2, 4, 8.0);
  set_dist_set(1, {{0.0, 0.0}, {8.0, 16.0}});  // 2 x depth
  set_dist_set(2, {{0.0, 3.0}, {8.0, 3.0}});
  set_entries(1, {{0, 2, 0, 0, 1, 0.5, 2, 2.0}}, 1, 3.0);
  case_dist_loads(1);
  EXPECT_EQ(pile_dist_loads.dist_points(1), 0);
  EXPECT_EQ(pile_dist_loads.dist_points(2), 5);
  for (int k = 1; k <= 5; ++k) {
    const double x = 2.0 * (k - 1);
    EXPECT_DOUBLE_EQ(pile_dist_loads.dist_depth(k, 2), x);
    EXPECT_DOUBLE_EQ(pile_dist_loads.dist_load_y(k, 2), 3.0 * 0.5 * 2.0 * x);
    EXPECT_DOUBLE_EQ(pile_dist_loads.dist_load_z(k, 2), 3.0 * 2.0 * 3.0);
  }
  // A local entry adds no axial force.
  EXPECT_EQ(dist_axial_flag, 0);
  EXPECT_EQ(pile_dist_loads.dist_axial_load(2), 0.0);
}

TEST(ApplyDistLoads, GlobalLoadsProjectOrthonormallyForAnyAngles) {
  // A uniform global load (wy, wz) on a pile of any orientation: at every
  // node the local lateral loads and the axial load per unit length have
  // the magnitude of the global load.
  std::mt19937 gen(17);
  std::uniform_real_distribution<double> angle(-PI, PI), load(-50.0, 50.0);
  for (int trial = 0; trial < 25; ++trial) {
    const double wy = load(gen), wz = load(gen);
    set_groups(3, 1, 6, 12.0);
    pile_table(1).alpha = angle(gen);
    pile_table(1).beta = angle(gen);
    set_dist_set(1, {{0.0, wy}, {12.0, wy}});
    set_dist_set(2, {{0.0, wz}, {12.0, wz}});
    set_entries(1, {{1, 1, 0, 0, 1, 1.0, 2, 1.0}}, 1);
    case_dist_loads(1);
    const double axial_per_length = pile_dist_loads.dist_axial_load(1) / 12.0;
    for (int k = 1; k <= 7; ++k) {
      const double ly = pile_dist_loads.dist_load_y(k, 1);
      const double lz = pile_dist_loads.dist_load_z(k, 1);
      EXPECT_NEAR(ly * ly + lz * lz + axial_per_length * axial_per_length, wy * wy + wz * wz,
                  1e-9 * (wy * wy + wz * wz));
    }
    EXPECT_EQ(dist_axial_flag, 1);
  }
}

TEST(ApplyDistLoads, UniformLoadOnABatteredPlanarPile) {
  // q along global Y on a pile battered by s: q cos s across the pile and
  // the axial share q L sin s, the trapezoidal sum being exact here.
  const double q = 12.5, length = 600.0;
  for (double degrees : {0.0, 10.0, 25.0, -15.0}) {
    const double s = degrees * PI / 180.0;
    set_groups(2, 1, 60, length);
    pile_table(1).slope = s;
    set_dist_set(1, {{0.0, q}, {length, q}});
    set_entries(1, {{1, 1, 1, 1, 1, 1.0, 0, 0.0}}, 1);
    case_dist_loads(1);
    for (int k = 1; k <= 61; ++k)
      EXPECT_NEAR(pile_dist_loads.dist_load_y(k, 1), q * std::cos(s), 1e-12);
    EXPECT_NEAR(pile_dist_loads.dist_axial_load(1), q * length * std::sin(s), 1e-8);
  }
}

TEST(ApplyDistLoads, GlobalEntriesOnVerticalPilesAndTheAxialSwitch) {
  // A vertical spatial pile: the global loads are the local ones, no axial force.
  set_groups(3, 1, 5, 10.0);
  pile_table(1).alpha = 0.0;
  set_dist_set(1, {{0.0, 4.0}, {10.0, 4.0}});
  set_dist_set(2, {{0.0, -2.0}, {10.0, -2.0}});
  set_entries(1, {{1, 1, 0, 0, 1, 1.0, 2, 1.0}}, 1);
  case_dist_loads(1);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(pile_dist_loads.dist_load_y(k, 1), 4.0, 1e-12);
    EXPECT_NEAR(pile_dist_loads.dist_load_z(k, 1), -2.0, 1e-12);
  }
  EXPECT_NEAR(pile_dist_loads.dist_axial_load(1), 0.0, 1e-12);

  // A battered pile with the axial switch off: no axial force, flag 0.
  pile_table(1).beta = PI / 3;
  set_entries(1, {{1, 1, 0, 0, 1, 1.0, 2, 1.0}}, 0);
  case_dist_loads(1);
  EXPECT_EQ(dist_axial_flag, 0);
  EXPECT_EQ(pile_dist_loads.dist_axial_load(1), 0.0);

  // AXIS 2 acts as global axes (only 0 is local here).
  set_entries(1, {{2, 1, 0, 0, 1, 1.0, 2, 1.0}}, 1);
  case_dist_loads(1);
  EXPECT_EQ(dist_axial_flag, 1);
  EXPECT_NEAR(pile_dist_loads.dist_axial_load(1), 4.0 * std::cos(PI / 3) * 10.0, 1e-10);
}

TEST(CombDistLoads, MembersAddWithScaleTimesFactorAndTheStateIsClearedFirst) {
  set_groups(3, 2, 2, 4.0);
  set_dist_set(1, {{0.0, 1.0}, {4.0, 1.0}});
  set_entries(1, {{0, 1, 2, 1, 1, 1.0, 0, 0.0}}, 0, 2.0);
  set_entries(2, {{0, 2, 0, 0, 1, 1.0, 0, 0.0}}, 0, 10.0);
  load_comb_table(COMB_NMEMBERS, 1) = 3;
  comb_members(1, 1) = 1;
  comb_factors(1, 1) = 1.5;  // 2 x 1.5 on groups 1 and 2
  comb_members(2, 1) = 1;
  comb_factors(2, 1) = 0.5;  // again: 2 x 0.5
  comb_members(3, 1) = 2;
  comb_factors(3, 1) = 0.1;  // 10 x 0.1 on group 2
  pile_dist_loads.dist_load_y(3, 1) = 99.0;  // left from before: cleared
  comb_dist_loads(1);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_DOUBLE_EQ(pile_dist_loads.dist_load_y(k, 1), 4.0);
    EXPECT_DOUBLE_EQ(pile_dist_loads.dist_load_y(k, 2), 5.0);
  }
}

TEST(DistAxialResultant, AddsTheAxialForcesAtThePileHeads) {
  // Flag 0: cap_load unchanged whatever the axial loads hold.
  set_groups(3, 2);
  pile_dist_loads.dist_axial_load(1) = 5.0;
  cap_load.fill(1.0);
  dist_axial_flag = 0;
  dist_axial_resultant();
  expect_cap_load({1, 1, 1, 1, 1, 1}, 0.0);
  EXPECT_EQ(shared_consts.pi, 2.0 * std::asin(1.0));

  // A vertical spatial pile, A = 5 at the head (0, 3, 0): +5 along X, -15 about Z.
  pile_table(1).cor_y = 3.0;
  pile_dist_loads.dist_axial_load(2) = 0.0;
  dist_axial_flag = 1;
  cap_load.fill(0.0);
  dist_axial_resultant();
  expect_cap_load({5, 0, 0, 0, 0, -15}, 1e-12);

  // Any orientation: the force along the axis, its moment r x F; the cap
  // row npiles + 1 is not included.
  std::mt19937 gen(23);
  std::uniform_real_distribution<double> u(-5.0, 5.0);
  for (int type : {2, 3}) {
    set_groups(type, 2);
    std::array<double, 6> want{};
    for (int g = 1; g <= 3; ++g) {
      PileGroup& p = pile_table(g);
      p.cor_x = u(gen), p.cor_y = u(gen), p.cor_z = type == 3 ? u(gen) : 0.0;
      p.alpha = u(gen), p.beta = u(gen), p.slope = u(gen);
      pile_dist_loads.dist_axial_load(g) = u(gen);
      if (g > npiles) continue;
      const double a = pile_dist_loads.dist_axial_load(g);
      Vec3 f = type == 3 ? Vec3{a * std::sin(p.beta), a * std::cos(p.beta) * std::cos(p.alpha),
                                a * std::cos(p.beta) * std::sin(p.alpha)}
                         : Vec3{a * std::cos(p.slope), a * std::sin(p.slope), 0.0};
      const Vec3 m = cross({p.cor_x, p.cor_y, p.cor_z}, f);
      for (int i = 0; i < 3; ++i) want[i] += f[i], want[i + 3] += m[i];
    }
    cap_load.fill(0.0);
    dist_axial_resultant();
    expect_cap_load(want, 1e-12);
  }
}

}  // namespace
}  // namespace orven
