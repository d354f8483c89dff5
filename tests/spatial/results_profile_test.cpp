// Along-pile result columns and the pile blocks of the profile scratch file:
// the column choice, the rows of the report and of the compact results
// file, the two small transforms, the reduction of a pile's table to its
// extremes, the block layouts against gfortran and the values that the
// readers' layouts read back (also against gfortran), and the blocks of the
// groups without results.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/labels.h"
#include "core/numbers.h"
#include "core/records/records.h"
#include "core/records/unit_numbers.h"
#include "core/tables/tables.h"
#include "results_support.h"
#include "spatial/profile.h"
#include "tests/support/gfortran_oracle.h"

namespace orven {
namespace {

using test::text_lines;
namespace fs = std::filesystem;

// Fixture that gives each test its own temporary directory, with one write file for each output
// unit the profile code uses. Each test starts from the same state: the first units system, column
// headings set to 3, and load case 1 selected.
class ProfileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resets the record units before opening them, so every test starts with empty files.
    // set_report_units(1) selects the system whose depth label is x(IN), as
    // DepthLabelOfEachUnitsSystem shows.
    rec::reset_for_tests();
    for (int u : {REPORT_FILE, SUMMARY_FILE, SHORT_RESULTS_FILE, RUN_LOG, PROFILE_SCRATCH})
      rec::open(u, path(u), rec::Access::write);
    set_report_units(1);
    set_column_headings(3);
    profile_output.current_comb = 0;
    current_case = 1;
  }
  void TearDown() override { rec::reset_for_tests(); }
  // Gives one file per unit number in the temporary directory. For example, unit 7 maps to
  // dir/unit7.
  std::string path(int unit) const { return (dir / ("unit" + std::to_string(unit))).string(); }
  std::string file(int unit) {
    rec::close(unit);
    return test::read_file(path(unit));
  }
  // Entry (slot, column) = 100 column + slot for slots 4 .. tip, 0 elsewhere.
  static ProfileTable numbered(int tip) {
    ProfileTable t;
    for (int c = 1; c <= 25; ++c)
      for (int m = 4; m <= tip; ++m) t(m, c) = 100.0 * c + m;
    return t;
  }
  test::TempDir dir{"profile"};
};

// Turns the 25 flags into the 1-based numbers of the columns whose flag is positive. A 2 counts as
// on; 0 and -1 do not.
std::vector<int> shown(const int flags[25]) {
  std::vector<int> v;
  for (int c = 1; c <= 25; ++c)
    if (flags[c - 1] > 0) v.push_back(c);
  return v;
}

TEST_F(ProfileFiles, ColumnsFollowTheListsAndTheColumnsThatExist) {
  // Case 1 asks for every column (2 counts as on), combination 2 and the
  // envelope lists for some only.
  for (int c = 1; c <= 25; ++c) {
    load_case_table(CASE_OUTPUT_COLUMNS + c - 1, 1) = 2;
    load_comb_table(COMB_OUTPUT_COLUMNS + c - 1, 2) = c % 2;        // odd columns
    // The case envelope list has columns 1 to 10. The combination envelope list has columns 20 to
    // 25, with -1 marking the rest as off.
    envelope_columns(c, ENV_CASE_LIST) = c <= 10 ? 1 : 0;
    envelope_columns(c, ENV_COMB_LIST) = c >= 20 ? 1 : -1;
  }
  // A load case never shows the two ratio columns 24 and 25, even though its list asks for all 25.
  const std::vector<int> all_but_ratios = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                           13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
  // The Case fields are passed to profile_columns in the order selector, axial flag, axial option,
  // type. The planar user-curve combination is traced as follows: its list keeps the odd columns.
  // Of those, the planar set and the ratio column 25 keep {1, 5, 9, 15, 19, 25}. A user curve then
  // drops 1 and 5, which leaves {9, 15, 19, 25}.
  struct Case {
    const char* what;
    int comb, selector, axial_flag, axial_option, type;
    std::vector<int> expect;
  } cases[] = {
      {"load case, generated curve", 0, 0, -1, 1, 3, all_but_ratios},
      {"load case, user curve", 0, 0, 1, 1, 3,
       {2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23}},
      {"no axial variation", 0, 0, -1, 0, 3,
       {2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23}},
      {"planar load case", 0, 0, -1, 1, 2, {1, 2, 5, 6, 9, 12, 15, 18, 19, 20, 22}},
      {"combination: its list, with the ratios", 2, 0, -1, 1, 3,
       {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25}},
      {"planar combination, user curve", 2, 0, 1, 1, 2, {9, 15, 19, 25}},
      {"case envelope", 0, 1, -1, 1, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"combination envelope", 2, 1, -1, 1, 3, {20, 21, 22, 23, 24, 25}},
  };
  for (const Case& c : cases) {
    // A combination runs with current_case equal to its own number. A load case runs as case 1, so
    // both kinds read the tables filled above.
    profile_output.current_comb = c.comb;
    current_case = c.comb == 0 ? 1 : c.comb;
    int flags[25];
    profile_columns(c.selector, c.axial_flag, c.axial_option, c.type, flags);
    EXPECT_EQ(shown(flags), c.expect) << c.what;
  }
  // The flags carry the list's values.
  profile_output.current_comb = 0;
  current_case = 1;
  int flags[25];
  profile_columns(0, -1, 1, 3, flags);
  // Column 1's flag is 2, copied from the case list. Column 25's flag is 0, because a load case
  // has no ratio column.
  EXPECT_EQ(flags[0], 2);
  EXPECT_EQ(flags[24], 0);
}

