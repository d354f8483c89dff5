// A short elastic pile under a rigid cap, run whole through RARAZU and
// compared with the beam of finite length on an elastic foundation
// (Hetenyi): the pile and soil of single_pile_test.cpp (lambda = 0.01 /in)
// but only 200 in long, lambda L = 2, so the free tip (no moment, no shear)
// shapes the answer: the tip still moves by a third of the head. One pile
// cannot hold the cap's rotation, so the cap's force and moment are the
// pile's head force and moment.
//
// Tolerances: lambda h = 0.02 at N = 100, so the difference equations'
// error c (lambda h)^2 with c <= 0.5 is 2E-4; the comparison at N = 100
// is held to twice that. The Richardson extrapolation (4 u100 - u50) / 3
// removes that term and must agree to 2E-5. Each is relative to the scale
// of its quantity over the pile (largest deflection, moment or shear).

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double LENGTH = 200.0;
constexpr double LAMBDA = 0.01;
constexpr double TOL_N100 = 2.0 * 0.5 * (LAMBDA * LENGTH / 100.0) * (LAMBDA * LENGTH / 100.0);
constexpr double TOL_EXTRAP = 2.0e-5;

struct ShortCase {
  const char* name;
  double hy, mz, hz, my;
};

// A force, a moment, and both along Z (the moment about Y does work on
// minus the slope dz/dx).
const ShortCase CASES[] = {
    {"head force along Y", 1.0e4, 0.0, 0.0, 0.0},
    {"head moment about Z", 0.0, 1.0e6, 0.0, 0.0},
    {"force and moment along Z", 0.0, 0.0, -1.0e4, 4.0e5},
};
constexpr int NCASES = sizeof CASES / sizeof CASES[0];

Model short_pile(int increments) {
  Model m;
  m.length = LENGTH;
  m.increments = increments;
  m.piles = {Pile{}};
  for (const ShortCase& c : CASES) {
    Load l;
    l.hy = c.hy;
    l.mz = c.mz;
    l.hz = c.hz;
    l.my = c.my;
    m.cases.push_back({c.name, {l}});
  }
  return m;
}

const RunResult& short_run(int increments) {
  return run_once("short" + std::to_string(increments), [=] { return short_pile(increments); });
}

// Case i of CASES.
const Solution& case_of(const RunResult& r, int i) { return r.load_case(i + 1); }

// The closed form of case i at depth x: y, y1, y2, y3 of its loaded
// direction (z for the case along Z, with the force and minus the moment).
bool along_y(int i) { return CASES[i].hz == 0.0 && CASES[i].my == 0.0; }
Beam short_beam() { return {short_pile(100).ei(), short_pile(100).k}; }
std::array<double, 4> closed_form(int i, double x) {
  const ShortCase& c = CASES[i];
  const Beam beam = short_beam();
  return along_y(i) ? finite_pile(beam, LENGTH, c.hy, c.mz, x) : finite_pile(beam, LENGTH, c.hz, -c.my, x);
}

class E2eShortPile : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int n : {100, 50}) {
      const RunResult& r = short_run(n);
      ASSERT_EQ(r.status, 0) << r.run_log;
      ASSERT_EQ(r.solutions.size(), static_cast<std::size_t>(NCASES)) << r.status_file;
    }
    ASSERT_NEAR(short_beam().lambda(), LAMBDA, 1.0e-12);
  }
};

