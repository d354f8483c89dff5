// The stiffness estimation end to end, against the rigid-cap statics'
// stiffness (every pile's closed-form head stiffness turned into global
// axes, moved to the origin and summed):
// - every cap degree of freedom pushed alone at two load levels, the
//   flexibility columns inverted into the cap stiffness matrix;
// - a target search on the total load, whose point ends in the equivalent
//   stiffness at the origin: every pile a linear beam on the springs of the
//   point's solution, reduced to its head and summed. Its beam elements
//   are exact, its springs lumped at the nodes: the same order of error. The mixed group of four_pile_group (fixed, pinned, spring
// and battered heads, an axial factor), the loads a hundredth of its case,
// so that the axial forces change the lateral stiffness by less than 1E-4:
// the system is linear, and both levels give the same matrix.
//
// Tolerances, per entry of the scale sqrt(K(i,i) K(j,j)): at N = 100 the
// finite differences' c (lambda h)^2 with c <= 0.5, twice, so 1 %; the
// Richardson extrapolation of N = 50 and 100 to 5E-4 (single_pile_test.cpp).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"

namespace orven::e2e {
namespace {

constexpr double TOL_N100 = 0.01;
constexpr double TOL_EXTRAP = 5.0e-4;
const std::vector<double> LEVELS = {0.5, 1.0};

// search: false, the pushed degrees of freedom; true, one point of a
// target search based on the total load (factor 1; the parameters: basis
// 0, degree of freedom 2, the six targets, tolerance 1 %, one iteration,
// no axial forces in the beams, all components scaled).
Model estimate_model(int increments, bool search) {
  Model m = four_pile_group(true);
  m.increments = increments;
  Case c = four_pile_load("stiffness estimation");
  for (Load& l : c.loads)
    for (double* v : {&l.p, &l.hy, &l.hz, &l.mx, &l.my, &l.mz}) *v *= 0.01;
  c.stiffness_option = search ? 11 : 1;
  c.levels = search ? std::vector<double>{1.0, 0.0, 2.0, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 0.0, 0.0} : LEVELS;
  m.cases = {c};
  return m;
}

const RunResult& run_of(int increments, bool search = false) {
  return run_once(std::string(search ? "search" : "stiffness") + std::to_string(increments),
                  [=] { return estimate_model(increments, search); });
}

TEST(E2eStiffnessEstimate, CapStiffnessAgainstTheRigidCapStatics) {
  const RunResult &r100 = run_of(100), &r50 = run_of(50);
  ASSERT_EQ(r100.status, 0) << r100.run_log;
  ASSERT_EQ(r50.status, 0) << r50.run_log;
  const Model m = estimate_model(100, false);
  const Mat6 want = cap_stiffness(m, std::vector<double>(m.piles.size(), 0.0));
  const auto k100 = stiffness_matrices(r100.compact, 6), k50 = stiffness_matrices(r50.compact, 6);
  ASSERT_EQ(k100.size(), LEVELS.size()) << r100.compact;
  ASSERT_EQ(k50.size(), LEVELS.size()) << r50.compact;
  for (std::size_t lv = 0; lv < LEVELS.size(); ++lv) {
    SCOPED_TRACE("level " + std::to_string(lv + 1));
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        const double scale = std::sqrt(want[i][i] * want[j][j]);
        EXPECT_NEAR(k100[lv][i][j], want[i][j], TOL_N100 * scale) << "K(" << i + 1 << "," << j + 1 << "), N = 100";
        EXPECT_NEAR((4.0 * k100[lv][i][j] - k50[lv][i][j]) / 3.0, want[i][j], TOL_EXTRAP * scale)
            << "K(" << i + 1 << "," << j + 1 << "), extrapolated";
      }
  }
  // The total load is solved after the estimate, as without it.
  const Solution& s = r100.load_case(1);
  const Statics st = rigid_cap_statics(m, load_at_origin(m.cases[0]));
  ASSERT_EQ(s.disp.size(), 6u);
  double ts = 0.0, rs = 0.0;  // the largest translation and rotation
  for (int c = 0; c < 3; ++c) {
    ts = std::fmax(ts, std::fabs(st.cap[c]));
    rs = std::fmax(rs, std::fabs(st.cap[c + 3]));
  }
  for (int c = 0; c < 6; ++c) {
    const double scale = std::fmax(std::fabs(st.cap[c]), 0.01 * (c < 3 ? ts : rs));
    EXPECT_NEAR(s.disp[c], st.cap[c], TOL_N100 * scale) << "cap component " << c + 1;
  }
}

TEST(E2eStiffnessEstimate, EquivalentStiffnessAtTheOriginAgainstTheRigidCapStatics) {
  const RunResult &r100 = run_of(100, true), &r50 = run_of(50, true);
  ASSERT_EQ(r100.status, 0) << r100.run_log;
  ASSERT_EQ(r50.status, 0) << r50.run_log;
  const Model m = estimate_model(100, true);
  const Mat6 want = cap_stiffness(m, std::vector<double>(m.piles.size(), 0.0));
  const auto k100 = equivalent_stiffness_matrices(r100.stiffness_matrix, 6);
  const auto k50 = equivalent_stiffness_matrices(r50.stiffness_matrix, 6);
  ASSERT_EQ(k100.size(), 1u) << r100.stiffness_matrix;
  ASSERT_EQ(k50.size(), 1u) << r50.stiffness_matrix;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      const double scale = std::sqrt(want[i][i] * want[j][j]);
      EXPECT_NEAR(k100[0][i][j], want[i][j], TOL_N100 * scale) << "K(" << i + 1 << "," << j + 1 << "), N = 100";
      // Printed with six digits: the extrapolation carries 5E-6 more.
      EXPECT_NEAR((4.0 * k100[0][i][j] - k50[0][i][j]) / 3.0, want[i][j], TOL_EXTRAP * scale)
          << "K(" << i + 1 << "," << j + 1 << "), extrapolated";
      EXPECT_NEAR(k100[0][i][j], k100[0][j][i], 1.0e-5 * scale) << "symmetry of " << i + 1 << "," << j + 1;
    }
}

