// A whole spatial run through RARAZU: three pile groups (one on a user
// load-settlement curve) on user p-y curves, two load cases and one
// combination, envelopes on, print options 0, 1 and 2. The envelopes of the
// compact results equal the element-wise extremes of the solutions' own
// tables there, the group extremes of the summary agree with the compact
// tables of each solution and envelope, and the result sections of the
// report, the summary, the compact results and the status file stand
// against golden files, whose headings are checked below as gfortran writes
// their layouts and whose loads and pile-top forces by hand statics.
//
// ORVEN_UPDATE_GOLDEN=1 (exactly 1, and never under CI: tests/support/
// golden.h) rewrites the golden files after a reviewed change.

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
#include "tests/support/gfortran_oracle.h"
#include "tests/support/heading_records.h"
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

// The headings of the result sections as gfortran writes their layouts,
// found as whole lines in the golden report, summary and compact results,
// each the exact number of times the run writes it: TABLE L once per
// solution and envelope, the cap rows of the summary once per solution,
// TABLE M, the pile-top blocks and the along-pile tables where the print
// options put them, the group extremes of the summary once per solution and
// envelope.
TEST_F(ThreeGroupRun, HeadingRecordsAsGfortranWritesThem) {
  ORVEN_REQUIRE_GFORTRAN();
  ASSERT_EQ(status, 0);
  const std::vector<std::string> len = {"IN", "IN", "IN", "RAD", "RAD", "RAD"};
  const std::vector<std::string> force = {"LBS", "LBS", "LBS", "LBS", "-", "IN", "LBS", "-", "IN", "LBS", "-", "IN"};
  const std::vector<std::string> stress = {"LBS", "/", "IN", "**", "2"};
  // Three solutions (case 1 print option 2, case 2 option 1, the
  // combination option 0) and four envelopes (case envelopes option 2,
  // combination envelopes option 1), three pile groups each. TABLE L and the
  // group extremes: once per solution and envelope (7). The cap rows of the
  // summary: once per solution (3). TABLE M in the report and the summary:
  // per solution with print option 1 or 2 and per envelope (2 + 4); in the
  // compact results per solution and envelope (7). The pile-top blocks of the
  // report: per solution and envelope with print option 1 or 2, per group
  // (6 * 3), the stress line twice in each. The along-pile tables of the
  // report: per solution and envelope with print option 2, per group
  // ((1 + 2) * 3). A count takes in the records of the same lines inside a
  // longer one (the summary's "(/,/,7X,'THE GLOBAL..." holds the lines of
  // "(/,7X,'THE GLOBAL...", and in the report the pile-top heading ends in
  // an empty line before "(/,7X,'THE GLOBAL...", which makes the lines of
  // "(/,/,7X,'THE GLOBAL...").
  const std::vector<test::HeadingRecord> records = {
      {"(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')", {}, -1, 7, 7, 0},
      {"(/,/,5X,'* EQUIVALENT CONC. LOAD AT ORIGIN *')", {}, -1, 7, 7, 0},
      {"(/,/,11X,'VERT. LOAD,',A4,4X,'HOR. LOAD Y,',A4,3X,'HOR. LOAD Z,',A4)", {" LBS", " LBS", " LBS"}, -1, 7, 7, 0},
      {"(/,10X,'MOMENT X ,',A2,A1,A3,4X,'MOMENT Y,',A2,A1,A3,4X,'MOMENT Z,',A2,A1,A3)",
       {"IN", "-", "LBS", "IN", "-", "LBS", "IN", "-", "LBS"}, -1, 7, 7, 0},
      {"(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')", {}, -1, 7, 7, 0},
      {"(/,/,10X,'  VERTICAL ,',A2,6X,'HORIZONTAL Y,',A2,5X,'HORIZONTAL Z,',A2)", {"IN", "IN", "IN"}, -1, 7, 7, 0},
      {"(/,10X,'ANGLE ROT. X,',A3,4X,'ANGLE ROT. Y,',A3,4X,'ANGLE ROT. Z,',A3)", {"RAD", "RAD", "RAD"}, -1, 7, 7, 0},
      {"(5X,'* TABLE L *   COMPUTATION ON PILE CAP')", {}, -1, 7, 7, 7},
      {"('* EQUIVALENT CONC. LOAD AT ORIGIN *')", {}, -1, 0, 0, 7},
      {"('* DISPLACEMENT OF PILE CAP AT ORIGIN *')", {}, -1, 0, 0, 7},
      {"('* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')", {}, -1, 0, 0, 7},
      // The cap rows of the summary scratch, copied into the summary.
      {"(/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')", {}, -1, 0, 3, 0, true},
      {"(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,3X,'LOAD Z,',A3,2X,1X,' MOM X,',A2,A1,A3,1X,1X,' MOM Y,',A2,A1,A3,1X,1X,' MOM Z,',A2,A1,A3)",
       {"LBS", "LBS", "LBS", "IN", "-", "LBS", "IN", "-", "LBS", "IN", "-", "LBS"}, -1, 0, 3, 0, true},
      {"(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,4X,'DISP Z,',A2,2X,3X,' ROT X,',A3,2X,3X,' ROT Y,',A3,2X,3X,' ROT Z,',A3)",
       len, -1, 0, 3, 0, true},
      // The pile tops and the lateral effects of each pile group.
      {"(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')", {}, -1, 2 + 4, 2 + 4, 0},
      {"(/,/,7X,'* PILE GROUP *',I6)", {}, 3, 2 + 4, 0, 0},
      {"('* PILE GROUP *',I6)", {}, 3, 0, 0, 7},
      {"(/,/,8X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)", {}, -1, 6 * 3, 0, 0},
      {"(/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,'---------------------------------------',/)", {}, -1, 6 * 3, 7, 0},
      {"(/,5X,' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,'ROT. Y,',A3,3X,'ROT. Z,',A3,2X)", len, -1, 6 * 3, 0, 0},
      {"(/,5X,' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,2X,'MOM X,',A3,A1,A2,1X,'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2)", force, -1, 6 * 3, 0, 0},
      {"(/,5X,'STR,',A3,A1,A2,A2,A1)", stress, -1, 2 * 6 * 3, 0, 0},
      {"(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,'---------------------------------------',/)", {}, -1, 6 * 3, 7, 0},
      {"(/,5X,' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,'ROT. y,',A3,3X,'ROT. z,',A3,2X)", len, -1, 6 * 3, 0, 0},
      {"(/,5X,'  AXIAL,',A3,3X,'LAT. y,',A3,3X,'LAT. z,',A3,2X,'MOM x,',A3,A1,A2,1X,'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2)", force, -1, 6 * 3, 0, 0},
      {"(/,/,8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)", {}, -1, (1 + 2) * 3, 0, 0},
      // The group extremes of the summary.
      {"(/,/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,'---------------------------------------',/)", {}, -1, 6 * 3, 7, 0},
      {"(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')", {}, -1, 0, 7, 0},
      {"(7X,'* PILE TOP DISPLACEMENTS *')", {}, -1, 0, 2 * 7, 0},
      {"(/,7X,'* PILE TOP REACTIONS *')", {}, -1, 0, 2 * 7, 0},
      {"(/,7X,'* MINIMUM VALUES AND LOCATIONS *')", {}, -1, 0, 7, 0},
      {"(/,7X,'* MAXIMUM VALUES AND LOCATIONS *')", {}, -1, 0, 7, 0},
      {"(/,5X,' PILE GROUP  ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'DISP. Z,',A2,3X,'ROT. X,',A3,3X,'ROT. Y,',A3,3X,'ROT. Z,',A3,2X,/,6X,'**********',2X,'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********')",
       len, -1, 0, 7, 0},
      {"(/,5X,' PILE GROUP  ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'FOR. Z,',A3,1X,'MOM X,',A3,A1,A2,1X,'MOM Y,',A3,A1,A2,1X,'MOM Z,',A3,A1,A2,/,6X,'**********',2X,'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********')",
       force, -1, 0, 7, 0},
      {"(/,5X,' PILE GROUP  ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'DISP. z,',A2,3X,'ROT. x,',A3,3X,'ROT. y,',A3,3X,'ROT. z,',A3,2X,/,6X,'**********',2X,'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********')",
       len, -1, 0, 7, 0},
      {"(/,5X,' PILE GROUP ','  AXIAL,',A3,4X,'LAT. y,',A3,3X,'LAT. z,',A3,1X,'MOM x,',A3,A1,A2,1X,'MOM y,',A3,A1,A2,1X,'MOM z,',A3,A1,A2,/,6X,'**********',2X,'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********',2X,'***********')",
       force, -1, 0, 7, 0},
      {"(/,5X,' PILE GROUP ',2X,'STRESS,',A3,A1,A2,A2,A1,/,6X,'**********',2X,'****************')", stress, -1, 0, 7, 0},
  };
  // The golden files themselves, which these runs must equal.
  const fs::path golden = SPATIAL_TESTS / "golden";
  test::expect_heading_records(records, text_lines(read_file(golden / "results_three_groups.out")),
                               text_lines(read_file(golden / "results_three_groups.sum")),
                               text_lines(read_file(golden / "results_three_groups.res")));
}

