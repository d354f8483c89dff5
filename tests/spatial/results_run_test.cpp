// A whole spatial run through RARAZU: three pile groups (one on a user
// load-settlement curve) on user p-y curves, two load cases and one
// combination, envelopes on, print options 0, 1 and 2. The envelopes of the
// compact results equal the element-wise extremes of the solutions' own
// tables there, the group extremes of the summary agree with the compact
// tables of each solution and envelope, and the result sections of the
// report, the summary, the compact results and the status file stand
// against golden files read against the layouts.
//
// Set ORVEN_UPDATE_GOLDEN=1 to rewrite the golden files after a reviewed
// change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "results_support.h"
#include "spatial/lateral_pile_seam.h"
#include "tests/support/results_parsers.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using test::results::compact_solutions;
using test::results::expect_same;
using test::results::near5;
using test::results::PileBlock;
using test::read_file;
using test::results::Solution;
using test::results::summary_extremes;
using test::results::SummaryExtremes;
using test::text_lines;
namespace fs = std::filesystem;

const fs::path SPATIAL_TESTS = fs::path(ORVEN_SOURCE_DIR) / "tests" / "spatial";

class ThreeGroupRun : public test::SuiteRun<ThreeGroupRun> {
 protected:
  static void SetUpTestSuite() {
    user_springs_seam = nullptr;  // the engine's own input p-y curves
    start("results3d", read_file(SPATIAL_TESTS / "fixtures" / "results_three_groups.dat"));
  }
};

TEST_F(ThreeGroupRun, EveryOutcomeAndEnvelopeInTheStatusFile) {
  ASSERT_EQ(status, 0) << run->read_line_file(test::LINE_RUN_LOG);
  const auto lines = text_lines(status_file);
  const std::vector<std::string> want = {
      "LOAD CASES RESULTS ",      "LOAD CASE :     1",          "      ANALYSIS DUE TO TOTAL LOAD",
      "    1 ANALYSIS COMPLETED", "LOAD CASE :     2",          "      ANALYSIS DUE TO TOTAL LOAD",
      "    1 ANALYSIS COMPLETED", "LOAD CASE ENV : 1",          "      MINIMUM ENVELOPE",
      "    1 CALCULATED AND PRINTED", "LOAD CASE ENV : 2",      "      MAXIMUM ENVELOPE",
      "    1 CALCULATED AND PRINTED", "LOAD COMBINATIONS RESULTS ", "LOAD COMB. :     1",
      "      ANALYSIS DUE TO TOTAL LOAD", "    1 ANALYSIS COMPLETED", "LOAD COMB. ENV : 1",
      "      MINIMUM ENVELOPE",   "    1 CALCULATED AND PRINTED", "LOAD COMB. ENV : 2",
      "      MAXIMUM ENVELOPE",   "    1 CALCULATED AND PRINTED"};
  ASSERT_GE(lines.size(), want.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - want.size(), lines.end()), want);
}

TEST_F(ThreeGroupRun, EnvelopesAreTheExtremesOfTheSolutions) {
  ASSERT_EQ(status, 0);
  const auto s = compact_solutions(compact);
  ASSERT_EQ(s.size(), 7u);
  const Solution &c1 = s[0], &c2 = s[1], &cmin = s[2], &cmax = s[3], &k = s[4], &kmin = s[5], &kmax = s[6];
  EXPECT_EQ(cmin.name, "LOAD CASE ENV : 1");
  EXPECT_EQ(kmax.name, "LOAD COMB. ENV : 2");
  auto lo = [](const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) r[i] = std::min(a[i], b[i]);
    return r;
  };
  auto hi = [](const std::vector<double>& a, const std::vector<double>& b) {
    std::vector<double> r(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) r[i] = std::max(a[i], b[i]);
    return r;
  };
  expect_same(cmin.load, lo(c1.load, c2.load), "case min load");
  expect_same(cmax.load, hi(c1.load, c2.load), "case max load");
  expect_same(cmin.disp, lo(c1.disp, c2.disp), "case min disp");
  expect_same(cmax.disp, hi(c1.disp, c2.disp), "case max disp");
  // One combination: both of its envelopes are that solution.
  for (const Solution* e : {&kmin, &kmax}) {
    expect_same(e->load, k.load, "comb load");
    expect_same(e->disp, k.disp, "comb disp");
  }
  for (std::size_t g = 0; g < 3; ++g) {
    const std::string tag = " of group " + std::to_string(g + 1);
    const PileBlock &a = c1.piles.at(g), &b = c2.piles.at(g);
    expect_same(cmin.piles[g].global, lo(a.global, b.global), "case min top" + tag);
    expect_same(cmax.piles[g].local, hi(a.local, b.local), "case max local top" + tag);
    EXPECT_EQ(cmin.piles[g].flags, a.flags) << tag;
    ASSERT_EQ(cmin.piles[g].rows.size(), 31u) << tag;
    for (std::size_t r = 0; r < 31; ++r) {
      expect_same(cmin.piles[g].rows[r], lo(a.rows[r], b.rows[r]), "case min row" + tag);
      expect_same(cmax.piles[g].rows[r], hi(a.rows[r], b.rows[r]), "case max row" + tag);
      expect_same(kmin.piles[g].rows[r], k.piles[g].rows[r], "comb min row" + tag);
      expect_same(kmax.piles[g].rows[r], k.piles[g].rows[r], "comb max row" + tag);
    }
    expect_same(kmax.piles[g].global, k.piles[g].global, "comb top" + tag);
  }
  // The columns of the compact file: group 1 (user curve) has no axial
  // columns; a combination has the demand/capacity ratios, a case not.
  EXPECT_EQ(c1.piles[0].flags[0], 0);
  EXPECT_EQ(c1.piles[1].flags[0], 1);
  EXPECT_EQ(c1.piles[1].flags[24], 0);
  EXPECT_EQ(k.piles[1].flags[24], 1);
  // The demand/capacity ratios of the combination use its reduction factors.
  EXPECT_GT(k.piles[1].at(0, 24), 0.0);
}