TEST_F(ProfileFiles, ReportRowsAtTheHeadAndEveryStep) {
  // The slots run from 4 to the tip, so 14 gives N = 14 - 4 = 10 steps of h. Slot m lies at depth
  // (m - 4) h.
  const int tip = 14;  // N = 10
  const double h = 2.5;
  const ProfileTable t = numbered(tip);
  int flags[25] = {};
  flags[1] = flags[18] = 1;  // columns 2 and 19
  struct Case {
    int step;
    std::vector<double> depths;
  } cases[] = {{3, {0.0, 7.5, 15.0, 22.5}},   // the tip is not a multiple of 3
               {5, {0.0, 12.5, 25.0}},
               {20, {0.0, 25.0}},             // clamped to N
               {0, {0.0}},
               {-2, {0.0}}};
  // All five calls write one after another into the same report file. The loop below walks through
  // their rows in that order.
  for (const Case& c : cases) profile_rows(flags, tip, c.step, 3, h, t);
  const auto lines = text_lines(file(REPORT_FILE));
  std::size_t i = 0;
  for (const Case& c : cases)
    for (double d : c.depths) {
      ASSERT_LT(i, lines.size());
      const std::string& l = lines[i++];
      // One blank, three fields of 12, the blank of the line end.
      ASSERT_EQ(l.size(), 1u + 36u + 1u) << l;
      const auto v = test::numbers_of(l);
      ASSERT_EQ(v.size(), 3u);
      EXPECT_EQ(v[0], d) << "step " << c.step;
      // Recovers the slot from the depth. For example, 22.5 / 2.5 = 9 gives slot 13, so column 2
      // reads 213 and column 19 reads 1913.
      const int slot = static_cast<int>(std::lround(d / h)) + 4;
      EXPECT_EQ(v[1], 200.0 + slot);
      EXPECT_EQ(v[2], 1900.0 + slot);
    }
  // No rows beyond the expected ones were written.
  EXPECT_EQ(i, lines.size());
}

TEST_F(ProfileFiles, HeadingsOfTheFlaggedColumns) {
  int flags[25] = {};
  flags[0] = flags[8] = flags[24] = 1;
  // Columns 1, 9 and 25 are flagged. A second argument of 0 writes the heading to the report, led
  // by the depth column x. A 1 writes it to the summary, led by a PILE column. Each heading is
  // five lines, starting with a blank line.
  profile_headings(3, 0, flags);
  profile_headings(3, 1, flags);
  const auto report = text_lines(file(REPORT_FILE));
  ASSERT_EQ(report.size(), 5u);
  EXPECT_EQ(report[0], " ");
  EXPECT_EQ(report[1], "        x        DISPL.      MOMENT     DEM./CAP.  ");
  EXPECT_EQ(report[2], "                  x-DIR       z-DIR       SHEAR    ");
  EXPECT_EQ(report[3], "       IN          IN        LBS-IN                ");
  EXPECT_EQ(report[4], "   **********  **********  **********  **********  ");
  const auto summary = text_lines(file(SUMMARY_FILE));
  ASSERT_EQ(summary.size(), 5u);
  EXPECT_EQ(summary[1], "     PILE     DISPL.      MOMENT     DEM./CAP.  ");
  EXPECT_EQ(summary[2], "               x-DIR       z-DIR       SHEAR    ");
  EXPECT_EQ(summary[3], "                IN        LBS-IN                ");
  EXPECT_EQ(summary[4], "    ******  **********  **********  **********  ");
}

