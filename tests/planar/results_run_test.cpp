// A whole planar run through RARAZU: a row of three pile groups (fixed on
// generated curves, pinned on input p-y curves and a user load-settlement
// curve, and a battered pair on a rotational spring), two load cases and one
// combination, envelopes on, print options 0, 1 and 2. The envelopes of the
// compact results equal the element-wise extremes of the solutions' own
// tables there, the six group extremes tables of the summary agree with the
// compact tables of each solution and envelope, the printed pile heads
// carry the cap load, and the result sections stand against golden files
// read against the layouts.
//
// ORVEN_UPDATE_GOLDEN=1 (exactly 1, and never under CI: tests/support/
// golden.h) rewrites the golden files after a reviewed change.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "spatial/lateral_pile_seam.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/heading_records.h"
#include "tests/support/results_parsers.h"
#include "tests/support/run_fixture.h"

namespace orven {
namespace {

using test::results::compact_solutions;
using test::results::expect_same;
using test::results::lines_of;
using test::results::lower;
using test::results::near5;
using test::results::numbers_in;
using test::results::starts;
using test::results::PileBlock;
using test::read_file;
using test::results::Solution;
using test::results::summary_extremes;
using test::results::SummaryExtremes;
using test::results::upper;
namespace fs = std::filesystem;

const fs::path PLANAR_TESTS = fs::path(ORVEN_SOURCE_DIR) / "tests" / "planar";

// The groups of the fixture: head Y, batter (degrees), number of piles.
constexpr double HEAD_Y[3] = {-72.0, 0.0, 72.0};
constexpr double BATTER_DEG[3] = {0.0, 0.0, 10.0};
constexpr double PILES[3] = {1.0, 1.0, 2.0};
// Increment length: 600 / 30.
constexpr double H = 20.0;
// The columns of the planar table.
constexpr int PLANAR_COLUMNS[] = {1, 2, 5, 6, 9, 12, 15, 18, 19, 20, 22, 24, 25};

class PlanarRowRun : public test::SuiteRun<PlanarRowRun> {
 protected:
  static void SetUpTestSuite() {
    user_springs_seam = nullptr;  // the engine's own input p-y curves
    start("results2d", read_file(PLANAR_TESTS / "fixtures" / "results_planar_row.dat"));
  }
};

TEST_F(PlanarRowRun, EveryOutcomeAndEnvelopeInTheStatusFile) {
  ASSERT_EQ(status, 0) << run->read_line_file(test::LINE_RUN_LOG);
  const auto lines = lines_of(status_file);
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

TEST_F(PlanarRowRun, PrintedPileHeadsCarryTheCapLoad) {
  ASSERT_EQ(status, 0);
  const auto s = compact_solutions(compact);
  ASSERT_EQ(s.size(), 7u);
  for (int n : {0, 1, 4}) {
    const Solution& sol = s[n];
    ASSERT_EQ(sol.load.size(), 3u) << sol.name;
    ASSERT_EQ(sol.disp.size(), 3u) << sol.name;
    ASSERT_EQ(sol.piles.size(), 3u) << sol.name;
    double sum[3] = {}, scale[3] = {};
    for (int g = 0; g < 3; ++g) {
      const PileBlock& p = sol.piles[g];
      ASSERT_EQ(p.global.size(), 7u);
      ASSERT_EQ(p.local.size(), 7u);
      // Global forces X, Y and the head moment; every head at X = 0, so its
      // force has the moment -Y Fx about the origin.
      const double terms[3] = {PILES[g] * p.global[3], PILES[g] * p.global[4],
                               PILES[g] * (p.global[5] - HEAD_Y[g] * p.global[3])};
      for (int i = 0; i < 3; ++i) {
        sum[i] += terms[i];
        scale[i] += std::fabs(PILES[g] * p.global[3 + i]) + std::fabs(PILES[g] * HEAD_Y[g] * p.global[3]) * (i == 2);
      }
      // The local forces turned by the batter give the global ones.
      const double a = BATTER_DEG[g] * 2.0 * std::asin(1.0) / 180.0;
      const double fx = p.local[3] * std::cos(a) - p.local[4] * std::sin(a);
      const double fy = p.local[3] * std::sin(a) + p.local[4] * std::cos(a);
      EXPECT_NEAR(p.global[3], fx, 1e-7 * std::fabs(p.local[3]));
      EXPECT_NEAR(p.global[4], fy, 1e-7 * std::fabs(p.local[3]));
      EXPECT_EQ(p.global[5], p.local[5]);
      // The moment column at the head has the opposite sign of the head moment.
      EXPECT_EQ(p.at(0, 9), -p.local[5]) << sol.name << " group " << g + 1;
    }
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(sum[i], sol.load[i], 2e-6 * scale[i]) << sol.name << " " << i;
  }
  // The combination is case 1 and half of case 2.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s[4].load[i], s[0].load[i] + 0.5 * s[1].load[i]);
}

TEST_F(PlanarRowRun, GlobalDisplacementsAreTheLocalOnesTurnedByTheBatter) {
  ASSERT_EQ(status, 0);
  const auto s = compact_solutions(compact);
  ASSERT_EQ(s.size(), 7u);
  for (int n : {0, 1, 4}) {
    for (int g = 0; g < 3; ++g) {
      const PileBlock& p = s[n].piles[g];
      const std::string tag = s[n].name + ", group " + std::to_string(g + 1);
      const double a = BATTER_DEG[g] * 2.0 * std::asin(1.0) / 180.0;
      const double c = std::cos(a), sn = std::sin(a);
      // The head: axial and lateral displacement turned into X and Y; the
      // slope and the moment are the same in both systems.
      const double ua = p.local[0], yt = p.local[1];
      const double scale = std::fabs(ua) + std::fabs(yt);
      EXPECT_NEAR(p.global[0], ua * c - yt * sn, 1e-8 * scale) << tag;
      EXPECT_NEAR(p.global[1], ua * sn + yt * c, 1e-8 * scale) << tag;
      EXPECT_EQ(p.global[2], p.local[2]) << tag;
      EXPECT_EQ(p.global[6], p.local[6]) << tag;
      // Along the pile, on a group with the axial columns: X and Y from the
      // axial movement and the deflection of every node.
      if (p.flags[0] != 1) continue;
      ASSERT_EQ(p.rows.size(), 31u) << tag;
      for (std::size_t r = 0; r < p.rows.size(); ++r) {
        const double m = p.at(r, 1), y = p.at(r, 2);
        const double tol = 1e-8 * (std::fabs(m) + std::fabs(y)) + 1e-300;
        EXPECT_NEAR(p.at(r, 5), m * c - y * sn, tol) << tag << " row " << r;
        EXPECT_NEAR(p.at(r, 6), m * sn + y * c, tol) << tag << " row " << r;
      }
    }
  }
}

TEST_F(PlanarRowRun, EnvelopesAreTheExtremesOfTheSolutions) {
  ASSERT_EQ(status, 0);
  const auto s = compact_solutions(compact);
  ASSERT_EQ(s.size(), 7u);
  const Solution &c1 = s[0], &c2 = s[1], &cmin = s[2], &cmax = s[3], &k = s[4], &kmin = s[5], &kmax = s[6];
  EXPECT_EQ(cmin.name, "LOAD CASE ENV : 1");
  EXPECT_EQ(cmax.name, "LOAD CASE ENV : 2");
  EXPECT_EQ(kmin.name, "LOAD COMB. ENV : 1");
  EXPECT_EQ(kmax.name, "LOAD COMB. ENV : 2");
  expect_same(cmin.load, lower(c1.load, c2.load), "case min load");
  expect_same(cmax.load, upper(c1.load, c2.load), "case max load");
  expect_same(cmin.disp, lower(c1.disp, c2.disp), "case min disp");
  expect_same(cmax.disp, upper(c1.disp, c2.disp), "case max disp");
  for (const Solution* e : {&kmin, &kmax}) {
    expect_same(e->load, k.load, "comb load");
    expect_same(e->disp, k.disp, "comb disp");
  }
  for (std::size_t g = 0; g < 3; ++g) {
    const std::string tag = " of group " + std::to_string(g + 1);
    const PileBlock &a = c1.piles.at(g), &b = c2.piles.at(g);
    expect_same(cmin.piles[g].global, lower(a.global, b.global), "case min top" + tag);
    expect_same(cmax.piles[g].global, upper(a.global, b.global), "case max top" + tag);
    expect_same(cmin.piles[g].local, lower(a.local, b.local), "case min local top" + tag);
    expect_same(cmax.piles[g].local, upper(a.local, b.local), "case max local top" + tag);
    EXPECT_EQ(cmin.piles[g].flags, a.flags) << tag;
    ASSERT_EQ(cmin.piles[g].rows.size(), 31u) << tag;
    for (std::size_t r = 0; r < 31; ++r) {
      expect_same(cmin.piles[g].rows[r], lower(a.rows[r], b.rows[r]), "case min row" + tag);
      expect_same(cmax.piles[g].rows[r], upper(a.rows[r], b.rows[r]), "case max row" + tag);
      expect_same(kmin.piles[g].rows[r], k.piles[g].rows[r], "comb min row" + tag);
      expect_same(kmax.piles[g].rows[r], k.piles[g].rows[r], "comb max row" + tag);
    }
    expect_same(kmin.piles[g].global, k.piles[g].global, "comb top" + tag);
    expect_same(kmax.piles[g].local, k.piles[g].local, "comb local top" + tag);
  }
  // The columns of the compact file: the planar ones; group 2 (user curve)
  // has no axial columns; a combination has the demand/capacity ratios.
  for (int c = 1; c <= 25; ++c) {
    const bool planar = std::find(std::begin(PLANAR_COLUMNS), std::end(PLANAR_COLUMNS), c) != std::end(PLANAR_COLUMNS);
    const bool axial = c == 1 || c == 5 || c == 6 || c == 18;
    const bool ratio = c == 24 || c == 25;
    EXPECT_EQ(c1.piles[0].flags[c - 1], planar && !ratio ? 1 : 0) << c;
    EXPECT_EQ(c1.piles[1].flags[c - 1], planar && !ratio && !axial ? 1 : 0) << c;
    EXPECT_EQ(k.piles[0].flags[c - 1], planar ? 1 : 0) << c;
  }
  // A battered group: its global displacements differ from its own.
  EXPECT_NE(c1.piles[2].at(0, 5), c1.piles[2].at(0, 1));
  EXPECT_EQ(c1.piles[0].at(0, 5), c1.piles[0].at(0, 1));
}

TEST_F(PlanarRowRun, GroupExtremesAgreeWithTheTablesOfEachSolution) {
  ASSERT_EQ(status, 0);
  const auto s = compact_solutions(compact);
  const auto x = summary_extremes(summary);
  std::vector<const SummaryExtremes*> sections;
  for (const auto& e : x)
    if (!e.lo.empty()) sections.push_back(&e);
  // Two cases, two case envelopes, the combination, two combination envelopes.
  ASSERT_EQ(sections.size(), 7u);
  for (std::size_t n = 0; n < 7; ++n) {
    const SummaryExtremes& e = *sections[n];
    const Solution& sol = s[n];
    const bool comb = n >= 4;
    // Printed columns: the planar columns of the lists, the ratios only in
    // a combination (some group has a generated curve, axial variation on).
    std::vector<int> printed;
    for (int c : PLANAR_COLUMNS)
      if (comb || c < 24) printed.push_back(c);
    for (int t = 0; t < 4; ++t) ASSERT_EQ(e.top[t].size(), 3u) << e.name << " table " << t;
    EXPECT_TRUE(e.top[4].empty()) << e.name;  // no table of the stress alone
    ASSERT_EQ(e.lo.size(), 3u) << e.name;
    for (int g = 0; g < 3; ++g) {
      const PileBlock& p = sol.piles[g];
      const std::string tag = e.name + ", group " + std::to_string(g + 1);
      // Pile-top tables: the group number, then the values; the stress is
      // the fourth value of the reaction tables.
      ASSERT_EQ(e.top[0][g].size(), 4u) << tag;
      ASSERT_EQ(e.top[1][g].size(), 5u) << tag;
      EXPECT_EQ(e.top[0][g][0], g + 1.0);
      for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(near5(e.top[0][g][i + 1], p.global[i])) << tag << " disp " << i;
        EXPECT_TRUE(near5(e.top[2][g][i + 1], p.local[i])) << tag << " local disp " << i;
      }
      for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(near5(e.top[1][g][i + 1], p.global[i + 3])) << tag << " react " << i;
        EXPECT_TRUE(near5(e.top[3][g][i + 1], p.local[i + 3])) << tag << " local react " << i;
      }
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
        const int r_lo = static_cast<int>(std::lround(e.lo_depth[g][j] / H));
        const int r_hi = static_cast<int>(std::lround(e.hi_depth[g][j] / H));
        EXPECT_TRUE(near5(e.lo[g][j + 1], p.at(r_lo, c))) << tag << " depth of the minimum, column " << c;
        EXPECT_TRUE(near5(e.hi[g][j + 1], p.at(r_hi, c))) << tag << " depth of the maximum, column " << c;
        for (int r = 0; r < r_lo; ++r) EXPECT_GT(p.at(r, c), mn) << tag << " column " << c;
      }
    }
  }
}