// Value lines of the golden report by hand: the equivalent load at the
// origin of each case is the input load (all at the origin), that of the
// combination case 1 plus half of case 2; and the pile-top forces of the
// three groups in global axes, their moments carried to the origin, add up
// to that load (to the five digits printed).
TEST_F(ThreeGroupRun, GoldenReportValueLinesByHand) {
  ASSERT_EQ(status, 0);
  const auto lines = text_lines(read_file(SPATIAL_TESTS / "golden" / "results_three_groups.out"));
  const double case1[6] = {3.0e5, 3.0e4, -2.0e4, 2.0e5, -5.0e5, 1.0e6};
  const double case2[6] = {-1.0e5, -2.0e4, 2.5e4, -1.0e5, 3.0e5, -5.0e5};
  double comb[6];
  for (int i = 0; i < 6; ++i) comb[i] = case1[i] + 0.5 * case2[i];
  const double head[3][3] = {{0.0, -48.0, 0.0}, {0.0, 48.0, 0.0}, {0.0, 0.0, 60.0}};
  struct Section {
    const char* heading;
    const double* load;
    bool pile_tops;  // print option 1 or more
  } sections[] = {{"     LOAD CASE :     1", case1, true},
                  {"     LOAD CASE :     2", case2, true},
                  {"     LOAD COMB. :     1", comb, false}};
  for (const Section& sec : sections) {
    SCOPED_TRACE(sec.heading);
    int at = test::line_starting(lines, sec.heading);
    ASSERT_GE(at, 0);
    const int forces =
        test::line_starting(lines, "           VERT. LOAD, LBS    HOR. LOAD Y, LBS   HOR. LOAD Z, LBS", at);
    const int moments =
        test::line_starting(lines, "          MOMENT X ,IN-LBS    MOMENT Y,IN-LBS    MOMENT Z,IN-LBS", at);
    ASSERT_GT(forces, at);
    ASSERT_GT(moments, forces);
    std::vector<double> load = test::numbers_of(lines[forces + 1]);
    for (double m : test::numbers_of(lines[moments + 1])) load.push_back(m);
    EXPECT_EQ(load, std::vector<double>(sec.load, sec.load + 6));
    if (!sec.pile_tops) continue;
    double sum[6] = {};
    int from = moments;
    for (int g = 0; g < 3; ++g) {
      from = test::line_starting(lines, "      FOR. X,LBS   FOR. Y,LBS   FOR. Z,LBS  MOM X,LBS-IN", from + 1);
      ASSERT_GT(from, 0) << "group " << g + 1;
      const auto f = test::numbers_of(lines[from + 1]);
      ASSERT_EQ(f.size(), 6u);
      const double x = head[g][0], y = head[g][1], z = head[g][2];
      sum[0] += f[0];
      sum[1] += f[1];
      sum[2] += f[2];
      sum[3] += f[3] + y * f[2] - z * f[1];
      sum[4] += f[4] + z * f[0] - x * f[2];
      sum[5] += f[5] + x * f[1] - y * f[0];
    }
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(sum[i], sec.load[i], 2.0e-4 * std::fabs(sec.load[i])) << "component " << i + 1;
  }
}

void compare_with_golden(const std::string& got, const char* name) {
  test::results::compare_with_golden(got, SPATIAL_TESTS / "golden", name);
}

using test::results::results_part;

// The golden files: their headings as gfortran writes the layouts
// (HeadingRecordsAsGfortranWritesThem, run on the files themselves), the
// load rows of TABLE L and the pile-top forces by hand statics
// (GoldenReportValueLinesByHand), the status file line by line; the
// envelopes and the group extremes agree with the solutions' own tables
// (consistency, not values). The along-pile values stand as a snapshot (the
// end-to-end tests check those of elastic runs against closed forms).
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