TEST_F(ProfileFiles, CompactRowsCarryEveryColumnWithAMeaning) {
  ORVEN_REQUIRE_GFORTRAN();
  const int tip = 8;
  const ProfileTable t = numbered(tip);
  // A load case on a user load-settlement curve; then a combination.
  profile_plot_rows(tip, 1, 1, 0, 3, 0.5, t);
  profile_plot_rows(tip, -1, 1, 4, 3, 0.5, t);
  const auto lines = text_lines(file(SHORT_RESULTS_FILE));
  ASSERT_EQ(lines.size(), 2u * (1 + tip - 3));
  // The oracle writes the header lines: the count 25 in I10, then the 25 flags in I5 each. Array a
  // switches off the columns that have no meaning for a load case on a user curve. Array b keeps
  // all columns on for the combination.
  const test::FortranRun f = test::run_fortran(
      "program p\n"
      "integer :: a(25), b(25)\n"
      "a = 1; a([1,5,6,7,8,18,24,25]) = 0\n"
      "b = 1\n"
      "write(*,'(I10,30I5)') 25, a\n"
      "write(*,'(I10,30I5)') 25, b\n"
      "end program\n");
  ASSERT_TRUE(f.compiled) << f.log;
  const auto want = text_lines(f.out);
  EXPECT_EQ(lines[0], want[0]);
  // The first call takes 6 lines, so lines[6] is the second call's header.
  EXPECT_EQ(lines[tip - 2], want[1]);
  // Rows: 6 blanks, the depth and the columns with a meaning, 16 wide.
  const auto row = test::numbers_of(lines[2]);
  ASSERT_EQ(row.size(), 1u + 17u);
  EXPECT_EQ(row[0], 0.5);
  EXPECT_EQ(row[1], 200.0 + 5);  // column 2 at slot 5
  EXPECT_EQ(lines[2].size(), 6u + 18u * 16u + 1u);
  // lines[7] is the combination's first row, and it carries all 25 columns.
  EXPECT_EQ(test::numbers_of(lines[tip - 1]).size(), 1u + 25u);
}

TEST(ProfileTransforms, ResultantAndGlobalAxes) {
  EXPECT_EQ(resultant2(3.0, 4.0), 5.0);
  EXPECT_EQ(resultant2(-3.0, -4.0), 5.0);
  // The resultant of very small components comes out as exactly zero. Here sqrt(2) 5e-25 is about
  // 7.1e-25 and still gives 0, while 1e-20 is kept as it is.
  EXPECT_EQ(resultant2(1.0e-30, 0.0), 0.0);
  EXPECT_EQ(resultant2(5.0e-25, -5.0e-25), 0.0);
  EXPECT_EQ(resultant2(1.0e-20, 0.0), 1.0e-20);
  EXPECT_EQ(resultant2(2.0, 1.0e-25), 2.0);

  const double pi = 2.0 * std::asin(1.0);
  struct Case {
    double alpha, beta;
    double expect[3];  // global X, Y, Z of local (a, y, z) = (1, 2, 3)
  } cases[] = {{0.0, pi / 2.0, {1.0, 2.0, 3.0}},   // vertical pile: the same axes
               {0.0, 0.0, {-2.0, 1.0, 3.0}},      // horizontal along Y
               {pi / 2.0, 0.0, {-2.0, -3.0, 1.0}},  // horizontal along Z
               {pi / 6.0, pi / 3.0, {1.0 * std::sin(pi / 3.0) - 2.0 * std::cos(pi / 3.0),
                                     std::cos(pi / 6.0) * (std::cos(pi / 3.0) + 2.0 * std::sin(pi / 3.0)) -
                                         3.0 * std::sin(pi / 6.0),
                                     std::sin(pi / 6.0) * (std::cos(pi / 3.0) + 2.0 * std::sin(pi / 3.0)) +
                                         3.0 * std::cos(pi / 6.0)}}};
  // The alpha and beta angles are written into pile 7's entry, and the local vector (1, 2, 3) is
  // mapped to global axes. A vertical pile (beta = pi/2) keeps the same axes.
  for (const Case& c : cases) {
    pile_table(7).alpha = c.alpha;
    pile_table(7).beta = c.beta;
    double x, y, z;
    local_to_global(7, 1.0, 2.0, 3.0, x, y, z);
    EXPECT_NEAR(x, c.expect[0], 1e-15);
    EXPECT_NEAR(y, c.expect[1], 1e-15);
    EXPECT_NEAR(z, c.expect[2], 1e-15);
    // A rotation keeps the length.
    EXPECT_NEAR(x * x + y * y + z * z, 14.0, 1e-13);
  }
}

