// The single pile of single_pile_test.cpp on p-y curves that bend: slope k
// up to 0.1 in, k / 5 beyond, at every depth, so the head deflections of
// these loads (about 1 in) lie well past the bend. No closed form, but
// three properties that hold for any elastic soil law:
// - a round pile in a soil that sees the resultant deflection answers a
//   load along the diagonal as it answers the same load along Y, turned;
// - a combination of cases is solved for the combined load, not summed
//   from the cases' results (which here differ from it by more than 5 %);
// - the answer does not depend on the load steps that reach it, chosen or
//   halved after a failed step.
// The pile and the cap iterate to 1E-9 (pile deflection in, and the cap's
// relative increment), so the equalities hold to 1E-6 of the scale.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double H = 3.0e4;  // lbs
constexpr double TOL = 1.0e-6;
const double R2 = std::sqrt(0.5);

Model nonlinear_model() {
  Model m;
  m.piles = {Pile{}};
  m.py_reach = 10.0;  // the bend at 0.1 in
  m.py_softening = 0.2;
  m.tol_cap = m.tol_pile = 1.0e-9;
  Load y, diagonal, z;
  y.hy = H;
  diagonal.hy = diagonal.hz = R2 * H;
  z.hz = R2 * H;
  Case stepped{"along the diagonal in steps of 0.3", {diagonal}};
  stepped.dt = 0.3;
  // Nine cap iterations reach the full load in one step; with seven the
  // step is halved and tried again.
  Case halved{"along the diagonal, five iterations a step", {diagonal}};
  halved.max_iter_cap = 7;
  m.cases = {{"along Y", {y}}, {"along the diagonal", {diagonal}}, {"along Z, a share", {z}}, stepped, halved};
  m.combs = {{"the diagonal from cases 1 and 3", {{1, R2}, {3, 1.0}}}};
  return m;
}

const RunResult& nonlinear_run() {
  static const RunResult r = run_model(nonlinear_model(), "nonlinear");
  return r;
}

const Solution& case_of(int number) { return nonlinear_run().load_case(number); }

double largest(const std::vector<double>& v, std::size_t from, std::size_t to) {
  double s = 0.0;
  for (std::size_t i = from; i < to; ++i) s = std::fmax(s, std::fabs(v.at(i)));
  return s;
}

// a == f b + g c, the translations and the rotations each to TOL of their scale.
void expect_cap(const Solution& a, double f, const Solution& b, double g, const Solution* c, const std::string& what) {
  ASSERT_EQ(a.disp.size(), 6u) << what;
  const double ts = largest(a.disp, 0, 3), rs = largest(a.disp, 3, 6);
  for (int i = 0; i < 6; ++i) {
    const double want = f * b.disp.at(i) + (c ? g * c->disp.at(i) : 0.0);
    EXPECT_NEAR(a.disp[i], want, TOL * (i < 3 ? ts : rs)) << what << ", component " << i + 1;
  }
}

class E2eNonlinearSoil : public ::testing::Test {
 protected:
  void SetUp() override {
    const RunResult& r = nonlinear_run();
    ASSERT_EQ(r.status, 0) << r.run_log;
    ASSERT_EQ(r.solutions.size(), 6u) << r.status_file;
    // Past the bend: the head deflection along Y is beyond the straight
    // line's (2 H lambda / k, lambda = 0.01 /in) and within the soft one's.
    const double y = case_of(1).disp.at(1), stiff = 2.0 * H * 0.01 / 1200.0;
    ASSERT_GT(y, 1.2 * stiff);
    ASSERT_LT(y, std::pow(5.0, 0.75) * stiff);
  }
};

