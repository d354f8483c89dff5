// A distributed load along the pile, end to end. The single elastic pile of
// single_pile_test.cpp (lambda = 0.01 /in) under a uniform lateral load w
// per length over its whole length and no load at the cap.
//
// The solver's difference equations hold a rigid translation y = w / k
// exactly (no curvature), but the pile's lateral head force sums the soil
// reaction with trapezoidal weights (half at the head and the tip nodes)
// and the load with weight 1.0 at every node, the end nodes included: the
// load counts as w (L + h). The cap balances that sum, so the pile is left
// with a head force H = w h in the direction of the load: its answer is the
// translation w / k plus the free-head response of a long pile to H
// (Hetenyi), y = w / k + 2 H lambda / k exp(-lambda x) cos(lambda x). Runs
// with N = 100 and N = 50 increments (h = 10 and 20 in) tell this end
// weight from a discretisation error: H doubles with h, while the
// difference equations' error on the bending part is c (lambda h)^2 of it
// with c <= 0.5 (single_pile_test.cpp); the tolerance is twice that. The
// planar solution, which sums its head force alike, is held to the same.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double W = 12.0;  // lbs/in, so that w / k = 0.01 in
constexpr double LAMBDA = 0.01;

// Spatial: w along y and -w/2 along z; planar: w alone.
Model uniform_load_model(int increments, bool planar = false) {
  Model m;
  m.planar = planar;
  m.increments = increments;
  m.piles = {Pile{}};
  Case c{"uniform lateral load", {}};
  c.uniform_y = W;
  c.uniform_z = planar ? 0.0 : -0.5 * W;
  m.cases = {c};
  return m;
}

// One run per discretisation and solution, made by the first test that
// needs it.
const RunResult& uniform_load_run(int increments, bool planar = false) {
  return run_once(std::string(planar ? "uniform-load-2d-" : "uniform-load-") + std::to_string(increments),
                  [=] { return uniform_load_model(increments, planar); });
}