// The closing rows of a group extremes table: per value the extreme over
// the rows of the groups as printed (the values tracked are those read back
// from the scratch file, so the printed rows are what was compared) and the
// first group in which it occurs.
struct ClosingRows {
  std::vector<double> lo, hi;
  std::vector<int> lo_group, hi_group;
};

ClosingRows extremes_of(const std::vector<std::vector<double>>& rows) {
  ClosingRows c;
  for (const auto& r : rows) {
    const int g = static_cast<int>(r[0]);
    for (std::size_t k = 1; k < r.size(); ++k) {
      if (c.lo.size() < k) {
        c.lo.push_back(r[k]);
        c.hi.push_back(r[k]);
        c.lo_group.push_back(g);
        c.hi_group.push_back(g);
        continue;
      }
      if (r[k] < c.lo[k - 1]) {
        c.lo[k - 1] = r[k];
        c.lo_group[k - 1] = g;
      }
      if (r[k] > c.hi[k - 1]) {
        c.hi[k - 1] = r[k];
        c.hi_group[k - 1] = g;
      }
    }
  }
  return c;
}

std::vector<int> integers(const std::vector<double>& v) {
  std::vector<int> r;
  for (double x : v) r.push_back(static_cast<int>(x));
  return r;
}

TEST_F(PlanarRowRun, ClosingRowsOfTheGroupExtremesHoldTheExtremesOverTheGroups) {
  ASSERT_EQ(status, 0);
  const auto lines = lines_of(test::results::results_part(summary));
  int pile_top_tables = 0, along_pile_tables = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (starts(l, "       PILE GROUP ")) {
      // The heading, its stars, the rows of the groups, an empty record,
      // then MINIMUM, its groups, MAXIMUM, its groups.
      std::vector<std::vector<double>> rows;
      std::size_t r = i + 2;
      for (; r < lines.size() && !lines[r].empty(); ++r) rows.push_back(numbers_in(lines[r]));
      ASSERT_EQ(rows.size(), 3u) << "line " << i;
      ASSERT_LT(r + 4, lines.size());
      const ClosingRows want = extremes_of(rows);
      ASSERT_TRUE(starts(lines[r + 1], "         MINIMUM  ")) << lines[r + 1];
      ASSERT_TRUE(starts(lines[r + 2], "         Pile G.  ")) << lines[r + 2];
      ASSERT_TRUE(starts(lines[r + 3], "         MAXIMUM  ")) << lines[r + 3];
      ASSERT_TRUE(starts(lines[r + 4], "         Pile G.  ")) << lines[r + 4];
      EXPECT_EQ(numbers_in(lines[r + 1].substr(17)), want.lo) << "line " << r + 2;
      EXPECT_EQ(integers(numbers_in(lines[r + 2].substr(17))), want.lo_group) << "line " << r + 3;
      EXPECT_EQ(numbers_in(lines[r + 3].substr(17)), want.hi) << "line " << r + 4;
      EXPECT_EQ(integers(numbers_in(lines[r + 4].substr(17))), want.hi_group) << "line " << r + 5;
      ++pile_top_tables;
      i = r + 4;
    } else if (l == "       * MINIMUM VALUES AND LOCATIONS *" || l == "       * MAXIMUM VALUES AND LOCATIONS *") {
      const bool minimum = l[9] == 'M' && l[10] == 'I';
      // A blank line and four heading lines, then per group its values and
      // their depths, an empty record, the closing row and its groups.
      std::vector<std::vector<double>> rows;
      std::size_t r = i + 6;
      for (; r + 1 < lines.size() && !lines[r].empty(); r += 2) rows.push_back(numbers_in(lines[r]));
      ASSERT_EQ(rows.size(), 3u) << "line " << i;
      ASSERT_LT(r + 2, lines.size());
      const ClosingRows want = extremes_of(rows);
      ASSERT_TRUE(starts(lines[r + 1], minimum ? "      Min." : "      Max.")) << lines[r + 1];
      ASSERT_TRUE(starts(lines[r + 2], "   Pile N.  ")) << lines[r + 2];
      EXPECT_EQ(numbers_in(lines[r + 1].substr(10)), minimum ? want.lo : want.hi) << "line " << r + 2;
      EXPECT_EQ(integers(numbers_in(lines[r + 2].substr(12))), minimum ? want.lo_group : want.hi_group)
          << "line " << r + 3;
      ++along_pile_tables;
      i = r + 2;
    }
  }
  // Seven sections of six tables: four of pile tops, two along the piles.
  EXPECT_EQ(pile_top_tables, 7 * 4);
  EXPECT_EQ(along_pile_tables, 7 * 2);
}

