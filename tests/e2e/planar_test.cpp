// The planar solution end to end: the elastic pile and soil of
// single_pile_test.cpp (lambda h = 0.1 at N = 100, so the same tolerances:
// 1 % at N = 100, 5E-4 for the Richardson extrapolation of the N = 50 and
// N = 100 runs) in planar groups, each of identical vertical piles, against
// the beam on elastic foundation (Hetenyi) and the rigid-cap statics.
// - Three identical piles at the origin are one pile under a third of the
//   load: the group's number of piles multiplies all three head forces, the
//   head moment included, or the cap would not balance.
// - Three groups in a row (two fixed piles, a pinned one, one on a
//   rotational spring battered 10 degrees) under a load off the origin: the
//   cap displacement of the hand statics, its in-plane part (X, Y, rotation
//   about Z), which for piles in one plane does not couple with the rest.
// - The same row's stiffness estimates (each degree of freedom pushed
//   alone, and the equivalent stiffness of a target-search point; a
//   hundredth of the load so that the axial forces do not change the
//   lateral stiffness): the in-plane part of the statics' stiffness.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double TOL_N100 = 0.01;
constexpr double TOL_EXTRAP = 5.0e-4;
constexpr double H = 3.0e4;      // lbs
constexpr double LAMBDA = 0.01;  // /in
constexpr int COUNT = 3;

struct PlanarCase {
  const char* name;
  double p, hy, mz;
};

// Loads on the three piles at the origin.
const PlanarCase CASES[] = {
    {"free heads", 0.0, H, 0.0},
    {"fixed heads", 0.0, H, H / (2.0 * LAMBDA)},
    {"compression, force and moment", 3.0 * 3.0e6, H, 1.0e6},
};
constexpr int NCASES = sizeof CASES / sizeof CASES[0];

Model three_at_origin(int increments) {
  Model m;
  m.planar = true;
  m.increments = increments;
  Pile p;
  p.count = COUNT;
  m.piles = {p};
  for (const PlanarCase& c : CASES) {
    Load l;
    l.p = c.p;
    l.hy = c.hy;
    l.mz = c.mz;
    m.cases.push_back({c.name, {l}});
  }
  return m;
}

// The same piles in a spatial model, one pile per pile of a group, for the
// hand statics (the fixed Z direction carries no load).
Model spatial_twin(const Model& planar) {
  Model s = planar;
  s.planar = false;
  s.piles.clear();
  for (const Pile& p : planar.piles)
    for (int i = 0; i < p.count; ++i) {
      Pile q = p;
      q.count = 1;
      s.piles.push_back(q);
    }
  return s;
}

// search: false, the pushed degrees of freedom at one level; true, one
// point of a target search on the total load, which ends in the equivalent
// stiffness at the origin (see stiffness_estimate_test.cpp).
Model row_estimate(int increments, bool search) {
  Model m = planar_row(increments);
  for (Load& l : m.cases[0].loads)
    for (double* v : {&l.p, &l.hy, &l.mz}) *v *= 0.01;
  m.cases[0].stiffness_option = search ? 11 : 1;
  m.cases[0].levels =
      search ? std::vector<double>{1.0, 0.0, 2.0, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0} : std::vector<double>{1.0};
  return m;
}

const RunResult& run_of(bool row, int increments) {
  return run_once(std::string(row ? "row" : "origin") + std::to_string(increments),
                  [=] { return row ? planar_row(increments) : three_at_origin(increments); });
}

// Case i of CASES.
const Solution& case_of(const RunResult& r, int i) { return r.load_case(i + 1); }

class E2ePlanar : public ::testing::Test {
 protected:
  void SetUp() override {
    for (bool row : {false, true})
      for (int n : {100, 50}) {
        const RunResult& r = run_of(row, n);
        ASSERT_EQ(r.status, 0) << r.run_log;
        ASSERT_EQ(r.solutions.size(), row ? 1u : static_cast<std::size_t>(NCASES)) << r.status_file;
      }
  }
};

