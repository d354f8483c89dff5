// The generated load-settlement and torque-rotation curves of an SI run
// (metres, kN, kPa) through RARAZU, point by point against a hand
// calculation of the load-transfer marches.
//
// The pile is made rigid (E and GJ of 1.0E20), so every increment moves by
// the tip movement and turns by the tip rotation, and each head point is a
// sum that can be formed by hand: a driven pile of 10 m in 20 increments
// (h = 0.5), diameter 0.6 (R = 0.3), its head at the top of one soft clay
// layer 0 .. 30 with an input side friction of 40 kPa, tip resistance
// 900 kPa, cohesion 30 kPa and E50 0.01.
//
// - Tip movements: 0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0 in
//   times 0.0254 (the ninth stays 0.0508, above 0.05 D = 0.03); the torsional
//   tip rotations are the same movements divided by R.
// - t-z curves of the axial set at 0, 0 (both 1.0E-6), 0.1, 15.05 and 29:
//   every increment's middle (0.25 .. 9.75) lies between the curves at 0.1
//   and 15.05, both 40 kPa times the driven clay ratios on the movements
//   in metres, so t is that curve's value at the tip movement.
// - The tip: cohesion without friction makes it stiff clay; driven clay
//   tip: w50 = 2 D E50, K = QMAX / (2 sqrt(w50)), points at W9 x k / 8 on
//   Q = K sqrt(W), then (W9, QMAX), (10 W9, QMAX), QMAX = 900 x the bottom
//   area 0.28 (push) or x 1.0E-4 (pull).
// - Torsion curves at 0 (1.0E-6), 15 and 29 (40 kPa): the middles lie
//   between the first two, so t is interpolated in depth between them at
//   the surface movement R q0; each increment transfers t pi D h R.
// The curve is the pull (torsion: negative) run reversed and negated, the
// origin, then the push run; the plot file prints nine digits of each.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers.h"
#include "tests/support/results_parsers.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using test::results::lines_of;
using test::results::numbers_in;

constexpr double LENGTH = 10.0, H = 0.5, D = 0.6, R = 0.3;
constexpr int N = 20;
constexpr double FRICTION = 40.0, TIP = 900.0, E50 = 0.01, AREA = 0.28;

std::string si_input() {
  return "SI GENERATED CURVES\n"
         "one rigid driven pile in soft clay\n"
         "* SECTION 1 * CONTROL ITEMS\n"
         "2 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "* SECTION 2 * PILE CAP\n3.0 3.0 1.0\n"
         "* SECTION 3 * LOAD CASES\n0 0 0 0 0\n"
         "* SECTION 4 * LOAD COMBINATIONS\n0 0 0 0 0\n"
         "* SECTION 5 * DISTRIBUTED-LOAD SETS\n0\n"
         "* SECTION 6 * PILE GROUPS\n1\n"
         "2 2 1 0 0 0 0 0\n"  // generated load-settlement and torque-rotation curves
         "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
         "0.0 0.0 0.0 0.0 90.0 0.0\n"
         "* SECTION 7 * PILE PROPERTIES\n1\n0 1\n20 10.0 1\n0.0 10.0 1 1.0E20 0 0\n"
         "* SECTION 8 * CROSS SECTIONS\n1\n0 0 0\n'RIGID PILE'\n"
         "0.6 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "8.0E7 0.28 0.0064 0.0064 0.0 1.0E20 1.0E6 1.0E6 0.0 0\n"
         "* SECTION 9 * SOIL LAYERS\n1\n0 1\n0.0 30.0\n2 9\n"
         "10.0 30.0 0.0 0.0 0.0 0.01 0.0 40.0 900.0\n"
         "10.0 30.0 0.0 0.0 0.0 0.01 0.0 40.0 900.0\n";
}

// The nine tip movements in metres.
std::vector<double> tip_movements() {
  const float inches[9] = {0.0001f, 0.001f, 0.005f, 0.01f, 0.05f, 0.1f, 0.5f, 1.0f, 2.0f};
  std::vector<double> w;
  for (float in : inches) w.push_back(sp(in) * sp(0.0254f));
  return w;
}

// A piecewise-linear curve through ten points at x: the segment of the
// first point beyond x (x on a point takes that point), held beyond the last.
double on_curve(const double (&xs)[10], const double (&ys)[10], double x) {
  for (int i = 1; i < 10; ++i) {
    if (x == xs[i]) return ys[i];
    if (x < xs[i]) return ys[i - 1] + (x - xs[i - 1]) * (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1]);
  }
  return ys[9];
}

// The driven clay t-z curve of ultimate friction tmax, movements in metres.
double driven_clay_t(double tmax, double z) {
  const float zm[10] = {0.0f, 0.000254f, 0.000508f, 0.001016f, 0.001524f,
                        0.002032f, 0.003048f, 0.004064f, 0.0127f, 0.254f};
  const float ratio[10] = {0.0f, 0.18f, 0.38f, 0.79f, 0.97f, 1.0f, 0.97f, 0.93f, 0.93f, 0.93f};
  double xs[10], ys[10];
  for (int i = 0; i < 10; ++i) {
    xs[i] = sp(zm[i]);
    ys[i] = sp(ratio[i]) * tmax;
  }
  return on_curve(xs, ys, z);
}