// The bits of a double as a Fortran integer(8) literal.
std::string bits(double v) {
  std::int64_t i;
  // Copies the double's bytes into an integer. After transfer in the Fortran program, this yields
  // the very same double, with no decimal literal that could round.
  std::memcpy(&i, &v, sizeof i);
  return std::to_string(i) + "_8";
}

std::string fortran_values(const char* name, const std::vector<double>& v) {
  // For example, the name "lo" with 25 values declares lo_b(25), initialised with the bit
  // patterns. The program turns the patterns back into reals with transfer.
  std::string s = "integer(8) :: " + std::string(name) + "_b(" + std::to_string(v.size()) + ") = [";
  for (std::size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + bits(v[i]);
  return s + "]\n";
}

TEST_F(ProfileFiles, ExtremesOfEveryColumnWithTheirDepths) {
  // Slots 4 to 9 give depths 0 to 5h.
  const int tip = 9;  // N = 5
  const double h = sp(0.3f);
  ProfileTable t;
  for (int m = 4; m <= tip; ++m) {
    t(m, 1) = 0.0;                                   // zero along the pile
    t(m, 2) = 7.25;                                  // constant
    // The values at slots 4 to 9 are 5, 6, -2, 8, -2, 10. The minimum -2 is found first at slot 6,
    // depth 2h, and a later tie does not move it. The maximum 10 is at the tip, depth 5h.
    t(m, 3) = m == 6 || m == 8 ? -2.0 : 1.0 + m;     // a tied minimum
    t(m, 4) = m;                                     // growing: largest at the tip
    // The values at slots 4 to 9 are -4, 40, -6, -7, -8, 40. The minimum -8 is at depth 4h. The
    // maximum 40 keeps slot 5 (depth h) rather than the tip.
    t(m, 5) = m == 5 || m == 9 ? 40.0 : -m;          // a tied maximum, the tip's later
  }
  // These huge entries lie outside slots 4 to the tip. Column 4's expected maximum is still 9,
  // which shows they are not read.
  t(2, 4) = 1.0e9;  // fictitious slots are never read
  t(tip + 1, 4) = 1.0e9;
  // Group 12's table is written as four records: the minima with the group, their depths with the
  // label, the maxima, and then their depths.
  write_profile_table(12, tip, 3, h, t);
  rec::close(PROFILE_SCRATCH);
  // The file is reopened for reading, because the table was just written through the same unit.
  rec::open(PROFILE_SCRATCH, path(PROFILE_SCRATCH), rec::Access::read);
  int group = 0;
  double lo[25], hi[25], lo_d[25], hi_d[25];
  Text<5> label1, label2;
  ASSERT_EQ(rec::in(PROFILE_SCRATCH, "(I9,2X,25(2X,G12.5))", group, lo), rec::ReadStatus::ok);
  EXPECT_EQ(group, 12);
  ASSERT_EQ(rec::in(PROFILE_SCRATCH, "(1X,4X,A5,1X,25(3X,F11.4))", label1, lo_d), rec::ReadStatus::ok);
  ASSERT_EQ(rec::in(PROFILE_SCRATCH, "(I9,2X,25(2X,G12.5))", group, hi), rec::ReadStatus::ok);
  ASSERT_EQ(rec::in(PROFILE_SCRATCH, "(1X,4X,A5,1X,25(3X,F11.4))", label2, hi_d), rec::ReadStatus::ok);
  EXPECT_EQ(label1.view(), "x(IN)");
  EXPECT_EQ(label2.view(), "x(IN)");
  const double expect_lo[5] = {0.0, 7.25, -2.0, 4.0, -8.0};
  const double expect_lo_d[5] = {0.0, 0.0, 2 * h, 0.0, 4 * h};
  const double expect_hi[5] = {0.0, 7.25, 10.0, 9.0, 40.0};
  const double expect_hi_d[5] = {0.0, 0.0, 5 * h, 5 * h, 1 * h};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(lo[c], expect_lo[c]) << c + 1;
    EXPECT_EQ(hi[c], expect_hi[c]) << c + 1;
    // Depths are written in F11.4, so 5e-5 covers the rounding to four decimals.
    EXPECT_NEAR(lo_d[c], expect_lo_d[c], 5e-5) << c + 1;
    EXPECT_NEAR(hi_d[c], expect_hi_d[c], 5e-5) << c + 1;
  }
  // Columns that no list asks for are reduced all the same.
  for (int c = 5; c < 25; ++c) EXPECT_EQ(lo[c], 0.0);
}

