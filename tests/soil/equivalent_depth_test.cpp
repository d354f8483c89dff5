// Equivalent depth of the lower layers of a layered profile.
//
// The oracle: the resistance per unit length of the layer's own soil,
// written from the criteria's own resistances (the sand wedge PCT in its
// long form, not the factored form the routine integrates; the transition
// depth found as the root of wedge = flow), integrated on a fine grid, and
// the depth where that integral reaches the target found by bisection. The
// routine integrates in 50 (or 40) steps, so it may differ from that root by
// up to about one of its steps; the closed-form clay branches agree to
// rounding.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <vector>

#include "core/labels.h"
#include "run/state_reset.h"
#include "core/numbers.h"
#include "soil/lookups.h"
#include "soil/py_dispatch.h"
#include "soil/py_frame.h"
#include "soil/py_sand.h"
#include "tests/soil/py_sand_scene.h"

namespace orven {
namespace {

using soiltest::close_to;

constexpr double A_STATIC[10] = {2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88};
constexpr double A_CYCLIC[10] = {0.75, 0.93, 1.07, 1.11, 1.03, 0.98, 0.94, 0.90, 0.88, 0.88};

// The depth where the integral from 0 of r (up to zl, then rf beyond)
// reaches T: cumulative trapezoids on n cells, then bisection.
double root_of_integral(const std::function<double(double)>& r, double zl, double rf, double T, int n = 20000) {
  std::vector<double> F(n + 1, 0.0);
  const double h = zl / n;
  double prev = r(0.0);
  for (int i = 1; i <= n; ++i) {
    const double cur = r(i * h);
    F[i] = F[i - 1] + 0.5 * (prev + cur) * h;
    prev = cur;
  }
  const auto integral = [&](double x) {
    if (x >= zl) return F[n] + (x - zl) * rf;
    const int i = static_cast<int>(x / h);
    return F[i] + (x - i * h) * 0.5 * (r(i * h) + r(x));
  };
  double lo = 0.0, hi = zl;
  while (integral(hi) < T) hi *= 2.0;
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    (integral(mid) < T ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

double bisect(const std::function<double(double)>& f, double lo, double hi) {
  for (int k = 0; k < 200; ++k) {
    const double mid = 0.5 * (lo + hi);
    ((f(mid) < 0.0) == (f(lo) < 0.0) ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

class EquivalentDepth : public soiltest::CriterionScene {
 protected:
  void SetUp() override {
    CriterionScene::SetUp();
    set_diameter(0.6);
    fill_sand_xb_table();
    py_property = 1;
    soil_layers.ground_level = 0.0;
    run_options_state.current_pile = 1;
    run_options_state.static_switch = 1;
  }
  // The node values a sand-type generator leaves for the first node of the
  // layer: D, gamma, c, phi and its angles and coefficients, the true depth.
  void sand_node(double gamma, double c, double phi, double k0, double depth) {
    const double beta = M_PI / 4 + phi / 2;
    py_work.diameter = 0.6;
    py_work.unit_weight = gamma;
    py_work.strength = c;
    py_work.phi = phi;
    py_work.alpha = phi / 2;
    py_work.beta = beta;
    py_work.k0 = k0;
    py_work.ka = std::pow(std::tan(M_PI / 4 - phi / 2), 2);
    py_work.kp = std::pow(std::tan(beta), 2);
    py_work.py_node_depth = depth;
  }
  // The wedge and flow resistances of the sand criterion at depth z.
  static double wedge(double z) {
    const PyWork& w = py_work;
    const double D = w.diameter, phi = w.phi, a = w.alpha, b = w.beta;
    return w.unit_weight * z *
           (w.k0 * z * std::tan(phi) * std::sin(b) / (std::tan(b - phi) * std::cos(a)) +
            std::tan(b) / std::tan(b - phi) * (D + z * std::tan(b) * std::tan(a)) +
            w.k0 * z * std::tan(b) * (std::tan(phi) * std::sin(b) - std::tan(a)) - w.ka * D);
  }
  static double flow(double z) {
    const PyWork& w = py_work;
    const double tb = std::tan(w.beta);
    return w.ka * w.diameter * w.unit_weight * z * (std::pow(tb, 8) - 1) +
           w.k0 * w.diameter * w.unit_weight * z * std::tan(w.phi) * std::pow(tb, 4);
  }
  // xe of layer 2 for the target T, through the routine.
  double run(int code, double T) {
    layer_soil_code(2) = code;
    py_work.layer_pu_sum(1) = T;
    int L = 2;
    equiv_depth_layered(L);
    EXPECT_EQ(py_work.layer_eq_depth(2), eq_depth_table(1, 2));
    return eq_depth_table(1, 2);
  }
};

TEST_F(EquivalentDepth, SandTypeBranchesAgainstTheIntegratedResistance) {
  struct Case {
    int code, stat;
    double c;
  } cases[] = {{4, 1, 0.0}, {4, 0, 0.0}, {8, 1, 0.0}, {8, 0, 0.0}, {7, 1, 1.0}, {7, 0, 1.0}};
  for (const Case& cs : cases) {
    run_options_state.static_switch = cs.stat;
    sand_node(0.06, cs.c, 0.6, cs.code == 8 ? 0.4 : sp(0.4f), 8.0);
    const double D = 0.6, c = cs.c, gamma = 0.06;
    // Where the wedge meets the flow resistance.
    const double zt = bisect([](double z) { return wedge(z) - flow(z); }, 1.0, 100.0);
    const auto A = [&](double z) {
      if (cs.code == 8) return cs.stat == 1 ? std::max(3.0 - sp(0.8f) * z / D, sp(0.9f)) : sp(0.9f);
      return sand_coeff_at(z, std::span<const double, 10>(cs.stat == 1 ? A_STATIC : A_CYCLIC));
    };
    const auto r = [&](double z) {
      double v = A(z) * wedge(z);
      if (cs.code == 7) v += 3.0 * c * D + gamma * D * z + 0.5 * c * z;
      return v;
    };
    double rf = 0.88 * flow(8.0);  // at the node's true depth
    if (cs.code == 7) rf += 9.0 * c * D;
    const double dz = zt / 50;
    double whole = 0.0;  // the integral over the wedge range
    for (int i = 0; i < 20000; ++i) whole += 0.5 * (r(i * zt / 20000) + r((i + 1) * zt / 20000)) * zt / 20000;
    for (double T : {0.01 * whole, 0.3 * whole, 0.8 * whole, whole + 5.0 * rf}) {
      const double want = root_of_integral(r, zt, rf, T);
      const double got = run(cs.code, T);
      // Rectangles at the step ends overestimate the integral of a growing
      // resistance, so the routine's depth lies up to about one step above.
      const double tol = dz * std::max(1.0, r(zt) / rf);
      EXPECT_LT(got, want) << "code " << cs.code << " static " << cs.stat << " T " << T;
      EXPECT_GT(got, want - tol) << "code " << cs.code << " static " << cs.stat << " T " << T;
      EXPECT_GT(got, 0.0);
    }
  }
}

TEST_F(EquivalentDepth, FreeWaterClayAgainstTheIntegratedResistance) {
  for (int stat : {1, 0}) {
    run_options_state.static_switch = stat;
    py_work.diameter = 0.6;
    py_work.unit_weight = 0.06;
    py_work.strength = 2.0;
    py_work.avg_strength = 1.5;
    const double D = 0.6, c = 2.0, ca = 1.5, gamma = 0.06;
    const double xt = (11 * c * D - 2 * ca * D) / (gamma * D + 2.83 * ca);
    const auto R = [&](double z) {
      const double as = clay_as_at(z), ac = clay_ac_at(z);
      return stat == 1 ? 1.225 * std::sqrt(as) - 0.75 * as - 0.411 : 0.936 * ac - 0.418 * as;
    };
    const auto r = [&](double z) { return (2 * ca * D + gamma * D * z + 2.83 * ca * z) * R(z); };
    const double rf = 11 * c * D * R(xt);
    for (double T : {0.5, 3.0, 10.0, 40.0}) {
      const double want = root_of_integral(r, xt, rf, T);
      EXPECT_NEAR(run(2, T), want, xt / 40) << "static " << stat << " T " << T;
    }
  }
}

TEST_F(EquivalentDepth, ClosedFormClayBranches) {
  // Stiff clay without free water (3 and 10): 3 c D + gamma D z + 0.5 c z up
  // to xt, then 9 c D; soft clay the same up to its own xt, static. With
  // cyclic loading soft clay keeps the static root below its (smaller)
  // integral I and goes on at 0.72 x 9 c D beyond it.
  py_work.diameter = 0.6;
  py_work.unit_weight = 0.06;
  py_work.strength = 2.0;
  py_work.avg_strength = 1.5;
  const double D = 0.6, c = 2.0, ca = 1.5, gamma = 0.06;
  const auto r = [&](double z) { return 3 * c * D + gamma * D * z + 0.5 * c * z; };
  const double xt3 = (9 * c * D - 3 * ca * D) / (gamma * D + 0.5 * c);
  const double xt1 = 6 * c * D / (gamma * D + 0.5 * c);
  for (double T : {1.0, 20.0, 80.0}) {
    for (int code : {3, 10}) EXPECT_TRUE(close_to(run(code, T), root_of_integral(r, xt3, 9 * c * D, T), 1e-7)) << T;
    for (int code : {1, 0, 12, -3}) EXPECT_TRUE(close_to(run(code, T), root_of_integral(r, xt1, 9 * c * D, T), 1e-7)) << T;
  }
  run_options_state.static_switch = 0;
  const double I = 0.72 * (1.5 * c * D * xt1 + gamma * D * xt1 * xt1 / 3 + c * xt1 * xt1 / 6);
  EXPECT_TRUE(close_to(run(1, 0.9 * I), root_of_integral(r, xt1, 9 * c * D, 0.9 * I), 1e-7));
  EXPECT_TRUE(close_to(run(1, I + 10.0), xt1 + 10.0 / (0.72 * 9 * c * D), 1e-7));
  // Soft clay, static, gamma = 0: xt = 12 D and xe solves 0.25 c xe^2 + 3 c D xe = T.
  run_options_state.static_switch = 1;
  py_work.unit_weight = 0.0;
  const double xe = run(1, 5.0);
  EXPECT_TRUE(close_to(0.25 * c * xe * xe + 3 * c * D * xe, 5.0, 1e-12));
}

TEST_F(EquivalentDepth, ZeroTargetGivesZeroEverywhere) {
  sand_node(0.06, 1.0, 0.6, sp(0.4f), 8.0);
  py_work.avg_strength = 1.0;
  for (int code : {1, 2, 3, 4, 7, 8, 10}) EXPECT_EQ(run(code, 0.0), 0.0) << code;
}

TEST_F(EquivalentDepth, NoBalancingDepthIsStoredAsZero) {
  // A soil that cannot carry the sum (no friction; no unit weight, so no
  // resistance beyond the wedge range; no strength in a clay) would give
  // 0/0 or a division by zero: the depth is stored as 0 (not computed).
  struct Case {
    int code;
    double gamma, c, phi;
  } cases[] = {{4, 0.06, 0.0, 0.0}, {4, 0.0, 0.0, 0.6}, {8, 0.06, 0.0, 0.0}, {8, 0.0, 0.0, 0.6},
               {1, 0.06, 0.0, 0.6}, {3, 0.06, 0.0, 0.6}, {2, 0.0, 0.0, 0.6}};
  for (const Case& cs : cases) {
    sand_node(cs.gamma, cs.c, cs.phi, sp(0.4f), 8.0);
    py_work.avg_strength = cs.c;
    eq_depth_table(1, 2) = -1.0;
    EXPECT_EQ(run(cs.code, 10.0), 0.0) << cs.code << " " << cs.gamma << " " << cs.phi;
  }
}

TEST_F(EquivalentDepth, ANegativeSumHasNoBalancingDepth) {
  // Liquefied sand under a narrow pile leaves a negative sum. The integral of
  // a resistance that is not negative reaches it at no depth below the
  // fictitious ground surface; the stepwise branches would interpolate inside
  // their first step to a depth above it (dz T / F), the closed forms take the
  // negative root of their quadratic while it is real. Neither is kept.
  sand_node(0.06, 1.0, 0.6, sp(0.4f), 8.0);
  py_work.avg_strength = 1.0;
  for (int code : {1, 2, 3, 4, 7, 8, 10}) {
    eq_depth_table(1, 2) = 5.0;
    EXPECT_EQ(run(code, -0.01), 0.0) << code;
  }
  // The closed form indeed has a real negative root there.
  const double a = 0.5 * 0.06 * 0.6 + 0.25 * 1.0, b = 3.0 * 1.0 * 0.6;
  EXPECT_GT(b * b - 4.0 * a * 0.01, 0.0);
}

TEST_F(EquivalentDepth, EveryGroupAndLayerHasItsEntryAndTheRunResetClearsThem) {
  // Pile group 2001 (the embedded cap of a 2000-group run), layer 40.
  py_work.diameter = 0.6;
  py_work.unit_weight = 0.06;
  py_work.strength = 2.0;
  run_options_state.current_pile = 2001;
  layer_soil_code(40) = 1;
  for (int i = 1; i <= 39; ++i) py_work.layer_pu_sum(i) = 0.5;
  int L = 40;
  equiv_depth_layered(L);
  EXPECT_GT(eq_depth_table(2001, 40), 0.0);
  EXPECT_EQ(py_work.layer_eq_depth(40), eq_depth_table(2001, 40));
  eq_depth_table(1, 1) = 3.0;
  reset_run_state();
  for (int g : {1, 500, 2001})
    for (int l : {1, 30, 40}) EXPECT_EQ(eq_depth_table(g, l), 0.0);
}

// ---- Through the generators -----------------------------------------------------

class LayeredSand : public soiltest::CriterionScene {
 protected:
  void SetUp() override {
    CriterionScene::SetUp();
    set_report_units(1);
    set_diameter(0.6);
    const soiltest::LayerSoil layers[3] = {
        {0.0, 6.0, {100, 160}, {0, 0}, {0.06, 0.06}, {0, 0}, {0.6, 0.6}},
        {6.0, 12.0, {300, 360}, {0, 0}, {0.03, 0.03}, {0, 0}, {0.7, 0.7}},
        {12.0, 30.0, {500, 680}, {0, 0}, {0.03, 0.03}, {0, 0}, {0.7, 0.7}}};
    set_layers(layers, {4, 4, 4});
    deflect(0.05);
  }
};

TEST_F(LayeredSand, LowerLayerBalancesTheSumOfTheLayerAbove) {
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  ASSERT_EQ(status, 0);
  const double T = py_work.layer_pu_sum(1);
  const double xe = eq_depth_table(1, 2);
  ASSERT_GT(xe, 0.0);
  // Layer 2's soil at its first node (X = 6): the unit weight averaged
  // over layer 1, 0.06; the friction angle at the interface, the mean 0.65;
  // the true depth 6.
  const double phi = 0.65;
  PyWork& w = py_work;
  w.diameter = 0.6;
  w.unit_weight = 0.06;
  w.phi = phi;
  w.alpha = phi / 2;
  w.beta = M_PI / 4 + phi / 2;
  w.k0 = sp(0.4f);
  w.ka = std::pow(std::tan(M_PI / 4 - phi / 2), 2);
  w.kp = std::pow(std::tan(w.beta), 2);
  const auto wedge = [&](double z) {
    const double D = 0.6, a = w.alpha, b = w.beta;
    return 0.06 * z *
           (w.k0 * z * std::tan(phi) * std::sin(b) / (std::tan(b - phi) * std::cos(a)) +
            std::tan(b) / std::tan(b - phi) * (D + z * std::tan(b) * std::tan(a)) +
            w.k0 * z * std::tan(b) * (std::tan(phi) * std::sin(b) - std::tan(a)) - w.ka * D);
  };
  const auto flow = [&](double z) {
    const double tb = std::tan(w.beta);
    return w.ka * 0.6 * 0.06 * z * (std::pow(tb, 8) - 1) + w.k0 * 0.6 * 0.06 * z * std::tan(phi) * std::pow(tb, 4);
  };
  const double zt = bisect([&](double z) { return wedge(z) - flow(z); }, 1.0, 100.0);
  const auto r = [&](double z) { return sand_coeff_at(z, std::span<const double, 10>(A_STATIC)) * wedge(z); };
  EXPECT_NEAR(xe, root_of_integral(r, zt, 0.88 * flow(6.0), T), zt / 50);
  // The depth is reused, not recomputed, while the table holds it: a larger
  // sum above does not move it.
  soil_curve_table.points(1, SOIL_CURVE_UNIT_WEIGHT) = soil_curve_table.points(2, SOIL_CURVE_UNIT_WEIGHT) = 0.2;
  py_dispatch(prop, status);
  EXPECT_GT(py_work.layer_pu_sum(1), T);
  EXPECT_EQ(eq_depth_table(1, 2), xe);
}

TEST_F(LayeredSand, AZeroSumIsComputedAgainAtEveryEvaluation) {
  // No unit weight in layer 1: its sum is 0, so layer 2's depth is 0, which
  // counts as not computed; once layer 1 carries weight the next analysis
  // computes it.
  soil_curve_table.points(1, SOIL_CURVE_UNIT_WEIGHT) = soil_curve_table.points(2, SOIL_CURVE_UNIT_WEIGHT) = 0.0;
  int prop = 1, status = 0;
  py_dispatch(prop, status);
  EXPECT_EQ(py_work.layer_pu_sum(1), 0.0);
  EXPECT_EQ(eq_depth_table(1, 2), 0.0);
  soil_curve_table.points(1, SOIL_CURVE_UNIT_WEIGHT) = soil_curve_table.points(2, SOIL_CURVE_UNIT_WEIGHT) = 0.06;
  py_dispatch(prop, status);
  EXPECT_GT(eq_depth_table(1, 2), 0.0);
  // Curves never compute it, they only use what analysis left.
  soiltest::clear(eq_depth_table);
  store_at(8.0, 2, {0.05});
  py_dispatch(prop, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(eq_depth_table(1, 2), 0.0);
}

}  // namespace
}  // namespace orven
