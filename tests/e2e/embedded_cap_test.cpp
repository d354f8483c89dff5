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
// force along Y and one along -Z. The same tolerances as single_pile_test.cpp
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

Model embedded(double ground, int increments) {
  Model m;
  m.increments = increments;
  m.embedded_cap = true;
  Pile p;
  p.ground = -ground;  // above the head
  m.piles = {p};
  Load y, z;
  y.hy = H;
  z.hz = -H;
  m.cases = {{"along Y", {y}}, {"along -Z", {z}}};
  return m;
}

const RunResult& run_of(double ground, int increments) {
  return run_once("embedded" + std::to_string(static_cast<int>(ground)) + "-" + std::to_string(increments),
                  [=] { return embedded(ground, increments); });
}

// The cap displacement of case i (0 along Y, 1 along -Z) by the statics.
Vec6 closed_form(double ground, int i) {
  const Model m = embedded(ground, 100);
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

class E2eEmbeddedCap : public ::testing::TestWithParam<double> {};

TEST_P(E2eEmbeddedCap, TheCapSidesResistAsATrapezoidalPressure) {
  const double ground = GetParam();
  for (int n : {100, 50}) {
    const RunResult& r = run_of(ground, n);
    ASSERT_EQ(r.status, 0) << r.run_log;
    ASSERT_EQ(r.solutions.size(), 2u) << r.status_file;
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "along Y" : "along -Z");
    const Vec6 want = closed_form(ground, i);
    const auto& u100 = run_of(ground, 100).load_case(i + 1).disp;
    const auto& u50 = run_of(ground, 50).load_case(i + 1).disp;
    ASSERT_EQ(u100.size(), 6u);
    ASSERT_EQ(u50.size(), 6u);
    // The loaded direction and its rotation; the others stay at zero.
    const int d = i == 0 ? 1 : 2, rot = i == 0 ? 5 : 4;
    for (int c : {d, rot}) {
      EXPECT_NEAR(u100[c], want[c], TOL_N100 * std::fabs(want[c])) << "component " << c + 1 << ", N = 100";
      EXPECT_NEAR((4.0 * u100[c] - u50[c]) / 3.0, want[c], TOL_EXTRAP * std::fabs(want[c]))
          << "component " << c + 1 << ", extrapolated";
    }
    for (int c = 0; c < 6; ++c)
      if (c != d && c != rot) {
        EXPECT_NEAR(u100[c], 0.0, 1.0e-9 * (c < 3 ? std::fabs(want[d]) : std::fabs(want[rot]))) << "component " << c + 1;
      }
    // The sides take a good part of the load: without them the cap would
    // move by more than a tenth more.
    const Vec6 bare = solve(cap_stiffness(embedded(ground, 100), {0.0}), Vec6{0.0, i == 0 ? H : 0.0, i == 0 ? 0.0 : -H});
    EXPECT_GT(std::fabs(bare[d]), 1.1 * std::fabs(want[d]));
  }
}

INSTANTIATE_TEST_SUITE_P(Grounds, E2eEmbeddedCap, ::testing::Values(24.0, 48.0),
                         [](const ::testing::TestParamInfo<double>& i) {
                           return i.param < 36.0 ? std::string("BelowTheCapTop") : std::string("AboveTheCapTop");
                         });

}  // namespace
}  // namespace orven::e2e