TEST(E2eDistributedLoad, TheLoadReachesEveryNodeOfThePile) {
  const RunResult& r = uniform_load_run(100);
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

TEST(E2eDistributedLoad, AUniformLoadTranslatesThePileAndLeavesItTheHeadForceOfTheEndNodes) {
  for (int n : {100, 50}) {
    SCOPED_TRACE("N = " + std::to_string(n));
    const RunResult& r = uniform_load_run(n);
    ASSERT_EQ(r.status, 0) << r.run_log;
    ASSERT_EQ(r.solutions.size(), 1u);
    const Model m = uniform_load_model(n);
    const Beam beam{m.ei(), m.k};
    ASSERT_NEAR(beam.lambda(), LAMBDA, 1.0e-12);
    const double h = m.length / n, lh = LAMBDA * h;
    const double hy = W * h, hz = -0.5 * W * h;  // the head forces the end weights leave
    const double y0 = W / m.k, z0 = -0.5 * W / m.k;
    // Scales of the bending part: its head deflection, rotation and largest
    // moment (0.3224 H / lambda); the tolerance twice c (lambda h)^2, c = 0.5
    // (the head rotation comes close to it).
    const double ys = 2.0 * hy * LAMBDA / m.k, rs = ys * LAMBDA, ms = 0.3224 * hy / LAMBDA;
    const double tol = lh * lh;
    const Solution& s = r.solutions[0];
    EXPECT_NEAR(s.disp.at(1), y0 + ys, tol * ys);
    EXPECT_NEAR(s.disp.at(2), z0 - 0.5 * ys, tol * ys);
    EXPECT_NEAR(s.disp.at(3), 0.0, 1.0e-12);
    // The free head's slope -2 H lambda^2 / k: about Z the slope dy/dx,
    // about Y minus dz/dx.
    EXPECT_NEAR(s.disp.at(5), -rs, tol * rs);
    EXPECT_NEAR(s.disp.at(4), -0.5 * rs, tol * rs);
    // Without the end weights the head would not move beyond w / k: the
    // excess is 2 lambda h of it, far beyond the tolerance.
    EXPECT_GT(s.disp.at(1) - y0, (2.0 * lh - tol * 2.0 * lh) * y0);
    const PileResult& p = s.piles.at(0);
    ASSERT_EQ(p.rows.size(), static_cast<std::size_t>(n + 1));
    for (std::size_t j = 0; j < p.rows.size(); ++j) {
      const double x = p.rows[j][0];
      ASSERT_NEAR(x, h * j, 1.0e-9 * m.length);
      const Profile py = free_head_profile(beam, hy, x), pz = free_head_profile(beam, hz, x);
      EXPECT_NEAR(p.at(j, 2), y0 + py.y, tol * ys) << "deflection y at " << x;
      EXPECT_NEAR(p.at(j, 3), z0 + pz.y, tol * ys) << "deflection z at " << x;
      EXPECT_NEAR(p.at(j, 9), py.eiy2, tol * ms) << "moment about z at " << x;
      EXPECT_NEAR(p.at(j, 10), pz.eiy2, tol * ms) << "moment about y at " << x;
      // The shear at the head node is a forward difference, half an
      // increment down: left out.
      if (j > 0) {
        EXPECT_NEAR(p.at(j, 12), py.shear, tol * hy) << "shear y at " << x;
        EXPECT_NEAR(p.at(j, 13), pz.shear, -tol * hz) << "shear z at " << x;
      }
      EXPECT_NEAR(p.at(j, 15), m.k * p.at(j, 2), 1.0e-7 * m.k * (y0 + ys)) << "reaction y at " << x;
    }
  }
}

TEST(E2eDistributedLoad, ThePlanarSolutionWeighsTheLoadAlike) {
  // The planar twin sums its head force the same way: the translation w / k
  // and the free head under w h, with the tolerance above.
  for (int n : {100, 50}) {
    SCOPED_TRACE("N = " + std::to_string(n));
    const RunResult& r = uniform_load_run(n, true);
    ASSERT_EQ(r.status, 0) << r.run_log;
    ASSERT_EQ(r.solutions.size(), 1u);
    const Model m = uniform_load_model(n, true);
    const Beam beam{m.ei(), m.k};
    const double h = m.length / n, lh = LAMBDA * h, tol = lh * lh;
    const double hy = W * h, y0 = W / m.k;
    const double ys = 2.0 * hy * LAMBDA / m.k, rs = ys * LAMBDA, ms = 0.3224 * hy / LAMBDA;
    const Solution& s = r.solutions[0];
    ASSERT_EQ(s.disp.size(), 3u);
    EXPECT_NEAR(s.disp[0], 0.0, 1.0e-12);
    EXPECT_NEAR(s.disp[1], y0 + ys, tol * ys);
    EXPECT_NEAR(s.disp[2], -rs, tol * rs);
    const PileResult& p = s.piles.at(0);
    ASSERT_EQ(p.rows.size(), static_cast<std::size_t>(n + 1));
    for (std::size_t j = 0; j < p.rows.size(); ++j) {
      const double x = p.rows[j][0];
      const Profile w = free_head_profile(beam, hy, x);
      EXPECT_DOUBLE_EQ(p.at(j, 22), W) << "load at " << x;
      EXPECT_NEAR(p.at(j, 2), y0 + w.y, tol * ys) << "deflection at " << x;
      EXPECT_NEAR(p.at(j, 9), w.eiy2, tol * ms) << "moment at " << x;
      EXPECT_NEAR(p.at(j, 15), m.k * p.at(j, 2), 1.0e-7 * m.k * (y0 + ys)) << "reaction at " << x;
    }
  }
}

TEST(E2eDistributedLoad, ACombinationScalesBothKindsOfLoadByTheCaseScaleAndItsFactor) {
  // A case of a head force and the uniform load at half scale, and a
  // combination of it with factor 2, against the same loads at full scale
  // in a case of their own: the same numbers (the factors are exact).
  const auto model = [](double scale, bool combined) {
    Model m = uniform_load_model(100);
    Load head;
    head.hy = 1.0e4;
    m.cases[0].loads = {head};
    m.cases[0].scale = scale;
    if (combined) m.combs = {{"twice the half case", {{1, 2.0}}}};
    return m;
  };
  const RunResult& half = run_once("uniform-half", [=] { return model(0.5, true); });
  const RunResult& full = run_once("uniform-full", [=] { return model(1.0, false); });
  ASSERT_EQ(half.status, 0) << half.run_log;
  ASSERT_EQ(full.status, 0) << full.run_log;
  const Solution& c = half.load_case(1);
  const Solution& k = half.solution("LOAD COMB. :     1");
  const Solution& f = full.load_case(1);
  // The case itself carries half of each.
  EXPECT_EQ(c.load.at(1), 0.5e4);
  EXPECT_DOUBLE_EQ(c.piles.at(0).at(0, 22), 0.5 * W);
  EXPECT_DOUBLE_EQ(c.piles.at(0).at(0, 23), -0.25 * W);
  EXPECT_EQ(k.load, f.load);
  EXPECT_EQ(k.disp, f.disp);
  EXPECT_EQ(k.piles.at(0).global, f.piles.at(0).global);
  const PileResult &pk = k.piles.at(0), &pf = f.piles.at(0);
  ASSERT_EQ(pk.rows.size(), pf.rows.size());
  // The same columns but the demand/capacity ratios, which only a
  // combination prints (its last two).
  ASSERT_EQ(std::vector<int>(pk.flags.begin(), pk.flags.begin() + 23),
            std::vector<int>(pf.flags.begin(), pf.flags.begin() + 23));
  for (std::size_t j = 0; j < pk.rows.size(); ++j) {
    ASSERT_GE(pk.rows[j].size(), pf.rows[j].size());
    EXPECT_EQ(std::vector<double>(pk.rows[j].begin(), pk.rows[j].begin() + pf.rows[j].size()), pf.rows[j])
        << "node " << j + 1;
  }
}

}  // namespace
}  // namespace orven::e2e