// The driven clay tip curve of ultimate load qmax at movement w.
double driven_clay_tip(double qmax, double w) {
  const double w50 = 2.0 * D * E50;
  const double k = 0.5 * qmax / std::sqrt(w50);
  double ws[10], qs[10];
  ws[0] = qs[0] = 0.0;
  ws[8] = std::exp(2.0 * std::log(qmax / k));  // 4 w50
  qs[8] = qs[9] = qmax;
  ws[9] = 10.0 * ws[8];
  for (int i = 1; i <= 7; ++i) {
    ws[i] = ws[8] * 0.125 * i;
    qs[i] = k * std::sqrt(ws[i]);
  }
  for (int i = 1; i < 10; ++i)
    if (ws[i] >= w) return qs[i - 1] + (w - ws[i - 1]) * (qs[i] - qs[i - 1]) / (ws[i] - ws[i - 1]);
  return qs[8] + (w - ws[8]) * (qs[9] - qs[8]) / (ws[9] - ws[8]);
}

struct Point {
  double load, movement;
};

// The curve of the plot file's block under heading: (load, movement) of
// its 19 points.
std::vector<Point> plot_curve(const std::string& plot, const std::string& heading) {
  const auto l = lines_of(plot);
  std::vector<Point> out;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (l[i] != heading) continue;
    EXPECT_EQ(numbers_in(l.at(i + 1)), std::vector<double>{1.0}) << heading;
    EXPECT_EQ(numbers_in(l.at(i + 2)), (std::vector<double>{1.0, 1.0, 19.0})) << heading;
    for (int j = 1; j <= 19 && i + 2 + j < l.size(); ++j) {
      const auto v = numbers_in(l[i + 2 + j]);
      EXPECT_EQ(v.size(), 3u) << l[i + 2 + j];
      if (v.size() != 3u) break;
      EXPECT_EQ(v[0], j);
      out.push_back({v[1], v[2]});
    }
  }
  return out;
}

void expect_point(const Point& got, double load, double movement, const std::string& what) {
  EXPECT_NEAR(got.load, load, 1e-7 * std::fabs(load)) << what;
  EXPECT_NEAR(got.movement, movement, 1e-7 * std::fabs(movement)) << what;
}

class SiGeneratedCurves : public test::SuiteRun<SiGeneratedCurves> {
 protected:
  static void SetUpTestSuite() {
    start("si-curves", si_input());
    plot = run->read_line_file(test::LINE_PLOT);
  }
  // The 19 points of the run's curve under heading, the origin in the middle.
  static std::vector<Point> generated_curve(const std::string& heading) {
    EXPECT_EQ(status, 0) << run->read_line_file(test::LINE_RUN_LOG);
    const auto curve = plot_curve(plot, heading);
    if (curve.size() == 19u) expect_point(curve[9], 0.0, 0.0, "origin");
    return curve;
  }
  static inline std::string plot;
};

TEST_F(SiGeneratedCurves, LoadSettlementCurveAgainstTheHandMarch) {
  const auto curve = generated_curve("     * AXIAL LOAD-DISPLACEMENT CURVES *");
  ASSERT_EQ(curve.size(), 19u);
  const auto w = tip_movements();
  ASSERT_NEAR(w[8], 0.0508, 1e-9);  // 2 in, not 5 % of the diameter (0.03)
  for (int j = 1; j <= 9; ++j) {
    const double side = N * (driven_clay_t(FRICTION, w[j - 1]) * D * sp(3.1416f) * H);
    const double push = driven_clay_tip(TIP * AREA, w[j - 1]) + side;
    const double pull = driven_clay_tip(TIP * 1.0e-4, w[j - 1]) + side;
    expect_point(curve[9 + j], push, w[j - 1], "push row " + std::to_string(j));
    expect_point(curve[9 - j], -pull, -w[j - 1], "pull row " + std::to_string(j));
  }
  // The first push row by hand: 2.54E-6 m is 1/100 of the first clay
  // point, t = 0.0018 x 40; the tip takes w x K sqrt(W2) / W2.
  const double k = 0.5 * 252.0 / std::sqrt(0.012);
  const double first = 20 * (0.0018 * 40.0) * 0.6 * 3.1416 * 0.5 + 2.54e-6 * k * std::sqrt(0.006) / 0.006;
  EXPECT_NEAR(curve[10].load, first, 1e-5 * first);
}

TEST_F(SiGeneratedCurves, TorqueRotationCurveAgainstTheHandMarch) {
  const auto curve = generated_curve("     * TORQUE-ROTATION CURVES *");
  ASSERT_EQ(curve.size(), 19u);
  const auto w = tip_movements();
  for (int j = 1; j <= 9; ++j) {
    const double q0 = w[j - 1] / R;  // no 5 % rule for the ninth
    const double surface = R * q0;
    double torque = 0.0;
    for (int m = 2; m <= N + 1; ++m) {
      const double x = LENGTH - 0.5 * H - (m - 2) * H;
      const double t1 = driven_clay_t(1.0e-6, surface), t2 = driven_clay_t(FRICTION, surface);
      const double t = t1 + (x - 0.0) * (t2 - t1) / (15.0 - 0.0);
      torque = torque + t * D * sp(3.1416f) * H * R;
    }
    expect_point(curve[9 + j], torque, q0, "positive row " + std::to_string(j));
    expect_point(curve[9 - j], -torque, -q0, "negative row " + std::to_string(j));
  }
  // The first rotation by hand: 0.0001 in = 2.54E-6 m over R = 0.3.
  EXPECT_NEAR(curve[10].movement, 2.54e-6 / 0.3, 1e-12);
  EXPECT_NEAR(curve[18].movement, 0.0508 / 0.3, 1e-8);
}

}  // namespace
}  // namespace orven
