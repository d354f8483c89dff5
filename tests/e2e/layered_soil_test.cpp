// A pile in two soil layers, end to end in the spatial and the planar
// solution, against the beam on an elastic foundation in two parts
// (Hetenyi's solution in each, joined with the same deflection, slope,
// moment and shear).
//
// The pile of single_pile_test.cpp with its head at X = 36 in, in a soft
// layer (k = 300 lb/in2, lambda 0.0071 /in) over the stiff soil of the
// other tests (k = 1200 lb/in2). The user p-y curves stand at X = 0 and
// 106 in (soft) and at 106.001 in and twice the length (stiff): the modulus
// of a node is interpolated between the curves that bracket its X, the
// head's X plus its depth, so the change lies 70 in below the head. The
// node at 70 in takes the soft curve of X = 106 itself, the next node at
// 80 in the stiff one, and their springs stand for the half increments
// beside them: the difference equations see the change midway, at 75 in.
// What is left is the error c (lambda h)^2 with c <= 0.5 of
// single_pile_test.cpp, held to twice that, 1 %. A depth taken from the
// head instead of from X would put the change 36 in lower.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double HEAD_X = 36.0, CHANGE = 75.0;  // below the head
constexpr double SOFT = 300.0, STIFF = 1200.0;
constexpr double H = 1.0e4;
constexpr double TOL = 0.01;

Model two_layers(bool planar) {
  Model m;
  m.planar = planar;
  m.py_curves = {{0.0, SOFT}, {106.0, SOFT}, {106.001, STIFF}, {2.0 * m.length, STIFF}};
  Pile p;
  p.x = HEAD_X;
  m.piles = {p};
  Load force;  // at the head
  force.hy = H;
  force.x = HEAD_X;
  m.cases = {{"head force", {force}}};
  return m;
}

const RunResult& run_of(bool planar) {
  return run_once(planar ? "layers-2d" : "layers", [=] { return two_layers(planar); });
}

std::array<double, 4> closed_form(double change, double x) {
  const Model m = two_layers(false);
  return two_section_pile({m.ei(), SOFT}, {m.ei(), STIFF}, change, m.length, H, 0.0, x);
}

class E2eLayeredSoil : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    const RunResult& r = run_of(GetParam());
    ASSERT_EQ(r.status, 0) << r.run_log;
    ASSERT_EQ(r.solutions.size(), 1u) << r.status_file;
  }
};

TEST_P(E2eLayeredSoil, HeadAndProfilesAgainstTheTwoLayerPile) {
  const Solution& s = run_of(GetParam()).solutions[0];
  const PileResult& p = s.piles.at(0);
  const auto head = closed_form(CHANGE, 0.0);
  const int rotation = GetParam() ? 2 : 5;
  EXPECT_NEAR(p.global.at(1), head[0], TOL * std::fabs(head[0])) << "head deflection";
  EXPECT_NEAR(p.global.at(rotation), head[1], TOL * std::fabs(head[1])) << "head rotation";
  EXPECT_NEAR(s.disp.at(rotation), head[1], TOL * std::fabs(head[1])) << "cap rotation";
  // The layers matter here: the change 36 in lower, or no stiff soil within
  // reach, moves the head by far more than TOL.
  for (double wrong : {CHANGE + HEAD_X, 1000.0})
    EXPECT_GT(std::fabs(closed_form(wrong, 0.0)[0] - head[0]), 3.0 * TOL * std::fabs(head[0])) << wrong;
  // Along the pile: deflection, moment and the soil reaction, which jumps
  // by four at the change.
  ASSERT_EQ(p.rows.size(), 101u);
  double ys = 0.0, ms = 0.0;
  for (int j = 0; j <= 100; ++j) {
    const auto w = closed_form(CHANGE, 10.0 * j);
    ys = std::fmax(ys, std::fabs(w[0]));
    ms = std::fmax(ms, std::fabs(two_layers(false).ei() * w[2]));
  }
  for (std::size_t j = 0; j < p.rows.size(); ++j) {
    const double x = p.rows[j][0];
    const auto w = closed_form(CHANGE, x);
    const double k = x <= 70.0 ? SOFT : STIFF;
    EXPECT_NEAR(p.at(j, 2), w[0], TOL * ys) << "deflection at " << x;
    EXPECT_NEAR(p.at(j, 9), two_layers(false).ei() * w[2], TOL * ms) << "moment at " << x;
    EXPECT_NEAR(p.at(j, 15), k * p.at(j, 2), 1.0e-7 * STIFF * ys) << "soil reaction at " << x;
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, E2eLayeredSoil, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Planar" : "Spatial"; });

}  // namespace
}  // namespace orven::e2e
