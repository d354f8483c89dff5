// An embedded pile cap end to end: the single pile of single_pile_test.cpp
// under a cap whose sides are buried, the ground 24 in (less than the cap's
// thickness T = 36 in) or 48 in above the pile head. The soil in front of the
// cap resists its horizontal movement u with a trapezoidal pressure over the
// buried height L = min(e, T) of the cap: p = k u at the cap base (the p-y
// curve at the head), growing from 0 at the ground, so q = p (e - T) / e at
// the cap top when the ground is above it. Its resultant Fs = (q + p) L / 2
// acts at the height of the trapezoid's centroid above the cap base,
// Ms / Fs with Ms = L q L/2 + (p - q) L/2 L/3: a spring Fs / u on the cap's
// translation, off the origin by that height. Against the rigid-cap
// statics of the pile's closed-form head stiffness plus that spring, for a
// force along Y and one along -Z, and in the planar solution (which adds
// the same pressure to the load) along Y. The same tolerances as single_pile_test.cpp
// (the side spring is exact; the pile's part carries the difference
// equations' error): 1 % at N = 100, 5E-4 for the Richardson extrapolation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double TOL_N100 = 0.01;
constexpr double TOL_EXTRAP = 5.0e-4;
constexpr double H = 1.0e4;

Model embedded(double ground, int increments, bool planar) {
  Model m;
  m.planar = planar;
  m.increments = increments;
  m.embedded_cap = true;
  Pile p;
  p.ground = -ground;  // above the head
  m.piles = {p};
  Load y, z;
  y.hy = H;
  z.hz = -H;
  m.cases = {{"along Y", {y}}};
  if (!planar) m.cases.push_back({"along -Z", {z}});
  return m;
}

const RunResult& run_of(double ground, int increments, bool planar) {
  return run_once(std::string(planar ? "embedded-2d-" : "embedded-") + std::to_string(static_cast<int>(ground)) +
                      "-" + std::to_string(increments),
                  [=] { return embedded(ground, increments, planar); });
}

// The cap displacement of case i (0 along Y, 1 along -Z) by the statics.
Vec6 closed_form(double ground, int i) {
  const Model m = embedded(ground, 100, false);
  const double t = m.cap_thickness, l = std::fmin(ground, t);
  const double q = ground > t ? (ground - t) / ground : 0.0;  // over p
  const double fs = 0.5 * (q + 1.0) * l;                        // Fs / p
  const double ms = l * q * l / 2.0 + 0.5 * (1.0 - q) * l * l / 3.0;
  const double ks = m.k * fs, arm = ms / fs;
  Mat6 k = cap_stiffness(m, {0.0});
  // The side force -ks u at X = -arm: about Z it turns Y, about Y it turns Z.
  k[1][1] += ks;
  k[5][1] -= arm * ks;
  k[2][2] += ks;
  k[4][2] += arm * ks;
  Vec6 load{};
  load[i == 0 ? 1 : 2] = i == 0 ? H : -H;
  return solve(k, load);
}

struct Embedding {
  double ground;
  bool planar;
};

class E2eEmbeddedCap : public ::testing::TestWithParam<Embedding> {};

TEST_P(E2eEmbeddedCap, TheCapSidesResistAsATrapezoidalPressure) {
  const auto [ground, planar] = GetParam();
  const std::size_t cases = planar ? 1 : 2;
  for (int n : {100, 50}) {
    const RunResult& r = run_of(ground, n, planar);
    ASSERT_EQ(r.status, 0) << r.run_log;
    ASSERT_EQ(r.solutions.size(), cases) << r.status_file;
  }
  for (std::size_t i = 0; i < cases; ++i) {
    SCOPED_TRACE(i == 0 ? "along Y" : "along -Z");
    const Vec6 want = closed_form(ground, static_cast<int>(i));
    const auto& u100 = run_of(ground, 100, planar).load_case(static_cast<int>(i) + 1).disp;
    const auto& u50 = run_of(ground, 50, planar).load_case(static_cast<int>(i) + 1).disp;
    ASSERT_EQ(u100.size(), planar ? 3u : 6u);
    ASSERT_EQ(u50.size(), u100.size());
    // The loaded direction and its rotation (planar: components 2 and 3);
    // the others stay at zero.
    const int d = i == 0 ? 1 : 2, rot = i == 0 ? 5 : 4;
    const int printed[2] = {d, planar ? 2 : rot};
    for (int k = 0; k < 2; ++k) {
      const int c = printed[k], w = k == 0 ? d : rot;
      EXPECT_NEAR(u100[c], want[w], TOL_N100 * std::fabs(want[w])) << "component " << c + 1 << ", N = 100";
      EXPECT_NEAR((4.0 * u100[c] - u50[c]) / 3.0, want[w], TOL_EXTRAP * std::fabs(want[w]))
          << "component " << c + 1 << ", extrapolated";
    }
    for (std::size_t c = 0; c < u100.size(); ++c)
      if (static_cast<int>(c) != printed[0] && static_cast<int>(c) != printed[1]) {
        EXPECT_NEAR(u100[c], 0.0, 1.0e-9 * std::fabs(want[d])) << "component " << c + 1;
      }
    // The sides take a good part of the load: without them the cap would
    // move by more than a tenth more.
    const Vec6 bare =
        solve(cap_stiffness(embedded(ground, 100, false), {0.0}), Vec6{0.0, i == 0 ? H : 0.0, i == 0 ? 0.0 : -H});
    EXPECT_GT(std::fabs(bare[d]), 1.1 * std::fabs(want[d]));
  }
}

INSTANTIATE_TEST_SUITE_P(Grounds, E2eEmbeddedCap,
                         ::testing::Values(Embedding{24.0, false}, Embedding{48.0, false}, Embedding{24.0, true},
                                           Embedding{48.0, true}),
                         [](const ::testing::TestParamInfo<Embedding>& i) {
                           return std::string(i.param.planar ? "Planar" : "Spatial") +
                                  (i.param.ground < 36.0 ? "BelowTheCapTop" : "AboveTheCapTop");
                         });

}  // namespace
}  // namespace orven::e2e