TEST_F(ThreeGroupRun, GroupExtremesAgreeWithTheTablesOfEachSolution) {
  ASSERT_EQ(status, 0);
  const auto s = compact_solutions(compact);
  const auto x = summary_extremes(summary);
  // The summary's sections: two cases, two case envelopes, the
  // combination, two combination envelopes (the copied cap rows close it).
  std::vector<const SummaryExtremes*> sections;
  for (const auto& e : x)
    if (!e.lo.empty()) sections.push_back(&e);
  ASSERT_EQ(sections.size(), 7u);
  for (std::size_t n = 0; n < 7; ++n) {
    const SummaryExtremes& e = *sections[n];
    const Solution& sol = s[n];
    const bool comb = n >= 4;
    // Printed columns: every column of the lists, the ratios only in a
    // combination (some group has a generated curve, axial variation on).
    std::vector<int> printed;
    for (int c = 1; c <= (comb ? 25 : 23); ++c) printed.push_back(c);
    for (int t = 0; t < 5; ++t) ASSERT_EQ(e.top[t].size(), 3u) << e.name << " table " << t;
    ASSERT_EQ(e.lo.size(), 3u) << e.name;
    for (int g = 0; g < 3; ++g) {
      const PileBlock& p = sol.piles[g];
      const std::string tag = e.name + ", group " + std::to_string(g + 1);
      // Pile-top tables: the group number, then the values.
      for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(near5(e.top[0][g][i + 1], p.global[i])) << tag << " disp " << i;
        EXPECT_TRUE(near5(e.top[1][g][i + 1], p.global[i + 6])) << tag << " react " << i;
        EXPECT_TRUE(near5(e.top[2][g][i + 1], p.local[i])) << tag << " local disp " << i;
        EXPECT_TRUE(near5(e.top[3][g][i + 1], p.local[i + 6])) << tag << " local react " << i;
      }
      EXPECT_TRUE(near5(e.top[4][g][1], p.local[12])) << tag << " stress";
      // Along-pile extremes of the columns the compact file carries.
      ASSERT_EQ(e.lo[g].size(), 1u + printed.size()) << tag;
      EXPECT_EQ(e.lo[g][0], g + 1.0);
      for (std::size_t j = 0; j < printed.size(); ++j) {
        const int c = printed[j];
        if (p.flags[c - 1] != 1) continue;
        double mn = p.at(0, c), mx = mn;
        for (std::size_t r = 1; r < p.rows.size(); ++r) {
          mn = std::min(mn, p.at(r, c));
          mx = std::max(mx, p.at(r, c));
        }
        EXPECT_TRUE(near5(e.lo[g][j + 1], mn)) << tag << " column " << c << ": " << e.lo[g][j + 1] << " " << mn;
        EXPECT_TRUE(near5(e.hi[g][j + 1], mx)) << tag << " column " << c;
        // The depth printed holds the extreme (the shallowest, of equal values).
        const int r_lo = static_cast<int>(std::lround(e.lo_depth[g][j] / 20.0));
        const int r_hi = static_cast<int>(std::lround(e.hi_depth[g][j] / 20.0));
        EXPECT_TRUE(near5(e.lo[g][j + 1], p.at(r_lo, c))) << tag << " depth of the minimum, column " << c;
        EXPECT_TRUE(near5(e.hi[g][j + 1], p.at(r_hi, c))) << tag << " depth of the maximum, column " << c;
        for (int r = 0; r < r_lo; ++r) EXPECT_GT(p.at(r, c), mn) << tag << " column " << c;
      }
    }
  }
}

void compare_with_golden(const std::string& got, const char* name) {
  test::results::compare_with_golden(got, SPATIAL_TESTS / "golden", name);
}

using test::results::results_part;

TEST_F(ThreeGroupRun, ResultSectionsAgainstGoldenFiles) {
  ASSERT_EQ(status, 0);
  compare_with_golden(results_part(report), "results_three_groups.out");
  compare_with_golden(results_part(summary), "results_three_groups.sum");
  compare_with_golden(compact, "results_three_groups.res");
  compare_with_golden(status_file, "results_three_groups.sta");
}

TEST(ResultsRun, CombinationEnvelopeWithoutCombinationsPrintsNothing) {
  user_springs_seam = nullptr;
  std::string input = read_file(SPATIAL_TESTS / "fixtures" / "results_three_groups.dat");
  // No combinations, the combination envelopes switched on.
  const std::size_t from = input.find("* SECTION 4 *");
  const std::size_t to = input.find("* SECTION 5 *");
  input.replace(from, to - from,
                "* SECTION 4 * LOAD COMBINATIONS\n0 1 1 2 0\n"
                "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n");
  test::RunFixture run("results3d_nocomb");
  run.write_input(input);
  run.write_names();
  ASSERT_EQ(run.run(), 0) << run.read_line_file(test::LINE_RUN_LOG);
  for (int line : {test::LINE_REPORT, test::LINE_SUMMARY, test::LINE_SHORT_RESULTS, test::LINE_STATUS}) {
    const std::string text = run.read_line_file(line);
    EXPECT_EQ(text.find("LOAD COMB. ENV"), std::string::npos) << line;
    EXPECT_NE(text.find("LOAD CASE ENV : 2"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace orven