TEST_F(ProfileFiles, DepthLabelOfEachUnitsSystem) {
  const ProfileTable t = numbered(5);
  for (int selector : {1, -1, 0}) {
    set_report_units(selector);
    // Each call writes four records. Selector 1 gives the IN label, -1 gives M, and 0 gives L.
    write_profile_table(1, 5, 3, 1.0, t);
  }
  const auto lines = text_lines(file(PROFILE_SCRATCH));
  ASSERT_EQ(lines.size(), 12u);
  // The second record of each block carries the depth label.
  EXPECT_EQ(lines[1].substr(0, 10), "     x(IN)");
  EXPECT_EQ(lines[5].substr(0, 10), "     x( M)");
  EXPECT_EQ(lines[9].substr(0, 10), "     x( L)");
}

TEST_F(ProfileFiles, BlockRecordsAsGfortranWritesThemAndReadsThemBack) {
  ORVEN_REQUIRE_GFORTRAN();
  // Values that take every form of the G and E fields: fixed, scaled
  // exponent, exponents of three digits, zero, negative.
  const std::vector<double> ug = {1.0e100, -1.5e-101, 0.0, 123.456, -0.000123456789, 98765.4321};
  const std::vector<double> pg = {-2.5e5, 3.25, 1.0e-300, -7.0e7, 0.1, 5.5e-5};
  const std::vector<double> ul = {0.5, -0.25, 1.0e10, -1.0e-10, 9.99999e9, 1.0};
  const std::vector<double> pl = {12345.678, -6.0e-2, 4.4e44, 0.0, -1.0, 2.0e-2};
  const double stress = 4561.8321;
  // Writes four records for group 3, mirroring the oracle below. The six values ug, pg, ul and pl
  // each take one record, and the pg and pl records end with the stress as a seventh value.
  write_pile_top_block_3d(3, ug.data(), pg.data(), ul.data(), pl.data(), stress);
  const int tip = 7;
  const double h = sp(0.1f);
  ProfileTable t;
  for (int m = 4; m <= tip; ++m)
    for (int c = 1; c <= 25; ++c)
      t(m, c) = (c % 2 ? -1.0 : 1.0) * (c * 1.0e-3 + m) * std::pow(10.0, c - 12);
  write_profile_table(3, tip, 3, h, t);
  const std::string ours = file(PROFILE_SCRATCH);
  const auto lines = text_lines(ours);
  // The file holds the four pile-top records and then the four records of the table.
  ASSERT_EQ(lines.size(), 8u);

  // The readers' positions: value k of records 1 to 4 in characters
  // 18 + 14 (k - 1) to 29 + 14 (k - 1) after two blanks at least, value c of
  // records 5 and 7 ending at 25 + 14 (c - 1).
  EXPECT_EQ(lines[0].substr(5, 6), "     3");
  // At least two blanks stand before each of the six values of the first record.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(lines[0].substr(15 + 14 * (k - 1), 2), "  ") << k;
  // With 1P, G12.5 writes 1.0e100 with a three-digit exponent and no E.
  EXPECT_EQ(lines[0].substr(17, 12), " 1.00000+100");
  EXPECT_EQ(lines[4].substr(1, 8), "       3");
  // The last character of column c is at offset 24 + 14 (c - 1); for c = 25 that is offset 360.
  for (int c = 1; c <= 25; ++c) EXPECT_NE(lines[4][24 + 14 * (c - 1)], ' ') << c;

  // The extremes, for the oracle to write: odd columns are negative and
  // grow in magnitude downward, even ones positive.
  std::vector<double> lo(25), hi(25), lo_d(25), hi_d(25);
  for (int c = 1; c <= 25; ++c) {
    // Odd columns are negative and grow in magnitude with the slot. Their minimum is therefore at
    // the tip, slot 7, depth 3h, and their maximum at slot 4, depth 0. Even columns are the
    // reverse.
    lo[c - 1] = c % 2 ? t(tip, c) : t(4, c);
    hi[c - 1] = c % 2 ? t(4, c) : t(tip, c);
    lo_d[c - 1] = c % 2 ? 3.0 * h : 0.0;
    hi_d[c - 1] = c % 2 ? 0.0 : 3.0 * h;
  }
  std::string src = "program p\nimplicit none\n";
  src += fortran_values("ug", ug) + fortran_values("pg", pg) + fortran_values("ul", ul) +
         fortran_values("pl", pl) + fortran_values("st", {stress}) + fortran_values("lo", lo) +
         fortran_values("hi", hi) + fortran_values("lod", lo_d) + fortran_values("hid", hi_d);
  // First the oracle writes the eight records with the writer's formats. It then prints a
  // separator, reads our file with the readers' formats, and prints each read value's bits as 16
  // hex digits.
  src +=
      "real(8) :: v(25), w(7), s(1), u(6)\n"
      "integer :: g, j\n"
      "character(5) :: lab\n"
      "s = transfer(st_b, s)\n"
      "write(*,'(5X,I6,6X,1P,6(G12.5,2X))') 3, transfer(ug_b, u)\n"
      "write(*,'(5X,I6,6X,1P,3(G12.5,2X),3(G12.5,2X),G12.5)') 3, transfer(pg_b, u), s(1)\n"
      "write(*,'(5X,I6,6X,1P,6(G12.5,2X))') 3, transfer(ul_b, u)\n"
      "write(*,'(5X,I6,6X,1P,3(G12.5,2X),3(G12.5,2X),G12.5)') 3, transfer(pl_b, u), s(1)\n"
      "write(*,'(1X,I8,2X,25(2X,E12.5))') 3, transfer(lo_b, v)\n"
      "write(*,'(1X,4X,''x('',A2,'')'',1X,25(3X,F11.4))') 'IN', transfer(lod_b, v)\n"
      "write(*,'(1X,I8,2X,25(2X,E12.5))') 3, transfer(hi_b, v)\n"
      "write(*,'(1X,4X,''x('',A2,'')'',1X,25(3X,F11.4))') 'IN', transfer(hid_b, v)\n"
      "write(*,'(A)') '----'\n"
      "open(10, file='ours.txt', status='old')\n"
      "do j = 1, 4\n"
      "  w = 0\n"
      "  read(10,'(5X,I6,4X,7E14.4)') g, w\n"
      "  write(*,'(I6,7(1X,Z16.16))') g, w\n"
      "end do\n"
      "do j = 1, 2\n"
      "  read(10,'(I9,2X,25(2X,G12.5))') g, v\n"
      "  write(*,'(I6,25(1X,Z16.16))') g, v\n"
      "  read(10,'(1X,4X,A5,1X,25(3X,F11.4))') lab, v\n"
      "  write(*,'(A5,25(1X,Z16.16))') lab, v\n"
      "end do\n"
      "end program\n";
  // The oracle runs with our file given to it as ours.txt.
  const test::FortranRun f = test::run_fortran(src, {{"ours.txt", ours}});
  ASSERT_TRUE(f.compiled) << f.log;
  ASSERT_EQ(f.status, 0) << f.log;
  // The separator splits the oracle's written records from the values it read back.
  const std::size_t sep = f.out.find("----\n");
  ASSERT_NE(sep, std::string::npos);
  // The writers, byte for byte.
  EXPECT_EQ(ours, f.out.substr(0, sep));

  // Our readers read what gfortran's read, bit for bit.
  rec::open(PROFILE_SCRATCH, path(PROFILE_SCRATCH), rec::Access::read);
  std::ostringstream mine;
  char buf[32];
  // Prints each double's bits as a blank and 16 uppercase hex digits, one line per record,
  // matching the oracle's 1X,Z16.16.
  auto put_bits = [&](const double* v, int n) {
    for (int i = 0; i < n; ++i) {
      std::uint64_t b;
      std::memcpy(&b, &v[i], sizeof b);
      std::snprintf(buf, sizeof buf, " %016llX", static_cast<unsigned long long>(b));
      mine << buf;
    }
    mine << "\n";
  };
  for (int j = 1; j <= 4; ++j) {
    int grp = 0;
    // w starts at zero, as the oracle sets w = 0. The seventh field, which records 1 and 3 lack,
    // is then compared from the same start.
    double w[7] = {};
    ASSERT_EQ(rec::in(PROFILE_SCRATCH, "(5X,I6,4X,7E14.4)", grp, w), rec::ReadStatus::ok);
    // The group is printed in I6 to match the oracle's layout.
    std::snprintf(buf, sizeof buf, "%6d", grp);
    mine << buf;
    put_bits(w, 7);
  }
  for (int j = 1; j <= 2; ++j) {
    int grp = 0;
    double v[25] = {};
    ASSERT_EQ(rec::in(PROFILE_SCRATCH, "(I9,2X,25(2X,G12.5))", grp, v), rec::ReadStatus::ok);
    std::snprintf(buf, sizeof buf, "%6d", grp);
    mine << buf;
    put_bits(v, 25);
    Text<5> lab;
    ASSERT_EQ(rec::in(PROFILE_SCRATCH, "(1X,4X,A5,1X,25(3X,F11.4))", lab, v), rec::ReadStatus::ok);
    mine << lab.view();
    put_bits(v, 25);
  }
  EXPECT_EQ(mine.str(), f.out.substr(sep + 5));
}