// A planar case with option 3 and 14 levels: the echo shows the 14 load
// levels that the run pushes each of the three degrees of freedom to (42
// solutions before the total load, one stiffness matrix per level), not a
// target search read from the same rows.
TEST(E2eStiffnessEstimate, FourteenLevelsOfAPlanarCaseAreEchoedAsRun) {
  const RunResult& r = run_once("planar-14-levels", [] {
    Model m = planar_row(20);
    for (Load& l : m.cases[0].loads)
      for (double* v : {&l.p, &l.hy, &l.mz}) *v *= 0.01;
    m.cases[0].stiffness_option = 3;
    for (int k = 1; k <= 14; ++k) m.cases[0].levels.push_back(k / 14.0);
    return m;
  });
  ASSERT_EQ(r.status, 0) << r.run_log;
  int pushed = 0;
  for (const std::string& line : lines_of(r.status_file))
    if (line.find("DOF : ") != std::string::npos && line.find(" POINT : ") != std::string::npos) ++pushed;
  EXPECT_EQ(pushed, 3 * 14) << r.status_file;
  EXPECT_EQ(stiffness_matrices(r.compact, 3).size(), 14u) << r.compact;

  const auto lines = lines_of(r.report);
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "     * DATA FOR FOUNDATION STIFFNESS *") ++i;
  ASSERT_LT(i + 21, lines.size());
  EXPECT_EQ(lines[i + 1], "     COMPUTED FOR EQUIVALENT CONC. LOAD AT ORIGIN");
  EXPECT_EQ(lines[i + 6], "       NL       LOAD LEVEL");
  EXPECT_EQ(lines[i + 7], "        1        0.0714286 ");  // 1/14, two more decimals below 0.1
  EXPECT_EQ(lines[i + 20], "       14          1.00000 ");
  EXPECT_EQ(r.report.find("BASED ON"), std::string::npos);
}

}  // namespace
}  // namespace orven::e2e
