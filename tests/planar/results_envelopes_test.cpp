// Planar envelopes and group extremes: the reset of the planar parts of the
// stores, the pile-top update with its argument order, the planar envelope
// report of seeded stores under the print options, the six extremes tables
// read back from planar blocks (groups without results left out), and the
// planar block and closing-row layouts against gfortran.

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "core/labels.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "planar/envelopes.h"
#include "planar/extremes_2d.h"
#include "spatial/profile.h"
#include "tests/planar/results_world_2d.h"
#include "tests/support/gfortran_oracle.h"
#include "tests/support/temp_dir.h"

namespace orven {
namespace {

using test::line_starting;
using test::numbers_of;

TEST(PlanarEnvelopeUpdates, ResetClearsThePlanarPartsOfTheGroupsOfTheRun) {
  npiles = 2;
  for (Envelope* e : {&envelope_min, &envelope_max}) {
    e->cap_load.fill(1.0);
    e->cap_disp.fill(1.0);
    for (int g = 1; g <= 3; ++g) {
      for (int i = 1; i <= 13; ++i) e->top_global(i, g) = e->top_local(i, g) = 1.0;
      for (int c = 1; c <= 25; ++c)
        for (int m = 1; m <= 107; ++m) e->profile(m, c, g) = 1.0;
    }
  }
  envelope_reset_2d();
  for (const Envelope* e : {&envelope_min, &envelope_max}) {
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(e->cap_load(i) + e->cap_disp(i), 0.0);
    for (int i = 4; i <= 6; ++i) EXPECT_EQ(e->cap_load(i), 1.0);  // no planar component
    for (int g = 1; g <= 2; ++g) {
      for (int i = 1; i <= 7; ++i) EXPECT_EQ(e->top_global(i, g) + e->top_local(i, g), 0.0);
      EXPECT_EQ(e->top_global(8, g), 1.0);
      // Every column of the profile: a loop in which no solution reaches its
      // tables must not show the values of the other loop.
      for (int c : {1, 8, 9, 19, 25})
        for (int m : {1, 4, 107}) EXPECT_EQ(e->profile(m, c, g), 0.0) << c << " " << m;
    }
    EXPECT_EQ(e->top_global(1, 3), 1.0);  // the embedded cap's row is not a group of the run
    EXPECT_EQ(e->profile(4, 9, 3), 1.0);
  }
}

TEST(PlanarEnvelopeUpdates, PileTopRecordsInTheirArgumentOrder) {
  npiles = 2;
  test::clear_envelopes();
  env_first_flag = 1;
  // Global X, Y, rotation; local axial, lateral, rotation; global force X,
  // force Y, moment; axial force, lateral force, local moment; stress.
  envelope_pile_top_2d(2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
  const double global[7] = {1, 2, 3, 7, 8, 9, 13}, local[7] = {4, 5, 6, 10, 11, 12, 13};
  for (const Envelope* e : {&envelope_min, &envelope_max})
    for (int i = 1; i <= 7; ++i) {
      EXPECT_EQ(e->top_global(i, 2), global[i - 1]) << i;
      EXPECT_EQ(e->top_local(i, 2), local[i - 1]) << i;
    }
  // Later solutions widen; equal values leave the entry as it is.
  env_first_flag = 2;
  envelope_pile_top_2d(2, -1, 2, 30, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0.5);
  EXPECT_EQ(envelope_min.top_global(1, 2), -1.0);
  EXPECT_EQ(envelope_max.top_global(1, 2), 1.0);
  EXPECT_EQ(envelope_max.top_global(3, 2), 30.0);
  EXPECT_EQ(envelope_min.top_global(3, 2), 3.0);
  EXPECT_EQ(envelope_min.top_global(7, 2), 0.5);
  EXPECT_EQ(envelope_min.top_local(7, 2), 0.5);
  EXPECT_EQ(envelope_max.top_local(7, 2), 13.0);
  EXPECT_EQ(envelope_max.top_global(1, 1), 0.0);  // another group is not touched
  EXPECT_EQ(envelope_max.top_global(8, 2), 0.0);  // nor the spatial entries
}

class PlanarEnvelopeReport : public test::PlanarResultsWorld {
 protected:
  void SetUp() override {
    build(2);
    PileType& t = pile_types(1);
    t.increments = 4;
    t.increment_length = 2.5;
    pile_table(1).ls_curve = 1;  // user curve
    pile_table(2).ls_curve = 0;  // generated curve
    control_params.axial_variation = 1;
    for (int c = 1; c <= 25; ++c) {
      envelope_columns(c, ENV_CASE_LIST) = 1;
      envelope_columns(c, ENV_COMB_LIST) = 1;
    }
    case_env_print_option = 2;
    case_env_print_step = 2;
    comb_env_print_option = 0;
    comb_env_print_step = 1;
    for (int s = 0; s < 2; ++s) {
      Envelope& e = s == 0 ? envelope_min : envelope_max;
      const double sign = s == 0 ? -1.0 : 1.0;
      for (int i = 1; i <= 3; ++i) {
        e.cap_load(i) = sign * 1000.0 * i;
        e.cap_disp(i) = sign * 0.001 * i;
      }
      for (int g = 1; g <= 2; ++g) {
        for (int i = 1; i <= 7; ++i) {
          e.top_global(i, g) = sign * (10.0 * g + i);
          e.top_local(i, g) = sign * (100.0 * g + i);
        }
        for (int c = 1; c <= 25; ++c)
          for (int m = 4; m <= 8; ++m) e.profile(m, c, g) = sign * (1000.0 * g + 10.0 * c + m);
      }
    }
  }
};

TEST_F(PlanarEnvelopeReport, MinimumOfTheLoadCasesWithAlongPileTables) {
  profile_output.current_comb = 0;
  print_envelopes_2d(1, 1);
  const auto report = lines("report");
  const int h = line_starting(report, "     LOAD CASE ENV : 1");
  ASSERT_EQ(h, 3);
  EXPECT_EQ(report[h + 1], "     CASE NAME     : MINIMUM ENVELOPE");
  EXPECT_EQ(lines("status"), std::vector<std::string>({"LOAD CASE ENV : 1", "      MINIMUM ENVELOPE",
                                                       "    1 CALCULATED AND PRINTED"}));

  // TABLE L: 8 blanks and 18 columns in the report and the summary alike,
  // and 4 blanks before ROTATION (a solution's table has 5).
  const int l = line_starting(report, "     * TABLE L *   COMPUTATION ON PILE CAP");
  ASSERT_GT(l, h);
  EXPECT_EQ(report[l + 3], "     * EQUIVALENT CONC. LOAD AT ORIGIN *");
  EXPECT_EQ(report[l + 5], "             VERT. LOAD, LBS    HORI. LOAD, LBS    MOMENT,IN-LBS");
  EXPECT_EQ(report[l + 6], "                  -1000.00          -2000.00          -3000.00 ");
  EXPECT_EQ(report[l + 9], "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *");
  EXPECT_EQ(report[l + 11], "                VERTICAL,IN      HORIZONTAL,IN    ROTATION,RAD");
  EXPECT_EQ(report[l + 12], "              -1.00000E-03      -2.00000E-03      -3.00000E-03 ");
  EXPECT_EQ(report[l + 16], "     * TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  const auto summary = lines("summary");
  const int s = line_starting(summary, "     * TABLE L *");
  ASSERT_GT(s, 0);
  for (int i = -3; i <= 16; ++i) EXPECT_EQ(summary[s + i], report[l + i]) << i;

  // The compact results: TABLE L with three components, then each group's
  // seven values per system.
  const auto short_lines = lines("short");
  EXPECT_EQ(short_lines[0], "LOAD CASE ENV : 1");
  EXPECT_EQ(short_lines[1], "     * TABLE L *   COMPUTATION ON PILE CAP");
  EXPECT_EQ(numbers_of(short_lines[3]), std::vector<double>({-1000, -2000, -3000}));
  EXPECT_EQ(short_lines[6], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(short_lines[7], "* PILE GROUP *     1");
  EXPECT_EQ(short_lines[8], "       * PILE TOP DISP. AND REACT. GLOBAL");
  EXPECT_EQ(short_lines[9].size(), 5u + 3u * 17u + 5u + 3u * 17u + 15u + 1u);
  EXPECT_EQ(short_lines[9].substr(0, 5 + 15 + 2), "         -11.0000000  ");
  EXPECT_EQ(numbers_of(short_lines[9]), std::vector<double>({-11, -12, -13, -14, -15, -16, -17}));
  EXPECT_EQ(short_lines[10], "       * PILE TOP DISP. AND REACT. LOCAL");
  EXPECT_EQ(numbers_of(short_lines[11]), std::vector<double>({-101, -102, -103, -104, -105, -106, -107}));
  EXPECT_EQ(short_lines[12], "        * EFFECTS FOR LATERALLY LOADED PILE *   ");
  // Group 1 is on a user curve: no axial columns; a load case: no ratios;
  // a planar run: its thirteen columns only.
  EXPECT_EQ(short_lines[13], "        25    0    1    0    0    0    0    0    0    1    0    0    1"
                             "    0    0    1    0    0    0    1    1    0    1    0    0    0");
  EXPECT_EQ(numbers_of(short_lines[14]), std::vector<double>({0, -1024, -1094, -1124, -1154, -1194,
                                                              -1204, -1224}));
  EXPECT_EQ(short_lines[19], "* PILE GROUP *     2");

  // Print option 2: the pile-top tables (the group in 6 columns, 8 blanks
  // before the title) and the along-pile rows every 2nd node.
  const std::string report_text = file("report");
  EXPECT_EQ(test::count_of(report_text, "\n\n\n       * PILE GROUP *     1\n\n\n"
                                        "        * PILE TOP DISPLACEMENTS AND REACTIONS *\n\n\n"
                                        "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM\n"),
            1);
  const int top = line_starting(report, "        DISP.X,IN");
  ASSERT_GT(top, l);
  EXPECT_EQ(report[top + 2], "      " "     -11.000     -12.000     -13.000     -14.000     -15.000     -16.000"
                             "    " "     -17.000 ");
  const int local = line_starting(report, "        DISP.x,IN", top);
  ASSERT_GT(local, top);
  EXPECT_EQ(numbers_of(report[local + 2]), std::vector<double>({-101, -102, -103, -104, -105, -106, -107}));
  const int e = line_starting(report, "        * EFFECTS FOR LATERALLY LOADED PILE *");
  ASSERT_GT(e, 0);
  EXPECT_EQ(numbers_of(report[e + 7])[0], 0.0);
  EXPECT_EQ(numbers_of(report[e + 8])[0], 5.0);
  EXPECT_EQ(numbers_of(report[e + 9])[0], 10.0);

  // The planar blocks of the profile scratch file.
  const auto blocks = profile_lines();
  ASSERT_EQ(blocks.size(), 16u);
  EXPECT_EQ(numbers_of(blocks[8]), std::vector<double>({2, -21, -22, -23}));
  EXPECT_EQ(numbers_of(blocks[9]), std::vector<double>({2, -24, -25, -26, -27}));
  EXPECT_EQ(numbers_of(blocks[10]), std::vector<double>({2, -201, -202, -203}));
  EXPECT_EQ(numbers_of(blocks[11]), std::vector<double>({2, -204, -205, -206, -207}));
  EXPECT_EQ(numbers_of(blocks[12])[1], -(2000.0 + 10.0 + 8));  // the smallest of column 1

  // The extremes tables show the envelope values with their signs; the
  // head stress is the fourth value of the reaction tables.
  const int d = line_starting(summary, "       * PILE TOP DISPLACEMENTS *");
  ASSERT_GT(d, 0);
  EXPECT_EQ(numbers_of(summary[d + 4]), std::vector<double>({1, -11, -12, -13}));
  const int r = line_starting(summary, "       * PILE TOP REACTIONS *", d);
  ASSERT_GT(r, d);
  EXPECT_EQ(numbers_of(summary[r + 4]), std::vector<double>({1, -14, -15, -16, -17}));
  EXPECT_EQ(summary[r + 6], "");
  EXPECT_EQ(numbers_of(summary[r + 7].substr(17)), std::vector<double>({-24, -25, -26, -27}));
  EXPECT_EQ(numbers_of(summary[r + 8].substr(17)), std::vector<double>({2, 2, 2, 2}));
  EXPECT_EQ(test::count_of(file("summary"), "STRESS,"), 2);
  // The along-pile extremes: the planar columns of the list (one group on a
  // generated curve, axial variation on), without the ratios of a combination.
  const int mn = line_starting(summary, "       * MINIMUM VALUES AND LOCATIONS *");
  ASSERT_GT(mn, 0);
  EXPECT_EQ(numbers_of(summary[mn + 6]).size(), 1u + 11u);
}

TEST_F(PlanarEnvelopeReport, CombinationEnvelopesUnderPrintOptionsZeroAndOne) {
  profile_output.current_comb = 1;
  print_envelopes_2d(2, 2);
  {
    const std::string report = file("report");
    EXPECT_EQ(report.find("     LOAD COMB. ENV : 2\n     COMB. NAME     : MAXIMUM ENVELOPE\n"), 3u);
    EXPECT_EQ(test::count_of(report, "* PILE GROUP *"), 0);
    EXPECT_EQ(test::count_of(report, "* TABLE M *"), 1);
    EXPECT_EQ(test::count_of(report, "* EFFECTS FOR"), 0);
    const auto short_lines = lines("short");
    EXPECT_EQ(short_lines[0], "LOAD COMB. ENV : 2");
    EXPECT_EQ(test::count_of(file("short"), "* PILE GROUP *"), 2);
    // A combination has the demand/capacity columns.
    EXPECT_EQ(short_lines[13].substr(short_lines[13].size() - 10), "    1    1");
    EXPECT_EQ(profile_lines().size(), 16u);
    EXPECT_EQ(lines("status"), std::vector<std::string>({"LOAD COMB. ENV : 2", "      MAXIMUM ENVELOPE",
                                                         "    1 CALCULATED AND PRINTED"}));
    const auto summary = lines("summary");
    const int mn = line_starting(summary, "       * MINIMUM VALUES AND LOCATIONS *");
    ASSERT_GT(mn, 0);
    EXPECT_EQ(numbers_of(summary[mn + 6]).size(), 1u + 13u);
  }
  SetUp();
  comb_env_print_option = 1;
  profile_output.current_comb = 1;
  print_envelopes_2d(2, 1);
  const std::string report = file("report");
  EXPECT_EQ(test::count_of(report, "* PILE GROUP *"), 2);
  EXPECT_EQ(test::count_of(report, "* EFFECTS FOR"), 0);
}

// ---------------------------------------------------------------------------
// The extremes tables read back from planar blocks.

class PlanarExtremes : public test::PlanarResultsWorld {
 protected:
  struct Block {
    int pile;
    double ug[3], pg[3], ul[3], pl[3], stress;
    double column_scale;  // profile column c at slot m: column_scale * (c + m)
  };
  void write_blocks(const std::vector<Block>& blocks, int tip = 6) {
    rec::open(PROFILE_SCRATCH, run_file_names(SLOT_PROFILE_SCRATCH).view(), rec::Access::write);
    for (const Block& b : blocks) {
      write_pile_top_block_2d(b.pile, b.ug, b.pg, b.stress, b.ul, b.pl, b.stress);
      ProfileTable t;
      t.fill(0.0);
      for (int c = 1; c <= 25; ++c)
        for (int m = 4; m <= tip; ++m) t(m, c) = b.column_scale * (c + m);
      write_profile_table(b.pile, tip, 2, 10.0, t);
    }
    rec::close(PROFILE_SCRATCH);
  }
  static std::vector<Block> three_blocks() {
    return {{1, {1, -2, 3}, {10, 20, -30}, {1, 2, 3}, {-1, -2, -3}, 100.0, 1.0},
            {2, {4, -1, 2}, {15, -20, -10}, {6, 5, 4}, {1, 2, 3}, 300.0, -2.0},
            {3, {1, -2, 5}, {10, 25, -30}, {1, 2, 3}, {-1, -2, -3}, 100.0, 0.5}};
  }
};

TEST_F(PlanarExtremes, SixTablesWithTheirRowsAndClosingExtremes) {
  write_blocks(three_blocks());
  int columns[25] = {};
  columns[1] = columns[8] = 1;  // columns 2 and 9
  print_group_extremes_2d(0, 3, 0, -1, columns);
  const auto s = lines("summary");
  EXPECT_EQ(s[2], "       THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
  EXPECT_EQ(s[3], "       ---------------------------------------");
  const int t = line_starting(s, "       * PILE TOP DISPLACEMENTS *");
  ASSERT_EQ(t, 5);
  EXPECT_EQ(s[t + 2], "       PILE GROUP  DISP. X,IN   DISP. Y,IN   ROT. Z,RAD");
  EXPECT_EQ(s[t + 3], "       **********  ***********  ***********  ***********");
  // Rows: 7 blanks, the group in 6, 6 blanks, each value in 11 with 5
  // digits and 2 blanks.
  EXPECT_EQ(s[t + 4], "            1           1.0000      -2.0000       3.0000   ");
  EXPECT_EQ(numbers_of(s[t + 5]), std::vector<double>({2, 4, -1, 2}));
  EXPECT_EQ(s[t + 7], "");
  // Minima and maxima with the groups where they occur; ties keep the lower.
  EXPECT_EQ(s[t + 8], "         MINIMUM        1.0000      -2.0000       2.0000   ");
  EXPECT_EQ(s[t + 9], "         Pile G.        1            1            2");
  EXPECT_EQ(s[t + 10], "         MAXIMUM        4.0000      -1.0000       5.0000   ");
  EXPECT_EQ(s[t + 11], "         Pile G.        2            2            3");

  // Reactions, global: record 2 with the head stress as its fourth value,
  // tracked with the forces.
  const int r = line_starting(s, "       * PILE TOP REACTIONS *", t);
  ASSERT_EQ(r, t + 13);
  EXPECT_EQ(s[r + 2], "       PILE GROUP  FOR. X,LBS   FOR. Y,LBS   MOM Z,LBS-IN  STRESS,LBS/IN**2");
  EXPECT_EQ(s[r + 3], "       **********  ***********  ***********  ************  ****************");
  EXPECT_EQ(numbers_of(s[r + 4]), std::vector<double>({1, 10, 20, -30, 100}));
  EXPECT_EQ(numbers_of(s[r + 8].substr(17)), std::vector<double>({10, -20, -30, 100}));
  EXPECT_EQ(s[r + 9], "         Pile G.        1            2            1            1");
  EXPECT_EQ(numbers_of(s[r + 10].substr(17)), std::vector<double>({15, 25, -10, 300}));
  EXPECT_EQ(s[r + 11], "         Pile G.        2            3            2            2");

  // The local tables: records 3 and 4; no table of the stress alone.
  const int local = line_starting(s, "       THE PILE COORDINATE SYSTEM (LOCAL AXES)");
  ASSERT_EQ(local, r + 14);
  const int ld = line_starting(s, "       PILE GROUP  DISP. x,IN   DISP. y,IN   ROT. z,RAD", local);
  ASSERT_GT(ld, local);
  EXPECT_EQ(numbers_of(s[ld + 3]), std::vector<double>({2, 6, 5, 4}));
  const int lr = line_starting(s, "       PILE GROUP   AXIAL,LBS   LAT. y,LBS   MOM z,LBS-IN  STRESS,LBS/IN**2", ld);
  ASSERT_GT(lr, ld);
  EXPECT_EQ(numbers_of(s[lr + 6].substr(17)), std::vector<double>({-1, -2, -3, 100}));
  EXPECT_EQ(test::count_of(file("summary"), "PILE GROUP"), 4);

  // The along-pile tables with the planar headings of the flagged columns.
  const int e = line_starting(s, "       * EFFECTS FOR LATERALLY LOADED PILE *   ", lr);
  ASSERT_GT(e, lr);
  const int mn = line_starting(s, "       * MINIMUM VALUES AND LOCATIONS *", e);
  ASSERT_EQ(mn, e + 2);
  EXPECT_EQ(s[mn + 2], "     PILE     DISPL.      BENDING   ");
  EXPECT_EQ(s[mn + 3], "               y-DIR      MOMENT    ");
  EXPECT_EQ(s[mn + 6], "        1       6.0000      13.000 ");
  EXPECT_EQ(s[mn + 7], "     x(IN)      0.0000      0.0000 ");
  EXPECT_EQ(s[mn + 13], "      Min.     -16.000     -30.000 ");
  EXPECT_EQ(s[mn + 14], "   Pile N.       2           2       ");
  const int mx = line_starting(s, "       * MAXIMUM VALUES AND LOCATIONS *", mn);
  ASSERT_GT(mx, mn);
  EXPECT_EQ(s[mx + 13], "      Max.      8.0000      15.000 ");
}

TEST_F(PlanarExtremes, GroupsWithoutResultsAreLeftOut) {
  // Group 1 without results (a planar block with its number negated):
  // group 2 starts the extremes.
  std::vector<Block> b = three_blocks();
  begin_profile_blocks(3);
  rec::open(PROFILE_SCRATCH, run_file_names(SLOT_PROFILE_SCRATCH).view(), rec::Access::write);
  ProfileTable t;
  t.fill(0.0);
  for (int g : {2, 3}) {
    profile_block_for(g, 3);
    const Block& x = b[g - 1];
    write_pile_top_block_2d(g, x.ug, x.pg, x.stress, x.ul, x.pl, x.stress);
    write_profile_table(g, 6, 2, 10.0, t);
  }
  EXPECT_EQ(end_profile_blocks(3), 1);
  rec::close(PROFILE_SCRATCH);
  const auto blocks = profile_lines();
  ASSERT_EQ(blocks.size(), 24u);
  EXPECT_EQ(numbers_of(blocks[0]), std::vector<double>({-1, 0, 0, 0}));
  EXPECT_EQ(numbers_of(blocks[1]), std::vector<double>({-1, 0, 0, 0, 0}));
  int columns[25] = {};
  print_extremes_kind_2d(1, 2, 0, 3, 0, -1, columns);
  // Four groups asked for, three blocks in the file: the table closes with
  // what it read.
  print_extremes_kind_2d(2, 1, 0, 4, 0, -1, columns);
  const auto s = lines("summary");
  const int r = line_starting(s, "       * PILE TOP REACTIONS *");
  ASSERT_GE(r, 0);
  EXPECT_EQ(s[r + 4].substr(0, 13), "            2");
  EXPECT_EQ(s[r + 5].substr(0, 13), "            3");
  EXPECT_EQ(s[r + 6], "");
  EXPECT_EQ(numbers_of(s[r + 7].substr(17)), std::vector<double>({10, -20, -30, 100}));
  EXPECT_EQ(s[r + 8], "         Pile G.        3            2            3            3");
  const int d = line_starting(s, "       * PILE TOP DISPLACEMENTS *", r);
  ASSERT_GT(d, r);
  EXPECT_EQ(s[d + 4].substr(0, 13), "            2");
  EXPECT_EQ(s[d + 6], "");
  // Any other kind of a pile-top table writes nothing.
  const std::size_t before = file("summary").size();
  print_extremes_kind_2d(2, 3, 0, 3, 0, -1, columns);
  EXPECT_EQ(file("summary").size(), before);
}

TEST(PlanarLayouts, BlocksAndClosingRowsAsGfortranWritesThem) {
  ORVEN_REQUIRE_GFORTRAN();
  const test::FortranRun f = test::run_fortran(
      "program p\n"
      "write(*,'(5X,I6,6X,1P,3(G12.5,2X))') 12, 1.5d0, -2.25d-3, 6.0d7\n"
      "write(*,'(5X,I6,6X,1P,3(G12.5,2X),G12.5)') -3, 0.0d0, 0.0d0, 0.0d0, 0.0d0\n"
      "write(*,'(7X,''  Pile G. '',2X,6(I6,7X),I8)') 1, 22, 333\n"
      "write(*,'(7X,''  Pile G. '',2X,6(I6,7X),I8)') 1, 22, 333, 4444\n"
      "write(*,'(7X,''  MINIMUM '',$)')\n"
      "write(*,'(A)') 'x'\n"
      "end program\n");
  ASSERT_TRUE(f.compiled) << f.log;
  const auto want = test::text_lines(f.out);
  ASSERT_EQ(want.size(), 5u);
  EXPECT_EQ(rec::format("(5X,I6,6X,1P,3(G12.5,2X))", 12, 1.5, -2.25e-3, 6.0e7), want[0]);
  EXPECT_EQ(rec::format("(5X,I6,6X,1P,3(G12.5,2X),G12.5)", -3, 0.0, 0.0, 0.0, 0.0), want[1]);
  const int three[3] = {1, 22, 333};
  const int four[4] = {1, 22, 333, 4444};
  EXPECT_EQ(rec::format("(7X,'  Pile G. ',2X,6(I6,7X),I8)", three), want[2]);
  EXPECT_EQ(rec::format("(7X,'  Pile G. ',2X,6(I6,7X),I8)", four), want[3]);
  EXPECT_EQ(rec::format("(7X,'  MINIMUM ',$)") + "x", want[4]);
}

TEST(PlanarLayouts, TheReaderReadsAPlanarBlockAsGfortranDoes) {
  ORVEN_REQUIRE_GFORTRAN();
  // The reaction record of a planar block, read with the readers' layout.
  const std::string record = rec::format("(5X,I6,6X,1P,3(G12.5,2X),G12.5)", 7, -1.23456e5, 2.5e-7, 0.0, 812.5);
  const test::FortranRun f = test::run_fortran(
      "program p\n"
      "integer :: g\n"
      "double precision :: v(6)\n"
      "v = 0.0d0\n"
      "open(10, file='rec.txt')\n"
      "read(10,'(5X,I6,6X,6(E12.4,2X))') g, v(1), v(2), v(3), v(4)\n"
      "write(*,'(I6,4ES26.17)') g, v(1), v(2), v(3), v(4)\n"
      "end program\n",
      {{"rec.txt", record + "\n"}});
  ASSERT_TRUE(f.compiled) << f.log;
  const auto want = numbers_of(f.out);
  ASSERT_EQ(want.size(), 5u);
  int group = 0;
  double values[4] = {};
  rec::reset_for_tests();
  const test::TempDir dir("planar-reader");
  test::write_file(dir / "rec.txt", record + "\n");
  ASSERT_TRUE(rec::open(PROFILE_SCRATCH, (dir / "rec.txt").string(), rec::Access::read));
  std::span<double> read(values, 4);
  ASSERT_EQ(rec::in(PROFILE_SCRATCH, "(5X,I6,6X,6(E12.4,2X))", group, read), rec::ReadStatus::ok);
  rec::close(PROFILE_SCRATCH);
  EXPECT_EQ(group, 7);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], want[i + 1]) << i;
}

}  // namespace
}  // namespace orven
