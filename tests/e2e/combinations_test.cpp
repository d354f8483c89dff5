// Load cases, combinations and envelopes on a linear system: the single
// elastic pile of single_pile_test.cpp (no axial load, so nothing but the
// loads differs between the solutions).
// - A combination of a case with factor 2 gives twice that case's results,
//   and the same results as the case run with a scale factor of 2.
// - A combination of two cases gives the sum of their results.
// - The demand/capacity columns of a combination are the resultant moment
//   and shear over the capacities and the combination's reduction factors.
// - The envelopes are the element-wise minimum and maximum of the solutions.
// "Twice" and "the sum" hold to the printed digits: the compact file has
// nine significant digits (eight between 0.1 and 1), so 1E-7 of the scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double PRINTED = 1.0e-7;

Model combination_model() {
  Model m;
  m.piles = {Pile{}};
  Load a;  // free head along Y and Z
  a.hy = 1.0e4;
  a.hz = -5.0e3;
  Load b;  // fixed head along Y, the other way
  b.hy = -1.0e4;
  b.mz = -5.0e5;
  m.cases = {{"free head", {a}}, {"fixed head", {b}}, {"free head, scale 2", {a}, 2.0}};
  Comb twice{"twice the free head", {{1, 2.0}}, 0.9, 0.8};
  Comb sum{"free plus fixed", {{1, 1.0}, {2, 1.0}}, 1.0, 1.0};
  m.combs = {twice, sum};
  m.case_envelopes = m.comb_envelopes = true;
  return m;
}

const RunResult& combination_run() {
  static const RunResult r = run_model(combination_model(), "combinations");
  return r;
}

class E2eCombinations : public ::testing::Test {
 protected:
  void SetUp() override {
    const RunResult& r = combination_run();
    ASSERT_EQ(r.status, 0) << r.run_log;
    ASSERT_EQ(r.solutions.size(), 9u) << r.status_file;  // 3 cases, 2 envelopes, 2 combinations, 2 envelopes
  }
  const Solution& get(const char* name) const { return combination_run().solution(name); }
};

double largest(const std::vector<double>& v) {
  double s = 0.0;
  for (double x : v) s = std::fmax(s, std::fabs(x));
  return s;
}

// b = f a + g c element by element, to the printed digits of the scale.
void expect_combined(const std::vector<double>& b, double f, const std::vector<double>& a, double g,
                     const std::vector<double>& c, double scale, const std::string& what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double want = f * a[i] + (c.empty() ? 0.0 : g * c[i]);
    EXPECT_NEAR(b[i], want, PRINTED * scale) << what << " [" << i + 1 << "]";
  }
}

// The along-pile columns that are linear in the load.
constexpr int LINEAR_COLUMNS[] = {2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17};

TEST_F(E2eCombinations, FactorTwoDoublesTheCaseAndEqualsTheScaledCase) {
  const Solution &c1 = get("LOAD CASE :     1"), &c3 = get("LOAD CASE :     3");
  const Solution& k1 = get("LOAD COMB. :     1");
  for (const Solution* s : {&c3, &k1}) {
    SCOPED_TRACE(s->name);
    expect_combined(s->load, 2.0, c1.load, 0.0, {}, 2.0 * largest(c1.load), "cap load");
    expect_combined({s->disp.begin(), s->disp.begin() + 3}, 2.0, {c1.disp.begin(), c1.disp.begin() + 3}, 0.0, {},
                    2.0 * largest({c1.disp.begin(), c1.disp.begin() + 3}), "cap translations");
    expect_combined({s->disp.begin() + 3, s->disp.end()}, 2.0, {c1.disp.begin() + 3, c1.disp.end()}, 0.0, {},
                    2.0 * largest({c1.disp.begin() + 3, c1.disp.end()}), "cap rotations");
    ASSERT_EQ(s->piles.size(), 1u);
    const PileResult &p = s->piles[0], &q = c1.piles[0];
    ASSERT_EQ(p.rows.size(), q.rows.size());
    for (int c : LINEAR_COLUMNS) {
      double scale = 0.0;
      for (std::size_t j = 0; j < q.rows.size(); ++j) scale = std::fmax(scale, std::fabs(q.at(j, c)));
      for (std::size_t j = 0; j < q.rows.size(); ++j)
        EXPECT_NEAR(p.at(j, c), 2.0 * q.at(j, c), 2.0 * PRINTED * scale) << "column " << c << ", node " << j + 1;
    }
  }
  // The scale factor and the combination factor reach the solver the same
  // way: the same numbers.
  EXPECT_EQ(c3.disp, k1.disp);
  EXPECT_EQ(c3.piles.at(0).global, k1.piles.at(0).global);
}

