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
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/closed_forms.h"
#include "tests/e2e/e2e_model.h"
#include "tests/support/temp_dir.h"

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

// The flexibility estimations of a planar report, in order: the
// flexibility table of each pushed degree of freedom (level by level; a
// flexibility without value, "ZERO FORCE", is NaN) and the diagonal
// stiffness line of each level (empty where the level has none).
struct PlanarEstimation {
  std::map<int, std::vector<std::vector<double>>> flexibility;
  std::vector<std::vector<double>> diagonal;
};

std::vector<PlanarEstimation> planar_estimations(const std::string& report) {
  // Planar fields: a flexibility of 14 columns from column 14, 18 apart;
  // a diagonal stiffness of 14 columns from column 24, 18 apart.
  auto fields = [](const std::string& line, std::size_t first) {
    std::vector<double> v;
    for (int i = 0; i < 3; ++i) {
      const std::string f = line.substr(first + 18 * i, 14);
      v.push_back(f.find("ZERO FORCE") != std::string::npos ? std::nan("") : std::stod(f));
    }
    return v;
  };
  std::vector<PlanarEstimation> out(1);
  const auto lines = lines_of(report);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("         N          S1", 0) == 0) {
      auto& table = out.back().flexibility[l[22] - '0'];
      for (i += 2; i < lines.size() && !lines[i].empty(); ++i)
        table.push_back(fields(lines[i], 14));
    } else if (l == "     * PILE CAP STIFFNESS ESTIMATION *") {
      for (++i; i < lines.size(); ++i) {
        if (lines[i].rfind("       N:", 0) == 0) {
          out.back().diagonal.emplace_back();
        } else if (lines[i].find("K11") != std::string::npos) {
          out.back().diagonal.back() = fields(lines.at(++i), 24);
        } else if (!lines[i].empty() &&
                   lines[i].find("FLEXIBILITY MATRIX IS SINGULAR") == std::string::npos &&
                   lines[i].rfind("      DOF ", 0) != 0 && lines[i].rfind("         ", 0) != 0) {
          break;  // past the levels (a full matrix: its heading and rows)
        }
      }
      out.emplace_back();
    }
  }
  out.pop_back();
  return out;
}

// A row of three piles whose flexibility case (case 2, the three degrees
// of freedom pushed at levels 0.5, 0.75 and 1.0) pulls them out: every pile
// fails in pull-out at levels 1 and 3, where the vertical degree of
// freedom carries no force, while the lateral force and the moment are
// carried. With the diagonal alone (matrix layout 1) those levels keep the
// stiffnesses of the other two, the reciprocals of their flexibilities, as
// before the flexibilities without value were marked (they were K22 =
// 4.25769E+06 and K33 = 2.99185E+10 at level 1 then too), and the vertical
// one takes 1.0, as a degree of freedom without load does; with the full
// matrix those levels have no stiffness matrix. A second estimation after
// the first (the same case in compression) keeps none of the first's
// flexibilities without value.
TEST(E2eStiffnessEstimate, ALevelAtZeroForceKeepsTheDiagonalStiffnessOfTheOthers) {
  const std::string seed = test::read_file(std::string(ORVEN_SOURCE_DIR) +
                                           "/bench/nonfinite/planar-flexibility.dat");
  const std::string compression = "4.0E7 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0";
  const std::string pull_out = "-1.0E7 60000.0 1.0E6 0.0 0.0 0.0 0.0 0.0 0.0";
  auto input = [&](int layout, bool then_compression) {
    std::string text = seed;
    auto edit = [&](const std::string& mark, const std::string& by) {
      ASSERT_EQ(count_of(text, mark), 1) << mark;
      text.replace(text.find(mark), mark.size(), by);
    };
    edit("\n7 2 1 0 0 0 0", "\n7 2 1 " + std::to_string(layout) + " 0 0 0");
    // Case 2 from its control record to the end of its levels.
    const auto from = text.find("0 0 0 0 50 100 100"), to = text.find("* SECTION 4");
    const std::string again = text.substr(from, to - from);
    edit(compression, pull_out);
    if (then_compression) {
      text.insert(text.find("* SECTION 4"), again);
      edit("\n2 0 0 0 0 ", "\n3 0 0 0 0 ");
    }
    return text;
  };
  const struct {
    const char* what;
    int layout;
    bool then_compression;
  } runs[] = {
      {"pull-out, the full matrix", 0, false},
      {"pull-out, then the same case in compression, the diagonal", 1, true},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.what);
    const RunResult r = run_input(input(run.layout, run.then_compression), "zero-force");
    ASSERT_EQ(r.status, 0) << r.run_log;
    const auto estimations = planar_estimations(r.report);
    ASSERT_EQ(estimations.size(), run.then_compression ? 2u : 1u);

    const PlanarEstimation& pulled = estimations[0];
    ASSERT_EQ(pulled.flexibility.size(), 3u);
    ASSERT_EQ(pulled.diagonal.size(), 3u);
    for (int n : {1, 3}) EXPECT_TRUE(std::isnan(pulled.flexibility.at(1).at(n - 1)[0])) << n;
    EXPECT_FALSE(std::isnan(pulled.flexibility.at(1).at(1)[0]));
    if (run.layout == 0) {
      EXPECT_EQ(
          count_of(r.report, "FLEXIBILITY MATRIX IS SINGULAR, NO STIFFNESS MATRIX AT THIS LEVEL"), 2);
      EXPECT_TRUE(pulled.diagonal[0].empty());
      EXPECT_TRUE(pulled.diagonal[2].empty());
      continue;
    }
    EXPECT_EQ(r.report.find("FLEXIBILITY MATRIX IS SINGULAR"), std::string::npos);
    if (run.then_compression) {
      // The compression case pushes the vertical degree of freedom alone:
      // its flexibilities at level 1 are numbers.
      const auto& s11 = estimations[1].flexibility.at(1).at(0);
      EXPECT_EQ(estimations[1].flexibility.size(), 1u);
      EXPECT_NEAR(s11[0], 1.20520e-06, 1e-11);
      EXPECT_NEAR(s11[1], -1.13314e-07, 1e-12);
      EXPECT_NEAR(s11[2], 1.15096e-09, 1e-14);
    }
    for (const PlanarEstimation& e : estimations) {
      ASSERT_EQ(e.diagonal.size(), 3u);
      for (int n = 1; n <= 3; ++n)
        for (int k = 1; k <= 3; ++k) {
          SCOPED_TRACE("level " + std::to_string(n) + ", K" + std::to_string(k) +
                       std::to_string(k));
          ASSERT_EQ(e.diagonal[n - 1].size(), 3u);
          const double printed = e.diagonal[n - 1][k - 1];
          const auto table = e.flexibility.find(k);
          const double s =
              table == e.flexibility.end() ? std::nan("") : table->second.at(n - 1)[k - 1];
          // Printed to 6 digits from flexibilities printed to 6 digits.
          if (std::isnan(s))
            EXPECT_EQ(printed, 1.0);
          else
            EXPECT_NEAR(printed, 1.0 / s, 2e-5 * std::fabs(printed));
        }
    }
  }
}

}  // namespace
}  // namespace orven::e2e