TEST_F(E2eNonlinearSoil, ADiagonalLoadIsTheLoadAlongYTurned) {
  const Solution &y = case_of(1), &d = case_of(2);
  // Cap: (v, y, z, rx, ry, rz) along the diagonal = (v, y/r2... ) of Y.
  Solution turned = y;
  turned.disp = {y.disp[0], R2 * y.disp[1], R2 * y.disp[1], y.disp[3], -R2 * y.disp[5], R2 * y.disp[5]};
  expect_cap(d, 1.0, turned, 0.0, nullptr, "cap");
  // Along the pile: deflections and moments of both directions, and the
  // resultant moment the same as along Y.
  const PileResult &p = y.piles.at(0), &q = d.piles.at(0);
  ASSERT_EQ(p.rows.size(), q.rows.size());
  double ys = 0.0, ms = 0.0;
  for (std::size_t j = 0; j < p.rows.size(); ++j) {
    ys = std::fmax(ys, std::fabs(p.at(j, 2)));
    ms = std::fmax(ms, std::fabs(p.at(j, 9)));
  }
  for (std::size_t j = 0; j < p.rows.size(); ++j) {
    EXPECT_NEAR(q.at(j, 2), R2 * p.at(j, 2), TOL * ys) << "deflection y, node " << j + 1;
    EXPECT_NEAR(q.at(j, 3), R2 * p.at(j, 2), TOL * ys) << "deflection z, node " << j + 1;
    EXPECT_NEAR(q.at(j, 9), R2 * p.at(j, 9), TOL * ms) << "moment about z, node " << j + 1;
    EXPECT_NEAR(q.at(j, 10), R2 * p.at(j, 9), TOL * ms) << "moment about y, node " << j + 1;
    EXPECT_NEAR(q.at(j, 11), std::fabs(p.at(j, 9)), TOL * ms) << "resultant moment, node " << j + 1;
  }
}

TEST_F(E2eNonlinearSoil, ACombinationSolvesTheCombinedLoad) {
  const Solution &y = case_of(1), &d = case_of(2), &z = case_of(3);
  const Solution& k = nonlinear_run().solution("LOAD COMB. :     1");
  ASSERT_EQ(k.load.size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(k.load[i], d.load.at(i), 1.0e-8 * H) << "load " << i + 1;
  expect_cap(k, 1.0, d, 0.0, nullptr, "combination against the diagonal case");
  // The sum of the results is something else: the soil is not linear here.
  // Along Z case 3 alone deflects less than with the load along Y beside it
  // (which softens the same springs).
  const double summed = R2 * y.disp.at(2) + z.disp.at(2);
  EXPECT_LT(summed, 0.95 * d.disp.at(2));
}

TEST_F(E2eNonlinearSoil, LoadStepsReachTheSameState) {
  expect_cap(case_of(4), 1.0, case_of(2), 0.0, nullptr, "stepped against one step");
  EXPECT_EQ(case_of(4).load, case_of(2).load);  // the full load in the tables
  // The fractions 0.3, 0.6, 0.9 and then the full load, not 1.2.
  const std::string& log = nonlinear_run().run_log;
  const std::size_t from = log.find("     LOAD CASE :     4"), to = log.find("     LOAD CASE :     5");
  ASSERT_NE(from, std::string::npos) << log;
  const std::string part = log.substr(from, to == std::string::npos ? std::string::npos : to - from);
  for (const char* step : {"     STEP     1, TCUR     0.3000, DTCUR     0.3000",
                           "     STEP     3, TCUR     0.9000, DTCUR     0.3000",
                           "     STEP     4, TCUR     1.0000, DTCUR     0.3000"})
    EXPECT_NE(part.find(step), std::string::npos) << step << "\n" << part;
  EXPECT_EQ(part.find("     STEP     5,"), std::string::npos) << part;
}

TEST_F(E2eNonlinearSoil, AHalvedStepReachesTheSameState) {
  expect_cap(case_of(5), 1.0, case_of(2), 0.0, nullptr, "halved against one step");
  // The full load fails in seven iterations, half of it converges, then the
  // rest: the step number is kept for the retry.
  const std::string& log = nonlinear_run().run_log;
  const std::size_t from = log.find("     LOAD CASE :     5"), to = log.find("     LOAD COMB. :");
  ASSERT_NE(from, std::string::npos) << log;
  const std::string part = log.substr(from, to == std::string::npos ? std::string::npos : to - from);
  std::size_t at = 0;
  for (const char* step : {"     STEP     1, TCUR     1.0000, DTCUR     1.0000",
                           "     STEP     1, TCUR     0.5000, DTCUR     0.5000",
                           "     STEP     2, TCUR     1.0000, DTCUR     0.5000"}) {
    at = part.find(step, at);
    ASSERT_NE(at, std::string::npos) << step << "\n" << part;
  }
  EXPECT_EQ(part.find("WARNING"), std::string::npos) << part;
}

}  // namespace
}  // namespace orven::e2e