TEST_F(PlanarRowRun, EnvelopeCapTablesOfTheReportAndSummaryAreThoseOfTheCompactResults) {
  ASSERT_EQ(status, 0);
  const auto s = compact_solutions(compact);
  ASSERT_EQ(s.size(), 7u);
  for (const std::string* text : {&report, &summary}) {
    const auto lines = lines_of(test::results::results_part(*text));
    std::vector<std::vector<double>> loads, disps;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (starts(lines[i], "             VERT. LOAD,")) loads.push_back(numbers_in(lines[i + 1]));
      if (starts(lines[i], "                VERTICAL,")) disps.push_back(numbers_in(lines[i + 1]));
    }
    // Every solution and envelope in the order of the compact file.
    ASSERT_EQ(loads.size(), 7u);
    ASSERT_EQ(disps.size(), 7u);
    for (std::size_t n = 0; n < 7; ++n)
      for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(near5(loads[n][k], s[n].load[k])) << s[n].name << " load " << k;
        EXPECT_TRUE(near5(disps[n][k], s[n].disp[k])) << s[n].name << " disp " << k;
      }
  }
}

TEST_F(PlanarRowRun, HeadingRecordsAsGfortranWritesThem) {
  ORVEN_REQUIRE_GFORTRAN();
  ASSERT_EQ(status, 0);
  const std::vector<std::string> disp_labels = {"IN", "IN", "RAD"};
  const std::vector<std::string> top_labels = {"IN", "IN", "LBS", "LBS", "LBS", "-", "IN", "LBS", "/", "IN", "**", "2"};
  const std::vector<std::string> react_labels = {"LBS", "LBS", "LBS", "-", "IN", "LBS", "/", "IN", "**", "2"};
  // Three solutions (case 1 print option 2, case 2 option 1, the
  // combination option 0) and four envelopes (case envelopes option 2,
  // combination envelopes option 1), three groups each. A count takes in
  // the records of the same lines inside a longer one (the report's
  // "(/,7X,'THE GLOBAL..." follows a record that ends in an empty line).
  const std::vector<test::HeadingRecord> records = {
      {"(/,/,/,5X,'* TABLE L *   COMPUTATION ON PILE CAP')", {}, -1, 7, 7, 0},
      {"(/,/,5X,'* EQUIVALENT CONC. LOAD AT ORIGIN *')", {}, -1, 7, 7, 0},
      {"(/,13X,'VERT. LOAD,',A4,4X,'HORI. LOAD,',A4,4X,'MOMENT,',A2,A1,A3)", {" LBS", " LBS", "IN", "-", "LBS"}, -1, 7, 7, 0},
      {"(/,/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')", {}, -1, 7, 7, 0},
      {"(/,16X,'VERTICAL,',A2,6X,'HORIZONTAL,',A2,5X,'ROTATION,',A3)", disp_labels, -1, 3, 3, 0},
      {"(/,16X,'VERTICAL,',A2,6X,'HORIZONTAL,',A2,4X,'ROTATION,',A3)", disp_labels, -1, 4, 4, 0},
      {"(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')", {}, -1, 2 + 4, 2 + 4, 0},
      {"(/,/,7X,'* PILE GROUP *',I3)", {}, 2, 2, 0, 0},
      {"(/,/,7X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)", {}, -1, 2 * 3, 0, 0},
      {"(/,/,7X,'* PILE GROUP *',I6)", {}, 2, 4, 0, 0},
      {"(/,/,8X,'* PILE TOP DISPLACEMENTS AND REACTIONS *',/)", {}, -1, 4 * 3, 0, 0},
      {"(/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,'---------------------------------------',/)", {}, -1, 18, 7, 0},
      {"(8X,'DISP.X,',A2,3X,'DISP.Y,',A2,5X,'SLOPE',5X,'FOR.X,',A3,3X,'FOR.Y,',A3,3X,'BM,',A3,A1,A2,3X,'STRESS,',A3,A1,A2,A2,A1,/)", top_labels, -1, 18, 0, 0},
      {"(/,/,7X,'THE PILE COORDINATE SYSTEM (LOCAL AXES)',/,7X,'---------------------------------------',/)", {}, -1, 18, 7, 0},
      {"(8X,'DISP.x,',A2,3X,'DISP.y,',A2,5X,'SLOPE',5X,'AXIAL,',A3,4X,'LAT,',A3,4X,'BM,',A3,A1,A2,3X,'STRESS,',A3,A1,A2,A2,A1,/)", top_labels, -1, 18, 0, 0},
      {"(/,/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)", {}, -1, 3, 0, 0},
      {"(/,/,8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ',/)", {}, -1, 2 * 3, 0, 0},
      {"(/,/,/,5X,'LOAD CASE ENV : ','1',/,5X,'CASE NAME     : ','MINIMUM ENVELOPE')", {}, -1, 1, 1, 0},
      {"(/,/,/,5X,'LOAD COMB. ENV : ','2',/,5X,'COMB. NAME     : ','MAXIMUM ENVELOPE')", {}, -1, 1, 1, 0},
      // The summary's own records: the cap rows of the summary scratch
      // file, the banners, titles and headings of the group extremes.
      {"(/,5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')", {}, -1, 0, 3, 0, true},
      {"(8X,3X,'LOAD X,',A3,2X,3X,'LOAD Y,',A3,2X,1X,' MOM Z,',A2,A1,A3)", {"LBS", "LBS", "IN", "-", "LBS"}, -1, 0, 3, 0, true},
      {"(/,5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT ORIGIN *')", {}, -1, 0, 3, 0, true},
      {"(8X,4X,'DISP X,',A2,2X,4X,'DISP Y,',A2,2X,3X,' ROT Z,',A3)", disp_labels, -1, 0, 3, 0, true},
      {"(/,/,7X,'THE GLOBAL STRUCTURAL COORDINATE SYSTEM',/,7X,'---------------------------------------',/)", {}, -1, 18, 7, 0},
      {"(/,7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')", {}, -1, 3, 7, 0},
      {"(7X,'* PILE TOP DISPLACEMENTS *')", {}, -1, 0, 14, 0},
      {"(/,7X,'* PILE TOP REACTIONS *')", {}, -1, 0, 14, 0},
      {"(/,7X,'* MINIMUM VALUES AND LOCATIONS *')", {}, -1, 0, 7, 0},
      {"(/,7X,'* MAXIMUM VALUES AND LOCATIONS *')", {}, -1, 0, 7, 0},
      {"(/,6X,' PILE GROUP ',' DISP. X,',A2,3X,'DISP. Y,',A2,3X,'ROT. Z,',A3,2X,/,7X,'**********',2X,'***********',2X,'***********',2X,'***********')", disp_labels, -1, 0, 7, 0},
      {"(/,6X,' PILE GROUP ',' FOR. X,',A3,3X,'FOR. Y,',A3,3X,'MOM Z,',A3,A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1,/,7X,'**********',2X,'***********',2X,'***********',2X,'************',2X,'****************')", react_labels, -1, 0, 7, 0},
      {"(/,6X,' PILE GROUP ',' DISP. x,',A2,3X,'DISP. y,',A2,3X,'ROT. z,',A3,2X,/,7X,'**********',2X,'***********',2X,'***********',2X,'***********')", disp_labels, -1, 0, 7, 0},
      {"(/,6X,' PILE GROUP ','  AXIAL,',A3,3X,'LAT. y,',A3,3X,'MOM z,',A3,A1,A2,2X,'STRESS,',A3,A1,A2,A2,A1,/,7X,'**********',2X,'***********',2X,'***********',2X,'************',2X,'****************')", react_labels, -1, 0, 7, 0},
      // The compact results file.
      {"(5X,'* TABLE L *   COMPUTATION ON PILE CAP')", {}, -1, 7, 7, 7},
      {"('* EQUIVALENT CONC. LOAD AT ORIGIN *')", {}, -1, 0, 0, 7},
      {"('* DISPLACEMENT OF PILE CAP AT ORIGIN *')", {}, -1, 0, 0, 7},
      {"('* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')", {}, -1, 0, 0, 7},
      {"('* PILE GROUP *',I6)", {}, 3, 0, 0, 7},
      {"(7X,'* PILE TOP DISP. AND REACT. GLOBAL')", {}, -1, 0, 0, 21},
      {"(7X,'* PILE TOP DISP. AND REACT. LOCAL')", {}, -1, 0, 0, 21},
      {"(7X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')", {}, -1, 3, 7, 3 * 3},
      {"(8X,'* EFFECTS FOR LATERALLY LOADED PILE *   ')", {}, -1, 2 * 3, 0, 4 * 3},
      {"('LOAD COMB. ENV : ','1')", {}, -1, 0, 0, 1},
  };
  test::expect_heading_records(records, lines_of(test::results::results_part(report)),
                               lines_of(test::results::results_part(summary)), lines_of(compact));
}