TEST_F(E2eShortPile, HeadDeflectionAndRotationAgainstTheFinitePile) {
  for (int i = 0; i < NCASES; ++i) {
    SCOPED_TRACE(CASES[i].name);
    const auto head = closed_form(i, 0.0);
    const auto& u100 = case_of(short_run(100), i).disp;
    const auto& u50 = case_of(short_run(50), i).disp;
    ASSERT_EQ(u100.size(), 6u);
    ASSERT_EQ(u50.size(), 6u);
    // Deflection of the loaded direction and the cap rotation that goes
    // with it: about Z the slope dy/dx, about Y minus dz/dx.
    const int d = along_y(i) ? 1 : 2, r = along_y(i) ? 5 : 4;
    const double want[2] = {head[0], along_y(i) ? head[1] : -head[1]};
    // Scales: the parts of the force and of the moment in magnitude (they
    // cancel in part when both act).
    const ShortCase& sc = CASES[i];
    const double h = along_y(i) ? sc.hy : sc.hz, m = along_y(i) ? sc.mz : -sc.my;
    const auto of_h = finite_pile(short_beam(), LENGTH, h, 0.0, 0.0);
    const auto of_m = finite_pile(short_beam(), LENGTH, 0.0, m, 0.0);
    const double scale[2] = {std::fabs(of_h[0]) + std::fabs(of_m[0]), std::fabs(of_h[1]) + std::fabs(of_m[1])};
    const int comp[2] = {d, r};
    for (int k = 0; k < 2; ++k) {
      const int c = comp[k];
      EXPECT_NEAR(u100[c], want[k], TOL_N100 * scale[k]) << "component " << c + 1 << ", N = 100";
      EXPECT_NEAR((4.0 * u100[c] - u50[c]) / 3.0, want[k], TOL_EXTRAP * scale[k])
          << "component " << c + 1 << ", extrapolated";
    }
    // The other direction and the twist stay at zero.
    for (int c : {along_y(i) ? 2 : 1, along_y(i) ? 4 : 5, 0, 3})
      EXPECT_NEAR(u100[c], 0.0, 1.0e-9 * scale[c < 3 ? 0 : 1]) << "component " << c + 1;
  }
}

TEST_F(E2eShortPile, ProfilesDownToTheFreeTip) {
  // Deflection, moment (EI y2) and shear (EI y3) node by node, the tip
  // included, where the moment and the shear vanish and the deflection has
  // turned against the head's. The shear at the head node is left out: it
  // is a forward difference, the shear half an increment down.
  const RunResult& r = short_run(100);
  for (int i = 0; i < NCASES; ++i) {
    SCOPED_TRACE(CASES[i].name);
    const PileResult& p = case_of(r, i).piles.at(0);
    ASSERT_EQ(p.rows.size(), 101u);
    const int cy = along_y(i) ? 2 : 3, cm = along_y(i) ? 9 : 10, cv = along_y(i) ? 12 : 13;
    const double ei = short_beam().ei;
    double ys = 0.0, ms = 0.0, vs = 0.0;
    for (std::size_t j = 0; j < p.rows.size(); ++j) {
      const auto w = closed_form(i, p.rows[j][0]);
      ys = std::fmax(ys, std::fabs(w[0]));
      ms = std::fmax(ms, std::fabs(ei * w[2]));
      vs = std::fmax(vs, std::fabs(ei * w[3]));
    }
    for (std::size_t j = 0; j < p.rows.size(); ++j) {
      const double x = p.rows[j][0];
      ASSERT_NEAR(x, 2.0 * j, 1.0e-9 * LENGTH);
      const auto w = closed_form(i, x);
      EXPECT_NEAR(p.at(j, cy), w[0], TOL_N100 * ys) << "deflection at " << x;
      EXPECT_NEAR(p.at(j, cm), ei * w[2], TOL_N100 * ms) << "moment at " << x;
      if (j > 0) {
        EXPECT_NEAR(p.at(j, cv), ei * w[3], TOL_N100 * vs) << "shear at " << x;
      }
    }
    // The tip moves the other way, by a third of the head or more.
    const double head = p.at(0, cy), tip = p.at(100, cy);
    EXPECT_LT(tip * head, 0.0);
    EXPECT_GT(std::fabs(tip), 0.25 * std::fabs(head));
  }
}

}  // namespace
}  // namespace orven::e2e