TEST_F(E2ePlanar, IdenticalPilesAtOnePlaceAreOnePileUnderItsShare) {
  const Model m = three_at_origin(100);
  const Beam beam{m.ei(), m.k};
  for (int i = 0; i < NCASES; ++i) {
    SCOPED_TRACE(CASES[i].name);
    const PlanarCase& c = CASES[i];
    const double p = c.p / COUNT, hy = c.hy / COUNT, mz = c.mz / COUNT;
    // One pile's head under its share, from the closed-form head stiffness.
    const HeadPair k = fixed_head_pair(beam, p);
    const double det = k.yy * k.ss - k.ys * k.ys;
    const double want[3] = {p / m.ka, (k.ss * hy - k.ys * mz) / det, (k.yy * mz - k.ys * hy) / det};
    const auto& u100 = case_of(run_of(false, 100), i).disp;
    const auto& u50 = case_of(run_of(false, 50), i).disp;
    ASSERT_EQ(u100.size(), 3u);
    ASSERT_EQ(u50.size(), 3u);
    // Vertical: the straight load-settlement curve.
    EXPECT_NEAR(u100[0], want[0], 1.0e-9 * std::fabs(want[0]) + 1.0e-15);
    // Scales: the free head's deflection and rotation under the share.
    const double scale[3] = {0.0, 2.0 * hy * LAMBDA / m.k, 2.0 * hy * LAMBDA * LAMBDA / m.k};
    for (int d = 1; d < 3; ++d) {
      const double s = std::fmax(std::fabs(want[d]), scale[d]);
      EXPECT_NEAR(u100[d], want[d], TOL_N100 * s) << "component " << d + 1 << ", N = 100";
      EXPECT_NEAR((4.0 * u100[d] - u50[d]) / 3.0, want[d], TOL_EXTRAP * s) << "component " << d + 1 << ", extrapolated";
    }
    // The pile-top table: the cap's displacements, then one pile's head
    // forces, its share of the load (the moment with its own sign).
    const PileResult& top = case_of(run_of(false, 100), i).piles.at(0);
    ASSERT_GE(top.global.size(), 6u);
    const double share[3] = {p, hy, mz};
    for (int d = 0; d < 3; ++d) {
      EXPECT_DOUBLE_EQ(top.global[d], u100[d]) << "head displacement " << d + 1;
      EXPECT_NEAR(top.global[3 + d], share[d], 1.0e-6 * (std::fabs(share[d]) + (d == 2 ? hy / LAMBDA : hy)))
          << "head force " << d + 1;
    }
  }
}

