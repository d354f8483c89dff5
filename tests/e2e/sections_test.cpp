// A pile of two sections whose head lies below the cap's origin, end to
// end in the spatial and the planar solution, against the beam on an
// elastic foundation in two sections (Hetenyi's solution in each, joined
// with the same deflection, slope, moment and shear).
//
// The pile and soil of single_pile_test.cpp (lambda = 0.01 /in at the top)
// with its head at X = 36 in and a section four times as stiff from 155 in
// below the head (lambda 0.0071 /in there), where the upper section's
// bending has not died out. The rigidity of each node is looked up by its
// depth below the head: a lookup by its X coordinate would move the change
// 36 in down.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double HEAD_X = 36.0, SPLIT = 155.0;
constexpr double H = 1.0e4, M = 5.0e5;
// The nodes, 10 in apart, carry the rigidity of their section: the change
// between the nodes at 150 and 160 in stands at 155 in, midway, as the
// difference equations see it (on a node it would move by half an
// increment). What is left is the error c (lambda h)^2 with c <= 0.5 of
// single_pile_test.cpp, held to twice that.
constexpr double TOL = 0.01;

Model two_sections(bool planar, int increments) {
  Model m;
  m.planar = planar;
  m.increments = increments;
  m.split = SPLIT;
  m.lower_inertia = 4.0 * m.inertia;
  Pile p;
  p.x = HEAD_X;
  m.piles = {p};
  Load force, moment;  // at the head
  force.hy = H;
  force.x = HEAD_X;
  moment.mz = M;
  m.cases = {{"head force", {force}}, {"head moment", {moment}}};
  return m;
}

const RunResult& run_of(bool planar, int increments) {
  return run_once(std::string(planar ? "sections-2d-" : "sections-") + std::to_string(increments),
                  [=] { return two_sections(planar, increments); });
}

struct Closed {
  Beam upper, lower;
  double length;
  // y, y1, y2, y3 of case c (1 the force, 2 the moment) at depth x.
  std::array<double, 4> at(int c, double x) const {
    return two_section_pile(upper, lower, SPLIT, length, c == 1 ? H : 0.0, c == 1 ? 0.0 : M, x);
  }
  double ei(double x) const { return x < SPLIT ? upper.ei : lower.ei; }
};

Closed closed() {
  const Model m = two_sections(false, 100);
  return {{m.ei(), m.k}, {m.modulus * m.lower_inertia, m.k}, m.length};
}

class E2eSections : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    const RunResult& r = run_of(GetParam(), 100);
    ASSERT_EQ(r.status, 0) << r.run_log;
    ASSERT_EQ(r.solutions.size(), 2u) << r.status_file;
  }
  const Solution& solution(int c) const { return run_of(GetParam(), 100).load_case(c); }
  // The components of the head's lateral deflection and rotation: spatial
  // (X, Y, Z, rotations), planar (X, Y, rotation).
  int rotation() const { return GetParam() ? 2 : 5; }
};

TEST_P(E2eSections, HeadResponseAgainstTheTwoSectionPile) {
  const Closed cf = closed();
  for (int c = 1; c <= 2; ++c) {
    SCOPED_TRACE(c == 1 ? "head force" : "head moment");
    const auto w = cf.at(c, 0.0);
    const Solution& s = solution(c);
    const PileResult& top = s.piles.at(0);
    // The head, and the cap at the origin 36 in above it (the rotation is
    // the same, the deflection less 36 in times it).
    EXPECT_NEAR(top.global.at(1), w[0], TOL * std::fabs(w[0])) << "head deflection";
    EXPECT_NEAR(top.global.at(rotation()), w[1], TOL * std::fabs(w[1])) << "head rotation";
    EXPECT_NEAR(s.disp.at(1), w[0] - HEAD_X * w[1], TOL * (std::fabs(w[0]) + HEAD_X * std::fabs(w[1])))
        << "cap deflection";
    EXPECT_NEAR(s.disp.at(rotation()), w[1], TOL * std::fabs(w[1])) << "cap rotation";
    // The force tells the sections apart: one section, or the change 36 in
    // higher (a lookup by X), moves its head deflection by far more than TOL.
    if (c == 1) {
      for (double wrong_split : {SPLIT - HEAD_X, cf.length}) {
        const double y = two_section_pile(cf.upper, cf.lower, wrong_split, cf.length, H, 0.0, 0.0)[0];
        EXPECT_GT(std::fabs(y - w[0]), 3.0 * TOL * std::fabs(w[0])) << "change at " << wrong_split;
      }
    }
  }
}

TEST_P(E2eSections, ProfilesThroughTheChangeOfSection) {
  // Deflection and moment node by node, through the change, to TOL of the
  // largest of each; the moment is continuous there while the curvature
  // jumps by the ratio of the rigidities.
  const Closed cf = closed();
  for (int c = 1; c <= 2; ++c) {
    SCOPED_TRACE(c == 1 ? "head force" : "head moment");
    const PileResult& p = solution(c).piles.at(0);
    ASSERT_EQ(p.rows.size(), 101u);
    double ys = 0.0, ms = 0.0;
    for (std::size_t j = 0; j < p.rows.size(); ++j) {
      const auto w = cf.at(c, 10.0 * j);
      ys = std::fmax(ys, std::fabs(w[0]));
      ms = std::fmax(ms, std::fabs(cf.ei(10.0 * j) * w[2]));
    }
    for (std::size_t j = 0; j < p.rows.size(); ++j) {
      const double x = p.rows[j][0];
      ASSERT_NEAR(x, 10.0 * j, 1.0e-9 * cf.length);  // depth below the head
      const auto w = cf.at(c, x);
      EXPECT_NEAR(p.at(j, 2), w[0], TOL * ys) << "deflection at " << x;
      EXPECT_NEAR(p.at(j, 9), cf.ei(x) * w[2], TOL * ms) << "moment at " << x;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, E2eSections, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Planar" : "Spatial"; });

}  // namespace
}  // namespace orven::e2e
