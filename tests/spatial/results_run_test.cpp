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
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using test::numbers_of;
using test::text_lines;
namespace fs = std::filesystem;

const fs::path SPATIAL_TESTS = fs::path(ORVEN_SOURCE_DIR) / "tests" / "spatial";

using test::read_file;

bool starts(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// ---------------------------------------------------------------------------
// The compact results file, by solution.

struct PileBlock {
  std::vector<double> global, local;  // 13 values each
  std::vector<int> flags;             // 25 column flags
  std::vector<std::vector<double>> rows;  // depth, then the flagged columns
  // Column c (1-based) of row r, when flagged.
  double at(int r, int c) const {
    int k = 1;
    for (int i = 1; i < c; ++i) k += flags[i - 1];
    return rows[r][k];
  }
};

struct Solution {
  std::string name;
  std::vector<double> load, disp;
  std::vector<PileBlock> piles;
};

std::vector<Solution> compact_solutions(const std::string& text) {
  std::vector<Solution> out;
  const auto lines = text_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (starts(l, "LOAD CASE :") || starts(l, "LOAD COMB. :") || starts(l, "LOAD CASE ENV :") ||
        starts(l, "LOAD COMB. ENV :")) {
      out.emplace_back();
      out.back().name = l;
    } else if (l == "* EQUIVALENT CONC. LOAD AT ORIGIN *") {
      out.back().load = numbers_of(lines[++i]);
    } else if (l == "* DISPLACEMENT OF PILE CAP AT ORIGIN *") {
      out.back().disp = numbers_of(lines[++i]);
    } else if (starts(l, "* PILE GROUP *")) {
      PileBlock b;
      b.global = numbers_of(lines[i + 2]);
      b.local = numbers_of(lines[i + 4]);
      for (double f : numbers_of(lines[i + 6])) b.flags.push_back(static_cast<int>(f));
      b.flags.erase(b.flags.begin());  // the count 25
      i += 7;
      while (i < lines.size() && starts(lines[i], "      ")) b.rows.push_back(numbers_of(lines[i++]));
      --i;
      out.back().piles.push_back(b);
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// The group extremes tables of the summary, by solution.

struct SummaryExtremes {
  std::string name;
  std::vector<std::vector<double>> top[5];  // tables (1,1), (1,2), (2,1), (2,2), (2,3): rows per group
  std::vector<std::vector<double>> lo, lo_depth, hi, hi_depth;  // along-pile, per group
};

std::vector<SummaryExtremes> summary_extremes(const std::string& text) {
  std::vector<SummaryExtremes> out;
  const auto lines = text_lines(text);
  int table = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (starts(l, "     LOAD CASE :") || starts(l, "     LOAD COMB. :") ||
        starts(l, "     LOAD CASE ENV :") || starts(l, "     LOAD COMB. ENV :")) {
      out.emplace_back();
      out.back().name = l.substr(5);
      table = -1;
      continue;
    }
    if (out.empty()) continue;
    SummaryExtremes& s = out.back();
    if (starts(l, "      PILE GROUP")) {
      ++table;
      i += 2;
      for (; i < lines.size() && !lines[i].empty(); ++i) s.top[table].push_back(numbers_of(lines[i]));
    } else if (l == "       * MINIMUM VALUES AND LOCATIONS *" ||
               l == "       * MAXIMUM VALUES AND LOCATIONS *") {
      const bool minimum = l[9] == 'M' && l[10] == 'I';
      i += 6;
      for (; i + 1 < lines.size() && !lines[i].empty(); i += 2) {
        (minimum ? s.lo : s.hi).push_back(numbers_of(lines[i]));
        (minimum ? s.lo_depth : s.hi_depth).push_back(numbers_of(lines[i + 1].substr(10)));
      }
    }
  }
  return out;
}

void expect_same(const std::vector<double>& got, const std::vector<double>& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << what << " [" << i << "]";
}

// Printed with five significant digits (four between 0.1 and 1), after a
// pass through the scratch file's text.
bool near5(double printed, double value) {
  return std::fabs(printed - value) <= 5.0e-4 * std::fabs(value) + 1.0e-40;
}

class ThreeGroupRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    user_springs_seam = nullptr;  // the engine's own input p-y curves
    run = new test::RunFixture("results3d");
    run->write_input(read_file(SPATIAL_TESTS / "fixtures" / "results_three_groups.dat"));
    run->write_names();
    status = run->run();
    report = run->read_line_file(test::LINE_REPORT);
    summary = run->read_line_file(test::LINE_SUMMARY);
    compact = run->read_line_file(test::LINE_SHORT_RESULTS);
    status_file = run->read_line_file(test::LINE_STATUS);
  }
  static void TearDownTestSuite() {
    delete run;
    run = nullptr;
  }
  static test::RunFixture* run;
  static int status;
  static std::string report, summary, compact, status_file;
};

test::RunFixture* ThreeGroupRun::run = nullptr;
int ThreeGroupRun::status = -1;
std::string ThreeGroupRun::report, ThreeGroupRun::summary, ThreeGroupRun::compact, ThreeGroupRun::status_file;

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
  const fs::path golden = SPATIAL_TESTS / "golden" / name;
  if (std::getenv("ORVEN_UPDATE_GOLDEN")) {
    std::ofstream(golden, std::ios::binary) << got;
    return;
  }
  ASSERT_TRUE(fs::exists(golden)) << golden;
  const auto want = text_lines(read_file(golden));
  const auto have = text_lines(got);
  for (std::size_t i = 0; i < std::min(want.size(), have.size()); ++i)
    ASSERT_EQ(have[i], want[i]) << name << " line " << i + 1;
  ASSERT_EQ(have.size(), want.size()) << name;
  EXPECT_EQ(got, read_file(golden)) << name;
}

// From the banner of the results on: the echo before it and its date stamp
// belong to other tests.
std::string results_part(const std::string& text) {
  const std::size_t at = text.find("                 *****     COMPUTATION RESULTS     *****");
  return at == std::string::npos ? text : text.substr(at);
}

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