TEST_F(E2ePlanar, AGroupRowAgainstTheRigidCapStatics) {
  const Model m = planar_row(100);
  const Statics want = rigid_cap_statics(spatial_twin(m), load_at_origin(m.cases[0]));
  // In-plane components of the spatial cap: X, Y and the rotation about Z;
  // the rest stays at zero.
  const double in_plane[3] = {want.cap[0], want.cap[1], want.cap[5]};
  for (int c : {2, 3, 4}) EXPECT_NEAR(want.cap[c], 0.0, 1.0e-12) << "hand statics component " << c + 1;
  const double tscale = std::fmax(std::fabs(in_plane[0]), std::fabs(in_plane[1]));
  const auto& u100 = run_of(true, 100).solutions.at(0).disp;
  const auto& u50 = run_of(true, 50).solutions.at(0).disp;
  ASSERT_EQ(u100.size(), 3u);
  ASSERT_EQ(u50.size(), 3u);
  for (int d = 0; d < 3; ++d) {
    const double s = d < 2 ? tscale : std::fabs(in_plane[2]);
    EXPECT_NEAR(u100[d], in_plane[d], TOL_N100 * s) << "component " << d + 1 << ", N = 100";
    EXPECT_NEAR((4.0 * u100[d] - u50[d]) / 3.0, in_plane[d], TOL_EXTRAP * s) << "component " << d + 1 << ", extrapolated";
  }
  // The equivalent load at the origin: the moment of the offset forces.
  const Solution& s = run_of(true, 100).solutions.at(0);
  const double load[3] = {4.0e5, 3.0e4, 1.0e6 + (-36.0) * 3.0e4 - 10.0 * 4.0e5};
  ASSERT_EQ(s.load.size(), 3u);
  for (int d = 0; d < 3; ++d) EXPECT_NEAR(s.load[d], load[d], 1.0e-8 * std::fabs(load[d])) << "load " << d + 1;
  // Each group's pile-top forces (one pile's, in global axes) times its
  // number of piles, moved to the origin, balance that load.
  ASSERT_EQ(s.piles.size(), 3u);
  double sum[3] = {0.0, 0.0, 0.0};
  std::size_t twin = 0;  // the first pile of the group in the spatial twin
  for (std::size_t g = 0; g < 3; twin += m.piles[g].count, ++g) {
    SCOPED_TRACE("group " + std::to_string(g + 1));
    const PileResult& top = s.piles[g];
    ASSERT_GE(top.global.size(), 6u);
    ASSERT_GE(top.local.size(), 6u);
    const double n = m.piles[g].count, y = m.piles[g].y;
    // The head displacements: the cap's carried to the head (X - Y theta
    // and Y for a head at X = 0), and turned into the pile's axes by the
    // batter (axial along (cos, sin) of the slope).
    const double slope = (90.0 - m.piles[g].beta) * std::numbers::pi / 180.0;
    const double c = std::cos(slope), sn = std::sin(slope);
    const double head[2] = {u100[0] - y * u100[2], u100[1]};
    const double local[2] = {c * head[0] + sn * head[1], -sn * head[0] + c * head[1]};
    for (int d = 0; d < 2; ++d) {
      EXPECT_NEAR(top.global[d], head[d], 2.0e-8 * tscale) << "global head displacement " << d + 1;
      EXPECT_NEAR(top.local[d], local[d], 2.0e-8 * tscale) << "local head displacement " << d + 1;
    }
    // The third is the pile's own head slope: the cap's rotation on a fixed
    // head; on a pinned head the slope of no moment, on a spring the one of
    // kr (theta - slope) = M, from the closed-form head stiffness at the
    // hand statics' head deflection and axial force.
    const HeadPair f = fixed_head_pair(Beam{m.ei(), m.k}, want.compression[twin]);
    const double y0 = want.head_local[twin][1], theta = want.head_local[twin][5], kr = m.piles[g].spring_y;
    const int code = m.piles[g].connect_y;
    const double head_slope = code == 2 ? theta : code == 1 ? -f.ys * y0 / f.ss : (kr * theta - f.ys * y0) / (f.ss + kr);
    EXPECT_NEAR(top.global[2], head_slope, TOL_N100 * std::fabs(in_plane[2])) << "head slope";
    EXPECT_EQ(top.local[2], top.global[2]);
    if (code == 2) {
      EXPECT_NEAR(top.global[2], u100[2], 2.0e-8 * std::fabs(u100[2]));
    }
    // The global head forces are the local ones turned back.
    EXPECT_NEAR(top.global[3], c * top.local[3] - sn * top.local[4], 2.0e-8 * std::fabs(top.local[3]));
    EXPECT_NEAR(top.global[4], sn * top.local[3] + c * top.local[4], 2.0e-8 * std::fabs(top.local[3]));
    sum[0] += n * top.global[3];
    sum[1] += n * top.global[4];
    sum[2] += n * (top.global[5] - y * top.global[3]);
    // Pinned: no head moment.
    if (m.piles[g].connect_y == 1) {
      EXPECT_NEAR(top.global[5], 0.0, 1.0e-6 * std::fabs(load[2]));
    }
  }
  for (int d = 0; d < 3; ++d)
    EXPECT_NEAR(sum[d], load[d], 1.0e-6 * (d < 2 ? 4.0e5 : 60.0 * 4.0e5)) << "balance of component " << d + 1;
}

TEST_F(E2ePlanar, TheRowsStiffnessEstimatesAgainstTheRigidCapStatics) {
  const Model twin = spatial_twin(row_estimate(100, false));
  const Mat6 full = cap_stiffness(twin, std::vector<double>(twin.piles.size(), 0.0));
  const int dof[3] = {0, 1, 5};  // X, Y and the rotation about Z
  for (bool search : {false, true}) {
    SCOPED_TRACE(search ? "equivalent stiffness of a search point" : "pushed degrees of freedom");
    std::vector<Matrix> k[2];
    for (int r = 0; r < 2; ++r) {
      const int n = r == 0 ? 100 : 50;
      const RunResult& run = run_once(std::string(search ? "row-search" : "row-estimate") + std::to_string(n),
                                      [=] { return row_estimate(n, search); });
      ASSERT_EQ(run.status, 0) << run.run_log;
      k[r] = search ? equivalent_stiffness_matrices(run.stiffness_matrix, 3) : stiffness_matrices(run.compact, 3);
      ASSERT_EQ(k[r].size(), 1u) << run.compact << run.stiffness_matrix;
    }
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const double want = full[dof[i]][dof[j]];
        const double scale = std::sqrt(full[dof[i]][dof[i]] * full[dof[j]][dof[j]]);
        EXPECT_NEAR(k[0][0][i][j], want, TOL_N100 * scale) << "K(" << i + 1 << "," << j + 1 << "), N = 100";
        EXPECT_NEAR((4.0 * k[0][0][i][j] - k[1][0][i][j]) / 3.0, want, TOL_EXTRAP * scale)
            << "K(" << i + 1 << "," << j + 1 << "), extrapolated";
      }
  }
}

}  // namespace
}  // namespace orven::e2e