TEST_F(ProfileFiles, EveryGroupHasItsBlockEvenWithoutResults) {
  // Starts a run of blocks. Only piles 1 and 3 get their blocks through profile_block_for and the
  // two writers.
  begin_profile_blocks();
  const ProfileTable t = numbered(5);
  const double zeros[6] = {};
  for (int pile : {1, 3}) {
    profile_block_for(pile);
    write_pile_top_block_3d(pile, zeros, zeros, zeros, zeros, 1.0);
    write_profile_table(pile, 5, 3, 1.0, t);
  }
  // Ending with four groups writes blocks for the groups that got none, and returns how many there
  // were: here 2.
  EXPECT_EQ(end_profile_blocks(4), 2);  // groups 2 and 4
  const auto lines = text_lines(file(PROFILE_SCRATCH));
  // There are four groups of eight records each, in group order.
  ASSERT_EQ(lines.size(), 32u);
  // The block of a group with no results carries its number negated.
  const int expect[4] = {1, -2, 3, -4};
  for (int b = 0; b < 4; ++b) {
    // The group is read from columns 6 to 11 of the four pile-top records, and from columns 2 to 9
    // of records 5 and 7.
    for (int r = 0; r < 4; ++r) EXPECT_EQ(std::stoi(lines[8 * b + r].substr(5, 6)), expect[b]);
    EXPECT_EQ(std::stoi(lines[8 * b + 4].substr(1, 8)), expect[b]);
    EXPECT_EQ(std::stoi(lines[8 * b + 6].substr(1, 8)), expect[b]);
  }
  // Each missing group gets the same warning in the report, the summary and the run log.
  for (int u : {REPORT_FILE, SUMMARY_FILE, RUN_LOG}) {
    const std::string text = file(u);
    for (int g : {2, 4})
      EXPECT_NE(text.find("     ** WARNING **  NO RESULTS FOR PILE GROUP    " + std::to_string(g) +
                          " AT THE FINAL CAP DISPLACEMENT"),
                std::string::npos)
          << u << " " << g;
  }
  // A new pass starts a new run of blocks.
  begin_profile_blocks();
  // Ending with no groups reports no missing groups, so a new begin_profile_blocks() call starts a
  // fresh run of blocks.
  EXPECT_EQ(end_profile_blocks(0), 0);
}

}  // namespace
}  // namespace orven