// The golden files: the run that must equal them has its 43 heading
// records as gfortran writes the layouts (HeadingRecordsAsGfortranWritesThem),
// its printed pile heads carrying the cap load by hand statics, its global
// displacements the local ones turned by the batter, its status file line by
// line, its closing extremes rows recomputed from the group rows; the
// along-pile values stand as a snapshot (the end-to-end tests check those of
// elastic runs against closed forms).
TEST_F(PlanarRowRun, ResultSectionsAgainstGoldenFiles) {
  ASSERT_EQ(status, 0);
  const fs::path golden = PLANAR_TESTS / "golden";
  test::results::compare_with_golden(test::results::results_part(report), golden, "results_planar_row.out");
  test::results::compare_with_golden(test::results::results_part(summary), golden, "results_planar_row.sum");
  test::results::compare_with_golden(compact, golden, "results_planar_row.res");
  test::results::compare_with_golden(status_file, golden, "results_planar_row.sta");
}

TEST(PlanarResultsRun, CombinationEnvelopeWithoutCombinationsPrintsNothing) {
  user_springs_seam = nullptr;
  std::string input = read_file(PLANAR_TESTS / "fixtures" / "results_planar_row.dat");
  // No combinations, the combination envelopes switched on.
  const std::size_t from = input.find("* SECTION 4 *");
  const std::size_t to = input.find("* SECTION 5 *");
  input.replace(from, to - from,
                "* SECTION 4 * LOAD COMBINATIONS\n0 1 1 2 0\n"
                "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n");
  test::RunFixture run("results2d_nocomb");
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