TEST_F(E2eCombinations, TwoCasesCombineToTheSumOfTheirResults) {
  const Solution &c1 = get("LOAD CASE :     1"), &c2 = get("LOAD CASE :     2");
  const Solution& k2 = get("LOAD COMB. :     2");
  const double tscale = std::max(largest({c1.disp.begin(), c1.disp.begin() + 3}), largest({c2.disp.begin(), c2.disp.begin() + 3}));
  const double rscale = std::max(largest({c1.disp.begin() + 3, c1.disp.end()}), largest({c2.disp.begin() + 3, c2.disp.end()}));
  expect_combined(k2.load, 1.0, c1.load, 1.0, c2.load, largest(c1.load) + largest(c2.load), "cap load");
  expect_combined({k2.disp.begin(), k2.disp.begin() + 3}, 1.0, {c1.disp.begin(), c1.disp.begin() + 3}, 1.0,
                  {c2.disp.begin(), c2.disp.begin() + 3}, 2.0 * tscale, "cap translations");
  expect_combined({k2.disp.begin() + 3, k2.disp.end()}, 1.0, {c1.disp.begin() + 3, c1.disp.end()}, 1.0,
                  {c2.disp.begin() + 3, c2.disp.end()}, 2.0 * rscale, "cap rotations");
  const PileResult &p = k2.piles.at(0), &a = c1.piles.at(0), &b = c2.piles.at(0);
  for (int c : {2, 3, 9, 10, 12, 13, 15, 16}) {  // the signed linear columns
    double scale = 0.0;
    for (std::size_t j = 0; j < a.rows.size(); ++j)
      scale = std::fmax(scale, std::fabs(a.at(j, c)) + std::fabs(b.at(j, c)));
    for (std::size_t j = 0; j < a.rows.size(); ++j)
      EXPECT_NEAR(p.at(j, c), a.at(j, c) + b.at(j, c), 2.0 * PRINTED * scale) << "column " << c << ", node " << j + 1;
  }
}

TEST_F(E2eCombinations, DemandOverCapacityUsesTheCombinationsReductionFactors) {
  // Combination 1: bending RF 0.9, shear RF 0.8; capacities Mn 1E8, Vn 1E6.
  const Model m = combination_model();
  const PileResult& p = get("LOAD COMB. :     1").piles.at(0);
  ASSERT_GT(p.flags.at(23), 0);
  ASSERT_GT(p.flags.at(24), 0);
  for (std::size_t j = 0; j < p.rows.size(); ++j) {
    EXPECT_NEAR(p.at(j, 24), p.at(j, 11) / m.mn / 0.9, 1.0e-7 * p.at(j, 24) + 1.0e-15) << "node " << j + 1;
    EXPECT_NEAR(p.at(j, 25), p.at(j, 14) / m.vn / 0.8, 1.0e-7 * p.at(j, 25) + 1.0e-15) << "node " << j + 1;
  }
  // A load case has no such columns.
  EXPECT_EQ(get("LOAD CASE :     1").piles.at(0).flags.at(23), 0);
}

// Element-wise extreme of the solutions' vectors.
std::vector<double> extreme(const std::vector<const std::vector<double>*>& v, bool maximum) {
  std::vector<double> r = *v[0];
  for (const auto* x : v)
    for (std::size_t i = 0; i < r.size(); ++i) r[i] = maximum ? std::max(r[i], x->at(i)) : std::min(r[i], x->at(i));
  return r;
}

void expect_envelope(const Solution& env, const std::vector<const Solution*>& of, bool maximum) {
  SCOPED_TRACE(env.name);
  auto pick = [&](auto member) {
    std::vector<const std::vector<double>*> v;
    for (const Solution* s : of) v.push_back(&member(*s));
    return extreme(v, maximum);
  };
  EXPECT_EQ(env.load, pick([](const Solution& s) -> const std::vector<double>& { return s.load; }));
  EXPECT_EQ(env.disp, pick([](const Solution& s) -> const std::vector<double>& { return s.disp; }));
  ASSERT_EQ(env.piles.size(), 1u);
  EXPECT_EQ(env.piles[0].global,
            pick([](const Solution& s) -> const std::vector<double>& { return s.piles.at(0).global; }));
  EXPECT_EQ(env.piles[0].local,
            pick([](const Solution& s) -> const std::vector<double>& { return s.piles.at(0).local; }));
  const auto& rows = env.piles[0].rows;
  ASSERT_EQ(rows.size(), of[0]->piles.at(0).rows.size());
  for (std::size_t j = 0; j < rows.size(); ++j) {
    std::vector<const std::vector<double>*> v;
    for (const Solution* s : of) v.push_back(&s->piles.at(0).rows.at(j));
    EXPECT_EQ(rows[j], extreme(v, maximum)) << "node " << j + 1;
  }
}

TEST_F(E2eCombinations, EnvelopesAreTheElementWiseExtremes) {
  const std::vector<const Solution*> cases = {&get("LOAD CASE :     1"), &get("LOAD CASE :     2"),
                                              &get("LOAD CASE :     3")};
  const std::vector<const Solution*> combs = {&get("LOAD COMB. :     1"), &get("LOAD COMB. :     2")};
  expect_envelope(get("LOAD CASE ENV : 1"), cases, false);
  expect_envelope(get("LOAD CASE ENV : 2"), cases, true);
  expect_envelope(get("LOAD COMB. ENV : 1"), combs, false);
  expect_envelope(get("LOAD COMB. ENV : 2"), combs, true);
}

}  // namespace
}  // namespace orven::e2e
